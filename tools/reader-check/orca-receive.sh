#!/usr/bin/env bash
# Tries a memory Receive (or, with CV_TOOL=spectrum, a sweep) on a noisy line by hand with Orca listening, headless: a private X server,
# session bus and accessibility bus, Orca with a silent voice and its debug log,
# the simulated CORVANE-3 meter behind a noisy cable, and the program driven by real keys (xdotool).
# Writes OUT/report.txt: what Orca spoke, each with its time from Receive, beside the run's first
# and last exchange on the line and the keys pressed. Not a CI test: it needs the whole desktop
# stack and a quiet machine, and its result is read by a person.
#   tools/reader-check/orca-receive.sh [OUT]   (default: a new folder under /tmp)
# Environment: CV_NOISE (default 500:500:7), CV_BAUD (the line's pace, default 19200), CV_TABS
# (Tabs after the run, default 4), CV_NO_ORCA=1 (the same keys with no reader, to compare),
# CV_ORCA_PROGRESS_EVERY (Orca's least seconds between two progress reports, its own default 10).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bin="$root/build/bin"
out=${1:-$(mktemp -d /tmp/reader-check.XXXXXX)}
mkdir -p "$out"
out=$(cd "$out" && pwd)
for tool in Xvfb xdotool orca dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" > /dev/null || { echo "missing: $tool" >&2; exit 1; }
done
[ -x "$bin/CvTools" ] && [ -x "$bin/cvsim" ] || { echo "build first: $bin/CvTools, $bin/cvsim" >&2; exit 1; }
# Orca refuses to start beside another Orca of the same user, and must not be made to replace it.
if pgrep -u "$(id -u)" -x orca > /dev/null; then
  echo "another Orca of this user is running; try again once it has ended" >&2
  exit 1
fi

display=
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "no free X display between :90 and :140" >&2; exit 1; }
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp > "$out/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2> /dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

export DISPLAY=":$display"
export XDG_RUNTIME_DIR="$out/runtime" XDG_CONFIG_HOME="$out/config" XDG_DATA_HOME="$out/data"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
# Orca speaks through a silent speech server (silentspeech.py); its debug log holds every
# utterance. Its settings start from Orca's own defaults.
prefs="$out/orca-prefs"
mkdir -p "$prefs"
cp "$here/silentspeech.py" "$prefs/"
# The debug log is written line by line, so its first utterance shows when Orca is listening.
cat > "$prefs/orca-customizations.py" <<PY
import faulthandler, signal
from orca import debug
if debug.debugFile:
    debug.debugFile.reconfigure(line_buffering=True)
    # kill -USR1 writes where each of Orca's threads is, for an Orca that stops taking events.
    faulthandler.register(signal.SIGUSR1, file=debug.debugFile, all_threads=True)
PY
every=${CV_ORCA_PROGRESS_EVERY:-10}
cat > "$prefs/user-settings.conf" <<CONF
{"general": {"speechServerFactory": "silentspeech", "speechServerInfo": null,
             "progressBarUpdateInterval": $every},
 "profiles": {"default": {"profile": ["Default", "default"], "speechServerFactory": "silentspeech",
                          "speechServerInfo": null, "progressBarUpdateInterval": $every}},
 "pronunciations": {}, "keybindings": {}}
CONF
dbus-run-session -- /usr/bin/python3 "$here/drive.py" "$root" "$out"
echo "report: $out/report.txt"
