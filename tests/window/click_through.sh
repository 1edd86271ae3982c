#!/usr/bin/env bash
# The desktop game in a real X window (Xvfb): clicks through menu -> classic game -> pause ->
# home with mouse events from xdotool, and checks each screen by the colours at known points.
# Usage: click_through.sh PATH_TO_BROVIK
set -euo pipefail

brovik=$1
if [ -z "${BROVIK_IN_XVFB:-}" ]; then
  export BROVIK_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 600x1000x24" "$0" "$@"
fi

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

# SDL's video start-up opens D-Bus, whose library keeps allocations LeakSanitizer reports when
# no session bus exists; the game's own leaks are checked by every other test.
export ASAN_OPTIONS=detect_leaks=0
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
export SDL_AUDIODRIVER=dummy
"$brovik" --data-dir "$work/data" >"$work/log" 2>&1 &
pid=$!

# The game's window; looked up each time, since SDL may remake its window while the
# renderer starts.
current_window() {
  xdotool search --onlyvisible --name '^Brovik$' 2>/dev/null | tail -1 || true
}

# "r g b" of the window's pixel at (x, y).
pixel() {
  local window
  window=$(current_window)
  [ -n "$window" ] || return 0
  import -window "$window" "$work/shot.png" 2>/dev/null || return 0
  convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:
}

# Waits until the pixel at (x, y) is `kind` (green or notgreen), at most 10 s.
wait_for() {
  local x=$1 y=$2 kind=$3 what=$4
  for _ in $(seq 100); do
    read -r r g b < <(pixel "$x" "$y") || true
    r=${r:-0} g=${g:-0} b=${b:-0}
    case $kind in
      green) [ "$g" -gt $((r + 60)) ] && [ "$g" -gt $((b + 40)) ] && return 0 ;;
      notgreen) [ "$g" -le $((r + 30)) ] && return 0 ;;
    esac
    sleep 0.1
  done
  echo "timed out waiting for $what: pixel ($x, $y) is ${r:-?} ${g:-?} ${b:-?}"
  grep -v "^ALSA" "$work/log" | tail -20
  cp "$work/shot.png" "${BROVIK_SHOT_DIR:-/tmp}/click_through_failure.png" 2>/dev/null || true
  exit 1
}

click() {
  xdotool mousemove --window "$(current_window)" "$1" "$2" click 1
}

# The window is 540 x 960: design units times 0.75.
# Points on plain parts of buttons, away from their text.
wait_for 405 420 green "the menu's Classic button"
click 405 420
wait_for 405 420 notgreen "the board of the classic game"
sleep 0.5
click 45 45   # pause
wait_for 400 375 green "the pause overlay's Resume button"
click 270 560 # home
wait_for 405 420 green "the menu again"
kill -0 "$pid"
echo "menu -> game -> pause -> home: ok"
