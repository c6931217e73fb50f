# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# Sourced by the scripts that start the real program on a private X server. It makes a scratch folder,
# ends the program ($tool_pid, once set) and the server when the script exits, and offers:
#   start_xvfb [WxH]  starts Xvfb (a screen of 1280x800 unless given), exports DISPLAY; on failure prints
#                     the server's log and returns 1
#   process_ended PID true once the process has ended, even while it waits as a zombie to be reaped
scratch="$(mktemp -d)"
xvfb_pid=""
tool_pid=""
end_x_session() {
    if [ -n "$tool_pid" ]; then
        kill "$tool_pid" 2>/dev/null || true
        wait "$tool_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap end_x_session EXIT
trap 'exit 1' INT TERM

# -displayfd picks a free display and writes its number once the server accepts clients. -noreset: by
# default the server resets when its last client leaves, and a program that connects during the reset
# fails to start.
start_xvfb() {
    # Emptied first: a server started before in this session wrote its number there.
    : >"$scratch/display"
    Xvfb -displayfd 3 -screen 0 "${1:-1280x800}x24" -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/xvfb.log" &
    xvfb_pid=$!
    waited=0
    while [ ! -s "$scratch/display" ]; do
        if ! kill -0 "$xvfb_pid" 2>/dev/null || [ "$waited" -ge 1000 ]; then
            echo "Xvfb did not start:" >&2
            cat "$scratch/xvfb.log" >&2
            return 1
        fi
        sleep 0.01
        waited=$((waited + 1))
    done
    DISPLAY=":$(head -n 1 "$scratch/display")"
    export DISPLAY
    export QT_QPA_PLATFORM=xcb
}

# kill -0 cannot tell an ended process that is not yet reaped; its state in /proc can.
process_ended() {
    state=Z
    read -r _ _ state _ 2>/dev/null <"/proc/$1/stat" || true
    [ "$state" = Z ]
}
