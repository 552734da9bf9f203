#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a command inside a private D-Bus session with its own unlocked
# gnome-keyring, a fresh HOME and runtime directory, so that no real keychain
# of the user is touched. Usage: run_with_keyring.sh command [arguments...]
set -eu

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kelvaron-keyring-XXXXXX")
trap 'rm -rf "$scratch"' EXIT INT TERM
mkdir -m 0700 "$scratch/home" "$scratch/runtime"

status=0
env -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY \
    HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" \
    dbus-run-session -- sh -c '
        # Without an unlocked login collection every write to the keychain fails.
        printf "test-password" | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1
        exec "$@"
    ' sh "$@" || status=$?
exit $status
