#!/usr/bin/env bash
# Both real-window runs, one after the other on the X server of the caller (DISPLAY set):
#   run.sh BUILD SHOTS
# Every step's screenshot lands in SHOTS, with tilesmith.png and toneprobe.png showing each
# program's windows. Exits non-zero when any check failed.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="$1" SHOTS="$2"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/e2e.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$SHOTS"

start=$(date +%s)
for run in tilesmith toneprobe; do
    mkdir -p "$WORK/$run"
    bash "$here/$run.sh" "$BUILD" "$SHOTS" "$WORK/$run"
done
seconds=$(($(date +%s) - start))

passed=0 failed=0
for run in tilesmith toneprobe; do
    if [ -f "$WORK/$run/$run.result" ]; then
        read -r p f <"$WORK/$run/$run.result"
        passed=$((passed + p)) failed=$((failed + f))
    else
        echo "--- $run ended without its result"
        failed=$((failed + 1))
    fi
    for log in "$WORK/$run"/*.log; do
        [ -s "$log" ] || continue
        cp "$log" "$SHOTS/"
        if [ "$failed" -gt 0 ]; then
            echo "--- $(basename "$log"):"
            tail -n 40 "$log"
        fi
    done
done
echo "both programs ran in ${seconds} s; screenshots in $SHOTS"
echo "e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
