#!/usr/bin/env bash
# The application's own cost: it runs headless for a minute beside `top -b -d 2 -n 30`, and the
# two programs' processor seconds, their ratio and the application's peak resident memory are
# printed. Target: no more processor time than top, and under 150 MB resident.
#   bench/overhead.sh [path/to/Rurodida] [seconds]
set -euo pipefail
app=${1:-build/Rurodida}
seconds=${2:-60}
[ -x "$app" ] || { echo "overhead: no application at $app (build it first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/.config" "$work/home/.local/share" "$work/run"
chmod 700 "$work/run"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
  XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
tick=$(getconf CLK_TCK)

# Each program runs under a shell that waits for it and then reads its children's processor
# time from its own /proc entry, so nothing is lost between the last sample and the exit.
measured() {
  local out=$1; shift
  bash -c '"$@" >/dev/null 2>&1 & echo $! > "'"$out"'.pid"; wait $!
           read -r -a f < /proc/$$/stat; echo "${f[15]} ${f[16]}" > "'"$out"'.cpu"' _ "$@"
}

measured "$work/app" "$app" &
app_shell=$!
for _ in $(seq 50); do [ -s "$work/app.pid" ] && break; sleep 0.1; done
app_pid=$(cat "$work/app.pid")
measured "$work/top" top -b -d 2 -n $((seconds / 2)) &
top_shell=$!

peak=0
end=$((SECONDS + seconds))
while [ $SECONDS -lt $end ] && kill -0 "$app_pid" 2>/dev/null; do
  hwm=$(awk '/^VmHWM:/ {print $2}' /proc/"$app_pid"/status 2>/dev/null || echo 0)
  [ "${hwm:-0}" -gt "$peak" ] && peak=$hwm
  sleep 1
done
hwm=$(awk '/^VmHWM:/ {print $2}' /proc/"$app_pid"/status 2>/dev/null || echo 0)
[ "${hwm:-0}" -gt "$peak" ] && peak=$hwm
kill -TERM "$app_pid" 2>/dev/null || true
wait "$app_shell" || true
wait "$top_shell" || true

read -r au as < "$work/app.cpu"
read -r tu ts < "$work/top.cpu"
awk -v au="$au" -v as="$as" -v tu="$tu" -v ts="$ts" -v hz="$tick" -v peak="$peak" -v s="$seconds" 'BEGIN {
  a = (au + as) / hz; t = (tu + ts) / hz
  printf "over %d s\n", s
  printf "Rurodida: %.2f s CPU (user %.2f, system %.2f)\n", a, au / hz, as / hz
  printf "top:      %.2f s CPU (user %.2f, system %.2f)\n", t, tu / hz, ts / hz
  if (t > 0) printf "ratio Rurodida/top: %.2f\n", a / t; else print "ratio Rurodida/top: n/a (top used no measurable time)"
  printf "Rurodida peak resident memory: %.1f MB\n", peak / 1024
}'
