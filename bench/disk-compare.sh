#!/usr/bin/env bash
# The disk benchmark beside fio: 1 GiB written in 8 MiB blocks past the page cache (flushed at the
# end) and read back the same way, in the folder a test of the startup disk uses. Five rounds, the
# two tools alternating, then the median write and read speed of each. Speeds vary a lot from run
# to run on shared disks, so only the interleaved medians are compared.
#   bench/disk-compare.sh [build dir] [rounds]
set -euo pipefail
build=${1:-build}
rounds=${2:-5}
driver=$build/bench/DiskBenchDriver
[ -x "$driver" ] || cmake --build "$build" --target DiskBenchDriver
if ! command -v fio >/dev/null; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends fio >/dev/null
fi
cache=${XDG_CACHE_HOME:-$HOME/.cache}
root_dev=$(stat -c %d /)
if [ -d "$cache" ] && [ "$(stat -c %d "$cache")" = "$root_dev" ]; then folder=$cache
elif [ "$(stat -c %d /var/tmp)" = "$root_dev" ]; then folder=/var/tmp
else folder=${TMPDIR:-/tmp}; fi

python3 - "$driver" "$folder" "$rounds" <<'PY'
import json, os, statistics, subprocess, sys, uuid

driver, folder, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
common = ["--bs=8M", "--size=1G", "--direct=1", "--ioengine=psync", "--numjobs=1", "--output-format=json"]

def fio():
    name = os.path.join(folder, ".rurodida-fio-" + str(uuid.uuid4()))
    try:
        w = json.loads(subprocess.run(["fio", "--name=write", "--rw=write", "--end_fsync=1", "--filename=" + name] + common,
                                      check=True, capture_output=True, text=True).stdout)
        r = json.loads(subprocess.run(["fio", "--name=read", "--rw=read", "--filename=" + name] + common,
                                      check=True, capture_output=True, text=True).stdout)
    finally:
        if os.path.exists(name):
            os.unlink(name)
    # fio's bw_bytes is bytes per second; MB/s here is decimal, as the benchmark counts.
    return w["jobs"][0]["write"]["bw_bytes"] / 1e6, r["jobs"][0]["read"]["bw_bytes"] / 1e6

def ours():
    out = subprocess.run([driver, folder, "1024"], check=True, capture_output=True, text=True).stdout.split()
    return float(out[0]), float(out[1])

runs = {"rurodida": [], "fio": []}
for i in range(rounds):
    for tool, fn in (("rurodida", ours), ("fio", fio)) if i % 2 == 0 else (("fio", fio), ("rurodida", ours)):
        w, r = fn()
        runs[tool].append((w, r))
        print(f"round {i + 1} {tool:9s} write {w:8.1f} MB/s  read {r:8.1f} MB/s", flush=True)

med = {t: (statistics.median(x[0] for x in v), statistics.median(x[1] for x in v)) for t, v in runs.items()}
print(f"\nfolder: {folder}")
for t, (w, r) in med.items():
    print(f"median {t:9s} write {w:8.1f} MB/s  read {r:8.1f} MB/s")
ok = True
for i, kind in enumerate(("write", "read")):
    ratio = med["rurodida"][i] / med["fio"][i]
    verdict = "within 10 %" if abs(ratio - 1) <= 0.10 else "OFF TARGET"
    ok = ok and abs(ratio - 1) <= 0.10
    print(f"{kind}: rurodida / fio = {ratio:.3f} ({verdict})")
sys.exit(0 if ok else 1)
PY
