#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a staging directory and checks what a desktop reads there
# (the .desktop entry, the icon, the AppStream metainfo, the manual pages), then
# builds the Debian package, checks its files and the fields apt reads, has
# lintian check it as Debian would and hardening-check its programs.
# Usage: packaging_test.sh BUILD_DIR SOURCE_DIR APP_ID VERSION hardened|not-hardened
set -euo pipefail
build=$1 source=$2 app_id=$3 version=$4 hardening=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

entry=share/applications/$app_id.desktop
icon=share/icons/hicolor/scalable/apps/$app_id.svg
metainfo=share/metainfo/$app_id.metainfo.xml
docs=share/doc/kelvaron-config
changelog=$docs/changelog.Debian.gz
installed=(bin/kelvaron bin/kelvaron-device-simulator bin/kelvaron-provision "$entry" "$icon" "$metainfo"
    share/man/man1/kelvaron.1.gz share/man/man1/kelvaron-device-simulator.1.gz share/man/man1/kelvaron-provision.1.gz
    "$docs/copyright" "$changelog" share/lintian/overrides/kelvaron-config)

# --- the staged installation ------------------------------------------------
stage=$work/stage
cmake --install "$build" --prefix "$stage" >"$work/install.log" || { cat "$work/install.log"; exit 1; }
for file in "${installed[@]}"; do
    [ -f "$stage/$file" ] || fail "not installed: $file"
done
for program in kelvaron kelvaron-device-simulator kelvaron-provision; do
    [ -x "$stage/bin/$program" ] || fail "$program is not executable"
    # A run path into the build tree would load the build's libraries, or none.
    if readelf -d "$stage/bin/$program" | grep -qE 'RPATH|RUNPATH'; then
        fail "$program keeps a run path: $(readelf -d "$stage/bin/$program" | grep -E 'RPATH|RUNPATH')"
    fi
done

# desktop-file-validate prints warnings but exits 0 on them: any output fails.
report=$(desktop-file-validate "$stage/$entry" 2>&1) || true
[ -z "$report" ] || fail "desktop-file-validate: $report"
grep -qx "Exec=kelvaron" "$stage/$entry" || fail "the entry does not start kelvaron"
grep -qx "Icon=$app_id" "$stage/$entry" || fail "the entry does not name the icon $app_id"
cmp -s "$source/assets/app-swirl.svg" "$stage/$icon" || fail "the installed icon is not the window's icon"

# The one pedantic hint left: the id has upper-case letters (com.kelvaron.Config),
# the reverse-DNS style of many desktop ids. Renaming it would rename the menu
# entry and the Wayland app id that docks and favourites already keep.
appstreamcli validate --pedantic --no-net "$stage/$metainfo" >"$work/appstream.log" 2>&1 \
    || fail "appstreamcli validate: $(cat "$work/appstream.log")"
hints=$(grep -E '^[EWIP]: ' "$work/appstream.log" | grep -v "^P: $app_id:[0-9]*: cid-contains-uppercase-letter $app_id\$") || true
[ -z "$hints" ] || fail "appstreamcli validate --pedantic: $hints"
for picture in home-page wifi-page; do
    grep -qE "<image type=\"source\"[^>]*>https://[^<]*/docs/screenshots/$picture.png</image>" "$stage/$metainfo" \
        || fail "the metainfo does not show docs/screenshots/$picture.png"
    [ -f "$source/docs/screenshots/$picture.png" ] || fail "no docs/screenshots/$picture.png"
done
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$stage/$metainfo" \
    || fail "the metainfo does not launch $app_id.desktop"
newest=$(grep -o '<release version="[^"]*"' "$stage/$metainfo" | head -n 1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "the newest release in the metainfo is '$newest', the build is $version"
release_date=$(grep -o '<release version="[^"]*" date="[^"]*"' "$stage/$metainfo" | head -n 1 | cut -d'"' -f4)
grep -A8 "<release version=\"$newest\"" "$stage/$metainfo" | grep -q '<description>' \
    || fail "the newest release in the metainfo has no description"

# The changelog's newest entry is this version, released on the metainfo's date.
entry_version=$(zcat "$stage/$changelog" | sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p')
[ "$entry_version" = "$version-1" ] || fail "the changelog's newest entry is '$entry_version', the package is $version-1"
entry_date=$(date -u -d "$(zcat "$stage/$changelog" | sed -n 's/^ -- .*>  //p' | head -n 1)" +%F)
[ "$entry_date" = "$release_date" ] || fail "the changelog's date $entry_date is not the metainfo's $release_date"
# The copyright file names the holder and the terms of LICENSE.
grep -qx "Copyright: $(sed -n 's/^Copyright (c) //p' "$source/LICENSE")" "$stage/$docs/copyright" \
    || fail "the copyright file does not name the holder of LICENSE"
grep -qxF " $(grep -m1 '^Permission is hereby' "$source/LICENSE")" "$stage/$docs/copyright" \
    || fail "the copyright file lacks the terms of LICENSE"

# man finds each page by its program's name, and the page says what the program is.
for program in kelvaron kelvaron-device-simulator kelvaron-provision; do
    page=$(MANPATH="$stage/share/man" man -w "$program" 2>/dev/null) || true
    [ "$page" = "$stage/share/man/man1/$program.1.gz" ] || fail "man -w $program gives '$page'"
    MANPATH="$stage/share/man" MANWIDTH=80 man "$program" 2>/dev/null | grep -q "^NAME" \
        || fail "the manual page of $program does not show"
done

# --- the Debian package -----------------------------------------------------
cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; exit 1; }
debs=("$work"/package/*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: no single .deb in ${debs[*]}"; exit 1; }
deb=${debs[0]}

contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for file in "${installed[@]}"; do
    grep -qxF "./usr/$file" <<<"$contents" || fail "the package lacks /usr/$file"
done
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kelvaron-config ] || fail "package name '$(field Package)'"
[ "$(field Version)" = "$version-1" ] || fail "package version '$(field Version)'"
[ -n "$(field Maintainer)" ] || fail "no maintainer"
[ "$(field Description | wc -l)" -gt 2 ] || fail "no long description"

# Depends as one name per line, version constraints and alternatives dropped.
depends=$(field Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/ //g')
# The linked libraries (found by dpkg-shlibdeps), libsecret, which the keychain
# library opens only at run time, and the icon theme that indexes the icon.
for package in libqt6widgets6 libqt6serialport6 libqt6svg6 libqt6keychain1 libsodium23 libsqlite3-0 libsecret-1-0 hicolor-icon-theme; do
    grep -qx "$package" <<<"$depends" || fail "Depends lacks $package: $(field Depends)"
done
for package in gnome-keyring qt6-wayland; do
    grep -qw "$package" <<<"$(field Recommends)" || fail "Recommends lacks $package: $(field Recommends)"
done

# lintian as Debian runs it, with the informational and pedantic tags shown too:
# an error or a warning fails, and so does an override that no longer matches
# (packaging/debian/lintian-overrides.in says why each one is there).
lintian --fail-on error,warning --info --pedantic "$deb" >"$work/lintian.log" 2>&1 \
    || fail "lintian: $(cat "$work/lintian.log")"
if grep -qE 'unused-override|mismatched-override' "$work/lintian.log"; then
    fail "lintian: an override matches nothing: $(cat "$work/lintian.log")"
fi
grep -E '^[EWIPX]: ' "$work/lintian.log" || true

# Debian's hardening in the programs as the package installs them: every check
# of hardening-check says yes, but for two it cannot see on Debian 12:
# - control-flow marks (IBT, SHSTK): the linker marks a program only when every
#   object in it is marked, and Debian 12's C start files (Scrt1.o, crti.o) are
#   not, so no program linked here is marked (--nocfprotection);
# - stack clash probes: it knows only the probe loop of frames of many pages and
#   says "unknown" for the single probes of smaller frames, as for Debian's own ls.
# A sanitizer build is built without it (tools/debian_hardening.cmake).
if [ "$hardening" = hardened ]; then
    dpkg-deb -x "$deb" "$work/unpacked"
    for program in kelvaron kelvaron-device-simulator kelvaron-provision; do
        status=0
        report=$(hardening-check --nocfprotection "$work/unpacked/usr/bin/$program" 2>&1) || status=$?
        echo "$report"
        [ "$status" -eq 0 ] || fail "hardening-check $program exited with $status"
        others=$(sed 1d <<<"$report" | grep -vE ': yes( |$)|^ Control flow integrity: no, not found! \(ignored\)$|^ Stack clash protection: (yes|unknown, no -fstack-clash-protection instructions found)$') || true
        [ -z "$others" ] || fail "hardening-check $program: $others"
    done
else
    echo "hardening-check skipped: a build without Debian's hardening"
fi

[ "$failures" -eq 0 ] || exit 1
echo "staged installation and $(basename "$deb") checked"
