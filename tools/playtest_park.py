#!/usr/bin/env python3
# Plays the park's levels in the window as a player would, through the automation port: the football
# passing game (level 8) with the on-screen kick buttons, the dance-off (level 22), hide and seek
# (level 21) and the race (level 20: Go, then run with the run button held and jump at each hint),
# each entered from the level grid of a store that has reached level 22. Saves a screenshot
# of each screen:  tools/playtest_park.py OUTPUT_DIR [PORT]   (needs xvfb-run and a release build)
import socket, json, subprocess, time, sys, os, math, shutil, tempfile
shots = sys.argv[1]
port = int(sys.argv[2]) if len(sys.argv) > 2 else 47108
os.makedirs(shots, exist_ok=True)
repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
data = tempfile.mkdtemp(prefix="kinday-playtest-park-")
game = subprocess.Popen(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", os.path.join(repo, "build/release/app/kinday"),
                         "--automation-port", str(port), "--data-dir", data, "--log-level", "warning"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
for _ in range(300):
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
        time.sleep(0.1)
    print("timeout waiting for", path); return False
def text(path): return ask(cmd="get", path=path, component="Text", field="text").get("value")
def pos(path): return ask(cmd="find", path=path)["position"]
def walk(points, tol=0.5, timeout=40):
    for (tx, tz) in points:
        t = time.time()
        while time.time() - t < timeout:
            if not active("UI/Walk/Stick"): break
            p = pos("Player")
            dx, dz = tx - p[0], tz - p[2]
            d = math.hypot(dx, dz)
            if d < tol: break
            yaw = ask(cmd="get", path="MainCamera", component="RPGCamera", field="x")["value"]
            a = math.radians(yaw)
            fx, fz = math.sin(a), math.cos(a)
            rx, rz = math.cos(a), -math.sin(a)
            ask(cmd="axis", name="Horizontal", value=(dx * rx + dz * rz) / d); ask(cmd="axis", name="Vertical", value=(dx * fx + dz * fz) / d)
            time.sleep(0.05)
    ask(cmd="axis", name="Horizontal", value=0); ask(cmd="axis", name="Vertical", value=0)
def start_level(grid_button, prefix):
    ask(cmd="click", path="MainCanvas/Buttons/Play")
    wait("Canvas/Grid/" + grid_button, 30); time.sleep(0.8)
    ask(cmd="click", path="Canvas/Grid/" + grid_button)
    wait("Popup/Instruction/Ok", 40); time.sleep(0.3)
    shot(prefix + "_instruction.png")
    ask(cmd="click", path="Popup/Instruction/Ok")
    wait("UI/Info/InfoOk"); time.sleep(0.4)
    ask(cmd="click", path="UI/Info/InfoOk"); time.sleep(0.5)
def home():
    wait("Popup/Win", 40); time.sleep(1.5)
    ask(cmd="click", path="Popup/Win/HomeSuccess")
    wait("MainCanvas/Buttons/Play", 40); time.sleep(1)

ask(cmd="setpref", key="SavedLevel", int=23)
wait("MainCanvas/Buttons/Play", 40); time.sleep(1)

# Level 8: four passes as the line asks, with the on-screen buttons.
start_level("Level9", "park_01_football")
for kick in range(4):
    wait("UI/Kick/Buttons", 15); time.sleep(0.6)
    line = text("UI/Kick/Ins")
    who = "ToDaughter" if "Daughter" in line else "ToSon"
    print("kick", kick + 1, line, "->", who)
    if kick == 0: shot("park_02_kick_spot.png")
    ask(cmd="click", path="UI/Kick/Buttons/" + who)
    time.sleep(0.7)
    if kick == 0: shot("park_03_wind_up.png")
    wait("UI/GoalBanner", 6)
    if kick == 1: shot("park_04_goal.png")
    wait("UI/Kick", 8); time.sleep(0.3)
    if kick == 0: shot("park_05_after_reset.png")
wait("Popup/Win", 20); time.sleep(1.5); shot("park_06_football_won.png")
home()

# Level 22: onto the dance floor, then each button as it shows.
start_level("Level23", "park_07_dance")
shot("park_08_dance_floor.png")
walk([(-34.0, 47.5)])
for dance in range(1, 6):
    b = "UI/Dance/Button%d" % dance
    wait(b, 10); time.sleep(0.5)
    if dance in (1, 4): shot("park_%02d_dance_button%d.png" % (8 + dance, dance))
    ask(cmd="click", path=b); time.sleep(1.5)
    if dance == 2: shot("park_11_dancing.png")
wait("Popup/Win", 20); time.sleep(1.5); shot("park_13_dance_won.png")
home()

# Level 21: the sofa (empty), the parents' wardrobe, the bathtub.
start_level("Level22", "park_14_seek")
shot("park_15_seek_start.png")
walk([(-7.5, 5.5), (-8.0, 6.2)]); time.sleep(0.5); shot("park_16_seek_empty.png")
walk([(-2.5, 6.0), (-2.5, 8.0), (-8.0, 8.0), (-8.0, 10.5), (-10.5, 12.5)]); time.sleep(0.6); shot("park_17_seek_caught.png")
walk([(-8.0, 10.5), (-8.0, 8.0), (6.0, 8.0), (6.0, 10.5), (8.5, 12.5), (10.0, 13.5)]); time.sleep(0.6); shot("park_18_seek_second.png")
wait("Popup/Win", 20); time.sleep(1.5); shot("park_19_seek_won.png")
home()

# Level 20: Go, then sprint down the lane and jump at each hint.
start_level("Level21", "park_20_race")
shot("park_21_race_start.png")
wait("UI/RaceGo", 10); time.sleep(0.5)
ask(cmd="click", path="UI/RaceGo"); time.sleep(0.2)
ask(cmd="axis", name="Vertical", value=1); ask(cmd="axis", name="Horizontal", value=0)
time.sleep(0.3); ask(cmd="button", name="Sprint", down=True)
jumps = 0; t = time.time(); seen = False
while time.time() - t < 30 and not active("Popup/Win") and not active("Popup/Loose") and not active("UI/RateUs"):
    hint = active("UI/JumpHint")
    if hint and not seen:
        ask(cmd="button", name="Jump", down=True); time.sleep(0.05); ask(cmd="button", name="Jump", down=False)
        jumps += 1
        if jumps == 2: time.sleep(0.15); shot("park_22_race_jump.png")
    seen = hint
    time.sleep(0.02)
ask(cmd="axis", name="Vertical", value=0); ask(cmd="button", name="Sprint", down=False)
print("race: jumps", jumps)
time.sleep(0.5); shot("park_23_race_end.png")
if active("UI/RateUs"): ask(cmd="click", path="UI/RateUs/Later")
wait("Popup/Win", 20); time.sleep(1.5); shot("park_24_race_won.png")
print(ask(cmd="prefs"))
ask(cmd="quit")
game.wait(timeout=30)
shutil.rmtree(data, ignore_errors=True)
