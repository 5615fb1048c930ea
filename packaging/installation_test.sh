#!/usr/bin/env bash
# The installation as a user gets it: installs the build into a temporary prefix, checks the
# files and the desktop entries with the freedesktop validators, the manual pages, opens a data
# file with xdg-open as a desktop without a desktop environment does, starts the installed
# program on a data file, then builds the Debian package, lists it and has lintian judge it.
# Usage: installation_test.sh BUILD_DIR SOURCE_DIR VERSION APP_ID
set -euo pipefail
build=$1 source=$2 version=$3 app_id=$4

work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

echo "== cmake --install into a temporary prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
(cd "$prefix" && find . -type f | sort)

echo "== programs in bin: the program, the viewer and the technician's tools, no test peers"
expected="Tiskomat arctool closurecli datafile journaltool linkcli vit-manager"
actual=$(cd "$prefix/bin" && ls | sort | xargs)
[ "$actual" = "$expected" ] || fail "bin holds '$actual', expected '$expected'"
for f in share/vit-manager/insusers.bin share/vit-manager/help/cz/sklad/sklad.htm \
         share/vit-manager/help/cz/lekar/lekar.htm share/applications/$app_id.desktop \
         share/metainfo/$app_id.metainfo.xml share/mime/packages/vit-manager.xml \
         share/icons/hicolor/scalable/apps/vit-manager.svg; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
for size in 16 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/vit-manager.png
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  # The PNG header gives width and height as big-endian words at bytes 16 and 20.
  [ "$(od -An -tu4 --endian=big -j16 -N8 "$png" | xargs)" = "$size $size" ] || fail "$png is not ${size}x${size}"
done

echo "== manual pages: one for every program, gzip -9n, read by man without a warning"
for program in $expected; do
  page=$prefix/share/man/man1/$program.1.gz
  [ -f "$page" ] || fail "no manual page for $program"
  # The gzip header: no flags (no name), no time stamp, "maximum compression" (bytes 3 to 8).
  [ "$(od -An -tu1 -j3 -N6 "$page" | xargs)" = "0 0 0 0 0 2" ] || fail "$page is not compressed with gzip -9n"
  zcat "$page" | grep -q "^$program \\\\- " || fail "$page has no NAME line for $program"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) ||
    fail "man $page"
  [ -z "$warnings" ] || fail "man warns on $page: $warnings"
done
for f in copyright changelog.gz; do
  [ -f "$prefix/share/doc/vit-manager/$f" ] || fail "share/doc/vit-manager/$f is not installed"
done
zcat "$prefix/share/doc/vit-manager/changelog.gz" | head -1 | grep -q "^vit-manager ($version) " ||
  fail "the changelog's first entry is not $version"

echo "== desktop-file-validate"
out=$(desktop-file-validate "$prefix/share/applications/$app_id.desktop" 2>&1) || fail "$out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
grep -q '^Exec=vit-manager FILE %f$' "$prefix/share/applications/$app_id.desktop" || fail "Exec line"

echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "metainfo release"

echo "== file types: the desktop's MIME database knows the data files by name and by content"
out=$(update-mime-database "$prefix/share/mime" 2>&1)
! grep -qi -e error -e failed <<<"$out" || fail "update-mime-database: $out"
samples=$work/samples
mkdir -p "$samples"
cp "$source/tools/datafile/fixtures/sample-v5.zfd" "$samples/shop.zfd"
for f in sample-v1.wvt sample-v3.wvt sample-v5.zfd; do
  cp "$source/tools/datafile/fixtures/$f" "$samples/content-${f%.*}" # only the content can tell
done
printf 'WZM4\r\njust text\r\n' >"$samples/content-other"
cp "$build/share/vit-manager/insusers.bin" "$samples/content-users" # a line stream, but no data file
for f in shop.zfd content-sample-v1 content-sample-v3 content-sample-v5 content-other content-users; do
  type=$(XDG_DATA_HOME=$work/nothing XDG_DATA_DIRS="$prefix/share:/usr/share" "$build/bin/mimetypeof" "$samples/$f")
  echo "$f: $type"
  case $f in
    content-other|content-users) [ "$type" != application/x-vit-manager-data ] || fail "$f taken for a data file" ;;
    *) [ "$type" = application/x-vit-manager-data ] || fail "$f is $type" ;;
  esac
done
grep -q '^MimeType=application/x-vit-manager-data;$' "$prefix/share/applications/$app_id.desktop" || fail "MimeType line"

echo "== xdg-open in the generic mode (a window manager, no desktop environment) opens a data file"
# Only the prefix is seen (XDG_DATA_HOME and XDG_DATA_DIRS), no desktop environment is named and
# none answers on a bus; the program is a stand-in that writes how it was called, so nothing real
# starts. xdg-utils reads the type from the shared MIME database through mimetype
# (libfile-mimeinfo-perl); without it, file(1) says application/octet-stream and nothing opens.
command -v mimetype >/dev/null || fail "mimetype (libfile-mimeinfo-perl) is not installed"
out=$(update-desktop-database "$prefix/share/applications" 2>&1) || fail "update-desktop-database: $out"
standin=$work/standin
mkdir -p "$standin" "$work/xdg-config"
printf '#!/bin/sh\nprintf "%%s\\n" "$0" "$@" >"%s.tmp" && mv "%s.tmp" "%s"\n' \
  "$work/opened" "$work/opened" "$work/opened" >"$standin/vit-manager"
chmod +x "$standin/vit-manager"
opened_at=$(date +%s%N)
env -i PATH="$standin:/usr/bin:/bin" HOME="$work/xdg-config" DISPLAY=:nodisplay \
  DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
  XDG_DATA_HOME="$prefix/share" XDG_DATA_DIRS="$prefix/share" XDG_CONFIG_HOME="$work/xdg-config" \
  XDG_CONFIG_DIRS="$work/xdg-config" timeout 30 xdg-open "$samples/shop.zfd" >"$work/xdg-open.out" 2>&1 ||
  fail "xdg-open ended with $?: $(cat "$work/xdg-open.out")"
for _ in $(seq 50); do [ -f "$work/opened" ] && break; sleep 0.1; done
[ -f "$work/opened" ] || fail "xdg-open did not start the program: $(cat "$work/xdg-open.out")"
echo "opened in $((($(date +%s%N) - opened_at) / 1000000)) ms: $(xargs <"$work/opened")"
[ "$(cat "$work/opened")" = "$(printf '%s\n' "$standin/vit-manager" FILE "$samples/shop.zfd")" ] ||
  fail "the program was called as: $(cat "$work/opened")"

echo "== the installed program"
[ "$("$prefix/bin/vit-manager" --version)" = "VIT-Manager $version" ] || fail "--version"
home=$work/home
mkdir -p "$home/config/Ferrovant"
printf '[Ver2]\nJazyk=10000\n' >"$home/config/Ferrovant/VIT-Manager.conf" # English, no language dialog
start() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME="$home" XDG_CONFIG_HOME="$home/config" \
    QT_QPA_PLATFORM=offscreen timeout 120 "$prefix/bin/vit-manager" "$@"
}
# With its folder named by VITM_PROGRAM_DIR, the first start takes the users file of a new
# installation from the prefix, opens the data file named on the command line and ends.
title=$(VITM_PROGRAM_DIR=$work/program start --quit-after-start FILE "$samples/shop.zfd") || fail "start ended with $?"
echo "title: $title"
[[ $title == *"[$samples/shop.zfd]"* ]] || fail "the data file is not open: $title"
[ -f "$work/program/users.bin" ] || fail "no users file in the program folder"
cmp -s "$work/program/users.bin" "$prefix/share/vit-manager/insusers.bin" || fail "users file differs from the template"
[ -f "$prefix/share/vit-manager/insusers.bin" ] || fail "the template was taken away"
# Without it, a program whose folder is not writable keeps its files in the user's data folder.
# Root may write everywhere, so as root the start runs as the user nobody.
chmod a-w "$prefix/bin"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$work"
  chown -R 65534:65534 "$home"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
"${as_user[@]}" env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME -u XDG_RUNTIME_DIR HOME="$home" \
  XDG_CONFIG_HOME="$home/config" QT_QPA_PLATFORM=offscreen timeout 120 "$prefix/bin/vit-manager" \
  --quit-after-start FILE "$samples/shop.zfd" >/dev/null || fail "start from a read-only prefix ended with $?"
[ -f "$home/.local/share/Ferrovant/VIT-Manager/users.bin" ] || fail "no users file in ~/.local/share/Ferrovant/VIT-Manager"
[ "$(cd "$prefix/bin" && ls | sort | xargs)" = "$expected" ] || fail "the program wrote into its prefix"
chmod u+w "$prefix/bin"

echo "== the Debian package"
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >/dev/null)
deb=$work/deb/vit-manager_${version}_amd64.deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work/deb")"
echo "$(basename "$deb"):"
contents=$(dpkg-deb -c "$deb")
awk '{print $6}' <<<"$contents"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for d in libqt6widgets6 libshp xdg-utils libfile-mimeinfo-perl adwaita-icon-theme libqt6svg6 fonts-liberation2 \
         qt6-translations-l10n; do
  [[ $depends == *"$d"* ]] || fail "the package does not depend on $d"
done
grep -q '\./usr/bin/vit-manager$' <<<"$contents" || fail "no /usr/bin/vit-manager in the package"
grep -q "\./usr/share/applications/$app_id.desktop$" <<<"$contents" || fail "no desktop entry in the package"
grep -q '\./usr/share/vit-manager/insusers.bin$' <<<"$contents" || fail "no users template in the package"
for f in doc/vit-manager/copyright doc/vit-manager/changelog.gz $(printf 'man/man1/%s.1.gz ' $expected); do
  grep -q "\./usr/share/$f\$" <<<"$contents" || fail "no /usr/share/$f in the package"
done
description=$(dpkg-deb -f "$deb" Description)
echo "Description: $description"
! awk 'length($0) > 80' <<<"$description" | grep -q . || fail "a description line is longer than 80 columns"
for field in Maintainer Homepage; do
  value=$(dpkg-deb -f "$deb" "$field")
  echo "$field: $value"
  [[ $value == *example.com* ]] || fail "$field is not under the reserved example domain: $value"
done

echo "== lintian"
# Every error and warning fails the test, except the tags lintian-allowed lists with their reason.
allowed=$(awk '!/^#/ && NF {print $1}' "$source/packaging/lintian-allowed" | paste -sd, -)
lintian --version
set +e
lintian --info --display-level '>=warning' ${allowed:+--suppress-tags "$allowed"} --fail-on error,warning \
  "$deb" >"$work/lintian.out" 2>&1
status=$?
set -e
cat "$work/lintian.out"
[ "$status" -eq 0 ] || fail "lintian found errors or warnings (exit $status)"
echo "installation test passed"
