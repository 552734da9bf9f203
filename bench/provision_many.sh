#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Many gateways at once: kelvaron-provision configures 1, 4, 16 and 64 simulated
# devices (simulator processes on pseudo-terminals) in one run each. The floor is
# one device's run, timed in the same rounds: a pseudo-terminal has no baud rate,
# so the wire time of the document at 115200 baud is shown as context only.
#
#   bench/provision_many.sh PROVISION SIMULATOR [ROUNDS]
#
# Prints `info` and `figure` lines as the other parts do. Wall and CPU (user plus
# system of the child, from bash's `time`, that is getrusage) are of the whole
# kelvaron-provision process: start, reading the records, every port, exit.
set -uo pipefail
provision=$(realpath "$1")
simulator=$(realpath "$2")
rounds=${3:-5}
counts=(1 4 16 64)
most=64

work=$(mktemp -d "$PWD/provision-many-XXXXXX")
export HOME=$work XDG_DATA_HOME=$work/.local/share XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cd "$work" || exit 2
# An empty database: every record is missing, so the records' defaults are sent.
: >settings.db

pids=()
finish() {
  exec 9>&- 2>/dev/null
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  cd / && rm -rf "$work"
}
trap finish EXIT

not_measured() {
  for name in provision_wall_64 provision_cpu_per_device_1 provision_cpu_per_device_64; do
    echo "figure $name: not measured ($1)"
  done
  exit 1
}

# The document as it reaches a device: `script` runs a shell on a fresh
# pseudo-terminal, and what kelvaron-provision writes to that terminal comes out on
# script's standard output. Nobody answers, so the run ends at its time-out.
(sleep 3 | script -qfc 'tty >capture.tty; stty raw -echo; sleep 2' /dev/null >capture.bin) &
for _ in $(seq 50); do [[ -s capture.tty ]] && break; sleep 0.02; done
bytes=0
if [[ -s capture.tty ]]; then
  "$provision" --db settings.db --timeout 0.5 "$(cat capture.tty)" >/dev/null 2>&1
  wait
  bytes=$(head -n1 capture.bin | wc -c)
fi
if ((bytes > 0)); then
  echo "info provision: document of the default records $bytes bytes, wire time at 115200 baud 8N1" \
    "$(awk -v b="$bytes" 'BEGIN { printf "%.1f", b * 10 / 115200 * 1000 }') ms (a pseudo-terminal has no baud rate)"
else
  echo "info provision: the document could not be captured for its size"
fi

# The simulators stay while fd 9 keeps their shared standard input open.
mkfifo hold
exec 9<>hold
for i in $(seq "$most"); do
  "$simulator" <hold >"sim$i.out" 2>"sim$i.err" &
  pids+=($!)
done
ports=()
for i in $(seq "$most"); do
  for _ in $(seq 250); do [[ -s sim$i.out ]] && break; sleep 0.02; done
  port=$(head -n1 "sim$i.out")
  [[ $port == /dev/* ]] || not_measured "simulator $i announced no port"
  ports+=("$port")
done

# One run of kelvaron-provision on the first $1 ports: "wall user sys" in seconds,
# and the per-port seconds it reports in run.json.
run_once() {
  local TIMEFORMAT='%3R %3U %3S' status
  { time "$provision" --db settings.db --json "${ports[@]:0:$1}" >run.json 2>run.err; } 2>run.time
  status=$?
  if ((status != 0)) || (($(grep -c '"verdict": "success"' run.json) != $1)); then
    echo "provision run on $1 devices failed (status $status): $(head -n3 run.err | tr '\n' ' ')" >&2
    return 1
  fi
}

declare -A wall cpu answer
"$provision" --db settings.db --json "${ports[0]}" >/dev/null 2>&1  # warm the page cache
for round in $(seq "$rounds"); do
  order=("${counts[@]}")
  ((round % 2 == 0)) && order=(64 16 4 1)
  for n in "${order[@]}"; do
    run_once "$n" || not_measured "a run did not configure every device"
    read -r r u s <run.time
    wall[$n]+="$r "
    cpu[$n]+="$(awk -v u="$u" -v s="$s" -v n="$n" 'BEGIN { printf "%.3f", (u + s) / n }') "
    answer[$n]+="$(grep -o '"seconds": [0-9.]*' run.json | awk '{ print $2 }' | tr '\n' ' ')"
  done
done

median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
maximum() { tr ' ' '\n' | grep . | sort -g | tail -n1; }
ms() { awk -v s="$1" 'BEGIN { printf "%.1f", s * 1000 }'; }

# The ratio of each round against the one-device run of the same round.
ratio_median() {
  local -a ones many
  read -r -a ones <<<"${wall[1]}"
  read -r -a many <<<"${wall[$1]}"
  for i in "${!ones[@]}"; do awk -v a="${many[$i]}" -v b="${ones[$i]}" 'BEGIN { printf "%.3f ", a / b }'; done | median
}

one=$(median <<<"${wall[1]}")
for n in "${counts[@]}"; do
  w=$(median <<<"${wall[$n]}")
  echo "info provision $n devices: wall $(ms "$w") ms ($(ratio_median "$n")x one device)," \
    "CPU $(ms "$(median <<<"${cpu[$n]}")") ms per device; the devices' answers (send to verdict as the" \
    "tool times it) median $(ms "$(median <<<"${answer[$n]}")") ms, slowest $(ms "$(maximum <<<"${answer[$n]}")") ms;" \
    "median of $rounds rounds"
done
echo "info provision: floor is one device's run, $(ms "$one") ms wall (start, records, one port, exit)"
if ((bytes > 0)); then
  # On real UARTs every port sends at once, so each run would be longer by about one
  # wire time: the ratio against one device would then be about this.
  w64=$(median <<<"${wall[64]}")
  echo "info provision: with one wire time ($bytes bytes at 115200 baud) added to both, 64 devices would be" \
    "$(awk -v a="$w64" -v b="$one" -v c="$bytes" 'BEGIN { w = c * 10 / 115200; printf "%.2f", (a + w) / (b + w) }')x one device"
fi
fmt() { printf "figure %s: %s %s (target %s %s %s)\n" "$1" "$2" "$3" "$4" "$5" "$3"; }
fmt provision_wall_64 "$(ratio_median 64)" "x one device" "<=" 1.5
fmt provision_cpu_per_device_1 "$(ms "$(median <<<"${cpu[1]}")")" "ms" "<" 100
fmt provision_cpu_per_device_64 "$(ms "$(median <<<"${cpu[64]}")")" "ms" "<" 100
