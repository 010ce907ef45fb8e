#!/usr/bin/env bash
# The storage walk beside gdu, ncdu and du on seeded trees of 1,000,000 and 100,000 files (mostly
# small, a share above 256 KiB): with a warm cache, three alternating runs of each, then the
# median wall time and peak resident memory (from wait4's rusage) of each tool.
#   bench/scan-compare.sh [build dir] [work dir]
set -euo pipefail
build=${1:-build}
work=${2:-${TMPDIR:-/tmp}/rurodida-scan-compare}
driver=$build/bench/StorageScanDriver
[ -x "$driver" ] || cmake --build "$build" --target StorageScanDriver
for tool in gdu ncdu; do
  command -v $tool >/dev/null || { apt-get install -y $tool >/dev/null || sudo apt-get install -y $tool >/dev/null; }
done
mkdir -p "$work"

python3 - "$driver" "$work" <<'PY'
import os, random, statistics, subprocess, sys, time

driver, work = sys.argv[1], sys.argv[2]

def build(files, seed):
    root = os.path.join(work, f"tree-{files}")
    marker = os.path.join(root, ".complete")
    rng = random.Random(seed)
    mix = {"empty": 0, "small (< 16 KiB)": 0, "middle": 0, "above 256 KiB": 0}
    plan = []
    per_folder = 100
    for n in range(files):
        r = rng.random()
        if r < 0.02:
            size, kind = 0, "empty"
        elif r < 0.95:
            size, kind = rng.randint(1, 4000), "small (< 16 KiB)"
        elif r < 0.995:
            size, kind = rng.randint(16384, 200000), "middle"
        else:
            size, kind = rng.randint(262145, 1048576), "above 256 KiB"
        mix[kind] += 1
        plan.append(size)
    if not os.path.exists(marker):
        chunk = b"x" * 1048576
        for n, size in enumerate(plan):
            f = n // per_folder
            d = os.path.join(root, f"a{f // 100 % 100:02d}", f"b{f % 100:02d}", f"c{f // 10000:03d}")
            if n % per_folder == 0:
                os.makedirs(d, exist_ok=True)
            with open(os.path.join(d, f"f{n:07d}.{('txt', 'jpg', 'mp4', 'c', 'bin')[n % 5]}"), "wb") as out:
                out.write(chunk[:size])
        open(marker, "w").close()
    print(f"tree of {files:,} files at {root}: " + ", ".join(f"{v:,} {k}" for k, v in mix.items()))
    return root

# GNU time reads the tool's rusage with wait4 from a process of its own: a child forked from
# this interpreter would carry the interpreter's resident size in its high-water mark.
def run(cmd):
    out = os.path.join(work, "rss")
    start = time.monotonic()
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", out] + cmd,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.monotonic() - start
    with open(out) as f:
        return wall, int(f.read().split()[-1]), 0

for files, seed in ((1000000, 1), (100000, 2)):
    root = build(files, seed)
    tools = {
        "rurodida": [driver, root],
        "gdu -n -p -x": ["gdu", "-n", "-p", "-x", root],
        "ncdu -x -0 -o /dev/null": ["ncdu", "-x", "-0", "-o", "/dev/null", root],
        "du -sx": ["du", "-sx", root],
    }
    subprocess.run(["du", "-sx", root], stdout=subprocess.DEVNULL)  # warm the cache
    results = {k: [] for k in tools}
    for _ in range(3):
        for name, cmd in tools.items():
            results[name].append(run(cmd))
    for name, rows in results.items():
        wall = statistics.median(r[0] for r in rows)
        rss = statistics.median(r[1] for r in rows)
        print(f"  {name:26s} median wall {wall * 1000:8.0f} ms   peak RSS {rss / 1024:8.1f} MB")
PY
