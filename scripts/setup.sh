#!/usr/bin/env bash
# Installs what building and testing QuorlePowerAmp needs on Debian 12, from Debian's registry only.
# Safe to run again: installs only what is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache git python3
    clang-14 libclang-rt-14-dev clang-format-14
    juce-modules-source
    libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev
    libxcursor-dev libxext-dev libxcomposite-dev libxtst-dev libgl-dev libpng-dev libjpeg-dev zlib1g-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    xvfb xauth x11-utils fonts-dejavu-core fonts-open-sans pngquant
    lsp-plugins-vst dpf-plugins-vst
)

# npm fetches the Open Sans faces (below); Debian's package only where no npm is installed.
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
    if [[ $(id -u) -ne 0 ]]; then
        echo "missing packages: ${missing[*]} (run as root to install them)" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# --- Open Sans faces -----------------------------------------------------------------------
# The four TrueType files the plug-in embeds come from the npm registry into a cache folder
# outside the source tree; configuring the build also fetches them when they are missing.
bash "$(dirname "$0")/fetch-fonts.sh" >/dev/null
