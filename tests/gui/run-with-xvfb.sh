#!/usr/bin/env bash
# Runs a command with DISPLAY pointed at an Xvfb server that no other command uses meanwhile.
# For the GUI tests that open real windows (message boxes, popup menus); CTest wraps them in it.
#
# Starting a server takes seconds on a busy machine, so under CTest a suite that names itself in
# QPA_XVFB_SUITE keeps its servers for the rest of the run: each test takes one that no other
# test holds (a lock per server), so tests running in parallel never share one, and the servers
# end with the ctest process they were started under, however it ends. Without QPA_XVFB_SUITE,
# or outside CTest, the command gets a fresh server that ends with it.
#
# JUCE asks the X server for window-manager atoms only if they already exist and then uses them,
# so a bare server (no window manager ever ran) fails with BadAtom: the atoms are registered first.
set -u

# Listing the tests (CTest's test discovery) opens no window.
for arg in "$@"; do
    [[ $arg == --gtest_list_tests ]] && exec env DISPLAY=:none "$@"
done

if ! command -v Xvfb >/dev/null || ! command -v xprop >/dev/null; then
    echo "run-with-xvfb.sh: needs Xvfb and xprop (Debian packages xvfb and x11-utils)" >&2
    exit 1
fi

# QPA_XVFB_SCREEN sets another screen size (WIDTHxHEIGHTxDEPTH) for tests of larger windows.
screen=${QPA_XVFB_SCREEN:-1280x1024x24}
# A server comes up in well under a second on a quiet machine; this only bounds a hung one.
start_deadline=120

# Fields of /proc/<pid>/stat after the command name: [1] the parent, [19] the start time.
stat_fields() {
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    read -r -a fields <<<"${stat##*) }"
}

# The ctest process this runs under (through env or another wrapper), as "<pid>-<start time>".
find_ctest() {
    local pid=$PPID comm
    for _ in 1 2 3 4; do
        stat_fields "$pid" || return 1
        read -r comm 2>/dev/null <"/proc/$pid/comm"
        if [[ $comm == ctest ]]; then
            echo "$pid-${fields[19]}"
            return 0
        fi
        pid=${fields[1]}
        ((pid > 1)) || return 1
    done
    return 1
}

# Starts a server on display :$1 through the command in the rest of the arguments, which hands
# -displayfd its standard output. Sets server_pid. Fails when the server exits first (the number
# is taken), and ends the run when it does not come up in time.
start_on() {
    local number=$1 ready answer status
    shift
    exec {ready}< <(
        [[ -n ${lock:-} ]] && exec {lock}>&-
        exec "$@" ":$number" -nolisten tcp -noreset -screen 0 "$screen" 2>/dev/null </dev/null
    )
    server_pid=$!
    read -r -t "$start_deadline" -u "$ready" answer
    status=$?
    exec {ready}<&-
    [[ $status -eq 0 && $answer == "$number" ]] && return 0
    kill "$server_pid" 2>/dev/null
    if ((status > 128)); then
        echo "run-with-xvfb.sh: Xvfb did not come up on :$number within $start_deadline s" >&2
        exit 1
    fi
    return 1
}

# Picks a display number well above the usual ones, as tests/common/VirtualDisplay.cpp does:
# programs that find no DISPLAY use :0 and must never end up on one of these servers. Xvfb
# refuses a number in use, so parallel runs simply move on to the next one. Sets display.
start_server() {
    local first=$((200 + $$ % 300))
    for ((display = first; display < first + 50; display++)); do
        start_on "$display" "$@" && return 0
    done
    echo "run-with-xvfb.sh: Xvfb did not start on any display from :$first" >&2
    exit 1
}

register_atoms() {
    for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW WM_CHANGE_STATE WM_STATE _NET_WM_PING \
                _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL _NET_WM_WINDOW_TYPE_COMBO _NET_WM_STATE \
                _NET_WM_STATE_HIDDEN _NET_WM_STATE_FULLSCREEN _NET_FRAME_EXTENTS _NET_WORKAREA \
                _MOTIF_WM_HINTS _NET_WM_ALLOWED_ACTIONS; do
        # Setting a root property named after the atom creates the atom; -noreset keeps it.
        DISPLAY=":$display" xprop -root -f "$atom" 32a -set "$atom" "$atom" || return 1
    done
}

# A kept server: Xvfb under a shell of its own session that ends it when the ctest process ends
# (or ends itself when Xvfb does). -displayfd writes to the pipe start_on reads; nothing else
# holds that pipe, nor CTest's output, so neither waits for the server.
keeper='owner=$1
shift
Xvfb "$@" -displayfd 3 3>&1 >/dev/null &
xvfb=$!
exec >/dev/null
tail --pid="$owner" -f /dev/null &
trap true TERM HUP INT
wait -n
kill "$xvfb" $! 2>/dev/null'

# Whether the keeper named in slot file $1 still runs; sets display and keeper_pid.
kept_server_runs() {
    local arguments
    read -r display keeper_pid 2>/dev/null <"$1" || return 1
    mapfile -d '' arguments 2>/dev/null <"/proc/$keeper_pid/cmdline" || return 1
    [[ " ${arguments[*]:3:3} " == " qpa-xvfb-keeper $owner :$display " ]]
}

if [[ -n ${QPA_XVFB_SUITE:-} ]] && ctest=$(find_ctest); then
    base=${TMPDIR:-/tmp}/qpa-xvfb-$UID
    mkdir -p "$base"
    # Servers of a ctest run that ended are gone with it; only their files are left.
    for old in "$base"/*-*; do
        [[ -d $old ]] || continue
        pid=${old##*/}
        stat_fields "${pid%-*}" && [[ ${fields[19]} == "${pid#*-}" ]] || rm -rf "$old"
    done
    pool=$base/$ctest
    mkdir -p "$pool"
    slot=0
    while :; do
        exec {lock}>"$pool/$QPA_XVFB_SUITE-$screen-$slot.lock"
        flock -n "$lock" && break
        exec {lock}>&-
        slot=$((slot + 1))
    done
    slot_file=$pool/$QPA_XVFB_SUITE-$screen-$slot
    owner=${ctest%-*}
    # Only a test that passed hands its server on: a failure, a crash or a timeout may leave a
    # window, a pressed key or a grab behind, so the next test gets a fresh server. (The command
    # keeps the lock: a test process that outlives this script keeps its server to itself.)
    if kept_server_runs "$slot_file"; then
        rm -f "$slot_file"
    else
        start_server setsid bash -c "$keeper" qpa-xvfb-keeper "$owner"
        keeper_pid=$server_pid
        register_atoms || exit 1
    fi
    DISPLAY=":$display" "$@"
    status=$?
    if ((status == 0)); then
        echo "$display $keeper_pid" >"$slot_file"
    else
        kill "$keeper_pid" 2>/dev/null
    fi
    exit "$status"
fi

start_server Xvfb -displayfd 1
trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null' EXIT
register_atoms || exit 1
DISPLAY=":$display" "$@"
