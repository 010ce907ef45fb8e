#!/usr/bin/env bash
# The stress test's processor load beside stress-ng's matrix method, each on every logical
# processor for 30 s: the machine's busy share from /proc/stat (total − idle − iowait) over the
# run, and the load's own share (its processor time ÷ wall time × processors), which other work
# on the machine does not inflate.
#   bench/stress-compare.sh [build dir] [seconds]
set -euo pipefail
build=${1:-build}
seconds=${2:-30}
driver=$build/bench/StressCPUDriver
[ -x "$driver" ] || cmake --build "$build" --target StressCPUDriver
if ! command -v stress-ng >/dev/null; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends stress-ng >/dev/null
fi

python3 - "$driver" "$seconds" <<'PY'
import os, subprocess, sys, time

driver, seconds = sys.argv[1], float(sys.argv[2])
n = os.cpu_count()

def stat():
    f = [int(x) for x in open("/proc/stat").readline().split()[1:]]
    return sum(f), f[3] + f[4]

def measure(cmd):
    t0, i0 = stat()
    w0 = time.monotonic()
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    _, status, usage = os.wait4(p.pid, 0)
    wall = time.monotonic() - w0
    t1, i1 = stat()
    out = p.stdout.read().strip()
    busy = (t1 - t0 - (i1 - i0)) / (t1 - t0)
    own = (usage.ru_utime + usage.ru_stime) / (wall * n)
    return busy, own, out

ours = measure([driver, str(n), str(seconds)])
theirs = measure(["stress-ng", "--cpu", str(n), "--cpu-method", "matrixprod", "--timeout", f"{int(seconds)}s"])
print(f"{n} threads, {seconds:.0f} s each")
print(f"rurodida   busy {ours[0] * 100:5.1f} %  own share {ours[1] * 100:5.1f} %  ({ours[2]})")
print(f"stress-ng  busy {theirs[0] * 100:5.1f} %  own share {theirs[1] * 100:5.1f} %")
ratio = ours[1] / theirs[1]
print(f"own share rurodida / stress-ng = {ratio:.3f} ({'meets' if ratio >= 0.95 else 'BELOW'} the 95 % target)")
sys.exit(0 if ratio >= 0.95 else 1)
PY
