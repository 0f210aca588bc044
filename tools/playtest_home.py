#!/usr/bin/env python3
# Plays the home levels in the window as a new player would, through the automation port, and saves a
# screenshot of each screen:  tools/playtest_home.py OUTPUT_DIR [PORT]  (needs xvfb-run and a release
# build). Level 0 with its wake-up and close-up wash, then level 1 from its tutorial to its success
# panel; then, as a tester jumping ahead, level 15 with the rating prompt after it, level 29 to the
# last success panel, and level 17. A third argument picks parts: "0" (levels 0 and 1), "15", "29",
# "17", e.g. "15,17". Level 23's race is left to the bot (`kinday --autoplay --level 23` in the window):
# a fixed path of waypoints does not get round the bus shelter reliably. Walking holds the touch stick towards fixed waypoints, relative to the camera.
import socket, json, subprocess, time, sys, os, math, shutil, tempfile
shots = sys.argv[1]
port = int(sys.argv[2]) if len(sys.argv) > 2 else 47022
only = sys.argv[3].split(",") if len(sys.argv) > 3 else None  # e.g. "17,23": only those parts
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


def part(name): return only is None or name in only
def jump_to(level):
    """A tester's jump: the level is stored and the loading scene opens it, as the grid does."""
    ask(cmd="setpref", key="SavedLevel", int=level); ask(cmd="setpref", key="Level", int=level)
    ask(cmd="load", scene="Loading"); time.sleep(1.0)

time.sleep(2.5)
if part("0"):
    time.sleep(2.5)
    wait("MainCanvas/Buttons/Play", 30); time.sleep(1)
    ask(cmd="click", path="MainCanvas/Buttons/Play")
    wait("Canvas/Grid/Level1", 30); time.sleep(1)
    ask(cmd="click", path="Canvas/Grid/Level1"); time.sleep(0.6)
    # Level 0: the wake-up blink, Mum, the bathroom door, washing in the close-up
    start_level(None)
    walk([(-2.9, 12.5)]); time.sleep(2.9); shot("home_01_level0_wakeup.png")
    time.sleep(4.5); shot("home_02_level0_curtains.png")
    walk([(-1.8, 12.4), (-0.6, 11.4)])
    talk(4)
    wait("Zones/Zone0/BathroomDoor"); time.sleep(2.8)
    walk([(0.0, 9.8), (0.0, 8.2), (5.9, 8.0)])
    walk([(6.0, 9.0)]); time.sleep(0.4); shot("home_03_level0_bathroom_door.png")
    walk([(6.0, 9.8), (5.3, 12.5)])
    wait("Zones/Zone0/CloseUp", 5); time.sleep(1.2); shot("home_04a_level0_washing.png")
    wait("Popup/Win", 20); time.sleep(1.2); shot("home_04_level0_success.png")
    # Level 1: the tutorial, the bath, making the bed
    ask(cmd="click", path="Popup/Win/NextLevel")
    for step in range(3):
        wait("Popup/Tutorial/Ok", 30); time.sleep(0.4); shot("home_%02d_level1_tutorial%d.png" % (5 + step, step))
        ask(cmd="click", path="Popup/Tutorial/Ok")
    wait("Popup/Instruction/Ok", 30); time.sleep(0.3); shot("home_08_level1_instruction.png")
    ask(cmd="click", path="Popup/Instruction/Ok")
    wait("UI/Info/InfoOk"); time.sleep(0.5); ask(cmd="click", path="UI/Info/InfoOk"); time.sleep(0.8)
    walk([(6.0, 8.2), (6.0, 10.2), (9.0, 12.5), (10.0, 13.5)])
    time.sleep(4.2); shot("home_09_level1_bath_blink.png")
    wait("Zones/Zone1/BedroomDoor", 12); time.sleep(0.5)
    walk([(6.0, 10.2), (6.0, 8.2), (0.0, 8.3)])
    wait("Zones/Zone1/Bed", 5)
    walk([(0.0, 10.0), (-3.3, 12.5), (-3.1, 15.0)])
    wait("Popup/Win", 20); time.sleep(1.5); shot("home_10_level1_success.png")
if part("15"):
    # Level 15: the bath, the home dress, the sofa, then the rating prompt
    jump_to(15)
    start_level(None)
    walk([(-2.5, 6.0), (-2.5, 8.2), (6.0, 8.2), (6.0, 10.2), (9.0, 12.5), (10.0, 13.5)])
    wait("Zones/Zone15/BedroomDoor", 12); time.sleep(0.5)
    walk([(6.0, 10.2), (6.0, 8.2), (0.0, 8.3), (0.0, 10.0), (2.8, 10.6)])
    time.sleep(3.9); shot("home_11_level15_changing.png")
    wait("Zones/Zone15/Sofa", 5); time.sleep(0.5)
    walk([(0.0, 10.0), (0.0, 8.2), (-2.5, 8.2), (-2.5, 6.0), (-8.0, 4.9)])
    wait("UI/RateUs", 20); time.sleep(0.8); shot("home_12_level15_rating.png")
    ask(cmd="click", path="UI/RateUs/StarPanel/Stars/Star3"); time.sleep(0.5); shot("home_13_level15_three_stars.png")
    ask(cmd="click", path="UI/RateUs/StarPanel/Submit"); time.sleep(0.5); shot("home_14_level15_thanks.png")
    ask(cmd="click", path="UI/RateUs/Feedback/Close")
    wait("Popup/Win", 20); time.sleep(1.5); shot("home_15_level15_success.png")
if part("29"):
    # Level 29: pyjamas, bed, the eyes close, the last panel
    jump_to(29)
    start_level(None)
    walk([(-2.5, 6.0), (-2.5, 8.2), (0.0, 8.3), (0.0, 10.0), (2.8, 10.6)])
    wait("Zones/Zone29/BedHint", 6); time.sleep(0.5)
    walk([(0.0, 10.5), (-3.0, 12.8)])
    walk([(-3.1, 14.6)]); time.sleep(4.0); shot("home_16_level29_good_night.png")
    wait("Popup/WinEnd/Line", 20); time.sleep(1.0); shot("home_17_level29_last_panel.png")
# Level 17: the laundry
if part("17"):
    jump_to(17)
    start_level(None)
    walk([(0.3, 8.2), (0.3, 10.0), (1.2, 12.0)]); time.sleep(0.9); shot("home_18_level17_clothes.png")
    wait("Zones/Zone17/LaundryCorner", 5); time.sleep(0.4)
    walk([(0.3, 10.0), (0.3, 8.2), (9.3, 8.0)])
    walk([(10.6, 8.0)]); time.sleep(1.3); shot("home_19_level17_machine.png")
    wait("Popup/Win", 20); time.sleep(1.5); shot("home_20_level17_success.png")
print(ask(cmd="prefs"))
ask(cmd="quit")
game.wait(timeout=30)
shutil.rmtree(data, ignore_errors=True)
