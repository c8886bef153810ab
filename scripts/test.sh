#!/usr/bin/env bash
# Set-up, build, then run every test through CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QPA_BUILD_DIR:-$root/build}

bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$build"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
