#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows program under Wine on a virtual X server, as a technician first
# sees it: the window maps, its screenshot is kept for a look, and its close
# box ends it with status 0.
#   window_on_xvfb.sh PROGRAM_FOLDER SCREENSHOT.png
# Runs itself again inside xvfb-run.
set -euo pipefail
if [ -z "${KELVARON_UNDER_XVFB:-}" ]; then
  exec env KELVARON_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
folder=$(realpath "$1")
shot=$(realpath -m "$2")
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
wineboot -i >/dev/null 2>&1
cd "$work"
wine "$folder/kelvaron.exe" >"$work/out.txt" 2>"$work/err.txt" &
program=$!
window=""
for _ in $(seq 120); do
  window=$(xdotool search --onlyvisible --class 'kelvaron\.exe' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.5
done
[ -n "$window" ] || { echo "FAIL: no window within 60 s"; cat "$work/err.txt"; exit 1; }
# The first frames and the arrows' start.
sleep 3
mkdir -p "$(dirname "$shot")"
import -window root "$shot"
echo "screenshot: $shot"
# The close box, at the right end of the top bar, clicked as a technician does.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH - 18)) $((Y + 14)) click 1
for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$program" 2>/dev/null; then echo "FAIL: the program did not end after its close box was clicked"; exit 1; fi
wait "$program" && status=0 || status=$?
echo "closed by the close box: exit status $status"
[ "$status" -eq 0 ]
