#!/usr/bin/env bash
# Configures and builds one build tree. Usage: build.sh <build-dir> [extra cmake arguments...]
# QPA_BUILD_TARGETS="a b" builds only those targets (and what they need) instead of everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?build directory}
shift
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Paths relative to the source tree in the cache keys: fresh clones elsewhere (CI) reuse the cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" "$@"
targets=()
[[ -n ${QPA_BUILD_TARGETS:-} ]] && read -r -a targets <<<"--target $QPA_BUILD_TARGETS"
cmake --build "$build" --parallel "${QPA_JOBS:-$(nproc)}" "${targets[@]}"
