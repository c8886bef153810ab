#!/usr/bin/env bash
# Set-up, the layout check of the sources (.clang-format), build, then run every test through
# CTest: the release build (plug-in, host, all suites, and the Windows plug-in, cross-built and
# tested under wine against the Linux one), the ThreadSanitizer build of the suites whose threads
# meet, a short run of the fuzz targets, and the DSP, processor and validation suites under
# AddressSanitizer (QPA_ASAN_STAGE=1 adds them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QPA_BUILD_DIR:-$root/build}
tsan_build=${QPA_TSAN_BUILD_DIR:-$root/build-tsan}
windows_build=$(realpath -m "${QPA_WINDOWS_BUILD_DIR:-$root/build-windows}")
jobs=$(nproc)

# Each stage's time, printed at the end of the run, also when a stage fails.
stage_names=()
stage_seconds=()
stage() {
    local name=$1 start=$SECONDS status=0
    shift
    "$@" || status=$?
    stage_names+=("$name")
    stage_seconds+=($((SECONDS - start)))
    return "$status"
}
print_stage_times() {
    echo "Stage times:"
    for i in "${!stage_names[@]}"; do
        printf '  %-34s %6d s\n' "${stage_names[$i]}" "${stage_seconds[$i]}"
    done
    printf '  %-34s %6d s\n' "whole run" "$SECONDS"
}
trap print_stage_times EXIT

stage "set-up" bash "$root/scripts/setup.sh"
stage "layout check" bash "$root/scripts/check-format.sh"
stage "Windows set-up" bash "$root/scripts/setup-windows.sh"
source "$root/scripts/windows-env.sh"

stage "Windows build" bash "$root/scripts/build-windows.sh" "$windows_build"
stage "release build" bash "$root/scripts/build.sh" "$build" \
    -DQPA_WINDOWS_TESTS=ON -DQPA_WINDOWS_BUILD_DIR="$windows_build" -DQPA_WINE_PREFIX="$WINEPREFIX"
stage "release tests (with Windows)" ctest --test-dir "$build" --output-on-failure --parallel "$jobs"

# The suites whose threads meet: DSP modules, processor and host state, the AAX client's
# instances, the editor's timer against host automation, and the validation suites, which host
# the plug-in built with ThreadSanitizer too (host state threads against the open editor).
# Only these suites and what they need are built.
tsan_suites=(qpa_dsp_tests qpa_processor_tests qpa_aax_client_tests qpa_editor_tests
             qpa_validation_tests qpa_validation_editor_tests)
stage "ThreadSanitizer build" env QPA_BUILD_TARGETS="${tsan_suites[*]}" bash "$root/scripts/build.sh" "$tsan_build" \
    -DQPA_TSAN=ON -DQPA_BUILD_PLUGIN=ON -DQPA_BUILD_BENCH=OFF
stage "ThreadSanitizer tests" env TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --test-dir "$tsan_build" --output-on-failure --parallel "$jobs" \
          -L "^($(IFS='|'; echo "${tsan_suites[*]}"))\$"

# The readers of outside input (host blocks, preset and settings files) under libFuzzer with
# AddressSanitizer and UndefinedBehaviorSanitizer: each target for QPA_FUZZ_SECONDS from the
# writers' seeds. Only the fuzz targets and what they need are built.
fuzz_build=${QPA_FUZZ_BUILD_DIR:-$root/build-fuzz}
stage "fuzz build" env QPA_BUILD_TARGETS=qpa_fuzz_all bash "$root/scripts/build.sh" "$fuzz_build" \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DQPA_ASAN=ON -DQPA_FUZZ=ON \
    -DQPA_FUZZ_SECONDS="${QPA_FUZZ_SECONDS:-30}" -DQPA_BUILD_PLUGIN=OFF -DQPA_BUILD_BENCH=OFF
stage "fuzzing" ctest --test-dir "$fuzz_build" --output-on-failure --parallel "$jobs" -R '^(FuzzSeeds|[A-Za-z]+Fuzz)$'

# The DSP, processor and validation suites (the last with the plug-in it loads) under
# AddressSanitizer and UndefinedBehaviorSanitizer, built in the fuzzing tree, which already holds
# the instrumented libraries they link. The GUI suites are left out: they mostly wait on the screen.
# It costs about half an hour on two cores (the plug-in's own JUCE build among it), which a cold
# two-core run cannot add within its time, so it runs when asked for: QPA_ASAN_STAGE=1.
if [[ ${QPA_ASAN_STAGE:-0} == 1 ]]; then
    asan_suites=(qpa_dsp_tests qpa_processor_tests qpa_validation_tests)
    stage "AddressSanitizer build" env QPA_BUILD_TARGETS="${asan_suites[*]}" bash "$root/scripts/build.sh" "$fuzz_build" \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DQPA_ASAN=ON -DQPA_FUZZ=ON \
        -DQPA_FUZZ_SECONDS="${QPA_FUZZ_SECONDS:-30}" -DQPA_BUILD_PLUGIN=ON -DQPA_BUILD_BENCH=OFF
    stage "AddressSanitizer tests" env UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir "$fuzz_build" --output-on-failure --parallel "$jobs" \
              -L "^($(IFS='|'; echo "${asan_suites[*]}"))\$"
fi
