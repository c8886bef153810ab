#!/usr/bin/env bash
# Runs a GUI test with HOME pointed at a fresh temporary folder (so the user documents folder,
# the preset folder and the editor settings file are the test's own) on a private Xvfb server.
set -u
home=$(mktemp -d "${TMPDIR:-/tmp}/qpa-home.XXXXXX") || exit 1
trap 'rm -rf "$home"' EXIT
export HOME="$home"
"$(dirname "$0")/../run-with-xvfb.sh" "$@"
