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

# Each program runs under a shell that waits for it and then reads its children's processor
# time from its own /proc entry, so nothing is lost between the last sample and the exit.
measured() {
  local out=$1; shift
  bash -c '"$@" >/dev/null 2>&1 & echo $! > "'"$out"'.pid"; wait $!
           read -r -a f < /proc/$$/stat; echo "${f[15]} ${f[16]}" > "'"$out"'.cpu"' _ "$@"
}

hwm_of() { awk '/^VmHWM:/ {print $2}' /proc/"$1"/status 2>/dev/null || echo 0; }

# One run: the application (with the given arguments) and top side by side; prints a table row.
run_one() {
  local label=$1; shift
  fresh_home
  rm -f "$work"/app.* "$work"/top.*
  measured "$work/app" "$app" "$@" &
  local app_shell=$!
  for _ in $(seq 50); do [ -s "$work/app.pid" ] && break; sleep 0.1; done
  local app_pid
  app_pid=$(cat "$work/app.pid")
  # The window's start (QML compile, first frames) is part of the cost: top starts with it.
  measured "$work/top" top -b -d 2 -n $((seconds / 2)) &
  local top_shell=$!

  local peak=0 hwm end=$((SECONDS + seconds))
  while [ $SECONDS -lt $end ] && kill -0 "$app_pid" 2>/dev/null; do
    hwm=$(hwm_of "$app_pid")
    [ "${hwm:-0}" -gt "$peak" ] && peak=$hwm
    sleep 1
  done
  hwm=$(hwm_of "$app_pid")
  [ "${hwm:-0}" -gt "$peak" ] && peak=$hwm
  kill -TERM "$app_pid" 2>/dev/null || true
  wait "$app_shell" || true
  wait "$top_shell" || true

  local au as tu ts
  read -r au as < "$work/app.cpu"
  read -r tu ts < "$work/top.cpu"
  awk -v l="$label" -v au="$au" -v as="$as" -v tu="$tu" -v ts="$ts" -v hz="$tick" -v peak="$peak" 'BEGIN {
    a = (au + as) / hz; t = (tu + ts) / hz
    r = t > 0 ? sprintf("%.2f", a / t) : "n/a"
    printf "%-12s %9.2f %9.2f %7s %9.1f\n", l, a, t, r, peak / 1024
  }'
}

header() {
  echo "over $seconds s each${QT_QUICK_BACKEND:+, QT_QUICK_BACKEND=$QT_QUICK_BACKEND}"
  printf "%-12s %9s %9s %7s %9s\n" "run" "app CPU s" "top CPU s" "ratio" "peak MB"
}

if [ $windowed = 0 ]; then
  export QT_QPA_PLATFORM=offscreen
  unset DISPLAY
  header
  run_one "tray only"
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
  run_one "$s" -section "$s"
done
