#!/usr/bin/env bash
# Set-up, build, then run every test through CTest: the release build (plug-in, host, all suites,
# and the Windows plug-in, cross-built and tested under wine against the Linux one) and the
# ThreadSanitizer build of the DSP and processor suites.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QPA_BUILD_DIR:-$root/build}
tsan_build=${QPA_TSAN_BUILD_DIR:-$root/build-tsan}
windows_build=$(realpath -m "${QPA_WINDOWS_BUILD_DIR:-$root/build-windows}")
jobs=$(nproc)

bash "$root/scripts/setup.sh"
bash "$root/scripts/setup-windows.sh"
source "$root/scripts/windows-env.sh"

bash "$root/scripts/build-windows.sh" "$windows_build"
bash "$root/scripts/build.sh" "$build" \
    -DQPA_WINDOWS_TESTS=ON -DQPA_WINDOWS_BUILD_DIR="$windows_build" -DQPA_WINE_PREFIX="$WINEPREFIX"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs"

# The suites whose threads meet: DSP modules, processor and host state, the AAX client's
# instances, and the editor's timer against host automation.
bash "$root/scripts/build.sh" "$tsan_build" -DQPA_TSAN=ON -DQPA_BUILD_PLUGIN=OFF -DQPA_BUILD_BENCH=OFF
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --test-dir "$tsan_build" --output-on-failure --parallel "$jobs" \
          -L '^(qpa_dsp_tests|qpa_processor_tests|qpa_aax_client_tests|qpa_editor_tests)$'
