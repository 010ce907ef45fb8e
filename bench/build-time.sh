#!/usr/bin/env bash
# How long a newcomer waits: a fresh clone of this repository's HEAD set up, built and tested as
# `make test` does, then one engine file touched and built and tested again. Prints each phase's
# wall-clock and CPU seconds (user + system, the phase's children included).
# Usage: bench/build-time.sh [jobs]   (default: every core)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-$(nproc)}
work=$(mktemp -d "${TMPDIR:-/tmp}/rurodida-build-time-XXXXXX")
trap 'rm -rf "$work"' EXIT

git clone -q "$src" "$work/src"
cd "$work/src"

total_wall=0 total_cpu=0
phase() {
    local name=$1; shift
    local log="$work/$name.log" start end cpu0 cpu1
    start=$(date +%s.%N)
    cpu0=$(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)
    if ! "$@" >"$log" 2>&1; then
        echo "build-time: $name failed, see below" >&2
        tail -40 "$log" >&2
        exit 1
    fi
    end=$(date +%s.%N)
    cpu1=$(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)
    local hz wall cpu
    hz=$(getconf CLK_TCK)
    wall=$(awk -v a="$start" -v b="$end" 'BEGIN {print b - a}')
    cpu=$(awk -v a="$cpu0" -v b="$cpu1" -v hz="$hz" 'BEGIN {print (b - a) / hz}')
    printf '%-14s wall %7.1f s   cpu %8.1f s\n' "$name" "$wall" "$cpu"
    total_wall=$(awk -v a="$total_wall" -v b="$wall" 'BEGIN {print a + b}')
    total_cpu=$(awk -v a="$total_cpu" -v b="$cpu" 'BEGIN {print a + b}')
}

phase deps scripts/install-deps
phase configure cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
phase build cmake --build build -j "$jobs"
phase test ctest --test-dir build -j "$jobs" --timeout 300
printf '%-14s wall %7.1f s   cpu %8.1f s\n' "fresh total" "$total_wall" "$total_cpu"

total_wall=0 total_cpu=0
touch Core/Base/Fmt.cpp
phase touch-build cmake --build build -j "$jobs"
phase touch-test ctest --test-dir build -j "$jobs" --timeout 300
printf '%-14s wall %7.1f s   cpu %8.1f s\n' "touch total" "$total_wall" "$total_cpu"
