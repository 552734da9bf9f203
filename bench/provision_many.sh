#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Many gateways at once: kelvaron-provision configures 1, 4, 16 and 64 simulated
# devices (simulator processes on pseudo-terminals) in one run each. The floor is
# one device's run, timed in the same rounds: a pseudo-terminal has no baud rate,
# so the wire time of the document at 115200 baud is shown as context only.
#
#   bench/provision_many.sh PROVISION SIMULATOR [ROUNDS]
#
# Prints `info` and `figure` lines as the other parts do. Each run is of the whole
# kelvaron-provision process: start, reading the records, every port, exit. Its
# wall time is taken in microseconds around it (bash's EPOCHREALTIME), its CPU
# (user plus system of the child, getrusage) from bash's `time`.
#
# Each port's opening takes the serial port library's lock file in the lock
# directory and syncs it to disk. Where that directory is on a disk (as on this
# kind of machine), not a tmpfs (as on a stock Debian system), the syncs weigh on
# the figure; when a private mount namespace can be made (`unshare -rm`), the
# rounds are run a second time with a tmpfs over the lock directory in it, for an
# info line. The figure is the machine's own.
set -uo pipefail
export LC_ALL=C  # EPOCHREALTIME and awk with a decimal point
if [[ ${1:-} == --lock-on-tmpfs ]]; then
  lock_on_tmpfs=true
  shift
else
  lock_on_tmpfs=false
fi
script=$(realpath "$0")
provision=$(realpath "$1")
simulator=$(realpath "$2")
rounds=${3:-31}
counts=(1 4 16 64)
most=64
lockdir=$(realpath /var/lock 2>/dev/null || echo /var/lock)

if $lock_on_tmpfs; then
  label="provision, lock directory on a tmpfs"
else
  label="provision"
fi

work=$(mktemp -d "$PWD/provision-many-XXXXXX")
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
  if $lock_on_tmpfs; then
    echo "info $label: not measured ($1)"
    exit 1
  fi
  for name in provision_wall_64 provision_cpu_per_device_1 provision_cpu_per_device_64; do
    echo "figure $name: not measured ($1)"
  done
  exit 1
}

bytes=0
if ! $lock_on_tmpfs; then
  # The document as it reaches a device: `script` runs a shell on a fresh
  # pseudo-terminal, and what kelvaron-provision writes to that terminal comes out
  # on script's standard output. Nobody answers, so the run ends at its time-out.
  (sleep 3 | script -qfc 'tty >capture.tty; stty raw -echo; sleep 2' /dev/null >capture.bin) &
  for _ in $(seq 50); do [[ -s capture.tty ]] && break; sleep 0.02; done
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

# One run of kelvaron-provision on the first $1 ports: run.time gets "wall user
# sys" in seconds, run.json the per-port seconds it reports.
run_once() {
  local TIMEFORMAT='%3U %3S' status start end
  start=$EPOCHREALTIME
  { time "$provision" --db settings.db --json "${ports[@]:0:$1}" >run.json 2>run.err; } 2>run.cpu
  status=$?
  end=$EPOCHREALTIME
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }') $(cat run.cpu)" >run.time
  if ((status != 0)) || (($(grep -c '"verdict": "success"' run.json) != $1)); then
    echo "provision run on $1 devices failed (status $status): $(head -n3 run.err | tr '\n' ' ')" >&2
    return 1
  fi
}

declare -A wall cpu answer
for _ in 1 2 3; do  # the page cache, and the simulators past their first line
  "$provision" --db settings.db --json "${ports[@]}" >/dev/null 2>&1
done
for round in $(seq "$rounds"); do
  order=("${counts[@]}")
  ((round % 2 == 0)) && order=(64 16 4 1)
  for n in "${order[@]}"; do
    run_once "$n" || not_measured "a run did not configure every device"
    read -r r u s <run.time
    wall[$n]+="$r "
    cpu[$n]+="$(awk -v u="$u" -v s="$s" -v n="$n" 'BEGIN { printf "%.4f", (u + s) / n }') "
    answer[$n]+="$(grep -o '"seconds": [0-9.]*' run.json | awk '{ print $2 }' | tr '\n' ' ')"
  done
done

# quantile Q (0 to 1) of the numbers on standard input, between the nearest two.
quantile() {
  tr ' ' '\n' | grep . | sort -g |
    awk -v q="$1" '{ v[NR] = $1 } END { p = 1 + (NR - 1) * q; i = int(p); f = p - i; print (i < NR) ? v[i] + f * (v[i + 1] - v[i]) : v[i] }'
}
median() { quantile 0.5; }
maximum() { quantile 1; }
ms() { awk -v s="$1" 'BEGIN { printf "%.1f", s * 1000 }'; }

# The ratios of each round against the one-device run of the same round.
ratios() {
  local -a ones many
  read -r -a ones <<<"${wall[1]}"
  read -r -a many <<<"${wall[$1]}"
  for i in "${!ones[@]}"; do awk -v a="${many[$i]}" -v b="${ones[$i]}" 'BEGIN { printf "%.4f ", a / b }'; done
}
ratio_median() { ratios "$1" | median | awk '{ printf "%.3f", $1 }'; }
ratio_spread() {
  printf "%.2f to %.2f" "$(ratios "$1" | quantile 0.25)" "$(ratios "$1" | quantile 0.75)"
}

# The fastest runs, those least disturbed by the machine's other work, against
# each other.
fastest() {
  awk -v a="$(quantile 0 <<<"${wall[$1]}")" -v b="$(quantile 0 <<<"${wall[1]}")" 'BEGIN { printf "%.2f", a / b }'
}

one=$(median <<<"${wall[1]}")
for n in "${counts[@]}"; do
  w=$(median <<<"${wall[$n]}")
  echo "info $label $n devices: wall $(ms "$w") ms ($(ratio_median "$n")x one device, the middle half of the" \
    "rounds $(ratio_spread "$n")x, the fastest runs $(fastest "$n")x), CPU $(ms "$(median <<<"${cpu[$n]}")") ms per device; the devices' answers" \
    "(open to verdict as the tool times it) median $(ms "$(median <<<"${answer[$n]}")") ms, slowest" \
    "$(ms "$(maximum <<<"${answer[$n]}")") ms; median of $rounds rounds"
done
echo "info $label: floor is one device's run, $(ms "$one") ms wall (start, records, one port, exit)"

if $lock_on_tmpfs; then
  exit 0
fi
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

# The same rounds with the lock directory on a tmpfs, in a mount namespace of their
# own (the machine's lock directory is untouched); its simulators are its own.
fstype=$(findmnt -n -o FSTYPE -T "$lockdir" 2>/dev/null || stat -f -c %T "$lockdir" 2>/dev/null || echo unknown)
if [[ $fstype == tmpfs ]]; then
  echo "info provision: the lock directory $lockdir is a tmpfs here already: the figure is that case"
elif unshare -rm true 2>/dev/null; then
  echo "info provision: the lock directory $lockdir is on $fstype here (each port's opening syncs its lock file" \
    "to it); a stock Debian system has a tmpfs there, measured next in a private mount namespace"
  cd / || exit 1
  # shellcheck disable=SC2016 # the inner shell expands its own arguments
  unshare -rm bash -c 'mount -t tmpfs tmpfs "$1" && shift && exec bash "$@"' bash "$lockdir" \
    "$script" --lock-on-tmpfs "$provision" "$simulator" "$rounds" ||
    echo "info provision, lock directory on a tmpfs: not measured (the run in the mount namespace failed)"
else
  echo "info provision: the lock directory $lockdir is on $fstype here; no private mount namespace could be" \
    "made (unshare -rm), so the case of a tmpfs there (a stock Debian system) is not measured"
fi
