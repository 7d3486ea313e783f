#!/usr/bin/env python3
"""Start-up time: from starting the program to its main window shown, less the
start logo's own display time (2.5 s). Run by hand on the X display it is to
measure, for instance:

  xvfb-run -a -s "-screen 0 1280x1024x24" sh -c 'openbox & sleep 1; bench/probe/startup_time.py build/zorvane 9'

Each run starts the program with a settings folder of its own (the first run,
which fills the font cache, is not counted), reads the times Qt logs for the
windows being mapped (the logo first, then the main window), and stops it.
Prints each run and the medians."""
import os
import statistics
import subprocess
import sys
import tempfile
import time

LOGO_MS = 2500


def one_run(exe, home):
    env = dict(os.environ, ZORVANE_HOME=os.path.join(home, "zorvane"), HOME=home,
               QT_MESSAGE_PATTERN="%{time boot} %{message}", QT_LOGGING_RULES="qt.qpa.events=true")
    started = time.monotonic()  # the same clock as Qt's "time boot"
    p = subprocess.Popen([exe], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    mapped = []
    for line in p.stderr:
        if "XCB_MAP_NOTIFY" not in line:
            continue
        try:
            mapped.append(float(line.split()[0]))
        except ValueError:
            continue
        if len(mapped) == 2:
            break
    p.kill()
    p.wait()
    if len(mapped) < 2:
        return None
    return (mapped[0] - started) * 1000, (mapped[1] - started) * 1000 - LOGO_MS


def main():
    exe, runs = os.path.abspath(sys.argv[1]), int(sys.argv[2]) if len(sys.argv) > 2 else 7
    rows = []
    with tempfile.TemporaryDirectory() as home:
        for k in range(runs + 1):
            r = one_run(exe, home)
            if r is None:
                print("run %d: no main window was shown" % k)
                continue
            if k == 0:
                continue
            rows.append(r)
            print("to the logo %6.1f ms   to the main window, less the logo's %d ms: %6.1f ms" % (r[0], LOGO_MS, r[1]))
    if rows:
        for i, name in enumerate(["to the logo", "to the main window, less the logo"]):
            v = [r[i] for r in rows]
            print("median %-34s %6.1f ms  (%.1f-%.1f, %d runs)" % (name, statistics.median(v), min(v), max(v), len(v)))


if __name__ == "__main__":
    main()
