#!/usr/bin/env python3
# Plays the school levels 5, 6, 7 and 25 and the breakfast of level 28 in the window as a new player would, through the automation
# port, and saves a screenshot of each screen:  tools/playtest_school.py OUTPUT_DIR [PORT]
# Buttons are pressed with the mouse: the pointer goes down and up at the point the game says a
# finger would press them. Walking holds the touch stick towards fixed waypoints.
import socket, json, subprocess, time, sys, os, math, tempfile
shots = sys.argv[1]
port = int(sys.argv[2]) if len(sys.argv) > 2 else 47106
levels = sys.argv[3].split(",") if len(sys.argv) > 3 else ["5", "6", "7", "25", "28"]
os.makedirs(shots, exist_ok=True)
repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
data = tempfile.mkdtemp(prefix="kinday-playtest-school-")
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
def wait(path, timeout=40, gone=False):
    t = time.time()
    while time.time() - t < timeout:
        if bool(active(path)) != gone: return True
        time.sleep(0.1)
    print("timeout waiting for", path); return False
def mouse(path, settle=0.5):
    """Presses `path` with the mouse once it can be pressed."""
    t = time.time()
    while time.time() - t < 30:
        r = ask(cmd="where", path=path)
        if r.get("ok"): break
        time.sleep(0.1)
    time.sleep(settle)
    r = ask(cmd="where", path=path)
    ask(cmd="pointer", x=r["x"], y=r["y"], down=True); time.sleep(0.1)
    ask(cmd="pointer", x=r["x"], y=r["y"], down=False); time.sleep(0.1)
    print("mouse on", path, (round(r["x"]), round(r["y"])))
def pos(path): return ask(cmd="find", path=path)["position"]
def walk(points, tol=0.3, timeout=40, until=None):
    """Holds the stick towards each point in turn; stops early once `until` (an object) has gone."""
    for (tx, tz) in points:
        t = time.time()
        while time.time() - t < timeout:
            if until and not active(until): break
            p = pos("Player")
            dx, dz = tx - p[0], tz - p[2]
            d = math.hypot(dx, dz)
            if d < tol: break
            yaw = ask(cmd="get", path="MainCamera", component="RPGCamera", field="x")["value"]
            a = math.radians(yaw)
            fx, fz = math.sin(a), math.cos(a)
            rx, rz = math.cos(a), -math.sin(a)
            ask(cmd="axis", name="Horizontal", value=(dx * rx + dz * rz) / d); ask(cmd="axis", name="Vertical", value=(dx * fx + dz * fz) / d)
            time.sleep(0.04)
        else:
            print("walk timeout at", p, "to", (tx, tz))
    ask(cmd="axis", name="Horizontal", value=0); ask(cmd="axis", name="Vertical", value=0)
def begin(level):
    ask(cmd="setpref", key="SavedLevel", int=8); ask(cmd="setpref", key="Level", int=level)
    ask(cmd="load", scene="Loading")
    wait("Zones/Zone%d" % level)
def instruction(name):
    wait("Popup/Instruction/Ok"); time.sleep(0.4); shot(name)
    mouse("Popup/Instruction/Ok", 0.2)
    wait("UI/Info/InfoOk"); mouse("UI/Info/InfoOk")
def talk(n, shotname=None):
    for i in range(n):
        b = "UI/DialogBox/Close" if i == n - 1 else "UI/DialogBox/Next"
        wait(b); time.sleep(0.4)
        if i == 1 and shotname: shot(shotname)
        mouse(b, 0.1)

# ---- level 5: the flight, skipped with one touch of the mouse; hello to the teacher; his seat
if "5" in levels:
    begin(5)
    time.sleep(0.3); shot("school_5_1_cutscene.png")
    mouse("UI/Skip", 0.6)
    time.sleep(0.6); shot("school_5_2_skipped.png")
    instruction("school_5_3_instruction.png")
    walk([(44.0, 36.2), (41.1, 37.6), (41.1, 43.6), (38.6, 44.0)])
    talk(4, "school_5_4_teacher.png")
    time.sleep(2.8)
    walk([(36.0, 43.6), (35.1, 43.0), (35.0, 41.4)], until="Zones/Zone5/Seat")
    time.sleep(1.9); shot("school_5_5_seated.png")
    wait("UI/RateUs"); time.sleep(0.4); shot("school_5_6_rate.png")
    mouse("UI/RateUs/Later")
    wait("Popup/Win"); time.sleep(1.0); shot("school_5_7_success.png")

# ---- level 6: the lesson pages, each left with the mouse, then "I'm ready!"
if "6" in levels:
    begin(6)
    instruction("school_6_1_instruction.png")
    walk([(44.0, 36.2), (38.1, 37.4), (36.6, 37.6), (36.6, 38.0)])
    time.sleep(3.5); shot("school_6_2_screen_camera.png")
    for page in range(1, 4):
        wait("UI/Lesson/Next"); time.sleep(0.3)
        if page == 1: shot("school_6_3_page1.png")
        mouse("UI/Lesson/Next", 0.1)
    wait("UI/Lesson/Page4/Ready"); time.sleep(0.5); shot("school_6_4_ready.png")
    mouse("UI/Lesson/Page4/Ready")
    wait("Popup/Win"); time.sleep(1.0); shot("school_6_5_success.png")

# ---- level 7: the fruit test, answered with the mouse (a wrong answer first on the first sheet)
if "7" in levels:
    begin(7)
    instruction("school_7_1_instruction.png")
    walk([(44.0, 36.2), (41.1, 37.6), (41.1, 44.0), (36.5, 44.6), (35.0, 45.9)])
    wait("UI/FruitTest/Sheet1"); time.sleep(0.6); shot("school_7_2_sheet1.png")
    mouse("UI/FruitTest/Sheet1/Apple", 0.2)
    time.sleep(0.4); shot("school_7_3_wrong.png")
    for sheet, right in [(1, "Banana"), (2, "Apple"), (3, "Grapes"), (4, "Orange")]:
        wait("UI/FruitTest/Sheet%d" % sheet)
        mouse("UI/FruitTest/Sheet%d/%s" % (sheet, right), 0.4)
        if sheet == 1: time.sleep(0.3); shot("school_7_4_right.png")
    wait("Popup/Win"); time.sleep(1.0); shot("school_7_5_success.png")

# ---- level 25: Mum follows him to the classroom; the teacher comes to her desk; the talk
if "25" in levels:
    begin(25)
    instruction("school_25_1_instruction.png")
    walk([(48.0, 35.2), (46.6, 35.9), (44.0, 36.2), (41.1, 37.6), (41.1, 43.6), (38.6, 44.2)])
    talk(4, "school_25_2_talk.png")
    wait("UI/RateUs"); mouse("UI/RateUs/Later")
    wait("Popup/Win"); time.sleep(1.0); shot("school_25_3_success.png")

# ---- level 28: the family sits down to breakfast; his seat, then the talk over the table
if "28" in levels:
    begin(28)
    instruction("school_28_1_instruction.png")
    time.sleep(1.5); shot("school_28_2_family.png")
    walk([(2.5, 7.6), (2.5, 6.2), (4.0, 4.2), (4.6, 2.6)], until="Zones/Zone28/MySeat")
    time.sleep(1.0); shot("school_28_3_sitting.png")
    talk(5, "school_28_4_talk.png")
    wait("Popup/Win"); time.sleep(1.0); shot("school_28_5_success.png")

ask(cmd="quit")
game.wait(timeout=20)
