#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when
# any is missing. Quick when everything is present.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev libicu-dev libxss-dev libxcb1-dev libxcb-xinput-dev libxcb-shape0-dev dbus-daemon
    clang libclang-rt-14-dev
    xvfb xauth x11-utils x11-xserver-utils openbox xdotool imagemagick fonts-dejavu-core
    mpv mpv-mpris
    fonts-wine
    librsvg2-bin desktop-file-utils appstream dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
