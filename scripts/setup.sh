#!/usr/bin/env bash
# Installs the Debian packages the build needs. Does nothing when they are all present.
set -euo pipefail

packages=(cmake g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-gfx-dev
    libmsgpack-cxx-dev nlohmann-json3-dev libzip-dev fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev
    clang-format-14 clang-tidy-16 fonts-quicksand ninja-build ccache python3)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
