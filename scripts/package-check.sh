#!/usr/bin/env bash
# Builds the .deb from a finished build folder (default build/) and checks it
# without installing it: its declared dependencies, its files unpacked into a
# scratch root, and that the unpacked program finds its own library and starts
# from another folder (under a display, as the tests run).
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
cd "$build"
rm -f morlan_*.deb
cpack -G DEB >/dev/null
deb=$(ls morlan_*.deb)
info=$(dpkg-deb --info "$deb")
for dependency in libwxgtk3.2-1 libplist3 libsqlite3-0 libgcrypt20 libheif1 libjpeg62-turbo libphonenumber8 libcairo2; do
  grep -q "Depends:.*$dependency" <<<"$info" || { echo "$deb does not depend on $dependency"; exit 1; }
done
grep -q "Recommends:.*fonts-noto-color-emoji" <<<"$info" || { echo "$deb does not recommend the emoji font"; exit 1; }
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
for file in usr/bin/morlan usr/lib/morlan/libbackupreader.so usr/share/morlan/option.cfg \
  usr/share/morlan/help.html usr/share/morlan/template.html usr/share/morlan/Themes/default.zip \
  usr/share/morlan/Themes/face.xml usr/share/applications/morlan.desktop \
  usr/share/icons/hicolor/16x16/apps/morlan.png usr/share/icons/hicolor/256x256/apps/morlan.png \
  usr/bin/backupreader-cli usr/share/bash-completion/completions/backupreader-cli; do
  [ -f "$root/$file" ] || { echo "$deb lacks $file"; exit 1; }
done
libraries=$(ldd "$root/usr/bin/morlan")
grep -q "libbackupreader.so => $root/usr/bin/../lib/morlan/libbackupreader.so" <<<"$libraries" ||
  { echo "the program does not find its own library"; exit 1; }
if grep -q "not found" <<<"$libraries"; then echo "$libraries"; exit 1; fi
# Started from another folder it keeps running until stopped (124), rather than failing at once.
status=0
(cd / && XDG_CONFIG_HOME="$root" timeout 4 "$root/usr/bin/morlan" >/dev/null 2>&1) || status=$?
[ "$status" -eq 124 ] || { echo "the unpacked program ended with $status"; exit 1; }
echo "$deb: dependencies, files, library and start-up checked"
