#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing, as root or
# through sudo. Safe to run again: it does nothing when everything is present.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config python3
    rapidjson-dev libcurl4-openssl-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    default-jdk-headless
    libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev fonts-wqy-microhei
    libcairo2-dev libfreetype-dev
    xvfb xdotool x11-utils imagemagick
    emscripten libstb-dev chromium webp
    firefox-esr pulseaudio
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
# The browser tests need node and npm; a machine may have them from elsewhere than Debian, and
# Debian's npm would clash with those.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
