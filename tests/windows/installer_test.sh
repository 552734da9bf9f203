#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows installer under Wine, as a technician without administrator
# rights uses it, on a virtual X server (the program's window runs meanwhile):
# an earlier version is installed silently; the new installer over it while
# kelvaron.exe or kelvaron-provision.exe runs exits with status 2 and changes
# nothing; with the programs closed it replaces every file with its own
# (files only the earlier version had are gone) and keeps the technician's
# settings.db and passphrase key; the installed programs answer; the
# uninstaller, too, leaves everything in place while the program runs, and
# otherwise removes every file, the Start-menu entry and the registration
# again, while settings.db stays. The licences are in the zip and installed.
# The earlier version is the same staged folder with every file changed and
# one file more, packed by tools/windows/installer as version 0.0.9.
#   installer_test.sh STAGE ZIP SETUP.exe ICON
# Runs itself again inside xvfb-run.
set -euo pipefail
if [ -z "${KELVARON_UNDER_XVFB:-}" ]; then
  exec env KELVARON_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
repo=$(cd "$(dirname "$0")/../.." && pwd)
stage=$(realpath "$1") zip=$(realpath "$2") setup=$(realpath "$3") icon=$(realpath "$4")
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
failures=0
# shellcheck disable=SC2016,SC2034 # each check's condition is a string evaluated by check
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; failures=$((failures + 1)); fi; }

# The earlier version.
earlier=$work/earlier/$(basename "$stage")
mkdir -p "$work/earlier" && cp -a "$stage" "$earlier"
find "$earlier" -type f -exec sh -c 'printf "\nearlier build\n" >>"$1"' _ {} \;
mkdir -p "$earlier/retired" && echo 'only in the earlier version' >"$earlier/retired/notes.txt"
"$repo/tools/windows/installer" "$earlier" 0.0.9 "$icon" "$work/earlier-setup.exe" >/dev/null

# Windows' own folders, as Wine lays them out for this user.
unix_path() { winepath -u "$(wine cmd /c echo "$1" 2>/dev/null | tr -d '\r')" 2>/dev/null; }
local_app_data=$(unix_path '%LOCALAPPDATA%')
profile=$(unix_path '%USERPROFILE%')
key_file=$(unix_path '%APPDATA%')/Kelvaron/passphrase.key.dpapi
start_menu=$(unix_path '%APPDATA%')/Microsoft/Windows/Start\ Menu/Programs
installed="$local_app_data/Programs/Kelvaron Config"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\com.kelvaron.Config'
registered() { wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | awk -v v="$1" '$1 == v { print $3 }'; }
# Every installed file but the uninstaller and the technician's settings.db,
# with its checksum: the same as the staged folder's when the install is whole.
files_of() { (cd "$1" && find . -type f ! -name uninstall.exe ! -name settings.db -exec md5sum {} + | sort -k 2); }
same_files() { [ "$(files_of "$installed")" = "$(files_of "$1")" ]; }

# A program of the installed folder running: the window on the X server, or
# kelvaron-provision waiting for a device on COM3 that never answers.
start_window() {
  (cd "$profile" && exec wine "$installed/kelvaron.exe" >/dev/null 2>&1) &
  running=$!
  pids+=("$running")
  for _ in $(seq 120); do
    xdotool search --onlyvisible --class 'kelvaron\.exe' >/dev/null 2>&1 && return 0
    sleep 0.5
  done
  echo "FAIL: the installed window did not open"
  failures=$((failures + 1))
}
python3 -c 'import os, pty, time; m, s = pty.openpty(); print(os.ttyname(s), flush=True); time.sleep(3600)' \
  >"$work/pty" &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/pty" ] && break; sleep 0.1; done
wine reg add 'HKLM\Software\Wine\Ports' /v COM3 /d "$(head -n 1 "$work/pty")" /f >/dev/null
wineserver -k || true # Wine reads the port map when it starts
start_provision() {
  # A settings file of one table (kelvaron-provision reads nothing else):
  # its values are the start values.
  rm -f "$work/one-table.db"
  python3 -c 'import sqlite3, sys; db = sqlite3.connect(sys.argv[1]); db.execute("CREATE TABLE serial_config (id INTEGER PRIMARY KEY)"); db.commit()' \
    "$work/one-table.db"
  (cd "$work" && exec wine "$installed/kelvaron-provision.exe" --db one-table.db --timeout 120 COM3 >/dev/null 2>&1) &
  running=$!
  pids+=("$running")
  sleep 3
}
stop_running() {
  kill "$running" 2>/dev/null || true
  wait "$running" 2>/dev/null || true
  wineserver -w # nothing else runs now
}

wine "$work/earlier-setup.exe" /S
wineserver -w
check "the earlier version is installed per user" 'same_files "$earlier" && [ "$(registered DisplayVersion)" = 0.0.9 ]'
echo kept >"$profile/settings.db"
mkdir -p "$(dirname "$key_file")" && echo key >"$key_file"

for program in window provision; do
  "start_$program"
  status=0 && wine "$setup" /S || status=$?
  check "over the running $program: status 2 ($status)" '[ "$status" -eq 2 ]'
  check "over the running $program: nothing changed" 'same_files "$earlier" && [ "$(registered DisplayVersion)" = 0.0.9 ]'
  stop_running
done

wine "$setup" /S
wineserver -w
check "the new version replaces every file" 'same_files "$stage"'
check "files only the earlier version had are gone" '[ ! -e "$installed/retired" ]'
check "its version is registered" '[ "$(registered DisplayVersion)" != 0.0.9 ] && [ -n "$(registered DisplayVersion)" ]'
size=$(registered EstimatedSize)
staged_kb=$(du -sk --apparent-size "$stage" | cut -f1)
check "its size is registered ($((size)) KB)" '[ $((size)) -eq "$staged_kb" ]'
check "the technician's settings.db and key are kept" \
  '[ "$(cat "$profile/settings.db")" = kept ] && [ "$(cat "$key_file")" = key ]'
check "its Qt platform plugin beside it" '[ -f "$installed/platforms/qwindows.dll" ]'
licences="GPL-3.txt LGPL-3.txt README.txt gcc-mingw-w64.txt kelvaron-config.txt libsodium.txt mingw-w64.txt qt6-base.txt sqlite3.txt"
installed_licences=$(cd "$installed/licences" && ls | tr '\n' ' ')
check "the licences beside it: $installed_licences" '[ "$installed_licences" = "$licences " ]'
zipped_licences=$(python3 -c 'import sys, zipfile; print(" ".join(sorted(n.split("/")[-1] for n in zipfile.ZipFile(sys.argv[1]).namelist() if "/licences/" in n and not n.endswith("/"))))' "$zip")
check "the same in the zip" '[ "$zipped_licences " = "$licences " ]'
for package in qt6-base mingw-w64 gcc-mingw-w64 sqlite3 libsodium; do
  check "README.txt names $package and its version" 'grep -Eq "^$package\.txt  $package [0-9][^ ]*: " "$installed/licences/README.txt"'
done
check "GCC's runtime library exception" 'grep -q "GCC RUNTIME LIBRARY EXCEPTION" "$installed/licences/gcc-mingw-w64.txt"'
check "libsodium's ISC licence" 'grep -q "ISC" "$installed/licences/libsodium.txt"'
check "the Start-menu entry" '[ -f "$start_menu/Kelvaron Config.lnk" ]'
check "the uninstaller is registered" 'wine reg query "$key" /v UninstallString >/dev/null 2>&1'
version=$(cd "$work" && wine "$installed/kelvaron.exe" --version 2>/dev/null | tr -d '\r')
check "the installed program answers --version ($version)" '[[ $version == "kelvaron (Kelvaron Config) "* ]]'
provision=$(cd "$work" && wine "$installed/kelvaron-provision.exe" --version 2>/dev/null | tr -d '\r')
check "kelvaron-provision beside it answers --version ($provision)" \
  '[[ $provision == "kelvaron-provision (Kelvaron Config) "* ]]'
echo 'kept' >"$installed/settings.db"

# The uninstaller while the window runs. Started as Windows starts it, it
# hands over to a copy of itself and ends at once; run in place (_?=) its
# status is the copy's.
start_window
wine "$installed/uninstall.exe" /S
# Its copy in the temporary folder (~nsu*.tmp) ends on its own.
for _ in $(seq 100); do pgrep -f 'nsu.*\.tmp' >/dev/null || break; sleep 0.2; done
check "the uninstaller leaves the running program's files" 'same_files "$stage" && [ -f "$installed/uninstall.exe" ]'
check "and its registration" 'wine reg query "$key" /v UninstallString >/dev/null 2>&1'
# _?= takes the rest of the command line as it stands, spaces and all: a
# batch file passes it so.
folder=$(winepath -w "$installed")
printf '@"%s\\uninstall.exe" /S _?=%s\r\n@exit /b %%errorlevel%%\r\n' "$folder" "$folder" >"$work/in-place.bat"
status=0 && wine cmd /c "$(winepath -w "$work/in-place.bat")" || status=$?
check "run in place, it ends with status 2 ($status)" '[ "$status" -eq 2 ] && same_files "$stage"'
stop_running

wine "$installed/uninstall.exe" /S
wineserver -w
# The uninstaller copies itself away and runs from there; give it its time.
for _ in $(seq 50); do [ -f "$installed/kelvaron.exe" ] || break; sleep 0.2; done
check "the program is removed" '[ ! -f "$installed/kelvaron.exe" ] && [ ! -d "$installed/platforms" ]'
check "the uninstaller is removed" '[ ! -f "$installed/uninstall.exe" ]'
check "the Start-menu entry is removed" '[ ! -f "$start_menu/Kelvaron Config.lnk" ]'
check "the registration is removed" '! wine reg query "$key" >/dev/null 2>&1'
check "the technician's settings.db stays" '[ "$(cat "$installed/settings.db" 2>/dev/null)" = kept ]'
left=$(cd "$installed" 2>/dev/null && find . -mindepth 1 ! -name settings.db | head -5)
check "nothing else left behind${left:+: $left}" '[ -z "$left" ]'
[ "$failures" -eq 0 ]
