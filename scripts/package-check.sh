#!/usr/bin/env bash
# Builds the .deb from a finished build folder (default build/) and checks it:
# lintian, its declared dependencies, its files unpacked into a scratch root
# (the desktop entry and AppStream metadata validated), that the unpacked
# program finds its own library, answers --version and starts from another
# folder (under a display, as the tests run); then, as root and where no
# morlan package is installed, that apt installs and removes it cleanly.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
cd "$build"
rm -f morlan_*.deb
cpack -G DEB >/dev/null
deb=$(ls morlan_*.deb)
info=$(dpkg-deb --info "$deb")
lintian --fail-on error,warning "$deb" 2>&1 | grep -v "running with root privileges" || true
lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || { echo "lintian finds errors or warnings in $deb"; exit 1; }
for dependency in libwxgtk3.2-1 libplist3 libsqlite3-0 libgcrypt20 libheif1 libwebp7 libjpeg62-turbo libphonenumber8 libcairo2 \
  libavcodec libavformat libswscale libswresample libasound2 libexif12; do
  grep -q "Depends:.*$dependency" <<<"$info" || { echo "$deb does not depend on $dependency"; exit 1; }
done
grep -q "Recommends:.*fonts-noto-color-emoji" <<<"$info" || { echo "$deb does not recommend the emoji font"; exit 1; }
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
library=usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/morlan/libbackupreader.so
for file in usr/bin/morlan "$library" usr/share/morlan/option.cfg \
  usr/share/morlan/help.html usr/share/morlan/template.html usr/share/morlan/Themes/default.zip \
  usr/share/morlan/Themes/face.xml usr/share/applications/morlan.desktop \
  usr/share/icons/hicolor/16x16/apps/morlan.png usr/share/icons/hicolor/256x256/apps/morlan.png \
  usr/bin/backupreader-cli usr/share/bash-completion/completions/backupreader-cli \
  usr/share/man/man1/morlan.1.gz usr/share/man/man1/backupreader-cli.1.gz usr/share/doc/morlan/copyright \
  usr/share/doc/morlan/changelog.gz usr/share/metainfo/example.corvane.morlan.metainfo.xml; do
  [ -f "$root/$file" ] || { echo "$deb lacks $file"; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/morlan.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/example.corvane.morlan.metainfo.xml" >/dev/null ||
  { appstreamcli validate --no-net "$root/usr/share/metainfo/example.corvane.morlan.metainfo.xml"; exit 1; }
libraries=$(ldd "$root/usr/bin/morlan")
grep -q "libbackupreader.so => $root/usr/bin/../${library#usr/}" <<<"$libraries" ||
  { echo "the program does not find its own library"; exit 1; }
if grep -q "not found" <<<"$libraries"; then echo "$libraries"; exit 1; fi
[ "$(env -u DISPLAY "$root/usr/bin/morlan" --version)" = "$(sed -n 's/^morlan (\(.*\)).*/morlan \1/p;q' \
  <(gzip -dc "$root/usr/share/doc/morlan/changelog.gz"))" ] || { echo "morlan --version is not the changelog's"; exit 1; }
# Started from another folder it keeps running until stopped (124), rather than failing at once.
status=0
(cd / && XDG_CONFIG_HOME="$root" timeout 4 "$root/usr/bin/morlan" >/dev/null 2>&1) || status=$?
[ "$status" -eq 124 ] || { echo "the unpacked program ended with $status"; exit 1; }
# A morlan someone installed is left alone.
if dpkg-query -W -f='${Status}' morlan 2>/dev/null | grep -q "ok installed"; then
  echo "$deb: not installed with apt: a morlan package is installed already"
elif [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -qq -o DPkg::Lock::Timeout=120 "./$deb" >/dev/null
  [ "$(morlan --version)" = "$(env -u DISPLAY "$root/usr/bin/morlan" --version)" ] &&
    [ -f /usr/share/man/man1/backupreader-cli.1.gz ] || { echo "apt did not install $deb"; exit 1; }
  apt-get remove -y -qq -o DPkg::Lock::Timeout=120 morlan >/dev/null
  if dpkg-query -W -f='${Status}' morlan 2>/dev/null | grep -q "ok installed" || [ -e /usr/bin/morlan ] ||
    [ -e "/$library" ] || [ -e /usr/share/morlan ]; then
    echo "apt remove left morlan behind"; exit 1
  fi
  echo "$deb: installed and removed with apt"
fi
echo "$deb: dependencies, files, library and start-up checked"
