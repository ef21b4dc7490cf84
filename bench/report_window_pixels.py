#!/usr/bin/env python3
"""What the TV MIRELTO report's conversion leaves on an X11 screen under a window manager.

Starts Xvfb and openbox on a display of its own and runs bench_xr9_report there
(CV_BENCH_ON_SCREEN=1: a sheet painted blue and the report's waiting window over it). A window of
another program (xlogo) lies over part of the sheet and is moved away and back again and again
during the conversion; the screen is read several times a second until the conversion ends:
how much of the waiting window shows its face, and how soon the uncovered part of the sheet is
blue again each time.

  bench/report_window_pixels.py BUILD [--case 10399] [--busy 0] [--cores 6,7] [--screen-cores 5]
                                      [--sampler-cores CORES] [--rows]

BUILD is the build folder. The benchmark and BUSY busy loops run on --cores; the X server, the
window manager and the sampling on --screen-cores, so that what is measured is the program's own
painting (--screen-cores 6,7 --sampler-cores 5 starves the X server with it, as on a machine
busy all over). --rows prints every sample. Needs Xvfb, openbox, x11-apps (xlogo), xdotool and imagemagick (import); run by hand,
never by ctest.

The screen is read with `import -window root` (one GetImage of the root window). `xwd -root` is
no use here: on Xvfb it gives a dialog over another window of its program as black, though the
dialog is drawn (the same moment read by import, a plain XGetImage of the root or xwd -id of
the dialog shows its face).
"""
import argparse
import os
import re
import select
import subprocess
import sys
import time

SAMPLE_MS = 200
BLUE = (0x20, 0x40, 0xC0)  # the benchmark's sheet
DRAWN = 0.5  # the share of the waiting window's inside showing its face for it to count drawn
SHEET_DRAWN = 0.9  # the share of the uncovered part showing blue for it to count drawn again


class Screen:
    def __init__(self, display):
        self.display = display
        self.width = self.height = 0

    def read(self):
        """The root window's pixels, 3 bytes (RGB) a pixel."""
        out = subprocess.run(["import", "-display", self.display, "-window", "root", "-depth", "8", "rgb:-"],
                             capture_output=True, check=True).stdout
        if len(out) != self.width * self.height * 3:
            raise SystemExit("import gave %d bytes, not a %dx%d screen" % (len(out), self.width, self.height))
        return out

    def share(self, shot, rect, colour, step=2):
        """The share of the pixels of rect (x, y, w, h) that show colour."""
        x0, y0, w, h = rect
        want = bytes(colour)
        hit = total = 0
        for y in range(max(0, y0), min(self.height, y0 + h), step):
            row = y * self.width
            for x in range(max(0, x0), min(self.width, x0 + w), step):
                o = (row + x) * 3
                total += 1
                hit += shot[o:o + 3] == want
        return hit / total if total else 0.0

    def commonest(self, shot, rect, step=3):
        x0, y0, w, h = rect
        seen = {}
        for y in range(max(0, y0), min(self.height, y0 + h), step):
            for x in range(max(0, x0), min(self.width, x0 + w), step):
                o = (y * self.width + x) * 3
                c = shot[o:o + 3]
                seen[c] = seen.get(c, 0) + 1
        c = max(seen, key=seen.get)
        return "#%02x%02x%02x" % tuple(c)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--case", default="10399")
    ap.add_argument("--busy", type=int, default=0)
    ap.add_argument("--cores", default="6,7")
    ap.add_argument("--screen-cores", default="5")
    ap.add_argument("--sampler-cores", help="where the screen is read (--screen-cores when absent)")
    ap.add_argument("--rows", action="store_true", help="print every sample")
    a = ap.parse_args()
    sampler = {int(c) for c in (a.sampler_cores or a.screen_cores).split(",")}
    os.sched_setaffinity(0, sampler)
    display = ":%d" % (600 + os.getpid() % 300)
    started = []

    def start(args, cores=a.screen_cores, **kw):
        p = subprocess.Popen(["taskset", "-c", cores] + args, **kw)
        started.append(p)
        return p

    def x(*args):
        return subprocess.run(list(args), env=env, capture_output=True, text=True).stdout.strip()

    try:
        start(["Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"], stderr=subprocess.DEVNULL)
        screen = Screen(display)
        screen.width, screen.height = 1024, 768
        env = dict(os.environ, DISPLAY=display)
        for _ in range(50):
            time.sleep(0.1)
            if subprocess.run(["xdotool", "getdisplaygeometry"], env=env, capture_output=True).returncode == 0:
                break
        start(["openbox"], env=env, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        loops = [start(["sh", "-c", "while :; do :; done"], a.cores) for _ in range(a.busy)]
        bench = start([os.path.join(a.build, "bench", "bench_xr9_report"), a.case], a.cores,
                      env=dict(env, QT_QPA_PLATFORM="xcb", CV_BENCH_ON_SCREEN="1", CV_BENCH_NO_CHROMIUM="1"),
                      stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
        tempo = cover = None
        for line in bench.stdout:
            print(line, end="")
            m = re.search(r"sheet (\d+),(\d+) (\d+)x(\d+); waiting window (\d+),(\d+) (\d+)x(\d+) face #(\w{6})", line)
            if m:
                v = [int(g) for g in m.groups()[:8]]
                sheet, tempo = v[:4], v[4:8]
                face = bytes.fromhex(m.group(9))
                # Over the sheet's left part, clear of the waiting window.
                cover = (sheet[0] + 10, sheet[1] + 10, min(200, tempo[0] - sheet[0] - 30), sheet[3] - 60)
                start(["xlogo", "-geometry", "%dx%d+%d+%d" % (cover[2], cover[3], cover[0], cover[1])], env=env,
                      stderr=subprocess.DEVNULL)
            m = re.search(r"conversion starts at (\d+)", line)
            if m:
                t0 = int(m.group(1)) / 1000
                break
        if tempo is None:
            raise SystemExit("the benchmark showed no window")
        logo = x("xdotool", "search", "--sync", "--class", "xlogo").split()[0]
        frame = x("xdotool", "getwindowgeometry", logo)
        inside = (tempo[0] + 4, tempo[1] + 4, tempo[2] - 8, tempo[3] - 8)
        # The capture's own check as the conversion starts: a dialog over the sheet, the sheet
        # beside it and the cover, another program's window (white behind its logo), each read
        # as drawn.
        shot = screen.read()
        beside = (tempo[0] + tempo[2] + 10, sheet[1] + 10, sheet[0] + sheet[2] - tempo[0] - tempo[2] - 20, sheet[3] - 20)
        check = (screen.share(shot, inside, face), screen.share(shot, beside, BLUE),
                 screen.share(shot, cover, b"\xff\xff\xff"))
        print("as the conversion starts: waiting window face %.0f%%, sheet beside it blue %.0f%%, cover white %.0f%%%s" %
              (100 * check[0], 100 * check[1], 100 * check[2],
               "" if check[0] >= DRAWN and check[1] >= SHEET_DRAWN and check[2] >= DRAWN
               else ": not all drawn, what follows may tell of the capture rather than the program"))
        rows = []  # (seconds, face share, sheet blue share or None, commonest colour, read by)
        redraws = []  # (uncovered at, blue again after or None)
        away = None  # when the cover was moved away, while the sheet is not blue again
        back_at = 0.0  # when the cover came back over the sheet
        covered_blue = 0.0  # the most blue seen where the cover lay, a check that it covers
        ended = False
        while not ended:
            now = time.time() - t0
            if away is None and now - back_at >= 0.5:
                x("xdotool", "windowmove", logo, "1500", "100")
                away = time.time() - t0
            taken = time.time() - t0
            shot = screen.read()
            f = screen.share(shot, inside, face)
            b = screen.share(shot, cover, BLUE)
            if away is None and taken - back_at > 0.3:
                covered_blue = max(covered_blue, b)
            rows.append((taken, f, b if away is not None else None, screen.commonest(shot, inside), time.time() - t0))
            if away is not None and b >= SHEET_DRAWN:
                # Up to the end of the read: the sheet may have been drawn again at any time in it.
                redraws.append((away, time.time() - t0 - away))
                x("xdotool", "windowmove", logo, str(cover[0]), str(cover[1]))
                away, back_at = None, time.time() - t0
            # While the uncovered sheet is not drawn again, the next sample is taken at once.
            wait = 0.0 if away is not None else max(0.0, SAMPLE_MS / 1000 - (time.time() - t0 - now))
            while True:
                r, _, _ = select.select([bench.stdout], [], [], wait)
                if not r:
                    break
                line = bench.stdout.readline()
                print(line, end="")
                m = re.search(r"conversion ends at (\d+)", line)
                if m or not line:
                    ended = True
                    end = int(m.group(1)) / 1000 - t0 if m else time.time() - t0
                    break
                wait = 0
        # What was read as the conversion ended or after tells nothing of it.
        rows = [r[:4] for r in rows if r[4] < end]
        if away is not None:
            redraws.append((away, None))
        for p in loops:
            p.kill()
        for line in bench.stdout:
            print(line, end="")
        bench.wait()

        drawn = [t for t, f, _, _ in rows if f >= DRAWN]
        # The longest time the waiting window was seen undrawn: from the last sample that showed it
        # drawn before an undrawn one (or the start) to the next that showed it drawn (or the end).
        gap, last, seen = 0.0, 0.0, False
        for t, f, _, _ in rows:
            if f >= DRAWN:
                if seen:
                    gap = max(gap, t - last)
                last, seen = t, False
            else:
                seen = True
        if seen:
            gap = max(gap, end - last)
        undrawn = sorted({c for _, f, _, c in rows if f < DRAWN})
        print("cover %s (%s); where it lay, at most %.0f%% blue" % (logo, " ".join(frame.split()), 100 * covered_blue))
        print("%d samples in %.1f s (%.1f a second)" % (len(rows), end, len(rows) / end if end else 0))
        print("waiting window drawn in %d of %d samples (%.0f%%); longest time seen undrawn %.2f s%s" %
              (len(drawn), len(rows), 100.0 * len(drawn) / max(1, len(rows)), gap,
               "; undrawn it showed %s" % ", ".join(undrawn) if undrawn else ""))
        done = [d for _, d in redraws if d is not None]
        print("sheet uncovered %d times: blue again after %s%s" %
              (len(redraws),
               "median %.2f s, longest %.2f s" % (sorted(done)[len(done) // 2], max(done)) if done else "-",
               "; not again before the conversion ended %.2f s later" % (end - redraws[-1][0])
               if len(done) < len(redraws) else ""))
        if a.rows:
            for t, f, b, c in rows:
                print("  %6.2f s  waiting window face %3.0f%% (%s)  uncovered sheet blue %s" %
                      (t, 100 * f, c, "-" if b is None else "%3.0f%%" % (100 * b)))
            for at, d in redraws:
                print("  uncovered at %6.2f s: %s" % (at, "blue after %.2f s" % d if d is not None else "never"))
    finally:
        for p in reversed(started):
            if p.poll() is None:
                p.kill()
                p.wait()


if __name__ == "__main__":
    sys.exit(main())
