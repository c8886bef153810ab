#!/usr/bin/env bash
# Checks that the C++ sources are laid out as .clang-format says, with clang-format 14
# (scripts/setup.sh installs it). Usage: check-format.sh [--fix]   (--fix formats them in place)
# The VST2 interface header and the resources are left as they are (their folders turn it off).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

case ${1:-} in
    "") mode=(--dry-run -Werror) ;;
    --fix) mode=(-i) ;;
    *) echo "usage: check-format.sh [--fix]" >&2; exit 2 ;;
esac

mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -Ev '^(plugin/vst2/pluginterfaces|resources)/')
start=$(date +%s%N)
status=0
clang-format-14 "${mode[@]}" "${files[@]}" || status=$?
echo "format check: ${#files[@]} files, $((($(date +%s%N) - start) / 1000000)) ms"
exit "$status"
