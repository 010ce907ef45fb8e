#!/usr/bin/env bash
# The storage scan and duplicate search beside jdupes (and rmlint, fdupes when installed) on a
# seeded tree of 100,000 files and about 7 GB: duplicate sets of 2–5 copies, same-size files that
# differ only in the head, the tail or the middle, hard links, and many small files. With a warm
# cache, three alternating runs of each, the median wall times, then a check that both find the
# same sets (compared by inode) among files of at least 1,000,000 allocated bytes.
#   bench/dupes-compare.sh [build dir] [work dir]
set -euo pipefail
build=${1:-build}
work=${2:-${TMPDIR:-/tmp}/rurodida-dupes-compare}
driver=$build/bench/DuplicateScanDriver
[ -x "$driver" ] || cmake --build "$build" --target DuplicateScanDriver
command -v jdupes >/dev/null || { apt-get install -y jdupes >/dev/null || sudo apt-get install -y jdupes >/dev/null; }
mkdir -p "$work"

python3 - "$driver" "$work" <<'PY'
import os, random, statistics, subprocess, sys, time

driver, work = sys.argv[1], sys.argv[2]
root = os.path.join(work, "tree")
marker = os.path.join(root, ".complete")
rng = random.Random(19)
pool = rng.randbytes(32 << 20)
sizes = [1048576 + 4096 * k for k in range(0, 100)]  # 1–1.4 MiB, whole blocks
made = {"small": 0, "copies": 0, "sets": 0, "near twins": 0, "unique large": 0, "hard links": 0}
plan = []  # (relative path, bytes) or (relative path, None, link target)

def unique(size):
    at = rng.randrange(0, len(pool) - size)
    return rng.randbytes(64) + pool[at + 64:at + size]

def flip(data, where):
    b = bytearray(data)
    b[where] ^= 0xFF
    return bytes(b)

n = 0
def name(ext):
    global n
    n += 1
    return f"d{n % 100:02d}/e{n // 100 % 10}/f{n:06d}.{ext}"

large = []
for s in range(900):
    data = unique(rng.choice(sizes))
    made["sets"] += 1
    for _ in range(rng.randint(2, 5)):
        p = name("mov"); plan.append((p, data)); large.append(p); made["copies"] += 1
for t in range(600):
    data = unique(rng.choice(sizes))
    where = (10, len(data) - 10, len(data) // 2)[t % 3]
    for d in (data, flip(data, where)):
        p = name("bin"); plan.append((p, d)); large.append(p); made["near twins"] += 1
for u in range(500):
    p = name("dat"); plan.append((p, unique(rng.choice(sizes)))); large.append(p); made["unique large"] += 1
for h in range(150):
    plan.append((name("lnk"), None, rng.choice(large))); made["hard links"] += 1
while n < 100000:
    size = rng.randint(1, 20000)
    at = rng.randrange(0, len(pool) - size)
    plan.append((name("txt"), pool[at:at + size])); made["small"] += 1

if not os.path.exists(marker):
    for entry in plan:
        path = os.path.join(root, entry[0])
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if entry[1] is None:
            if not os.path.exists(path): os.link(os.path.join(root, entry[2]), path)
        else:
            with open(path, "wb") as out: out.write(entry[1])
    open(marker, "w").close()
total = sum(len(e[1]) for e in plan if e[1] is not None)
print(f"tree of {len(plan):,} files, {total / 1e9:.1f} GB at {root}: " + ", ".join(f"{v:,} {k}" for k, v in made.items()))

def timed(cmd):
    start = time.monotonic()
    out = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
    return time.monotonic() - start, out.decode("utf-8", "replace")

tools = {"rurodida scan + finder": [driver, root, "--list"], "jdupes -r -q": ["jdupes", "-r", "-q", root]}
for optional, cmd in (("rmlint", ["rmlint", "-o", "fdupes", "-T", "df", root]), ("fdupes", ["fdupes", "-r", "-q", root])):
    if subprocess.run(["sh", "-c", f"command -v {optional}"], stdout=subprocess.DEVNULL).returncode == 0:
        tools[" ".join(cmd[:-1])] = cmd
subprocess.run(["sh", "-c", f"find {root} -type f -print0 | xargs -0 cat > /dev/null"])  # warm the cache
times = {k: [] for k in tools}
outputs = {}
for _ in range(3):
    for label, cmd in tools.items():
        wall, out = timed(cmd)
        times[label].append(wall)
        outputs[label] = out
for label, rows in times.items():
    print(f"  {label:28s} median wall {statistics.median(rows) * 1000:8.0f} ms   runs " +
          " ".join(f"{r * 1000:.0f}" for r in rows))

def sets(text):
    found = set()
    for block in text.strip().split("\n\n"):
        inodes = set()
        for line in block.splitlines():
            try:
                st = os.lstat(line)
            except OSError:
                continue
            if st.st_blocks * 512 >= 1000000: inodes.add((st.st_dev, st.st_ino))
        if len(inodes) >= 2: found.add(frozenset(inodes))
    return found

ours, theirs = sets(outputs["rurodida scan + finder"]), sets(outputs["jdupes -r -q"])
print(f"  sets of files of at least 1,000,000 allocated bytes: ours {len(ours):,}, jdupes {len(theirs):,}, " +
      ("the same" if ours == theirs else f"DIFFERENT: {len(ours - theirs)} only ours, {len(theirs - ours)} only jdupes'"))
sys.exit(0 if ours == theirs else 1)
PY
