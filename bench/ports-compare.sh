#!/usr/bin/env bash
# The listening-ports load beside `ss -Htlnp` with 200 listening children of this script's own:
# five alternating rounds, then each tool's median wall time. Target: ours no slower than ss.
#   bench/ports-compare.sh [build dir]
set -euo pipefail
build=${1:-build}
driver=$build/bench/PortsLoadDriver
[ -x "$driver" ] || cmake --build "$build" --target PortsLoadDriver

python3 - "$driver" <<'PY'
import socket, statistics, subprocess, sys, time, os, signal

driver = sys.argv[1]
children = []
for _ in range(200):
    # Each child listens on a loopback port of the kernel's choosing and waits to be stopped.
    children.append(subprocess.Popen([sys.executable, "-c",
        "import socket,time\ns=socket.socket();s.bind(('127.0.0.1',0));s.listen()\ntime.sleep(3600)"]))
time.sleep(2)

def timed(cmd):
    t = time.perf_counter()
    out = subprocess.run(cmd, stdout=subprocess.PIPE, check=True).stdout
    return time.perf_counter() - t, out

try:
    ours, theirs = [], []
    for _ in range(5):
        t, out = timed([driver]); ours.append(t)
        t, _ = timed(["ss", "-Htlnp"]); theirs.append(t)
    print("PortsLoadDriver:", out.decode().strip())
    a, b = statistics.median(ours), statistics.median(theirs)
    print(f"median wall time: ours {a*1000:.1f} ms, ss {b*1000:.1f} ms, ratio {a/b:.2f}")
finally:
    for c in children:
        c.send_signal(signal.SIGTERM)
    for c in children:
        c.wait()
PY
