#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and any named as
# arguments, when one is missing.
set -euo pipefail
packages=(
  cmake make g++ pkg-config tzdata
  libplist-dev libsqlite3-dev sqlite3 libgcrypt20-dev libgtest-dev libjpeg-dev zlib1g-dev libheif-dev libwebp-dev
  libwxgtk3.2-dev libcairo2-dev libexpat1-dev rapidjson-dev libphonenumber-dev libicu-dev libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libasound2-dev libexif-dev fonts-dejavu-core fonts-noto-color-emoji
  xvfb xauth openbox x11-utils libx11-dev poppler-utils chromium python3-vobject python3-icalendar
  lintian desktop-file-utils appstream dpkg-dev gettext faketime imagemagick "$@"
)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
