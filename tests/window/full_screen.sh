#!/usr/bin/env bash
# Full screen on and off (F11, Alt+Enter) in a real X window, with a window manager (jwm) and
# without one: each time the window really has the size the game is laid out for (the menu's
# Classic button where that size puts it), and neither key reaches the game, not even an Enter
# released after its Alt (the menu would ask "Quit the game?" over the Classic button). Every
# wait is bounded and says what it waited for.
# Usage: full_screen.sh wm|no-wm PATH_TO_BROVIK
set -euo pipefail

case=$1
brovik=$2
. "$(dirname "$0")/lib.sh"

wmpid=
trap 'kill $wmpid 2>/dev/null || true; clean_up' EXIT

start_xvfb 1280x1024x24
if [ "$case" = wm ]; then
  command -v jwm >/dev/null || fail "jwm is not installed (scripts/install-deps)"
  # Its own empty configuration, so nothing of the user's home comes in.
  printf '<?xml version="1.0"?>\n<JWM></JWM>\n' >"$work/jwmrc"
  jwm -f "$work/jwmrc" >"$work/wm.log" 2>&1 &
  wmpid=$!
  managed() {
    running "$wmpid" || fail "jwm ended: $(head -c 300 "$work/wm.log")"
    timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
  }
  wait_until 20 "the window manager to take the display" managed
fi

"$brovik" "${renderer[@]}" --data-dir "$work/data" >"$work/out" 2>"$work/log" &
pid=$!
wait_for_window "$pid"

size_is() {
  timeout 5 xdotool getwindowgeometry --shell "$(current_window)" >"$work/geometry" 2>/dev/null &&
    . "$work/geometry" && [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ]
}
key_to_window() { timeout 5 xdotool "$@"; }

# 540 x 960: the design area times 0.75; full screen 1280 x 1024: times 0.8, centred
# (352 pixels on the left).
wait_until 30 "the menu's Classic button in the 540 x 960 window" pixel_is 405 420 green
for round in 1 2; do
  key_to_window key --window "$(current_window)" F11
  wait_until 20 "a 1280 x 1024 window after F11 (round $round)" size_is 1280 1024
  wait_until 20 "the Classic button laid out for 1280 x 1024" pixel_is 784 448 green
  # Alt let go before Enter.
  w=$(current_window)
  key_to_window keydown --window "$w" alt keydown --window "$w" Return keyup --window "$w" alt
  sleep 0.2
  key_to_window keyup --window "$w" Return
  wait_until 20 "a 540 x 960 window after Alt+Enter (round $round)" size_is 540 960
  wait_until 20 "the Classic button laid out for 540 x 960" pixel_is 405 420 green
done
sleep 0.5
pixel_is 405 420 green || fail "the menu asks to quit: the Enter of Alt+Enter reached the game"
# The check above can see a dialog: Escape opens it over the button.
key_to_window key --window "$(current_window)" Escape
wait_until 20 "the quit dialog over the Classic button after Escape" pixel_is 405 420 notgreen
running "$pid" || fail "the game is gone"
echo "full screen on and off twice ($case): laid out for the window's size, keys kept: ok"
