#!/usr/bin/env bash
# Set-up, build, install the plug-in to ~/.vst and render a test signal through it with our host.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QPA_BUILD_DIR:-$root/build}

bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$build"

mkdir -p "$HOME/.vst"
cp "$build/plugin/QuorlePowerAmp.so" "$HOME/.vst/QuorlePowerAmp.so"
out="$build/render/QuorlePowerAmp-demo.wav"
mkdir -p "$(dirname "$out")"
"$build/tools/host/qpa-host" "$HOME/.vst/QuorlePowerAmp.so" --info --seconds 4 --set volume=0.7 --out "$out" 2>/dev/null
echo "plug-in:  $HOME/.vst/QuorlePowerAmp.so"
echo "rendered: $out"
