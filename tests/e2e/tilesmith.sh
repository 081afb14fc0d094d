#!/usr/bin/env bash
# tilesmith as a person meets it: drop a folder of icons from another program onto the list,
# "Convert", then read the packed file back in the viewer and look at one of its pictures.
#   tilesmith.sh BUILD SHOTS WORK        (under an X server: DISPLAY set)
BUILD="$1" SHOTS="$2" WORK="$3"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin tilesmith

ICONS="$WORK/icons"
PACKED="$WORK/icons.xml.txt"
"$TOOLS/e2e_make_pictures" "$WORK" || { fail "the test pictures could not be made"; e2e_end; exit 1; }
rm -f "$PACKED"

"$BUILD/tilesmith/tilesmith" >"$WORK/tilesmith.log" 2>&1 &
pid=$!
drag_pid=""
finish() {
    [ -n "$drag_pid" ] && stop "$drag_pid"
    kill -0 "$pid" 2>/dev/null && stop "$pid"
    e2e_end
    exit $?
}

# 1. Start: the packer window, titled "Tilesmith", 500 x 350 under its menu bar, nothing listed.
# A person moves it to the top left, to make room for the viewer beside it.
if ! main=$(wait_window "$pid" '^Tilesmith$' 15); then
    fail "no window titled \"Tilesmith\" appeared"
    finish
fi
move_window "$main" 20 40
geometry "$main"
MX=$GX MY=$GY
MENU=$((GH - 350))
CY=$((MY + MENU))   # top of the window's content
painted() { peek && "$CHECK" caption "$PEEK" $((MX + 20)) $((CY + 310)) 80 20 enabled; }
poll 5 painted
shot start
START_SHOT="$SHOT"
check_eq "window title" "$(xdotool getwindowname "$main")" "Tilesmith"
check_eq "content size" "${GW}x$((GH - MENU))" "500x350"
if [ "$MENU" -gt 0 ]; then pass "menu bar above the content ($MENU px)"; else fail "no menu bar above the content"; fi
check "list empty at start" "$CHECK" listrows "$SHOT" $((MX + 35)) $((CY + 49)) 60 235 -
check "\"Convert\" disabled at start" "$CHECK" caption "$SHOT" $((MX + 360)) $((CY + 310)) 120 20 disabled
check "\"Test\" enabled at start" "$CHECK" caption "$SHOT" $((MX + 20)) $((CY + 310)) 80 20 enabled

# 2. Drag the folder from another X client and drop it on the list "inputLB".
"$TOOLS/e2e_dragsource" "$ICONS" 60 560 >"$WORK/dragsource.log" 2>&1 &
drag_pid=$!
if ! source_window=$(wait_window "$drag_pid" '^e2e drag source$' 10); then
    fail "the drag source did not show"
    finish
fi
sleep 0.3   # mapped is not yet ready for the press
geometry "$source_window"
timeout 3 xdotool mousemove --sync $((GX + GW / 2)) $((GY + GH / 2)) || true
sleep 0.1
xdotool mousedown 1
drop_x=$((MX + 35 + 215)) drop_y=$((CY + 49 + 117))
# Moves in steps, as a hand does, so that the drag enters the window and the list's viewport.
for i in $(seq 1 12); do
    xdotool mousemove $((GX + GW / 2 + (drop_x - GX - GW / 2) * i / 12)) $((GY + GH / 2 + (drop_y - GY - GH / 2) * i / 12))
    sleep 0.05
done
for i in 1 2 3; do xdotool mousemove $((drop_x + i)) "$drop_y"; sleep 0.1; done
xdotool mouseup 1
list_region=($((MX + 35)) $((CY + 49)) 60 235)
rows_shown() { peek && "$CHECK" listrows "$PEEK" "${list_region[@]}" "$ICONS"; }
poll 10 rows_shown
shot dropped
check "the drag ended as a copy" grep -q "drag ended: copy" "$WORK/dragsource.log"
check "rows with thumbnails where they belong" "$CHECK" listrows "$SHOT" "${list_region[@]}" "$ICONS"
check "\"Convert\" enabled after the drop" "$CHECK" caption "$SHOT" $((MX + 360)) $((CY + 310)) 120 20 enabled
check "\"Convert\" looks different from before" "$CHECK" differ "$START_SHOT" "$SHOT" $((MX + 360)) $((CY + 310)) 120 20
check_eq "window title after the drop" "$(xdotool getwindowname "$main")" "Tilesmith"
stop "$drag_pid"
drag_pid=""

# 3. "Convert" writes the packed file beside the folder, and says nothing on success.
click $((MX + 360 + 60)) $((CY + 310 + 10))
if poll 20 test -s "$PACKED"; then
    pass "\"Convert\" wrote $(basename "$PACKED") beside the folder ($(stat -c %s "$PACKED") bytes)"
else
    fail "\"Convert\" wrote no $(basename "$PACKED") beside the folder"
fi
sleep 0.5
shot converted
check_eq "windows after \"Convert\" (no message box)" "$(window_count "$pid")" 1
check "the packed file reads back losslessly" "$CHECK" packed "$PACKED" "$ICONS"

# 4. "Test" shows the viewer; "Select XML File..." opens the file dialog.
click $((MX + 20 + 40)) $((CY + 310 + 10))
if ! viewer=$(wait_window "$pid" '^Untitled$' 10); then
    fail "\"Test\" showed no viewer window titled \"Untitled\""
    finish
fi
move_window "$viewer" 540 40
geometry "$viewer"
VX=$GX VY=$((GY + GH - 373))
painted() { peek && "$CHECK" caption "$PEEK" $((VX + 14)) $((VY + 96)) 130 20 enabled; }
poll 5 painted
shot viewer
check_eq "viewer content size" "${GW}x373" "574x373"
click $((VX + 14 + 65)) $((VY + 96 + 10))
dialog_of() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -v -x -e "$main" -e "$viewer"; }
if ! poll 10 dialog_of; then
    fail "\"Select XML File...\" opened no dialog"
    finish
fi
dialog=$(dialog_of | head -1)
sleep 0.5   # mapped is not yet ready for keys
pass "\"Select XML File...\" opened the dialog \"$(xdotool getwindowname "$dialog")\""
type_text "$dialog" "$PACKED"
sleep 0.2
shot open-dialog
key Return
if poll 10 window_gone "$dialog"; then pass "the dialog took the typed path"; else fail "the dialog stayed open"; fi
sleep 0.5   # time for a message box to show, if one comes
shot loaded
LOADED_SHOT="$SHOT"
check_eq "windows after loading (no \"An error occurred.\")" "$(window_count "$pid")" 2
check "the popup shows no choice yet" "$CHECK" textlines "$SHOT" $((VX + 16)) $((VY + 333)) 120 20 0

# 5. Choose a picture in the popup "Display Graphic:": click it, then the sixth row by keys
# (the open list starts on its first row).
mapfile -t names < <("$CHECK" names "$PACKED")
click $((VX + 14 + 65)) $((VY + 333 + 10))
list_open() { peek && "$CHECK" differ "$LOADED_SHOT" "$PEEK" $((VX + 14)) $((VY + 353)) 130 20; }
poll 5 list_open || fail "the popup's list did not open"
shot popup
check "the popup lists the ${#names[@]} pictures and \"unknown picture\"" "$CHECK" textlines "$SHOT" $((VX + 16)) $((VY + 333)) 120 $(((${#names[@]} + 2) * 24)) $((${#names[@]} + 1))
key Down Down Down Down Down Return
canvas=($((VX + 156)) $((VY + 14)) 398 339)
picture_shown() { peek && "$CHECK" canvas "$PEEK" "${canvas[@]}" "$PACKED" "${names[5]:-}"; }
poll 5 picture_shown
shot picture
check "the canvas shows \"${names[5]:-}\", the sixth row" "$CHECK" canvas "$SHOT" "${canvas[@]}" "$PACKED" "${names[5]:-}"
# Both windows, for the README.
showcase "$SHOT" "$MX" "$MY" $((VX + 574)) $((CY + 350 > VY + 373 ? CY + 350 : VY + 373))

# 6. Ctrl+Q in the packer window quits; the exit code is 0.
focus "$main"
key ctrl+q
if wait_exit "$pid" 10; then check_eq "exit code after Ctrl+Q" "$EXIT" 0; else fail "Ctrl+Q did not end the program"; fi
finish
