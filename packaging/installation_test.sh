#!/usr/bin/env bash
# The installation as a user gets it: installs the build into a temporary prefix, checks the
# files and the desktop entries with the freedesktop validators, starts the installed program
# on a data file, then builds the Debian package and lists it.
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
for d in libqt6widgets6 libshp xdg-utils adwaita-icon-theme fonts-liberation2; do
  [[ $depends == *"$d"* ]] || fail "the package does not depend on $d"
done
grep -q '\./usr/bin/vit-manager$' <<<"$contents" || fail "no /usr/bin/vit-manager in the package"
grep -q "\./usr/share/applications/$app_id.desktop$" <<<"$contents" || fail "no desktop entry in the package"
grep -q '\./usr/share/vit-manager/insusers.bin$' <<<"$contents" || fail "no users template in the package"
echo "installation test passed"
