# shellcheck shell=bash
# Shared helpers of the real-window runs; sourced by tilesmith.sh and toneprobe.sh, which run
# under an X server of their own (DISPLAY set) with no window manager. Without one, a top-level
# window's X position is its frame's: Window Left/Top as the programs read them.
#
# The caller sets BUILD (the build folder), SHOTS (the screenshot folder) and WORK (a scratch
# folder), then calls e2e_begin NAME.

set -uo pipefail

TOOLS="$BUILD/tests/e2e"
CHECK="$TOOLS/e2e_check"
PASSED=0
FAILED=0
SHOT_NUMBER=0
SHOT=""
RUN_NAME=""

# Qt's own dialogs, on X, whatever the environment of the caller says.
export QT_QPA_PLATFORM=xcb
export QT_QPA_PLATFORMTHEME=
unset QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$WORK/runtime}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

e2e_begin() {
    RUN_NAME="$1"
    echo "--- $RUN_NAME"
}

pass() { PASSED=$((PASSED + 1)); echo "  ok   $*"; }
fail() { FAILED=$((FAILED + 1)); echo "  FAIL $*"; }

# check TEXT COMMAND...: passes when the command exits 0; its output goes with the verdict.
check() {
    local text="$1"
    shift
    local out
    if out="$("$@" 2>&1)"; then
        pass "$text${out:+: ${out#ok: }}"
        return 0
    fi
    fail "$text${out:+: ${out#FAIL: }}"
    return 1
}

# Integer equality as a check.
check_eq() {
    if [ "$2" = "$3" ]; then pass "$1: $2"; else fail "$1: $2, expected $3"; fi
}

# shot NAME: a screenshot of the whole screen, kept as SHOTS/RUN-NN-NAME.png; SHOT names it.
shot() {
    SHOT_NUMBER=$((SHOT_NUMBER + 1))
    SHOT="$SHOTS/$RUN_NAME-$(printf %02d "$SHOT_NUMBER")-$1.png"
    import -window root "png24:$SHOT"
}

# peek: a screenshot to poll on, not kept; PEEK names it.
PEEK="$WORK/peek.png"
peek() { import -window root "png24:$PEEK"; }

# poll SECONDS COMMAND...: runs the command every 0.1 s until it succeeds; fails after SECONDS.
poll() {
    local until=$(($(date +%s%N) + ${1%.*} * 1000000000))
    shift
    while :; do
        "$@" >/dev/null 2>&1 && return 0
        [ "$(date +%s%N)" -ge "$until" ] && return 1
        sleep 0.1
    done
}

# The visible windows of a process whose title matches a pattern (a regular expression).
windows_of() { xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null; }

# wait_window PID PATTERN [SECONDS]: prints the id of the process's visible window of that title.
# Gives up at once when the process has ended.
wait_window() {
    local pid="$1" pattern="$2" seconds="${3:-10}" ids
    local until=$(($(date +%s%N) + seconds * 1000000000))
    until ids="$(windows_of "$pid" "$pattern")"; do
        if ! kill -0 "$pid" 2>/dev/null || [ "$(date +%s%N)" -ge "$until" ]; then return 1; fi
        sleep 0.1
    done
    echo "${ids%%$'\n'*}"
}

window_gone() { ! xdotool getwindowname "$1" >/dev/null 2>&1 || ! xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable"; }

# geometry ID: sets GX GY GW GH, the window's place and size on the screen.
geometry() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    GX=$X GY=$Y GW=$WIDTH GH=$HEIGHT
}

# move_window ID LEFT TOP: moves a window as a person drags it by its frame.
move_window() {
    timeout 5 xdotool windowmove --sync "$1" "$2" "$3" 2>/dev/null || xdotool windowmove "$1" "$2" "$3"
    sleep 0.3
}

# showcase SHOT LEFT TOP RIGHT BOTTOM: that part of a screenshot, with a margin, as the run's
# picture for the README (SHOTS/RUN.png).
showcase() {
    "$CHECK" crop "$1" $(($2 - 10)) $(($3 - 10)) $(($4 - $2 + 20)) $(($5 - $3 + 20)) "$SHOTS/$RUN_NAME.png"
}

# xdotool's --sync waits for an event that may never come (a move to where the pointer already
# is), so those calls get a time limit.

# click X Y: a real press and release of the left button there.
click() {
    timeout 3 xdotool mousemove --sync "$1" "$2" || xdotool mousemove "$1" "$2"
    sleep 0.1
    xdotool click 1
}

# focus WINDOW: gives the window the keyboard focus, as a click on its frame would.
focus() {
    timeout 3 xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
    sleep 0.1
}

# type_text WINDOW TEXT: keystrokes to that window, which gets the keyboard focus first.
type_text() {
    focus "$1"
    xdotool type --delay 15 "$2"
}

key() { xdotool key --delay 50 "$@"; }

# The number of visible windows a process has.
window_count() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l; }

# stop PID: ends a process of ours that is still running.
stop() { kill "$1" 2>/dev/null && wait "$1" 2>/dev/null; true; }

# wait_exit PID SECONDS: waits for the process to end; sets EXIT to its exit code, or "hung".
wait_exit() {
    local pid="$1" seconds="$2" i
    for ((i = 0; i < seconds * 10; i++)); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            EXIT=$?
            return 0
        fi
        sleep 0.1
    done
    EXIT=hung
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 1
}

e2e_end() {
    echo "--- $RUN_NAME: $PASSED passed, $FAILED failed"
    echo "$PASSED $FAILED" >"$WORK/$RUN_NAME.result"
    [ "$FAILED" -eq 0 ]
}
