#!/usr/bin/env bash
# On a fresh store, over the first-run sheet, the browser's Trash question for three files is
# answered from the keyboard on a private X server with real key events: five Tabs stay inside
# the question and Escape then answers it as cancelled, with the three files in place.
set -u
app=$1
. "$(dirname "$0")/../Support/private-x.sh"
mkdir -p "$work/home" "$work/run" "$work/files" && chmod 700 "$work/run"
for n in a b c d; do head -c 20000 /dev/urandom >"$work/files/$n.bin"; done
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
  XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/run RURODIDA_OFFLINE=1 QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

start_for_trash_question "$app" -section storage -browserFolder "$work/files" -browserSort Name -browserSelect 3 \
  -browserAction trash
for _ in 1 2 3 4 5; do xdotool key Tab; sleep 0.1; done
xdotool key Escape
wait_for_trashed
grep -q 'browserAction: trashed 0 of 3' "$work/out" || { echo "FAIL: not answered as cancelled"; cat "$work/out"; exit 1; }
for n in a b c d; do [ -f "$work/files/$n.bin" ] || { echo "FAIL: $n.bin went"; exit 1; }; done
kill -0 $pid 2>/dev/null || { echo "FAIL: the application is gone"; exit 1; }
echo "Tab ×5, Escape: cancelled, the three files in place: ok"
