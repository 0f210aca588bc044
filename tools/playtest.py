#!/usr/bin/env python3
# Plays the game in the window as a new player would, with the real mouse and keyboard (X events
# through xdotool, so everything goes through the window's own event path): splash, menu, settings
# (closed with Escape), reset (asked, then kept), level grid and its back button, level 0, levels 1
# and 2 with the development key, level 3, home, level 9 chosen on the grid (the levels between
# opened in the store, as they are not built yet) and walked home along the trail, with pause and
# resume by Escape and a camera drag in each level. The automation port
# only watches: where buttons are, where the player is, the camera's yaw, screenshots.
#
#   tools/playtest.py OUTPUT_DIR [--size WxH] [--port P]     (or $KINDAY_PLAYTEST_PORT; default 47021)
#
# Needs xvfb-run, xdotool and a release build; runs itself under its own Xvfb screen of that size.
import json, math, os, shutil, socket, subprocess, sys, tempfile, time

args = sys.argv[1:]
if not args:
    sys.exit(__doc__ or "usage: tools/playtest.py OUTPUT_DIR [--size WxH] [--port P]")
shots = args[0]
size = "1280x720"
port = int(os.environ.get("KINDAY_PLAYTEST_PORT", "47021"))
for i, a in enumerate(args):
    if a == "--size": size = args[i + 1]
    if a == "--port": port = int(args[i + 1])
width, height = (int(v) for v in size.split("x"))
if not os.environ.get("KINDAY_PLAYTEST_SCREEN"):
    # One Xvfb screen of the window's size, so the window fills it and X events land in it.
    env = dict(os.environ, KINDAY_PLAYTEST_SCREEN="1")
    sys.exit(subprocess.call(["xvfb-run", "-a", "-s", f"-screen 0 {size}x24", sys.executable, os.path.abspath(__file__)] + args, env=env))

os.makedirs(shots, exist_ok=True)
repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
data = tempfile.mkdtemp(prefix="kinday-playtest-")
game = subprocess.Popen([os.path.join(repo, "build/release/app/kinday"), "--size", size, "--automation-port", str(port),
                         "--data-dir", data, "--dev", "--log-level", "warning"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
for _ in range(200):
    try:
        s = socket.create_connection(("127.0.0.1", port)); break
    except OSError: time.sleep(0.1)
f = s.makefile("rw")
found = []
notes = []
def note(text):
    print(text); notes.append(text)
def ask(**req):
    f.write(json.dumps(req) + "\n"); f.flush()
    r = json.loads(f.readline())
    if not r.get("ok"): print("!!", req, r)
    return r
def shot(name): ask(cmd="screenshot", file=os.path.join(shots, name)); print("shot", name)
def active(path):
    r = ask(cmd="find", path=path)
    return r.get("exists") and r.get("activeInHierarchy")
def wait(path, timeout=30):
    t = time.time()
    while time.time() - t < timeout:
        if active(path): return True
        time.sleep(0.2)
    note("timeout waiting for " + path); return False
def pos(path): return ask(cmd="find", path=path)["position"]
def yaw(): return ask(cmd="get", path="MainCamera", component="RPGCamera", field="x")["value"]

# ---- the real mouse and keyboard
def xdo(*a): subprocess.run(["xdotool"] + [str(v) for v in a], check=False)
win = ""
for _ in range(100):
    win = subprocess.run(["xdotool", "search", "--name", "Kinday"], capture_output=True, text=True).stdout.split()
    if win: win = win[0]; break
    time.sleep(0.1)
xdo("windowfocus", win)
def click(path, timeout=30):
    """Moves the mouse to the button and clicks it, as a player would; False when it cannot be pressed."""
    t = time.time()
    while time.time() - t < timeout:
        r = ask(cmd="find", path=path)
        if r.get("centre"):
            x, y = r["centre"]
            xdo("mousemove", "--window", win, int(x), int(y)); time.sleep(0.15)
            xdo("click", "1"); time.sleep(0.25)
            return True
        time.sleep(0.2)
    note("cannot press " + path); return False
def key(name): xdo("key", name); time.sleep(0.3)
held = set()
def hold(keys):
    for k in held - keys: xdo("keyup", k)
    for k in keys - held: xdo("keydown", k)
    held.clear(); held.update(keys)
def walk(points, tol=0.3, timeout=60):
    """Walks with W, A, S, D towards each point in turn, the directions read against the camera."""
    for (tx, tz) in points:
        t = time.time()
        while time.time() - t < timeout:
            p = pos("Player")
            dx, dz = tx - p[0], tz - p[2]
            d = math.hypot(dx, dz)
            if d < tol: break
            a = math.radians(yaw())
            fx, fz = math.sin(a), math.cos(a)
            rx, rz = math.cos(a), -math.sin(a)
            h = (dx * rx + dz * rz) / d; v = (dx * fx + dz * fz) / d
            # Eight directions, as a thumb on keys has; the side keys join in early so a doorway's
            # jamb is not walked into.
            keys = set()
            if v > 0.38: keys.add("w")
            if v < -0.38: keys.add("s")
            if h > 0.2: keys.add("d")
            if h < -0.2: keys.add("a")
            hold(keys)
            time.sleep(0.05)
        else:
            note(f"walk timeout at {p} on the way to {(tx, tz)}")
    hold(set())
def drag_camera(dx):
    """Holds the left button on the look zone and drags; returns how far the yaw turned."""
    before = yaw()
    x0, y0 = int(width * 0.72), int(height * 0.45)
    xdo("mousemove", "--window", win, x0, y0); time.sleep(0.1)
    xdo("mousedown", "1")
    for i in range(1, 11):
        xdo("mousemove", "--window", win, x0 + dx * i // 10, y0); time.sleep(0.03)
    xdo("mouseup", "1"); time.sleep(0.3)
    return yaw() - before
def sweep_mouse():
    """Moves the bare mouse all over the screen (a trip to a button); returns how far the yaw turned."""
    before = yaw()
    for (x, y) in [(0.1, 0.1), (0.9, 0.2), (0.5, 0.5), (0.95, 0.9), (0.2, 0.8), (0.7, 0.3)]:
        xdo("mousemove", "--window", win, int(width * x), int(height * y)); time.sleep(0.08)
    time.sleep(0.2)
    return yaw() - before
def talk(n, shotname=None):
    for i in range(n):
        last = i == n - 1
        b = "UI/DialogBox/Close" if last else "UI/DialogBox/Next"
        wait(b); time.sleep(0.6)
        if i == 1 and shotname: shot(shotname)
        click(b)
def start_level(prefix):
    wait("Popup/Instruction/Ok", 40); time.sleep(0.3)
    if prefix: shot(prefix + "_instruction.png")
    click("Popup/Instruction/Ok")
    wait("UI/Info/InfoOk"); time.sleep(0.5)
    if prefix: shot(prefix + "_howto.png")
    click("UI/Info/InfoOk"); time.sleep(0.8)
def pause_and_resume(prefix):
    key("Escape")
    ok = active("Popup/Pause")
    if prefix: shot(prefix + "_paused.png")
    key("Escape")
    note(f"{prefix}: Escape paused: {ok}; Escape again resumed: {not active('Popup/Pause')}")
def look_checks(prefix):
    wait_swing = time.time()
    while time.time() - wait_swing < 6 and not ask(cmd="get", path="MainCamera", component="RPGCamera", field="enabled")["value"]: time.sleep(0.2)
    turned = sweep_mouse()
    dragged = drag_camera(int(width * 0.12))
    note(f"{prefix}: bare mouse over the screen turned the camera {turned:.1f} degrees; a held drag turned it {dragged:.1f}")
    drag_camera(-int(width * 0.12))
def won(level):
    """Waits for the success panel; where the walk did not get there, says so and wins with the key."""
    if not wait("Popup/Win", 25):
        note(level + ": NOT WON by walking; won with the development key")
        ask(cmd="key", key="N", down=True); time.sleep(0.1); ask(cmd="key", key="N", down=False)
        wait("Popup/Win", 20)
    time.sleep(1.2)
def skip_levels(n):
    for _ in range(n):
        click("Popup/Win/NextLevel")
        time.sleep(1.0)
        wait("Popup/Instruction/Ok", 40); time.sleep(0.3)
        click("Popup/Instruction/Ok"); time.sleep(0.5)
        ask(cmd="key", key="N", down=True)   # the development key, one frame (held it would win once a frame)
        wait("Popup/Win", 20)
        ask(cmd="key", key="N", down=False)
        time.sleep(1.5)

# ---- front end
time.sleep(2.5); shot("01_splash.png")
wait("MainCanvas/Buttons/Play", 30); time.sleep(1); shot("02_menu.png")
click("MainCanvas/Buttons/Settings"); time.sleep(0.8); shot("03_settings.png")
key("Escape")
note(f"menu: Escape in the settings panel closed it: {not active('SettingCanvas')}; exit confirmation shown: {active('ExitCanvas')}")
click("MainCanvas/Reset"); time.sleep(0.6); shot("04_reset_question.png")
key("Escape")
note(f"menu: Reset asked first: the question closed with Escape: {not active('ResetCanvas')}")
click("MainCanvas/Buttons/Play")
wait("Canvas/Grid/Level1", 30); time.sleep(1); shot("05_level_grid.png")
click("Canvas/Back"); time.sleep(1.0)
note(f"grid: the back button went to the menu: {ask(cmd='hello')['scene']}")
wait("MainCanvas/Buttons/Play", 30); time.sleep(0.5)
click("MainCanvas/Buttons/Play")
wait("Canvas/Grid/Level1", 30); time.sleep(1)
click("Canvas/Grid/Level1"); time.sleep(0.6); shot("06_loading.png")
# ---- level 0
start_level("07_level0")
shot("08_level0_play.png")
look_checks("level 0")
pause_and_resume("09_level0")
walk([(-1.8, 12.4), (-0.6, 11.4)])
talk(4, "10_level0_talk.png")
wait("Zones/Zone0/BathroomDoor"); time.sleep(2.8)
walk([(0.0, 9.8), (0.0, 8.2), (5.9, 8.0)]); time.sleep(0.3); shot("11_level0_corridor.png")
walk([(6.0, 9.8), (6.0, 10.6)]); shot("12_level0_bathroom_door.png")
walk([(5.3, 12.5)])
won("level 0"); shot("13_level0_success.png")
note(f"level 0: SavedLevel at the success panel, before any button: {ask(cmd='prefs')['prefs'].get('SavedLevel')}")
key("Escape")
note(f"level 0: Escape at the success panel leaves it up: {active('Popup/Win')}")
# ---- levels 1 and 2, then 3
skip_levels(2)
click("Popup/Win/NextLevel"); time.sleep(1.0)
start_level("14_level3")
look_checks("level 3")
walk([(2.5, 6.2), (6.0, 4.7)])
time.sleep(2.5)
talk(4, "15_level3_talk.png")
time.sleep(3.5); shot("16_level3_after_goodbye.png")
wait("Zones/Zone3/SchoolBagSpot"); time.sleep(1.0)
walk([(4.0, 5.5), (2.5, 6.0), (2.5, 8.0), (-2.5, 8.0), (-2.5, 5.5)]); shot("17_level3_living_room.png")
walk([(-4.4, 1.3)]); time.sleep(0.6)
walk([(-6.0, 1.0), (-6.0, -2.6)])
won("level 3"); shot("18_level3_success.png")
# ---- level 9: home from the success panel, the levels between opened as a tester does (they are
# not built yet), then chosen on the grid
click("Popup/Win/HomeSuccess")
wait("MainCanvas/Buttons/Play", 40); time.sleep(0.5)
ask(cmd="setpref", key="SavedLevel", int=9)
click("MainCanvas/Buttons/Play")
wait("Canvas/Grid/Level10", 30); time.sleep(1); shot("19_level_grid_later.png")
click("Canvas/Grid/Level10"); time.sleep(0.6)
start_level("20_level9")
time.sleep(1.0)
if active("UI/DialogBox"): talk(2)
look_checks("level 9")
pause_and_resume("21_level9")
walk([(46.4, -9.3), (42.2, -9.6)]); shot("22_level9_companions.png")
walk([(32.7, -10.0), (23.1, -11.1), (14.2, -12.0)]); shot("23_level9_trail.png")
walk([(4.6, -12.2), (-0.1, -11.8), (-4.5, -10.9), (-5.7, -6.6), (-6.0, -3.2), (-6.0, -1.2)])
won("level 9"); shot("24_level9_success.png")
note(f"end: {ask(cmd='prefs')['prefs']}")
with open(os.path.join(shots, "playtest-notes.txt"), "w") as out:
    out.write("\n".join(notes) + "\n")
ask(cmd="quit")
game.wait(timeout=30)
shutil.rmtree(data, ignore_errors=True)
