#!/usr/bin/env bash
# Runs a Windows program under wine in the project's wine prefix, on a private Xvfb display when
# there is no display, with no debugger and a time limit so that a crash cannot hang the run.
# Usage: run-wine.sh <timeout seconds> <program.exe> [arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/windows-env.sh"
limit=${1:?timeout in seconds}
shift
if [[ -n ${DISPLAY:-} ]]; then
    exec timeout -k 10 "$limit" wine "$@"
fi
exec timeout -k 10 "$limit" xvfb-run -a -s "-nolisten tcp -noreset" wine "$@"
