#!/usr/bin/env bash
# The application's own cost beside `top -b -d 2` over the same stretch: both programs' processor
# seconds, their ratio and the application's peak resident memory.
#   bench/overhead.sh [path/to/Rurodida] [seconds]
#     headless (tray only). Target: at most a fifth of top's processor time, under 50 MB resident.
#   bench/overhead.sh --window [path/to/Rurodida] [seconds] [section…]
#     the main window open on each section in turn (overview, performance, processes, sensors by
#     default) on a private Xvfb, with a processor burner beside it so the readings change every
#     tick, and gnome-system-monitor (installed here when missing) on the same display beside the
#     sections it has a page for: its Processes tab beside processes, its Resources tab beside
#     overview and performance. Target: at most 0.3 of gnome-system-monitor's processor time over
#     the same stretch, under 100 MB resident.
# QT_QUICK_BACKEND in the environment is passed on, to compare the scene-graph renderers.
# OVERHEAD_DISPLAY=N runs the Xvfb on display :N instead of the first free one.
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

# gnome-system-monitor on one of its tabs (-p processes, -r resources), under a session bus of its
# own that ends with it; sets peer_pid to the monitor's own pid, peer_shell to what was started.
peer_pid=
peer_shell=
start_peer() {
  NO_AT_BRIDGE=1 dbus-run-session -- gnome-system-monitor "$1" >/dev/null 2>&1 &
  peer_shell=$!
  pids+=("$peer_shell")
  peer_pid=
  for _ in $(seq 100); do
    peer_pid=$(pgrep -P "$peer_shell" -x gnome-system-mo || true)
    [ -n "$peer_pid" ] && break
    sleep 0.1
  done
  # Beside the application's window, not over it: a covered window draws less.
  local w
  for _ in $(seq 100); do
    w=$(xdotool search --pid "$peer_pid" --onlyvisible 2>/dev/null | head -n1 || true)
    [ -n "$w" ] && break
    sleep 0.1
  done
  [ -n "$w" ] && xdotool windowmove "$w" 2080 0 windowsize "$w" 900 900 >/dev/null 2>&1 || true
}

# One run: the application (with the given arguments) settles for $settle seconds (loading, the
# first frames), then top runs beside it for the measured stretch; with a tab given,
# gnome-system-monitor starts and settles alongside and is measured over the same stretch. Prints a
# table row: what the start cost, the programs' processor time over the same stretch, the ratios
# and the peak resident memory over the whole run.
run_one() {
  local label=$1 tab=$2; shift 2
  fresh_home
  "$app" "$@" >/dev/null 2>&1 &
  local app_pid=$!
  pids+=("$app_pid")
  peer_pid=
  [ -n "$tab" ] && start_peer "$tab"
  local peak=0 peer_peak=0 hwm
  watch_for() {
    local end=$((SECONDS + $1))
    while [ $SECONDS -lt $end ] && kill -0 "$app_pid" 2>/dev/null; do
      hwm=$(hwm_of "$app_pid")
      [ "${hwm:-0}" -gt "$peak" ] && peak=$hwm
      if [ -n "$peer_pid" ]; then
        hwm=$(hwm_of "$peer_pid")
        [ "${hwm:-0}" -gt "$peer_peak" ] && peer_peak=$hwm
      fi
      sleep 1
    done
  }
  watch_for "$settle"
  local start_ticks peer_start=0
  start_ticks=$(cpu_of "$app_pid")
  [ -n "$peer_pid" ] && peer_start=$(cpu_of "$peer_pid")
  # top runs under a shell that waits for it and then reads its children's processor time from
  # its own /proc entry, so top's own start and last sample are counted and nothing else is.
  rm -f "$work/top.cpu"
  bash -c 'top -b -d 2 -n "$1" >/dev/null 2>&1; read -r -a f < /proc/$$/stat
           echo $((f[15] + f[16])) > "$2"' _ $((seconds / 2 + 1)) "$work/top.cpu" &
  local top_pid=$!
  watch_for "$seconds"
  local app_ticks peer_ticks=-1
  app_ticks=$(( $(cpu_of "$app_pid") - start_ticks ))
  [ -n "$peer_pid" ] && peer_ticks=$(( $(cpu_of "$peer_pid") - peer_start ))
  hwm=$(hwm_of "$app_pid")
  [ "${hwm:-0}" -gt "$peak" ] && peak=$hwm
  if [ -n "$peer_pid" ]; then
    hwm=$(hwm_of "$peer_pid")
    [ "${hwm:-0}" -gt "$peer_peak" ] && peer_peak=$hwm
    kill -TERM "$peer_pid" 2>/dev/null || true
    wait "$peer_shell" 2>/dev/null || true
  fi
  wait "$top_pid" || true
  local top_ticks
  top_ticks=$(cat "$work/top.cpu")
  kill -TERM "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true

  awk -v l="$label" -v st="$start_ticks" -v a="$app_ticks" -v t="$top_ticks" -v hz="$tick" -v peak="$peak" \
      -v g="$peer_ticks" -v gpeak="$peer_peak" -v w="$windowed" 'BEGIN {
    r = t > 0 ? sprintf("%.2f", a / t) : "n/a"
    printf "%-12s %9.2f %9.2f %9.2f %7s %9.1f", l, st / hz, a / hz, t / hz, r, peak / 1024
    if (w) {
      if (g < 0) printf " %9s %7s %9s", "-", "-", "-"
      else printf " %9.2f %7s %9.1f", g / hz, (g > 0 ? sprintf("%.2f", a / g) : "n/a"), gpeak / 1024
    }
    printf "\n"
  }'
}

header() {
  echo "start: the first $settle s; then $seconds s beside top${QT_QUICK_BACKEND:+; QT_QUICK_BACKEND=$QT_QUICK_BACKEND}"
  printf "%-12s %9s %9s %9s %7s %9s" "run" "start s" "app CPU s" "top CPU s" "ratio" "peak MB"
  [ $windowed = 1 ] && printf " %9s %7s %9s" "gsm CPU s" "ratio" "gsm MB"
  printf "\n"
}

if [ $windowed = 0 ]; then
  export QT_QPA_PLATFORM=offscreen
  unset DISPLAY
  header
  run_one "tray only" "" -trayOnly true
  exit 0
fi

command -v Xvfb >/dev/null || { echo "overhead: Xvfb is not installed" >&2; exit 1; }
for tool in gnome-system-monitor xdotool dbus-run-session:dbus; do
  command -v "${tool%%:*}" >/dev/null || { apt-get install -y "${tool##*:}" >/dev/null ||
    sudo apt-get install -y "${tool##*:}" >/dev/null; }
done
# A private display, wide enough for both windows side by side: Xvfb picks a free number and writes
# it to the descriptor given, or takes the one named.
exec 3> "$work/display"
if [ -n "${OVERHEAD_DISPLAY:-}" ]; then
  Xvfb ":$OVERHEAD_DISPLAY" -screen 0 3000x1000x24 -nolisten tcp >/dev/null 2>&1 &
  echo "$OVERHEAD_DISPLAY" > "$work/display"
else
  Xvfb -displayfd 3 -screen 0 3000x1000x24 -nolisten tcp >/dev/null 2>&1 &
fi
pids+=($!)
sleep 0.5
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "overhead: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display") QT_QPA_PLATFORM=xcb

# The burner keeps one core busy, so processor, load and process readings change every tick.
bash -c 'while :; do :; done' &
pids+=($!)

header
for s in "${sections[@]}"; do
  case $s in
    processes) tab=-p ;;
    overview | performance) tab=-r ;;
    *) tab= ;;
  esac
  # A returning user's window: the first-run sheet is not over the section.
  run_one "$s" "$tab" -section "$s" -onboarded true
done
