#!/usr/bin/env bash
# The application's own cost beside `top -b -d 2` over the same stretch: both programs' processor
# seconds, their ratio and the application's peak resident memory.
#   bench/overhead.sh [path/to/Rurodida] [seconds]
#     headless (tray only). Target: at most half of top's processor time, under 80 MB resident.
#   bench/overhead.sh --window [path/to/Rurodida] [seconds] [section…]
#     the main window open on each section in turn (overview, performance, processes, sensors by
#     default) on a private Xvfb, with a processor burner beside it so the readings change every
#     tick. Target: no more processor time than top, under 120 MB resident.
# QT_QUICK_BACKEND in the environment is passed on, to compare the scene-graph renderers.
set -euo pipefail
windowed=0
if [ "${1:-}" = --window ]; then
  windowed=1
  shift
fi
app=${1:-build/Rurodida}
seconds=${2:-60}
settle=${SETTLE:-10}
shift $(($# > 2 ? 2 : $#))
sections=("$@")
[ ${#sections[@]} -gt 0 ] || sections=(overview performance processes sensors)
[ -x "$app" ] || { echo "overhead: no application at $app (build it first)" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
tick=$(getconf CLK_TCK)

# A fresh home per run, so no saved frame, history or setting carries from one run to the next.
fresh_home() {
  rm -rf "$work/home" "$work/run"
  mkdir -p "$work/home/.config" "$work/home/.local/share" "$work/run"
  chmod 700 "$work/run"
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
    XDG_RUNTIME_DIR=$work/run
}
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

# Processor seconds of a process and of the children it has reaped, from its /proc entry.
cpu_of() {
  local f
  read -r -a f < /proc/"$1"/stat 2>/dev/null || { echo 0; return; }
  echo $((f[13] + f[14] + f[15] + f[16]))
}
hwm_of() { awk '/^VmHWM:/ {print $2}' /proc/"$1"/status 2>/dev/null || echo 0; }

# One run: the application (with the given arguments) settles for $settle seconds (loading, the
# first frames), then top runs beside it for the measured stretch. Prints a table row: what the
# start cost, both programs' processor time over the same stretch, their ratio and the
# application's peak resident memory over the whole run.
run_one() {
  local label=$1; shift
  fresh_home
  "$app" "$@" >/dev/null 2>&1 &
  local app_pid=$!
  pids+=("$app_pid")
  local peak=0 hwm
  watch_for() {
    local end=$((SECONDS + $1))
    while [ $SECONDS -lt $end ] && kill -0 "$app_pid" 2>/dev/null; do
      hwm=$(hwm_of "$app_pid")
      [ "${hwm:-0}" -gt "$peak" ] && peak=$hwm
      sleep 1
    done
  }
  watch_for "$settle"
  local start_ticks
  start_ticks=$(cpu_of "$app_pid")
  # top runs under a shell that waits for it and then reads its children's processor time from
  # its own /proc entry, so top's own start and last sample are counted and nothing else is.
  rm -f "$work/top.cpu"
  bash -c 'top -b -d 2 -n "$1" >/dev/null 2>&1; read -r -a f < /proc/$$/stat
           echo $((f[15] + f[16])) > "$2"' _ $((seconds / 2 + 1)) "$work/top.cpu" &
  local top_pid=$!
  watch_for "$seconds"
  local app_ticks
  app_ticks=$(( $(cpu_of "$app_pid") - start_ticks ))
  hwm=$(hwm_of "$app_pid")
  [ "${hwm:-0}" -gt "$peak" ] && peak=$hwm
  wait "$top_pid" || true
  local top_ticks
  top_ticks=$(cat "$work/top.cpu")
  kill -TERM "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true

  awk -v l="$label" -v st="$start_ticks" -v a="$app_ticks" -v t="$top_ticks" -v hz="$tick" -v peak="$peak" 'BEGIN {
    r = t > 0 ? sprintf("%.2f", a / t) : "n/a"
    printf "%-12s %9.2f %9.2f %9.2f %7s %9.1f\n", l, st / hz, a / hz, t / hz, r, peak / 1024
  }'
}

header() {
  echo "start: the first $settle s; then $seconds s beside top${QT_QUICK_BACKEND:+; QT_QUICK_BACKEND=$QT_QUICK_BACKEND}"
  printf "%-12s %9s %9s %9s %7s %9s\n" "run" "start s" "app CPU s" "top CPU s" "ratio" "peak MB"
}

if [ $windowed = 0 ]; then
  export QT_QPA_PLATFORM=offscreen
  unset DISPLAY
  header
  run_one "tray only" -trayOnly true
  exit 0
fi

command -v Xvfb >/dev/null || { echo "overhead: Xvfb is not installed" >&2; exit 1; }
# A private display: Xvfb picks a free number and writes it to the descriptor given.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "overhead: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display") QT_QPA_PLATFORM=xcb

# The burner keeps one core busy, so processor, load and process readings change every tick.
bash -c 'while :; do :; done' &
pids+=($!)

header
for s in "${sections[@]}"; do
  # A returning user's window: the first-run sheet is not over the section.
  run_one "$s" -section "$s" -onboarded true
done
