#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a command on an X server of its own. Xvfb picks a free display itself
# (-displayfd), so two servers started at the same moment never meet on one
# display, as they can with xvfb-run -a. It listens on an abstract socket,
# which clients try first and which belongs to the test's own network
# namespace (tools/private-run), so no other server can answer there: another
# test's server, in another PID namespace, can take the same display number
# from a lock file whose process it cannot see, and replace the socket file.
set -eu
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
tries=0
until [ -s "$dir/display" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$server" 2>/dev/null; then
    echo "FAIL: Xvfb did not start: $(cat "$dir/xvfb.log")" >&2
    exit 1
  fi
  sleep 0.1
done
DISPLAY=":$(cat "$dir/display")" "$@"
