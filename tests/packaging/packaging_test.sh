#!/usr/bin/env bash
# Installs the build into a staging directory and checks what a desktop reads there
# (the .desktop entry, the icon, the AppStream metainfo), then builds the Debian
# package and checks its files and the fields apt reads.
# Usage: packaging_test.sh BUILD_DIR SOURCE_DIR APP_ID VERSION
set -euo pipefail
build=$1 source=$2 app_id=$3 version=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

entry=share/applications/$app_id.desktop
icon=share/icons/hicolor/scalable/apps/$app_id.svg
metainfo=share/metainfo/$app_id.metainfo.xml
installed=(bin/kelvaron bin/kelvaron-device-simulator "$entry" "$icon" "$metainfo")

# --- the staged installation ------------------------------------------------
stage=$work/stage
cmake --install "$build" --prefix "$stage" >"$work/install.log" || { cat "$work/install.log"; exit 1; }
for file in "${installed[@]}"; do
    [ -f "$stage/$file" ] || fail "not installed: $file"
done
for program in kelvaron kelvaron-device-simulator; do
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

appstreamcli validate --no-net "$stage/$metainfo" >"$work/appstream.log" 2>&1 \
    || fail "appstreamcli validate: $(cat "$work/appstream.log")"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$stage/$metainfo" \
    || fail "the metainfo does not launch $app_id.desktop"
newest=$(grep -o '<release version="[^"]*"' "$stage/$metainfo" | head -n 1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "the newest release in the metainfo is '$newest', the build is $version"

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
# The linked libraries (found by dpkg-shlibdeps), and libsecret, which the keychain
# library opens only at run time.
for package in libqt6widgets6 libqt6serialport6 libqt6svg6 libqt6keychain1 libsodium23 libsqlite3-0 libsecret-1-0; do
    grep -qx "$package" <<<"$depends" || fail "Depends lacks $package: $(field Depends)"
done
grep -qw gnome-keyring <<<"$(field Recommends)" || fail "Recommends lacks gnome-keyring: $(field Recommends)"

[ "$failures" -eq 0 ] || exit 1
echo "staged installation and $(basename "$deb") checked"
