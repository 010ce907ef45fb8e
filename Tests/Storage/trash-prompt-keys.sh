#!/usr/bin/env bash
# On a fresh store, over the first-run sheet, the browser's Trash question for three files is
# answered from the keyboard on a private X server with real key events: five Tabs stay inside
# the question and Escape then answers it as cancelled, with the three files in place.
set -u
app=$1
work=$(mktemp -d)
cleanup() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  [ -n "${xpid:-}" ] && kill "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
for tool in /usr/bin/Xvfb /usr/bin/xdotool; do
  [ -x $tool ] || { echo "SKIP: no $tool here"; exit 0; }
done
mkdir -p "$work/home" "$work/run" "$work/files" && chmod 700 "$work/run"
for n in a b c d; do head -c 20000 /dev/urandom >"$work/files/$n.bin"; done

# The server picks a free display and says which.
exec 3<> <(:)
/usr/bin/Xvfb -displayfd 3 -nolisten tcp -screen 0 1400x900x24 >/dev/null 2>&1 &
xpid=$!
read -r -t 10 display <&3 || { echo "FAIL: Xvfb named no display"; exit 1; }
export DISPLAY=:$display
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
  XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/run RURODIDA_OFFLINE=1 QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

"$app" -section storage -browserFolder "$work/files" -browserSort Name -browserSelect 3 -browserAction trash \
  >"$work/out" 2>&1 &
pid=$!
win=$(timeout 30 xdotool search --sync --pid $pid --name Rurodida | head -1)
[ -n "$win" ] || { echo "FAIL: no window"; cat "$work/out"; exit 1; }
xdotool windowfocus --sync "$win" 2>/dev/null
# The question comes once the folder of four files is listed, a moment after the window maps;
# nothing shows from outside when, so the keys wait a generous while, then go once.
sleep 5
for _ in 1 2 3 4 5; do xdotool key Tab; sleep 0.1; done
xdotool key Escape
for _ in $(seq 50); do grep -q 'browserAction: trashed' "$work/out" && break; sleep 0.2; done
grep -q 'browserAction: trashed 0 of 3' "$work/out" || { echo "FAIL: not answered as cancelled"; cat "$work/out"; exit 1; }
for n in a b c d; do [ -f "$work/files/$n.bin" ] || { echo "FAIL: $n.bin went"; exit 1; }; done
kill -0 $pid 2>/dev/null || { echo "FAIL: the application is gone"; exit 1; }
echo "Tab ×5, Escape: cancelled, the three files in place: ok"
