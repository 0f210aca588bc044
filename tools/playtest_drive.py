#!/usr/bin/env python3
# Drives level 4 (or 14) to school with the keyboard and the mouse through the X server, as a player
# at a desktop would: xdotool clicks the mission card and holds W, A, S, D in a real window under
# Xvfb; the automation port only takes the screenshots and reads where the car is, to steer by eye.
#   tools/playtest_drive.py OUTPUT_DIR [LEVEL] [PORT]   (needs Xvfb, xdotool and a release build)
import subprocess, socket, json, time, os, sys, shutil, tempfile
repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
B = os.path.join(repo, "build/release/app/kinday")
out = sys.argv[1]; os.makedirs(out, exist_ok=True)
level = int(sys.argv[2]) if len(sys.argv) > 2 else 4
port = sys.argv[3] if len(sys.argv) > 3 else "47110"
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
shot("k0_instruction")
x("mousemove", "640", "495", "click", "1")
t0 = time.time()
while not act("UI/Info/InfoOk") and time.time()-t0 < 10: time.sleep(0.2)
time.sleep(0.8)
shot("k1_info")
x("mousemove", "640", "470", "click", "1")
time.sleep(0.5)
def hold(keys, secs):
    x(*sum([["keydown", k] for k in keys], [])); time.sleep(secs); x(*sum([["keyup", k] for k in keys], []))
import math
hold(["w"], 1.2); shot("k2_driveway")
# Steer by eye: aim for a point ahead on the street's middle line, a quarter second at a time.
prev = car(); down = set()
def keys(want):
    for k in list(down - want): x("keyup", k); down.discard(k)
    for k in want - down: x("keydown", k); down.add(k)
while True:
    time.sleep(0.25)
    p = car()
    if len(p) != 3 or act("Popup/Win") or act("Popup/Loose"): break
    v = (p[0]-prev[0], p[2]-prev[2]); prev = p
    aim = (max(p[0], 8.5) + 8, -16.0) if p[2] < -9 else (8.5, -16.0)
    want = {"w"}
    if math.hypot(*v) > 0.05:
        head = math.atan2(v[0], v[1]); goal = math.atan2(aim[0]-p[0], aim[1]-p[2])
        d = (goal - head + math.pi) % (2*math.pi) - math.pi
        if d > 0.08: want.add("d")
        elif d < -0.08: want.add("a")
    keys(want)
    if p[0] > 30 and "k3" not in globals(): k3 = 1; shot("k3_street")
keys(set())
shot("k4_end")

time.sleep(4)
shot("k5_end")
won = act("Popup/Win")
print("success panel:", won)
g.kill(); xv.kill(); shutil.rmtree(D, ignore_errors=True)
sys.exit(0 if won else 1)
