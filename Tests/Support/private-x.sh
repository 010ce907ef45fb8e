# Sourced by the shell tests that drive the application with real key events on a private X
# server: a fresh work folder, removed at the end with the application ($pid) and the server
# stopped; the server started, DISPLAY naming it. Skips where there is no X server or xdotool.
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
# The server picks a free display and says which.
exec 3<> <(:)
/usr/bin/Xvfb -displayfd 3 -nolisten tcp -screen 0 1400x900x24 >/dev/null 2>&1 &
xpid=$!
read -r -t 10 display <&3 || { echo "FAIL: Xvfb named no display"; exit 1; }
export DISPLAY=:$display

# Starts the application with the arguments given, its output in $work/out, and waits for its
# window, focused; then for the browser's Trash question, which comes once the folder is listed,
# a moment after the window maps: nothing shows from outside when, so this waits a generous while.
start_for_trash_question() {
  "$@" >"$work/out" 2>&1 &
  pid=$!
  win=$(timeout 30 xdotool search --sync --pid $pid --name Rurodida | head -1)
  [ -n "$win" ] || { echo "FAIL: no window"; cat "$work/out"; exit 1; }
  xdotool windowfocus --sync "$win" 2>/dev/null
  sleep 5
}

# Waits for the browser's report of what it moved to the Trash.
wait_for_trashed() {
  for _ in $(seq 50); do grep -q 'browserAction: trashed' "$work/out" && break; sleep 0.2; done
}
