#!/usr/bin/env bash
# A home folder whose name is not UTF-8 ("h\xE9me", no XDG folders set), the application started
# as a user starts it, on a private X server with real key events: the browser's Trash question
# for a file of that home is answered with Return, and the file goes into that home's own Trash
# (h\xE9me/.local/share/Trash, the one the desktop lists), with its record. Nothing, the
# application's own settings and data included, is ever put in a second home "h\uFFFDme" beside
# it, neither while it runs nor after it quits.
set -u
app=$1
. "$(dirname "$0")/../Support/private-x.sh"
home=$work/h$'\xe9'me
twin=$work/h$'\xef\xbf\xbd'me
mkdir -p "$home/files" "$work/run" && chmod 700 "$work/run"
head -c 20000 /dev/urandom >"$home/files/a.bin"
head -c 20000 /dev/urandom >"$home/files/b.bin"

export HOME=$home XDG_RUNTIME_DIR=$work/run RURODIDA_OFFLINE=1 QT_QPA_PLATFORM=xcb
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

# The folder is named below the home, whose bytes the application reads itself.
start_for_trash_question "$app" -section storage -browserFolder "~/files" -browserSort Name -browserSelect 1 \
  -browserAction trash
xdotool key Return
wait_for_trashed
grep -q 'browserAction: trashed 1 of 1' "$work/out" || { echo "FAIL: not trashed"; cat "$work/out"; exit 1; }
[ -f "$home/.local/share/Trash/files/a.bin" ] || { echo "FAIL: a.bin is not in the home's Trash"; exit 1; }
grep -qxF "Path=$work/h%E9me/files/a.bin" "$home/.local/share/Trash/info/a.bin.trashinfo" ||
  { echo "FAIL: the Trash record does not name the file by its bytes"; exit 1; }
[ -f "$home/files/b.bin" ] || { echo "FAIL: b.bin went"; exit 1; }
[ ! -e "$twin" ] || { echo "FAIL: a twin home was made:"; find "$twin"; exit 1; }
kill "$pid" && wait "$pid" 2>/dev/null
pid=
[ ! -e "$twin" ] || { echo "FAIL: a twin home was made at quit:"; find "$twin"; exit 1; }
echo "a.bin in h\\xE9me's own Trash, no twin home: ok"
