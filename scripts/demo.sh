#!/usr/bin/env bash
# Set-up, build, install the plug-in to ~/.vst and render a test signal through it with our host;
# then the same with the Windows plug-in, cross-built and run under wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QPA_BUILD_DIR:-$root/build}
windows_build=$(realpath -m "${QPA_WINDOWS_BUILD_DIR:-$root/build-windows}")

bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$build"

# Where the product's installer puts the factory presets (needs root for /opt).
if [ -w /opt ] || [ "$(id -u)" -eq 0 ]; then
    bash "$root/scripts/install-factory-presets.sh"
fi

mkdir -p "$HOME/.vst"
cp "$build/plugin/QuorlePowerAmp.so" "$HOME/.vst/QuorlePowerAmp.so"
out="$build/render/QuorlePowerAmp-demo.wav"
mkdir -p "$(dirname "$out")"
"$build/tools/host/qpa-host" "$HOME/.vst/QuorlePowerAmp.so" --info --seconds 4 --set volume=0.7 --out "$out" 2>/dev/null

bash "$root/scripts/setup-windows.sh"
bash "$root/scripts/build-windows.sh" "$windows_build"
windows_out="$windows_build/render/QuorlePowerAmp-demo.wav"
mkdir -p "$(dirname "$windows_out")"
winpath() { echo "Z:${1//\//\\}"; }
bash "$root/scripts/run-wine.sh" 300 "$windows_build/tools/host/qpa-host.exe" \
    "$(winpath "$windows_build/plugin/QuorlePowerAmp.dll")" --seconds 4 --set volume=0.7 \
    --out "$(winpath "$windows_out")" 2>/dev/null

echo "plug-in:  $HOME/.vst/QuorlePowerAmp.so"
echo "rendered: $out"
echo "Windows plug-in:  $windows_build/plugin/QuorlePowerAmp.dll"
echo "rendered with it: $windows_out"
