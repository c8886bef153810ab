#!/usr/bin/env bash
# Cross-builds the Windows x64 plug-in QuorlePowerAmp.dll and the Windows test hosts qpa-host.exe
# and qpa-thread-host.exe with mingw-w64.
# Usage: build-windows.sh [build-dir (default build-windows)] [extra cmake arguments...]
# Needs scripts/setup-windows.sh first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/windows-env.sh"
build=$(realpath -m "${1:-$root/build-windows}")
(($#)) && shift

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Paths relative to the source tree in the cache keys: fresh clones elsewhere (CI) reuse the cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
# Debian's JUCE package config lives in the build machine's multiarch folder, which a
# cross-build does not search.
juce_dir=$(dirname "$(ls /usr/lib/*/cmake/JUCE-7.0.5/JUCEConfig.cmake | head -n 1)")

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DJUCE_DIR="$juce_dir" -DQPA_MINGW_PREFIX="$qpa_mingw_prefix" \
    -DQPA_BUILD_TESTS=OFF -DQPA_BUILD_BENCH=OFF "$@"
cmake --build "$build" --parallel "${QPA_JOBS:-$(nproc)}" --target QuorlePowerAmp_VST qpa-host qpa-thread-host

dll=$build/plugin/QuorlePowerAmp.dll
host=$build/tools/host/qpa-host.exe
thread_host=$build/tools/thread-host/qpa-thread-host.exe
bash "$root/scripts/check-windows-imports.sh" "$dll" "$host" "$thread_host"
echo "plug-in: $dll"
echo "host:    $host"
echo "threads: $thread_host"
