#!/usr/bin/env bash
# A window asked for larger than the display (1080 x 2160 on 600 x 1000) opens scaled down to
# fit, keeping its shape, wholly on the screen. Every wait is bounded and says what it waited
# for.
# Usage: oversize_window.sh PATH_TO_BROVIK
set -euo pipefail

brovik=$1
. "$(dirname "$0")/lib.sh"

start_xvfb 600x1000x24
"$brovik" "${renderer[@]}" --data-dir "$work/data" --size 1080x2160 >"$work/out" 2>"$work/log" &
pid=$!
wait_for_window "$pid"
# 500 x 1000 at (50, 0): the display's height, half as wide.
geometry() {
  timeout 5 xdotool getwindowgeometry --shell "$(current_window)" >"$work/geometry" 2>/dev/null &&
    . "$work/geometry" && [ "$WIDTH" = 500 ] && [ "$HEIGHT" = 1000 ] && [ "$X" = 50 ] && [ "$Y" = 0 ]
}
wait_until 20 "the window to be 500 x 1000 at (50, 0), wholly on the 600 x 1000 screen" geometry
wait_until 30 "the menu's Classic button in the scaled window" pixel_is 330 437 green
kill -TERM "$pid"
wait_until 2 "the game to end after SIGTERM" gone "$pid"
echo "1080 x 2160 asked on a 600 x 1000 display: opened 500 x 1000, on screen: ok"
