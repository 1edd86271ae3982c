#!/usr/bin/env bash
# The desktop game in a real X window (an Xvfb server of its own): clicks through menu ->
# classic game -> pause -> home with mouse events from xdotool, then makes the window wide and
# plays on in it, and checks each screen by the colours at known points. Every wait is bounded
# in seconds and says what it waited for.
# Usage: click_through.sh PATH_TO_BROVIK
set -euo pipefail

brovik=$1
. "$(dirname "$0")/lib.sh"

start_xvfb
"$brovik" "${renderer[@]}" --data-dir "$work/data" >"$work/out" 2>"$work/log" &
pid=$!

# The window is 540 x 960: design units times 0.75.
# Points on plain parts of buttons, away from their text.
wait_for_window "$pid"
wait_until 30 "the menu's Classic button" pixel_is 405 420 green
click 405 420
wait_until 20 "the board of the classic game" pixel_is 405 420 notgreen
sleep 0.5
click 45 45 # pause
wait_until 20 "the pause overlay's Resume button" pixel_is 400 375 green
click 270 560 # home
wait_until 20 "the menu again" pixel_is 405 420 green

# 800 x 600: the design area fitted to the height (0.46875 pixels a unit) and centred, the
# margins filled by the background; the buttons where the design puts them.
timeout 5 xdotool windowsize "$(current_window)" 800 600
wait_until 20 "the menu's Classic button in the 800 x 600 window" pixel_is 330 262 green
click 330 262
wait_until 20 "the board of the classic game in the 800 x 600 window" pixel_is 330 262 notgreen
sleep 0.5
click 259 28 # pause: at the design area's top-left corner, with the board (231 + 60 units)
wait_until 20 "the pause overlay's Resume button in the 800 x 600 window" pixel_is 330 220 green
running "$pid" || fail "the game is gone"
[ ! -s "$work/log" ] || fail "the game wrote on stderr: $(head -c 300 "$work/log")"
echo "menu -> game -> pause -> home, then a game paused in a wide window: ok"
