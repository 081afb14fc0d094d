#!/usr/bin/env bash
# toneprobe as a person meets it: load a photo, analyse it, look at each panel of the analysis
# dialog, stretch its levels, apply the result to the image window, cancel and quit.
#   toneprobe.sh BUILD SHOTS WORK        (under an X server: DISPLAY set)
BUILD="$1" SHOTS="$2" WORK="$3"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin toneprobe

PHOTO="$WORK/photo.png"
NEW_MIN=10 NEW_MAX=250
"$TOOLS/e2e_make_pictures" "$WORK" || { fail "the test pictures could not be made"; e2e_end; exit 1; }

"$BUILD/toneprobe/toneprobe" >"$WORK/toneprobe.log" 2>&1 &
pid=$!
finish() {
    kill -0 "$pid" 2>/dev/null && stop "$pid"
    e2e_end
    exit $?
}

# 1. Start: the image window "Toneprobe", 560 x 450 under its menu bar, an empty canvas,
# "Load Image" enabled and "Analyze" disabled. A person first moves it to the top left, so that
# the dialog, which the engine places at three quarters across and half down, stays on screen.
if ! image=$(wait_window "$pid" '^Toneprobe$' 15); then
    fail "no window titled \"Toneprobe\" appeared"
    finish
fi
move_window "$image" 40 40
geometry "$image"
IX=$GX IY=$GY
MENU=$((GH - 450))
CY=$((IY + MENU))
painted() { peek && "$CHECK" caption "$PEEK" $((IX + 365)) $((CY + 415)) 90 20 enabled; }
poll 5 painted
shot start
check_eq "window title" "$(xdotool getwindowname "$image")" "Toneprobe"
check_eq "content size" "${GW}x$((GH - MENU))" "560x450"
check_eq "window moved to" "$IX,$IY" "40,40"
check "\"Load Image\" enabled at start" "$CHECK" caption "$SHOT" $((IX + 365)) $((CY + 415)) 90 20 enabled
check "\"Analyze\" disabled at start" "$CHECK" caption "$SHOT" $((IX + 465)) $((CY + 415)) 69 20 disabled
canvas=($((IX + 20)) $((CY + 20)) 512 384)
check "empty canvas at start" "$CHECK" backdrop "$SHOT" "${canvas[@]}"

# 2. "Load Image": the dialog "Load Test Image"; the photo's path typed into it.
click $((IX + 365 + 45)) $((CY + 415 + 10))
if ! dialog=$(wait_window "$pid" '^Load Test Image$' 10); then
    fail "\"Load Image\" opened no dialog titled \"Load Test Image\""
    finish
fi
sleep 0.5   # mapped is not yet ready for keys
pass "\"Load Image\" opened \"Load Test Image\""
type_text "$dialog" "$PHOTO"
sleep 0.2
shot load-dialog
key Return
poll 10 window_gone "$dialog" || fail "the dialog stayed open"
photo_shown() { peek && "$CHECK" photo "$PEEK" "${canvas[@]}" "$PHOTO"; }
poll 10 photo_shown
shot loaded
check "the photo on the canvas, centred and unchanged" "$CHECK" photo "$SHOT" "${canvas[@]}" "$PHOTO"
check "the backdrop around it" "$CHECK" backdrop "$SHOT" "${canvas[@]}" 320 240
check "\"Analyze\" enabled once a picture shows" "$CHECK" caption "$SHOT" $((IX + 465)) $((CY + 415)) 69 20 enabled

# 3. "Analyze": the dialog "Image Histogram", placed by the image window, plotting the value
# channel.
click $((IX + 465 + 34)) $((CY + 415 + 10))
if ! hist=$(wait_window "$pid" '^Image Histogram$' 15); then
    fail "\"Analyze\" opened no dialog titled \"Image Histogram\""
    finish
fi
geometry "$hist"
HX=$GX HY=$GY HW=$GW HH=$GH
DX=$GX DY=$((GY + GH - 384))
check_eq "dialog size" "${GW}x$((GY + GH - DY))" "512x384"
# Left = image Left + Width * 3 / 4, Top = image Top + Height / 2, both of the image window
# as the program reads them (Left and Top of the frame, Width and Height of the content).
check_eq "dialog place" "$GX,$GY" "$((IX + 560 * 3 / 4)),$((IY + 450 / 2))"
plot=($((DX + 20)) $((DY + 70)) 465 195)
plot_shown() { peek && "$CHECK" plot "$PEEK" "${plot[@]}" "$PHOTO"; }
poll 15 plot_shown
shot histogram
check "the plot of the photo's value channel" "$CHECK" plot "$SHOT" "${plot[@]}" "$PHOTO"
HIST_SHOT="$SHOT"

# 4. The panels, by clicking their tabs: "Data", then "Adjustments".
mapfile -t tabs < <("$CHECK" tabs "$SHOT" $((DX + 10)) $((DY + 15)) 485 28)
if [ "${#tabs[@]}" -ne 3 ]; then
    fail "3 tabs expected in the tab bar, found ${#tabs[@]}"
    finish
fi
pass "three tabs, centred at x ${tabs[*]}"
tab_y=$((DY + 15 + 12))
panel_changed() { peek && "$CHECK" differ "$HIST_SHOT" "$PEEK" "$@"; }
click "${tabs[1]}" "$tab_y"
poll 5 panel_changed "${plot[@]}"
shot data
check "\"Data\" replaces the plot" "$CHECK" differ "$HIST_SHOT" "$SHOT" "${plot[@]}"
check "minimum level shown" "$CHECK" caption "$SHOT" $((DX + 140)) $((DY + 80)) 50 20 enabled
check "mean shown" "$CHECK" caption "$SHOT" $((DX + 117)) $((DY + 190)) 45 20 enabled
click "${tabs[2]}" "$tab_y"
poll 5 panel_changed $((DX + 20)) $((DY + 50)) 460 125
shot adjustments
check "\"Adjustments\" replaces the data" "$CHECK" differ "$HIST_SHOT" "$SHOT" $((DX + 20)) $((DY + 50)) 460 125
check "original minimum shown" "$CHECK" caption "$SHOT" $((DX + 165)) $((DY + 75)) 50 20 enabled
check "\"Stretch\" disabled while its fields are empty" "$CHECK" caption "$SHOT" $((DX + 405)) $((DY + 75)) 60 22 disabled

# 5. New Minimum and New Maximum typed into their fields, then "Stretch".
click $((DX + 165 + 25)) $((DY + 130 + 11))
type_text "$hist" "$NEW_MIN"
click $((DX + 350 + 25)) $((DY + 130 + 11))
type_text "$hist" "$NEW_MAX"
stretch_ready() { peek && "$CHECK" caption "$PEEK" $((DX + 405)) $((DY + 75)) 60 22 enabled; }
poll 5 stretch_ready
shot typed
check "\"Stretch\" enabled with both fields filled" "$CHECK" caption "$SHOT" $((DX + 405)) $((DY + 75)) 60 22 enabled
check "\"Apply\" disabled before an adjustment" "$CHECK" caption "$SHOT" $((DX + 420)) $((DY + 350)) 69 20 disabled
click $((DX + 405 + 30)) $((DY + 75 + 11))
clicked=$(date +%s%N)
apply_enabled() { peek && "$CHECK" caption "$PEEK" $((DX + 420)) $((DY + 350)) 69 20 enabled; }
if poll 15 apply_enabled; then
    pass "\"Apply\" enabled once the engine idles (seen $((($(date +%s%N) - clicked) / 1000000)) ms after the click)"
else
    fail "\"Apply\" never enabled"
fi
stretched_plot() { peek && "$CHECK" plot "$PEEK" "${plot[@]}" "$PHOTO" "$NEW_MIN" "$NEW_MAX"; }
poll 5 stretched_plot
shot stretched
check "the plot of the stretched photo, back on the first panel" "$CHECK" plot "$SHOT" "${plot[@]}" "$PHOTO" "$NEW_MIN" "$NEW_MAX"

# 6. "Apply" shows the stretched photo in the image window.
click $((DX + 420 + 34)) $((DY + 350 + 10))
applied() { peek && "$CHECK" stretch "$PEEK" "${canvas[@]}" "$PHOTO" "$NEW_MIN" "$NEW_MAX" "$HX" "$HY" "$HW" "$HH"; }
poll 10 applied
shot applied
check "the image window shows the photo stretched" "$CHECK" stretch "$SHOT" "${canvas[@]}" "$PHOTO" "$NEW_MIN" "$NEW_MAX" "$HX" "$HY" "$HW" "$HH"
# Both windows, for the README.
showcase "$SHOT" "$IX" "$IY" $((HX + HW)) $((HY + HH))

# 7. "Cancel" closes the dialog; the applied picture stays, now seen whole.
click $((DX + 345 + 34)) $((DY + 350 + 10))
if poll 10 window_gone "$hist"; then pass "\"Cancel\" closed the dialog"; else fail "\"Cancel\" left the dialog open"; fi
whole() { peek && "$CHECK" stretch "$PEEK" "${canvas[@]}" "$PHOTO" "$NEW_MIN" "$NEW_MAX"; }
poll 5 whole
shot cancelled
check "the whole stretched photo stays in the image window" "$CHECK" stretch "$SHOT" "${canvas[@]}" "$PHOTO" "$NEW_MIN" "$NEW_MAX"

# 8. Ctrl+Q quits; the exit code is 0.
focus "$image"
key ctrl+q
if wait_exit "$pid" 10; then check_eq "exit code after Ctrl+Q" "$EXIT" 0; else fail "Ctrl+Q did not end the program"; fi
finish
