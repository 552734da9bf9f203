#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows test under Wine with several COM ports, each leading to a
# device simulator of its own (a Linux build) on its pseudo-terminal: PORT is
# the COM port's name, optionally with the simulator's options after a colon,
# comma-separated (COM9:--silent).
#
#   run-with-simulators.sh SIMULATOR PORT[:OPTION,...]... -- TEST.exe [ARGS...]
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

# The simulators end when their standard input does: held open until the end.
mkfifo "$work/input"
sleep infinity >"$work/input" &
pids+=($!)
while [ "$1" != -- ]; do
  port=${1%%:*} options=()
  [[ $1 == *:* ]] && IFS=, read -ra options <<<"${1#*:}"
  shift
  "$simulator" "${options[@]}" <"$work/input" >"$work/$port.out" 2>"$work/$port.log" &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/$port.out" ] && break; sleep 0.1; done
  pty=$(head -n 1 "$work/$port.out")
  [ -c "$pty" ] || { echo "the simulator for $port named no port" >&2; exit 1; }
  "$wine" reg add 'HKLM\Software\Wine\Ports' /v "$port" /d "$pty" /f >/dev/null
done
shift
wineserver -k || true  # Wine reads the port map when it starts
"$(dirname "$0")/../../tools/windows/wine-run" "$@"
