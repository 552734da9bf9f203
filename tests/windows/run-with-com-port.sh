#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows test under Wine with a COM port that leads to the device
# simulator: the simulator (a Linux build) plays the device on a
# pseudo-terminal, Wine maps COM5 to it, and the test finds the port's name in
# KELVARON_TEST_COM_PORT.
#
#   run-with-com-port.sh SIMULATOR TEST.exe [ARGS...]
#
# WINEPREFIX must name a prefix of the test's own (it is changed).
set -euo pipefail
simulator=$1
shift
[ -n "${WINEPREFIX:-}" ] || { echo "set WINEPREFIX to a prefix of the test's own" >&2; exit 2; }
wine=$(command -v wine64 || command -v wine)
export WINEDEBUG=${WINEDEBUG:--all}

out=$(mktemp)
# Standard input stays open (the simulator ends when it ends) until the test is over.
coproc SIM { sleep infinity | "$simulator" 2>/dev/null; }
trap 'kill "$SIM_PID" 2>/dev/null || true; rm -f "$out"' EXIT
read -r -t 10 pty <&"${SIM[0]}" || { echo "the simulator named no port" >&2; exit 1; }
pty=${pty##* }

"$wine" reg add 'HKLM\Software\Wine\Ports' /v COM5 /d "$pty" /f >/dev/null
wineserver -k || true  # the port map is read when Wine starts
KELVARON_TEST_COM_PORT=COM5 "$wine" "$@"
