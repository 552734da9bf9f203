#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows installer under Wine, as a technician without administrator
# rights uses it: a silent per-user install puts the program (and
# kelvaron-provision beside it), its Start-menu entry and its uninstaller in
# place, the installed programs answer, and the uninstaller removes every
# file, the entry and the registration again, while the technician's
# settings.db stays.
#   installer_test.sh SETUP.exe
set -euo pipefail
setup=$(realpath "$1")
work=$(mktemp -d)
trap 'WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
export WINEPREFIX=$work/prefix WINEDEBUG=-all
wineboot -i >/dev/null 2>&1
failures=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; failures=$((failures + 1)); fi; }

# Windows' own folders, as Wine lays them out for this user.
unix_path() { winepath -u "$(wine cmd /c echo "$1" 2>/dev/null | tr -d '\r')" 2>/dev/null; }
local_app_data=$(unix_path '%LOCALAPPDATA%')
start_menu=$(unix_path '%APPDATA%')/Microsoft/Windows/Start\ Menu/Programs
installed="$local_app_data/Programs/Kelvaron Config"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\com.kelvaron.Config'

wine "$setup" /S
wineserver -w
check "the program is installed per user" '[ -f "$installed/kelvaron.exe" ]'
check "its Qt platform plugin beside it" '[ -f "$installed/platforms/qwindows.dll" ]'
check "the Start-menu entry" '[ -f "$start_menu/Kelvaron Config.lnk" ]'
check "the uninstaller is registered" 'wine reg query "$key" /v UninstallString >/dev/null 2>&1'
version=$(cd "$work" && wine "$installed/kelvaron.exe" --version 2>/dev/null | tr -d '\r')
check "the installed program answers --version ($version)" '[[ $version == "kelvaron (Kelvaron Config) "* ]]'
provision=$(cd "$work" && wine "$installed/kelvaron-provision.exe" --version 2>/dev/null | tr -d '\r')
check "kelvaron-provision beside it answers --version ($provision)" \
  '[[ $provision == "kelvaron-provision (Kelvaron Config) "* ]]'
echo 'kept' >"$installed/settings.db"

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
