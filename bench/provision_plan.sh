#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A plan of 64 gateways: kelvaron-provision sends 64 simulated devices (simulator
# processes on pseudo-terminals) each its own addresses from a plan, against the
# floor of the same run without a plan (the stored settings to every port),
# timed in the same rounds on the same simulators; and the plan with its results
# log written, one record a device.
#
#   bench/provision_plan.sh PROVISION SIMULATOR [ROUNDS]
#
# Prints `info` and `figure` lines as the other parts do. Each run is of the whole
# process (start, the records, the plan, every port, exit), its wall time taken in
# microseconds around it (bash's EPOCHREALTIME). The three runs of a round go in
# an order that turns each round, so that none is always first after another.
set -uo pipefail
export LC_ALL=C  # EPOCHREALTIME and awk with a decimal point
provision=$(realpath "$1")
simulator=$(realpath "$2")
rounds=${3:-21}
devices=64
figures=(provision_plan_64 provision_plan_log_64)

work=$(mktemp -d "$PWD/provision-plan-XXXXXX")
export HOME=$work XDG_DATA_HOME=$work/.local/share XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cd "$work" || exit 2
# A settings file of one table without a row (kelvaron-provision refuses a
# file holding none of the five): every record has its start values.
sqlite3 settings.db 'CREATE TABLE serial_config (id INTEGER PRIMARY KEY);' || exit 2

pids=()
finish() {
  exec 9>&- 2>/dev/null
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  cd / && rm -rf "$work"
}
trap finish EXIT

not_measured() {
  for name in "${figures[@]}"; do echo "figure $name: not measured ($1)"; done
  exit 1
}

# The simulators stay while fd 9 keeps their shared standard input open.
mkfifo hold
exec 9<>hold
for i in $(seq "$devices"); do
  "$simulator" <hold >"sim$i.out" 2>/dev/null &
  pids+=($!)
done
ports=()
for i in $(seq "$devices"); do
  for _ in $(seq 250); do [[ -s sim$i.out ]] && break; sleep 0.02; done
  port=$(head -n1 "sim$i.out")
  [[ $port == /dev/* ]] || not_measured "simulator $i announced no port"
  ports+=("$port")
done

# A production line's plan: each device its own static addresses on three
# interfaces, its own Wi-Fi name and ports, as a spreadsheet writes it.
{
  printf '\xEF\xBB\xBFport,ethernet_in_config.ip_address,ethernet_in_config.subnet_mask,ethernet_in_config.port,'
  printf 'ethernet_config.ip_address,ethernet_config.dhcp_enabled,wifi_config.ip_address,wifi_config.dhcp_enabled,'
  printf 'wifi_config.ssid,wifi_config.port\r\n'
  for i in "${!ports[@]}"; do
    printf '%s,10.0.%d.%d,255.255.0.0,502,10.1.%d.%d,FALSE,10.2.%d.%d,0,"Line 7, bay %d",%d\r\n' \
      "${ports[$i]}" $((i / 250)) $((i % 250 + 1)) $((i / 250)) $((i % 250 + 1)) $((i / 250)) $((i % 250 + 1)) "$i" $((5000 + i))
  done
} >plan.csv

# One run: `run.wall` gets its wall seconds. Every device must answer SAVED.
run_once() {
  local start end status
  rm -f run.log
  start=$EPOCHREALTIME
  case $1 in
    plain) "$provision" --db settings.db --json "${ports[@]}" >run.json 2>run.err ;;
    plan) "$provision" --db settings.db --json --plan plan.csv >run.json 2>run.err ;;
    log) "$provision" --db settings.db --json --plan plan.csv --log run.log >run.json 2>run.err ;;
  esac
  status=$?
  end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }' >run.wall
  if ((status != 0)) || (($(grep -c '"verdict": "success"' run.json) != devices)); then
    echo "the $1 run failed (status $status): $(head -n3 run.err | tr '\n' ' ')" >&2
    return 1
  fi
  if [[ $1 == log ]] && (($(wc -l <run.log) != devices)); then
    echo "the log holds $(wc -l <run.log) records, not $devices" >&2
    return 1
  fi
}

for variant in plain plan log plain plan log; do  # the page cache, the simulators past their first line
  run_once "$variant" || not_measured "a warm-up run did not configure every device"
done
declare -A wall
orders=("plain plan log" "plan log plain" "log plain plan")
for round in $(seq "$rounds"); do
  for variant in ${orders[$((round % 3))]}; do
    run_once "$variant" || not_measured "a run did not configure every device"
    wall[$variant]+="$(cat run.wall) "
  done
done

median() {
  tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { p = 1 + (NR - 1) * 0.5; i = int(p); f = p - i; print (i < NR) ? v[i] + f * (v[i + 1] - v[i]) : v[i] }'
}
ms() { awk -v s="$1" 'BEGIN { printf "%.1f", s * 1000 }'; }
# The median of each round's ratio against the plain run of the same round.
ratio() {
  local -a plain other
  read -r -a plain <<<"${wall[plain]}"
  read -r -a other <<<"${wall[$1]}"
  for i in "${!plain[@]}"; do awk -v a="${other[$i]}" -v b="${plain[$i]}" 'BEGIN { printf "%.4f ", a / b }'; done |
    median | awk '{ printf "%.3f", $1 }'
}

plain=$(median <<<"${wall[plain]}")
planned=$(median <<<"${wall[plan]}")
logged=$(median <<<"${wall[log]}")
echo "info provision plan: $devices devices, wall without a plan $(ms "$plain") ms (the floor), with a plan of" \
  "$devices rows $(ms "$planned") ms, with the plan and its log $(ms "$logged") ms; median of $rounds rounds"
printf "figure provision_plan_64: %s x the run without a plan (target <= 1.1 x the run without a plan)\n" "$(ratio plan)"
printf "figure provision_plan_log_64: %s x the run without a plan (target <= 1.2 x the run without a plan)\n" "$(ratio log)"
