#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Where the Windows program's receive path spends its time under Wine: a peer
# writes RATE lines a second (50 bytes each, none an answer) into a
# pseudo-terminal that Wine maps to COM3, while kelvaron-provision.exe of a
# staged Windows folder waits on COM3 for its answer. Measured over SECONDS:
# the CPU of the program (each of its threads) and of wineserver, then, in a
# second run with Wine's server trace, the server requests per line by kind.
# Not part of bench/run (it needs the Windows build): run it by hand after
# tools/package-windows.
#   bench/wine_receive.sh STAGE [RATE] [SECONDS]
set -uo pipefail
export LC_ALL=C
stage=$(realpath "$1") rate=${2:-1000} seconds=${3:-10}
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export WINEPREFIX=$work/prefix WINEDEBUG=-all
wineboot -i >/dev/null 2>&1
tick=$(getconf CLK_TCK)

# The peer: the pseudo-terminal's name first, then the lines at their pace
# from `start` seconds on, what the program writes read and dropped.
peer='import os, pty, sys, time, tty
m, s = pty.openpty(); tty.setraw(s); print(os.ttyname(s), flush=True)
rate, start = int(sys.argv[1]), float(sys.argv[2]); time.sleep(start)
os.set_blocking(m, False); t0 = time.monotonic(); n = 0
while True:
    delay = t0 + n / rate - time.monotonic()
    if delay > 0: time.sleep(delay)
    try: os.write(m, b"LOG %08d temperature=21.5 rssi=-71 queue=0\n" % n)
    except BlockingIOError: pass
    try: os.read(m, 65536)
    except BlockingIOError: pass
    n += 1'

# One run: the program waiting on COM3 while the peer writes; its pid.
start_run() {
  python3 -c "$peer" "$rate" 3 >"$work/pty" &
  pids+=($!)
  for _ in $(seq 50); do [ -s "$work/pty" ] && break; sleep 0.1; done
  wine reg add 'HKLM\Software\Wine\Ports' /v COM3 /d "$(head -n 1 "$work/pty")" /f >/dev/null
  wineserver -k 2>/dev/null # Wine reads the port map when it starts
  : >"$work/empty.db"
  (cd "$work" && WINEDEBUG=$1 exec wine "$stage/kelvaron-provision.exe" --db empty.db --timeout 3600 COM3 \
    >/dev/null 2>"$work/trace") &
  sleep 6
  program=$(pgrep -f "$stage/kelvaron-provision.exe --db empty.db" | head -n 1)
}
stop_run() {
  kill "$program" "${pids[@]}" 2>/dev/null
  pids=()
  wineserver -k 2>/dev/null
  sleep 1
}
ticks() { awk '{ print $14 + $15 }' "$1/stat"; }

# The wineserver of this prefix (other Wine sessions may run beside).
server_of_prefix() {
  local pid
  for pid in $(pgrep wineserver); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && { echo "$pid"; return; }
  done
}

start_run -all
server=$(server_of_prefix)
declare -A before=()
for task in /proc/"$program"/task/*; do before[${task##*/}]=$(ticks "$task"); done
server_before=$(ticks /proc/"$server")
sleep "$seconds"
total=0
for task in /proc/"$program"/task/*; do
  used=$(($(ticks "$task") - ${before[${task##*/}]:-0}))
  total=$((total + used))
  [ "$used" -gt 0 ] && echo "info wine_receive_thread_${task##*/}_cpu_percent $(awk -v u="$used" -v t="$tick" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * u / t / s }')"
done
echo "info wine_receive_program_cpu_percent $(awk -v u="$total" -v t="$tick" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * u / t / s }')"
echo "info wine_receive_wineserver_cpu_percent $(awk -v u="$(($(ticks /proc/"$server") - server_before))" -v t="$tick" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * u / t / s }')"
stop_run

# The server requests a line costs, by kind (the start-up's few are counted too).
start_run +server
sleep "$seconds"
stop_run
lines=$((rate * (seconds + 3)))
# The trace has a line for each request and one for its reply (" = ").
grep -vF ') = ' "$work/trace" | grep -oE '^[0-9a-f]+: [a-z_]+\(' | sed 's/($//' | sort | uniq -c | sort -rn | head -n 12 |
  awk -v n="$lines" '{ printf "info wine_receive_requests_per_line thread=%s %s %.2f\n", $2, $3, $1 / n }'
