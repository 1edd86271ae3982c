#!/usr/bin/env bash
# Keyboard-only play in a real X window (an Xvfb server of its own), keys typed by xdotool: 1
# opens a classic game from the menu, 1 picks the left piece up over the board's middle, two
# Ups move it, Enter drops it (the cell under its anchor block changes colour), Escape
# pauses and Escape resumes; "?" (Shift and /, as xdotool types it) shows the key list and F1
# closes it. Every wait is bounded and says what it waited for.
# Usage: keyboard_play.sh PATH_TO_BROVIK
set -euo pipefail

brovik=$1
. "$(dirname "$0")/lib.sh"

start_xvfb
"$brovik" --data-dir "$work/data" >"$work/out" 2>"$work/log" &
pid=$!
wait_for_window "$pid"
keys() { timeout 5 xdotool key --window "$(current_window)" --delay 120 "$@"; }
colour_at() { pixel "$1" "$2" | tr ' ' ,; }

# The window is 540 x 960: design units times 0.75. Board cell (1, 3) (the middle one, 3 3,
# two rows up) is centred at design (321, 921.7): pixel (241, 269).
wait_until 30 "the menu's Classic button" pixel_is 405 420 green
keys 1
wait_until 20 "the board of the classic game" pixel_is 405 420 notgreen
sleep 1
empty=$(colour_at 241 269)
keys 1 Up Up
sleep 0.5
keys Return
changed() { [ "$(colour_at 241 269)" != "$empty" ]; }
wait_until 20 "the piece dropped on cell (1, 3) by keys alone" changed
keys Escape
wait_until 20 "the pause overlay's Resume button after Escape" pixel_is 400 375 green
keys Escape
wait_until 20 "the game again after a second Escape" pixel_is 400 375 notgreen
# The key list's blue "KEYS" tab stands over the board's top rows.
keys question
wait_until 20 "the key list's tab after ?" pixel_is 215 218 blue
keys F1
wait_until 20 "the game again after F1" pixel_is 215 218 notblue
running "$pid" || fail "the game is gone"
[ ! -s "$work/log" ] || fail "the game wrote on stderr: $(head -c 300 "$work/log")"
echo "menu -> game -> pick, move, drop, pause, resume, key list, all by keys: ok"
