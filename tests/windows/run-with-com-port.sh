#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows test under Wine with a COM port that leads to the device
# simulator: the simulator (a Linux build) plays the device on a
# pseudo-terminal and Wine maps COM5 to it. The test finds the port's name in
# KELVARON_TEST_COM_PORT, and in KELVARON_TEST_HANGUP_FILE a file whose making
# ends the simulator (the device vanishes).
#
#   run-with-com-port.sh SIMULATOR TEST.exe [ARGS...]
#
# WINEPREFIX must name a prefix no other test uses meanwhile (its port map is
# changed and its server restarted);
# the test runs through tools/windows/wine-run.
set -euo pipefail
simulator=$1
shift
[ -n "${WINEPREFIX:-}" ] || { echo "set WINEPREFIX to a prefix of the test's own" >&2; exit 2; }
wine=$(command -v wine64 || command -v wine)
export WINEDEBUG=${WINEDEBUG:--all}

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The simulator ends when its standard input does: held open until it is killed.
mkfifo "$work/input"
sleep infinity >"$work/input" &
pids+=($!)
"$simulator" <"$work/input" >"$work/output" 2>"$work/simulator.log" &
simulator_pid=$!
pids+=("$simulator_pid")
for _ in $(seq 100); do [ -s "$work/output" ] && break; sleep 0.1; done
pty=$(head -n 1 "$work/output")
[ -c "$pty" ] || { echo "the simulator named no port" >&2; exit 1; }

hangup=$work/hangup
( while [ ! -e "$hangup" ]; do sleep 0.05; done; kill "$simulator_pid" ) &
pids+=($!)

"$wine" reg add 'HKLM\Software\Wine\Ports' /v COM5 /d "$pty" /f >/dev/null
wineserver -k || true  # Wine reads the port map when it starts
KELVARON_TEST_COM_PORT=COM5 KELVARON_TEST_HANGUP_FILE="Z:${hangup//\//\\}" \
  "$(dirname "$0")/../../tools/windows/wine-run" "$@"
