#!/usr/bin/python3
"""Runs inside orca-receive.sh's session bus: starts the accessibility bus, Orca, the simulated
meter and the program, drives a memory Receive by keys and writes OUT/report.txt."""
import os
import re
import shutil
import signal
import subprocess
import sys
import threading
import time
from datetime import datetime

root, out = sys.argv[1], sys.argv[2]
bin_dir = os.path.join(root, "build", "bin")
noise = os.environ.get("CV_NOISE", "500:500:7")
baud = os.environ.get("CV_BAUD", "19200")  # the plug-in tools' rate: a run takes a real meter's time
tabs = int(os.environ.get("CV_TABS", "4"))
tool = os.environ.get("CV_TOOL", "memories")  # memories: a memory Receive; spectrum: a sweep
started = []
marks = []          # (wall time, what the driver did)
line = []           # (wall time, a line of the simulator's traffic)
orca = []


def mark(what):
    marks.append((time.time(), what))
    print("%s  %s" % (datetime.now().strftime("%H:%M:%S.%f")[:-3], what), flush=True)


def spawn(args, name, env=None):
    log = open(os.path.join(out, name + ".out"), "w")
    p = subprocess.Popen(args, stdout=log, stderr=subprocess.STDOUT, env=env)
    started.append(p)
    return p


def wait_for(test, limit, what):
    end = time.time() + limit
    while time.time() < end:
        if test():
            return
        time.sleep(0.05)
    if orca:
        orca[0].send_signal(signal.SIGUSR1)   # its threads' stacks, into its debug log
        time.sleep(0.5)
    raise SystemExit("gave up waiting for " + what)


def xdo(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.strip()


def key(k):
    mark("key " + k)
    xdo("key", "--delay", "60", k)


def follow_line(path):
    """Stamps each traffic line of the simulator with the wall time it was written."""
    while not os.path.exists(path):
        time.sleep(0.02)
    with open(path) as f:
        while True:
            text = f.readline()
            if text:
                line.append((time.time(), text.rstrip("\n")))
            else:
                time.sleep(0.01)


def quiet_for(seconds):
    return lambda: line and time.time() - line[-1][0] >= seconds


def focus(name):
    wid = xdo("search", "--onlyvisible", "--name", name).split()
    if not wid:
        return False
    xdo("windowfocus", "--sync", wid[-1])
    return True


def start_orca(debug):
    orca.append(spawn(["orca", "-d", "braille", "-u", os.path.join(out, "orca-prefs"),
                       "--debug-file", debug], "orca"))
    wait_for(lambda: os.path.exists(debug) and "Screen reader on" in open(debug).read(), 30, "Orca")
    time.sleep(3)
    mark("Orca ready")


def main():
    spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], "at-spi")
    wait_for(lambda: subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"], capture_output=True).returncode == 0, 10, "the accessibility bus")
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                    "string:IsEnabled", "variant:boolean:true"], capture_output=True)
    debug = os.path.join(out, "orca.debug")
    if os.environ.get("CV_NO_ORCA"):    # the same keys with no reader: what the program does alone
        open(debug, "w").close()
    else:
        start_orca(debug)

    work = os.path.join(out, "work")
    os.makedirs(work, exist_ok=True)
    ini = os.path.join(work, "CvTools.INI")
    if os.path.exists(os.path.join(bin_dir, "CvTools.INI")):
        shutil.copy(os.path.join(bin_dir, "CvTools.INI"), ini)
    link = os.path.join(work, "com1")
    sim_log = os.path.join(out, "line.log")
    spawn([os.path.join(bin_dir, "cvsim"), "--profile", "corvane3", "--noise", noise, "--baud", baud,
           "--link", link,
           "--log", sim_log], "cvsim")
    wait_for(lambda: os.path.exists(link), 10, "the simulator")
    threading.Thread(target=follow_line, args=(sim_log,), daemon=True).start()
    env = dict(os.environ, CV_PORT_COM1=link, CV_INI_FILE=ini, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_ACCESSIBILITY="1")
    env.pop("QT_QPA_PLATFORM", None)
    # From its own folder, as run.sh starts it: it reads CvTools.cfg and its plug-ins there.
    program = subprocess.Popen([os.path.join(bin_dir, "CvTools")], cwd=bin_dir, env=env,
                               stdout=open(os.path.join(out, "cvtools.out"), "w"),
                               stderr=subprocess.STDOUT)
    started.append(program)
    wait_for(lambda: focus("CvTools"), 20, "the main window")
    time.sleep(2)
    mark("main window shown")
    before = len(line)
    key("Return")                       # Detect is the default button
    wait_for(lambda: len(line) > before, 10, "Detect's first exchange")
    wait_for(quiet_for(2.0), 120, "Detect's end")
    mark("Detect ended (line quiet 2 s)")
    if tool == "spectrum":
        spectrum_sweep()
        return
    open_tool("m", "Memory Editor")
    before = len(line)
    key("alt+i")
    mark("Receive pressed")
    # The Receive asks for memories 1 to 99 ("*?SR01" .. "*?SR63"); the run is over once the last
    # has been asked and the line has stayed quiet a while, which a noisy line's retries do not.
    asks = lambda: [t for t, text in line[before:] if "< *?SR" in text]
    wait_for(lambda: asks(), 20, "the Receive's first exchange")
    wait_for(lambda: any("< *?SR63" in text for _, text in line[before:]), 600, "the last memory's ask")
    wait_for(quiet_for(1.5), 60, "the Receive's end")
    mark("line quiet 1.5 s")
    finish(debug, before)


def open_tool(letter, title):
    """Opens a tool from the Tools menu by its letter and waits until its opening reads are over."""
    key("alt+t")
    time.sleep(0.5)
    key(letter)
    wait_for(lambda: focus(title), 60, title)
    wait_for(quiet_for(3.0), 60, title + "'s opening reads")
    mark(title + " shown")


def spectrum_sweep():
    """Opens the spectrum analyser, presses Start and waits for the sweep's end."""
    debug = os.path.join(out, "orca.debug")
    open_tool("s", "Spectrum Analyser")
    # Tab until Orca names Start, which Space presses.
    for _ in range(25):
        key("Tab")
        time.sleep(0.4)
        spoken = re.findall(r"SPEECH OUTPUT: '([^']*)'", open(debug, errors="replace").read())
        if spoken and any(text.startswith("Start push button") for text in spoken[-3:]):
            break
    else:
        raise SystemExit("Tab never reached Start")
    before = len(line)
    key("space")
    mark("Start pressed")
    wait_for(lambda: len(line) > before, 20, "the sweep's first exchange")
    wait_for(quiet_for(2.0), 600, "the sweep's end")
    mark("line quiet 2 s")
    finish(debug, before, "Start pressed")


def finish(debug, before, pressed="Receive pressed"):
    for _ in range(tabs):
        key("Tab")
        time.sleep(1.0)
    time.sleep(3)
    mark("done")
    for p in reversed(started):
        p.terminate()
    for p in reversed(started):
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
    report(debug, before, pressed)


def clock(text):
    t = datetime.strptime(text, "%H:%M:%S.%f").time()
    day = datetime.fromtimestamp(marks[0][0]).date()
    return datetime.combine(day, t).timestamp()


def report(debug, before, pressed):
    receive = next(t for t, what in marks if what == pressed)
    first, last = line[before][0], line[-1][0]
    rows = [(t, "driver", what) for t, what in marks]
    rows += [(first, "line", "first exchange of the run"), (last, "line", "last exchange of the run")]
    # An utterance may run over several lines (a notification's name holds line breaks): it ends
    # at the first line that ends with its closing quote, or with the voice settings after it.
    spoken = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*?)' ?(?:\{[^\n]*)?$", re.M | re.S)
    with open(debug, errors="replace") as f:
        for m in spoken.finditer(f.read()):
            rows.append((clock(m.group(1)), "orca", re.sub(r"\n\s*", " / ", m.group(2))))
    rows.sort(key=lambda r: r[0])
    with open(os.path.join(out, "report.txt"), "w") as f:
        f.write("noise %s at %s baud; times in seconds from %s; the run on the line: %.2f to %.2f\n"
                % (noise, baud, pressed.split()[0], first - receive, last - receive))
        for t, who, what in rows:
            if t >= receive - 5:
                f.write("%+8.2f  %-6s %s\n" % (t - receive, who, what))
    print(open(os.path.join(out, "report.txt")).read())


try:
    main()
finally:
    for p in started:
        if p.poll() is None:
            p.kill()
