#!/usr/bin/env bash
# Runs a command with DISPLAY pointed at a private Xvfb server that lives as long as the command.
# For the GUI tests that open real windows (message boxes, popup menus); CTest wraps them in it.
#
# JUCE asks the X server for window-manager atoms only if they already exist and then uses them,
# so a bare server (no window manager ever ran) fails with BadAtom: the atoms are registered first.
set -u

if ! command -v Xvfb >/dev/null || ! command -v xprop >/dev/null; then
    echo "run-with-xvfb.sh: needs Xvfb and xprop (Debian packages xvfb and x11-utils)" >&2
    exit 1
fi

display_file=$(mktemp)
# -displayfd: the server picks a free display itself, so parallel test runs cannot collide.
# QPA_XVFB_SCREEN sets another screen size (WIDTHxHEIGHTxDEPTH) for tests of larger windows.
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "${QPA_XVFB_SCREEN:-1280x1024x24}" 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -f "$display_file"' EXIT

for _ in $(seq 200); do
    [ -s "$display_file" ] && break
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "run-with-xvfb.sh: Xvfb did not start" >&2
        exit 1
    fi
    sleep 0.05
done
display_number=$(head -n 1 "$display_file")
if [ -z "$display_number" ]; then
    echo "run-with-xvfb.sh: Xvfb gave no display number" >&2
    exit 1
fi
export DISPLAY=":$display_number"

for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW WM_CHANGE_STATE WM_STATE _NET_WM_PING \
            _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL _NET_WM_WINDOW_TYPE_COMBO _NET_WM_STATE \
            _NET_WM_STATE_HIDDEN _NET_WM_STATE_FULLSCREEN _NET_FRAME_EXTENTS _NET_WORKAREA \
            _MOTIF_WM_HINTS _NET_WM_ALLOWED_ACTIONS; do
    # Setting a root property named after the atom creates the atom; -noreset keeps it.
    xprop -root -f "$atom" 32a -set "$atom" "$atom" || exit 1
done

"$@"
