#!/usr/bin/env python3
# Plays levels 18 and 13 in the window as a new player would and saves a screenshot of each screen:
#   xvfb-run -a -s "-screen 0 1280x720x24" tools/playtest_chores.py PORT OUTPUT_DIR
# (run inside xvfb-run: the real mouse is moved with xdotool on that display). Level 18 is chosen on
# the level grid and its sixteen things are dragged with the mouse, button down on the thing, moved
# across the screen, up on its place, through the window's own event path. Level 13 is reached by
# the success panel's home button, the menu and the grid, and played with the touch stick (through
# the automation port) up to its success panel.
import socket, json, subprocess, time, sys, os, math, shutil, tempfile
port = int(sys.argv[1])
shots = sys.argv[2]
os.makedirs(shots, exist_ok=True)
repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
data = tempfile.mkdtemp(prefix="kinday-playtest-")
game = subprocess.Popen([os.path.join(repo, "build/release/app/kinday"), "--automation-port", str(port), "--data-dir", data,
                         "--log-level", "warning"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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
def shot(name): ask(cmd="screenshot", file=os.path.join(os.path.abspath(shots), name)); print("shot", name)
def active(path):
    r = ask(cmd="find", path=path)
    return r.get("exists") and r.get("activeInHierarchy")
def wait(path, timeout=30, state=True):
    t = time.time()
    while time.time() - t < timeout:
        if bool(active(path)) == state: return True
        time.sleep(0.2)
    print("timeout waiting for", path); return False
def pos(path): return ask(cmd="find", path=path)["position"]
def xdo(*args): subprocess.run(["xdotool", *[str(a) for a in args]], check=True)
def mouse_drag(a, b, steps=14):
    xdo("mousemove", "--sync", int(a[0]), int(a[1])); time.sleep(0.05)
    xdo("mousedown", 1); time.sleep(0.08)
    for i in range(1, steps + 1):
        x = a[0] + (b[0] - a[0]) * i / steps; y = a[1] + (b[1] - a[1]) * i / steps
        xdo("mousemove", int(x), int(y)); time.sleep(0.03)
    time.sleep(0.05); xdo("mouseup", 1); time.sleep(0.25)
def steer_towards(tx, tz):
    p = pos("Player")
    dx, dz = tx - p[0], tz - p[2]
    d = math.hypot(dx, dz)
    if d < 1e-3: return d
    # The camera looks over his shoulder: its heading on the ground is from the camera to him (this
    # holds during the opening swing too, when the follow camera's own yaw is not yet in use).
    c = pos("MainCamera")
    fx, fz = p[0] - c[0], p[2] - c[2]
    n = math.hypot(fx, fz) or 1.0
    fx, fz = fx / n, fz / n
    rx, rz = fz, -fx
    ask(cmd="axis", name="Horizontal", value=(dx * rx + dz * rz) / d); ask(cmd="axis", name="Vertical", value=(dx * fx + dz * fz) / d)
    return d
def stop(): ask(cmd="axis", name="Horizontal", value=0); ask(cmd="axis", name="Vertical", value=0)
def walk(points, tol=0.35, timeout=40):
    for (tx, tz) in points:
        t = time.time()
        while time.time() - t < timeout and steer_towards(tx, tz) > tol: time.sleep(0.05)
    stop()
def start_level(prefix):
    wait("Popup/Instruction/Ok", 40); time.sleep(0.3)
    shot(prefix + "_instruction.png")
    ask(cmd="click", path="Popup/Instruction/Ok")
    wait("UI/Info/InfoOk"); time.sleep(0.5)
    ask(cmd="click", path="UI/Info/InfoOk"); time.sleep(0.8)
def to_grid():
    wait("MainCanvas/Buttons/Play", 40); time.sleep(1)
    ask(cmd="click", path="MainCanvas/Buttons/Play")
    wait("Canvas/Grid/Level1", 30); time.sleep(1)

# The levels before are won already: the grid opens up to level 19.
ask(cmd="setpref", key="SavedLevel", int=19)
to_grid(); shot("chores_01_level_grid.png")
ask(cmd="click", path="Canvas/Grid/Level19")
start_level("chores_02_level18")
time.sleep(2.0)
shot("chores_02b_level18_kitchen.png")
walk([(4.6, 3.5)])  # to his place at the table
wait("UI/SetTable", 20); time.sleep(1.0); shot("chores_03_level18_table.png")
# The window is 1280 x 720 at the canvas's reference size: a thing on the strip sits at
# (640 + x, 720 - 70), a place on the table at (640 + x, 360 - y), x and y as the scene lays them out.
strip = [0, 5, 10, 15, 3, 6, 9, 12, 1, 4, 11, 14, 2, 7, 8, 13]
def place(i):
    st, k = divmod(i, 4); x = -375 + 250 * st
    return {0: (x, 20), 1: (x + 62, 146), 2: (x - 88, 20), 3: (x + 88, 20)}[k]
# First a wrong drop: the plate of the first setting onto the second setting's plate.
mouse_drag((640 - 570, 650), (640 + place(4)[0], 360 - place(4)[1]))
print("after a wrong drop, item 0 active:", active("UI/SetTable/Things/0"))
shot("chores_04_level18_wrong_drop.png")
for slot, i in enumerate(strip):
    x, y = place(i)
    if slot == 6:  # a picture in the middle of a drag: the cup follows the mouse
        a, b = (640 - 570 + 76 * slot, 650), (640 + x, 360 - y)
        xdo("mousemove", "--sync", a[0], a[1]); xdo("mousedown", 1); time.sleep(0.1)
        for k in range(1, 8):
            xdo("mousemove", int(a[0] + (b[0] - a[0]) * k / 14), int(a[1] + (b[1] - a[1]) * k / 14)); time.sleep(0.04)
        time.sleep(0.2); shot("chores_05_level18_dragging.png")
        for k in range(8, 15):
            xdo("mousemove", int(a[0] + (b[0] - a[0]) * k / 14), int(a[1] + (b[1] - a[1]) * k / 14)); time.sleep(0.04)
        xdo("mouseup", 1); time.sleep(0.3)
    else:
        mouse_drag((640 - 570 + 76 * slot, 650), (640 + x, 360 - y))
    if slot == 9: shot("chores_06_level18_half.png")
print("DragCount:", ask(cmd="prefs")["prefs"].get("DragCount"))
time.sleep(1.0); shot("chores_07_level18_set.png")
wait("Popup/Win", 20); time.sleep(1.2); shot("chores_08_level18_success.png")

# Home, the menu, the grid, level 13.
ask(cmd="click", path="Popup/Win/HomeSuccess")
to_grid()
ask(cmd="click", path="Canvas/Grid/Level14")
start_level("chores_09_level13")
shot("chores_10_level13_play.png")
walk([(2.6, 6.4), (6.0, 5.0), (10.6, 4.2)])
wait("Player/FoodBox", 5); time.sleep(0.8); shot("chores_11_level13_food.png")
# Catch the cat: head for her, through the doorways when she is in another room.
def room(x, z): return "corridor" if z > 7 else ("kitchen" if x > 2.5 else "living")
door = {"kitchen": (2.5, 7.6), "living": (-2.5, 7.6)}
t = time.time(); shot_near = False
while time.time() - t < 90 and not active("Popup/Win"):
    c = pos("Zones/Zone13/Cat"); p = pos("Player")
    mine, hers = room(p[0], p[2]), room(c[0], c[2])
    if mine != hers and mine != "corridor": tx, tz = door[mine]
    elif mine == "corridor" and hers != "corridor": tx, tz = door[hers] if abs(p[0] - door[hers][0]) > 0.6 else (c[0], c[2])
    else: tx, tz = c[0], c[2]
    d = steer_towards(tx, tz)
    if not shot_near and math.hypot(c[0] - p[0], c[2] - p[2]) < 4.0: shot("chores_12_level13_chase.png"); shot_near = True
    time.sleep(0.05)
stop()
wait("Popup/Win", 20); time.sleep(1.2); shot("chores_13_level13_success.png")
print(ask(cmd="prefs"))
ask(cmd="quit")
game.wait(timeout=30)
shutil.rmtree(data, ignore_errors=True)
