#!/usr/bin/env python3
# Drives level 4 (or 14) to school with the keyboard and the mouse through the X server, as a player
# at a desktop would: xdotool clicks the mission card and holds W, A, S, D in a real window under
# Xvfb; the automation port only takes the screenshots and reads where the car is, to steer by eye.
# With "mouse", it holds the on-screen Go, Left and Right buttons with the mouse button instead: one
# pointer holds one button, so it lets go of Go to steer, as a player with a mouse must.
#   tools/playtest_drive.py OUTPUT_DIR [LEVEL] [PORT] [mouse]   (needs Xvfb, xdotool and a release build)
import subprocess, socket, json, time, os, sys, shutil, tempfile
repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
B = os.path.join(repo, "build/release/app/kinday")
out = sys.argv[1]; os.makedirs(out, exist_ok=True)
level = int(sys.argv[2]) if len(sys.argv) > 2 else 4
port = sys.argv[3] if len(sys.argv) > 3 else "47110"
mouse = len(sys.argv) > 4 and sys.argv[4] == "mouse"
# The driving buttons' centres in a 1280 x 720 window (the driving canvas's corners).
pre = "m" if mouse else "k"
PAD = {"w": (1170, 590), "s": (990, 590), "a": (110, 590), "d": (290, 590)}
D = tempfile.mkdtemp(prefix="kinday-drive-")
subprocess.run([B, "--headless", "--automation", "--data-dir", D], input=json.dumps({"id":1,"cmd":"setpref","key":"Level","int":level})+"\n"+json.dumps({"id":2,"cmd":"quit"})+"\n", text=True, capture_output=True)
display = ":" + str(60 + int(port) % 30)
xv = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x720x24"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
time.sleep(1)
env = dict(os.environ, DISPLAY=display)
g = subprocess.Popen([B, "--scene", "Day_Scene", "--data-dir", D, "--size", "1280x720", "--automation-port", port], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
for _ in range(300):
    try: s = socket.create_connection(("127.0.0.1", int(port))); break
    except OSError: time.sleep(0.1)
f = s.makefile("rw")
def ask(**r):
    f.write(json.dumps(r)+"\n"); f.flush(); return json.loads(f.readline())
def shot(n): ask(cmd="screenshot", file=os.path.join(out, f"{n}.png")); print("shot", n, car())
def car():
    r = ask(cmd="find", path="Car"); return [round(x,1) for x in r.get("position", [])]
def x(*a): subprocess.run(["xdotool", *a], env=env)
def act(path):
    r = ask(cmd="find", path=path); return r.get("activeInHierarchy")
t0 = time.time()
while not act("Popup/Instruction/Ok") and time.time()-t0 < 30: time.sleep(0.2)
time.sleep(1.5)
shot(pre + "0_instruction")
x("mousemove", "640", "495", "click", "1")
t0 = time.time()
while not act("UI/Info/InfoOk") and time.time()-t0 < 10: time.sleep(0.2)
time.sleep(0.8)
shot(pre + "1_info")
x("mousemove", "640", "470", "click", "1")
time.sleep(0.5)
def hold(keys, secs):
    if mouse:
        x("mousemove", *map(str, PAD[keys[0]]), "mousedown", "1"); time.sleep(secs); x("mouseup", "1"); return
    x(*sum([["keydown", k] for k in keys], [])); time.sleep(secs); x(*sum([["keyup", k] for k in keys], []))
import math
hold(["w"], 1.2); shot(pre + "2_driveway")
# Steer by eye: aim for a point ahead on the street's middle line, a quarter second at a time.
prev = car(); down = set(); still = 0
def keys(want):
    if mouse:  # one button at a time: a steer between two stretches on Go, so the car keeps rolling
        steer = [k for k in ("a", "d") if k in want][:1]
        want = set(steer if steer and (hard or not (down & {"a", "d"})) else [k for k in want if k not in ("a", "d")][:1])
        if want == down: return
        if down: x("mouseup", "1"); down.clear()
        for k in want: x("mousemove", *map(str, PAD[k]), "mousedown", "1"); down.add(k)
        return
    for k in list(down - want): x("keyup", k); down.discard(k)
    for k in want - down: x("keydown", k); down.add(k)
while True:
    time.sleep(0.25)
    p = car()
    if len(p) != 3 or p[1] < -1 or act("Popup/Win") or act("Popup/Loose"): break  # p[1]: off the world's edge
    v = (p[0]-prev[0], p[2]-prev[2]); prev = p
    aim = (max(p[0], 8.5) + 8, -16.0) if p[2] < -9 else (8.5, -16.0)
    want = {"w"}; hard = False
    if math.hypot(*v) > 0.05:
        head = math.atan2(v[0], v[1]); goal = math.atan2(aim[0]-p[0], aim[1]-p[2])
        d = (goal - head + math.pi) % (2*math.pi) - math.pi
        hard = abs(d) > 0.35  # a mouse steers on without Go through a sharp turn
        if d > 0.08: want.add("d")
        elif d < -0.08: want.add("a")
    # A button that was put away under a held mouse button (the pick-up's stop) needs a new click.
    still = still + 1 if math.hypot(*v) < 0.02 else 0
    if mouse and still >= 4 and down: x("mouseup", "1"); down.clear(); still = 0
    keys(want)
    if mouse: print("car", p, "holding", sorted(down), flush=True)
    if p[0] > 30 and "k3" not in globals(): k3 = 1; shot(pre + "3_street")
keys(set())
shot(pre + "4_end")

time.sleep(4)
shot(pre + "5_end")
won = act("Popup/Win")
print("success panel:", won)
g.kill(); xv.kill(); shutil.rmtree(D, ignore_errors=True)
sys.exit(0 if won else 1)
