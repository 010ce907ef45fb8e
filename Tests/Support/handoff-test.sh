#!/usr/bin/env bash
# A second start hands its link to the running application and exits; the first one then quits
# cleanly on a termination signal.
set -u
app=$1
work=$(mktemp -d)
trap 'kill -9 $first 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/run" && chmod 700 "$work/run"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
  XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=offscreen RURODIDA_OFFLINE=1
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

"$app" >"$work/first.out" 2>&1 &
first=$!
for _ in $(seq 100); do [ -S "$work/run/rurodida.sock" ] && break; sleep 0.1; done
[ -S "$work/run/rurodida.sock" ] || { echo "FAIL: the first instance opened no socket"; exit 1; }

timeout 10 "$app" rurodida://open/ssd >"$work/second.out" 2>&1
rc=$?
[ $rc -eq 0 ] || { echo "FAIL: second start exited with $rc"; cat "$work/second.out"; exit 1; }
kill -0 $first 2>/dev/null || { echo "FAIL: the first instance is gone"; exit 1; }

kill -TERM $first
for _ in $(seq 100); do kill -0 $first 2>/dev/null || break; sleep 0.1; done
if kill -0 $first 2>/dev/null; then echo "FAIL: no clean quit on SIGTERM"; exit 1; fi
wait $first
rc=$?
[ $rc -eq 0 ] || { echo "FAIL: first instance exited with $rc"; cat "$work/first.out"; exit 1; }
[ -e "$work/run/rurodida.sock" ] && { echo "FAIL: socket left behind"; exit 1; }
echo "hand-off and clean quit: ok"
