#!/usr/bin/env bash
# The similar-photos finder beside findimagedupes on a seeded set of 1,000 JPEGs of 3000×2000
# with 150 planted groups (resized, quality 40, brightened copies): warm cache, three alternating
# runs of each (the driver runs ours three times and prints its median), median wall times, and
# how many planted groups each found whole and alone.
#   bench/photos-compare.sh [build dir] [work dir]
set -euo pipefail
build=${1:-build}
work=${2:-${TMPDIR:-/tmp}/rurodida-photos-compare}
driver=$build/bench/SimilarPhotosDriver
[ -x "$driver" ] || cmake --build "$build" --target SimilarPhotosDriver
command -v findimagedupes >/dev/null || { apt-get install -y findimagedupes >/dev/null || sudo apt-get install -y findimagedupes >/dev/null; }
mkdir -p "$work"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$driver" "$work" 1000 150 | tee "$work/ours.txt"

python3 - "$work" <<'PY'
import os, re, statistics, subprocess, sys, time
work = sys.argv[1]
times, out = [], ""
for _ in range(3):
    t = time.perf_counter()
    out = subprocess.run(["findimagedupes", "-R", "-q", work], stdout=subprocess.PIPE, text=True).stdout
    times.append(time.perf_counter() - t)
whole = 0
for line in out.splitlines():
    names = [os.path.basename(p) for p in line.split()]
    stems = {re.match(r"(g\d{3})-", n).group(1) if re.match(r"g\d{3}-", n) else "x" for n in names}
    whole += len(names) == 4 and len(stems) == 1 and "x" not in stems
print(f"findimagedupes: median {statistics.median(times):.2f} s over 3 runs; "
      f"{whole} of 150 planted groups found whole and alone")
PY
