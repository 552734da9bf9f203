#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tools/install-deps for a user who is neither root nor has sudo: it installs
# nothing, names the exact command to run as root with the missing packages
# of the asked groups only, and fails. With nothing missing it says nothing.
# The script runs from a copy beside a package list of the test's own, so no
# real package is needed or touched; as root the test runs it as nobody.
# Usage: install_deps_test.sh SOURCE_DIR
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

mkdir "$work/tools" "$work/bin"
cp "$source/tools/install-deps" "$work/tools/"
# Two packages that no system has, one in another group, and one every system has.
cat >"$work/tools/packages.txt" <<'LIST'
# group: packages
absent: kelvaron-test-absent-b dpkg
absent: kelvaron-test-absent-a
other: kelvaron-test-absent-other
present: dpkg bash
LIST
# A PATH with what the script needs and no sudo.
for tool in env bash dirname dpkg-query grep sort id; do
    ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
as_user=()
[ "$(id -u)" -ne 0 ] || as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)

# group | status | standard output | standard error
cases=(
    "absent|1||tools/install-deps: packages missing and no sudo here; as root, run: apt-get update && apt-get install --no-install-recommends kelvaron-test-absent-a kelvaron-test-absent-b"
    "present|0||"
)
for case in "${cases[@]}"; do
    IFS='|' read -r group status out err <<<"$case"
    got=0
    "${as_user[@]}" env -i PATH="$work/bin" "$work/tools/install-deps" "$group" >"$work/out" 2>"$work/err" || got=$?
    [ "$got" -eq "$status" ] || fail "$group: status $got, not $status"
    [ "$(cat "$work/out")" = "$out" ] || fail "$group: standard output '$(cat "$work/out")', not '$out'"
    [ "$(cat "$work/err")" = "$err" ] || fail "$group: standard error '$(cat "$work/err")', not '$err'"
done

[ "$failures" -eq 0 ] || exit 1
echo "install-deps without root or sudo checked"
