#!/usr/bin/env python3
# Plays levels 0 and 3 in the window as a new player would (splash, menu, settings, level grid,
# level 0, levels 1 and 2 with the development key, level 3) through the automation port, and saves
# a screenshot of each screen:  tools/playtest.py OUTPUT_DIR   (needs xvfb-run and a release build)
# Walking holds the touch stick towards fixed waypoints, relative to the follow camera's yaw.
import socket, json, subprocess, time, sys, os, math, shutil, tempfile
port = 47021
shots = sys.argv[1]
os.makedirs(shots, exist_ok=True)
repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
data = tempfile.mkdtemp(prefix="kinday-playtest-")
game = subprocess.Popen(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", os.path.join(repo, "build/release/app/kinday"),
                         "--automation-port", str(port), "--data-dir", data, "--dev", "--log-level", "warning"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
for _ in range(200):
    try:
        s = socket.create_connection(("127.0.0.1", port)); break
    except OSError: time.sleep(0.1)
f = s.makefile("rw")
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
    print("timeout waiting for", path); return False
def pos(path): return ask(cmd="find", path=path)["position"]
def walk(points, tol=0.35, timeout=40):
    for (tx, tz) in points:
        t = time.time()
        while time.time() - t < timeout:
            p = pos("Player")
            dx, dz = tx - p[0], tz - p[2]
            d = math.hypot(dx, dz)
            if d < tol: break
            yaw = ask(cmd="get", path="MainCamera", component="RPGCamera", field="x")["value"]
            a = math.radians(yaw)
            fx, fz = math.sin(a), math.cos(a)       # camera forward on the ground
            rx, rz = math.cos(a), -math.sin(a)      # camera right
            h = (dx * rx + dz * rz) / d; v = (dx * fx + dz * fz) / d
            ask(cmd="axis", name="Horizontal", value=h); ask(cmd="axis", name="Vertical", value=v)
            time.sleep(0.05)
        else:
            print("walk timeout at", p, "to", (tx, tz))
    ask(cmd="axis", name="Horizontal", value=0); ask(cmd="axis", name="Vertical", value=0)
def talk(n, shotname=None):
    for i in range(n):
        last = i == n - 1
        b = "UI/DialogBox/Close" if last else "UI/DialogBox/Next"
        wait(b); time.sleep(0.6)
        if i == 1 and shotname: shot(shotname)
        ask(cmd="click", path=b)
def start_level(prefix):
    wait("Popup/Instruction/Ok", 40); time.sleep(0.3)
    if prefix: shot(prefix + "_instruction.png")
    ask(cmd="click", path="Popup/Instruction/Ok")
    wait("UI/Info/InfoOk"); time.sleep(0.5)
    if prefix: shot(prefix + "_howto.png")
    ask(cmd="click", path="UI/Info/InfoOk"); time.sleep(0.8)

time.sleep(2.5); shot("01_splash.png")
wait("MainCanvas/Buttons/Play", 30); time.sleep(1); shot("02_menu.png")
ask(cmd="click", path="MainCanvas/Buttons/Settings"); time.sleep(1); shot("03_settings.png")
ask(cmd="click", path="SettingCanvas/Panel/Close"); time.sleep(0.8)
ask(cmd="click", path="MainCanvas/Buttons/Play")
wait("Canvas/Grid/Level1", 30); time.sleep(1); shot("04_level_grid.png")
ask(cmd="click", path="Canvas/Grid/Level1"); time.sleep(0.6); shot("05_loading.png")
# Level 0
start_level("06_level0")
shot("07_level0_play.png")
walk([(-1.8, 12.4), (-0.6, 11.4)])
talk(4, "08_level0_talk.png")
wait("Zones/Zone0/BathroomDoor"); time.sleep(2.8)
walk([(0.0, 9.8), (0.0, 8.2), (5.9, 8.0)]); time.sleep(0.5); shot("09_level0_corridor.png")
walk([(6.0, 9.8), (5.3, 12.5)])
wait("Popup/Win", 20); time.sleep(1.2); shot("10_level0_success.png")
# Levels 1 and 2 with the development key
for lvl in (1, 2):
    ask(cmd="click", path="Popup/Win/NextLevel")
    time.sleep(1.0)
    start_level(None)
    ask(cmd="key", key="N", down=True)
    wait("Popup/Win", 20)
    ask(cmd="key", key="N", down=False)
    time.sleep(1.5)
    print("level", lvl, "won:", ask(cmd="prefs")["prefs"])
ask(cmd="click", path="Popup/Win/NextLevel")
time.sleep(1.0)
# Level 3
start_level("11_level3")
walk([(2.5, 6.2), (6.0, 4.7)])
time.sleep(2.5)
talk(4, "12_level3_talk.png")
wait("Zones/Zone3/SchoolBagSpot"); time.sleep(2.8)
walk([(4.0, 5.5), (2.5, 6.0), (2.5, 8.0), (-2.5, 8.0), (-2.5, 5.5)]); shot("13_level3_living_room.png")
walk([(-4.4, 1.3)]); time.sleep(0.6)
walk([(-6.0, 0.6), (-6.0, -2.6)])
wait("Popup/Win", 20); time.sleep(1.2); shot("14_level3_success.png")
print(ask(cmd="prefs"))
ask(cmd="quit")
game.wait(timeout=30)
shutil.rmtree(data, ignore_errors=True)
