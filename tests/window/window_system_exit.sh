#!/usr/bin/env bash
# The game and the end of its window system, in real X windows (an Xvfb server of its own):
#   display-lost  the X server is killed under the menu, then under a running game: the game
#                 exits within 3 s with status 1, says so in one line, and its last drop is
#                 saved;
#   term-and-x    SIGTERM to the game and to the X server at the same moment, several times:
#                 no game process is left 3 s later;
#   term          SIGTERM alone (and SIGINT, SIGHUP): exit status 0 within 2 s; where nothing
#                 could be saved, the end says so;
#   term-x-frozen SIGTERM while the X server is stopped: the bounded shutdown still ends the
#                 game, status 0, within 2 s (about 0.6 s measured).
# Usage: window_system_exit.sh CASE PATH_TO_BROVIK
set -euo pipefail

case_name=$1
brovik=$2
. "$(dirname "$0")/lib.sh"

# The window is 540 x 960: design units times 0.75. Points on plain parts of buttons.
menu_classic=(405 420)

# start_game [DATA_DIR]
start_game() {
  "$brovik" "${renderer[@]}" --data-dir "${1:-$work/data}" >"$work/out" 2>"$work/log" &
  pid=$!
  wait_for_window "$pid"
  wait_until 30 "the menu's Classic button" pixel_is "${menu_classic[@]}" green
}

open_classic_game() {
  click "${menu_classic[@]}"
  wait_until 30 "the board of the classic game" pixel_is "${menu_classic[@]}" notgreen
}

# The game's exit status, once it is gone, in $status.
reap_game() {
  status=0
  wait "$pid" || status=$?
}

# Its store once nothing has changed in it for half a second (opening a game writes to it).
settled_digest() {
  local last now
  last=$(store_digest "$work/data/settings.db")
  for _ in $(seq 40); do
    sleep 0.5
    now=$(store_digest "$work/data/settings.db")
    [ "$now" = "$last" ] && break
    last=$now
  done
  echo "$last"
}

case $case_name in
  display-lost)
    # In the menu first: the game ends, status 1.
    start_xvfb
    start_game "$work/menu-data"
    kill -9 "$xpid"
    wait_until 3 "the game to end after its X server was killed in the menu" gone "$pid"
    reap_game
    [ "$status" = 1 ] || fail "exit status $status after losing the display in the menu"
    # Then in a game, after a drop.
    start_xvfb
    start_game
    open_classic_game
    before=$(settled_digest)
    # The middle piece of the tray dragged to the middle of the empty board (again if a
    # starved machine lost the drag: the test is about what happens after the drop).
    store_changed() { test "$(store_digest "$work/data/settings.db")" != "$before"; }
    for attempt in 1 2 3; do
      drag 270 787 270 470
      for _ in $(seq 50); do
        store_changed && break 2
        sleep 0.1
      done
      echo "  the drag of attempt $attempt left the store as it was; again"
    done
    wait_until 1 "the drop to be committed to the store" store_changed
    after_drop=$(store_digest "$work/data/settings.db")
    kill -9 "$xpid"
    wait_until 3 "the game to end after its X server was killed" gone "$pid"
    reap_game
    [ "$status" = 1 ] || fail "exit status $status after losing the display, expected 1"
    lines=$(grep -vc "^==" "$work/log" || true)
    grep -q "lost the connection to the display" "$work/log" && [ "$lines" = 1 ] ||
      fail "expected one line about the lost display on stderr, got $lines"
    [ "$(store_digest "$work/data/settings.db")" = "$after_drop" ] ||
      fail "the store changed after the game lost its display"
    # The saved game resumes with the dropped piece on the board.
    unset DISPLAY
    first=$(echo | "$brovik" replay --data-dir "$work/data" 2>>"$work/log" | head -1)
    echo "$first" | grep -Eq '"board":\[([^]]*,)?[0-9]' ||
      fail "the resumed game has an empty board: $first"
    echo "display lost: exit 1 within 3 s, one line, last drop saved: ok"
    ;;
  term-and-x)
    for round in 1 2 3 4 5; do
      start_xvfb
      start_game
      if [ $((round % 2)) = 0 ]; then
        open_classic_game
      fi
      kill -TERM "$pid" "$xpid"
      wait_until 3 "no game process left after SIGTERM to it and its X server (round $round)" \
        gone "$pid"
      wait_until 5 "the X server of round $round to go" gone "$xpid"
    done
    echo "SIGTERM to the game and the X server at once, 5 rounds: nothing left: ok"
    ;;
  term)
    start_xvfb
    for signal in TERM INT HUP; do
      start_game
      open_classic_game
      kill -"$signal" "$pid"
      wait_until 2 "the game to exit after SIG$signal" gone "$pid"
      reap_game
      [ "$status" = 0 ] || fail "exit status $status after SIG$signal, expected 0"
    done
    # Where nothing can be saved (a folder stands where the save file should be), the end
    # says that progress is lost, besides the line when saving first failed.
    mkdir -p "$work/unsaved/settings.db"
    start_game "$work/unsaved"
    open_classic_game
    kill -TERM "$pid"
    wait_until 2 "the game to exit after SIGTERM with nothing saved" gone "$pid"
    reap_game
    [ "$status" = 0 ] || fail "exit status $status after SIGTERM with nothing saved, expected 0"
    grep -q "quitting with progress that could not be saved (the save file is not a regular file)" \
      "$work/log" || fail "the end did not say progress was lost: $(head -c 400 "$work/log")"
    echo "SIGTERM, SIGINT, SIGHUP: exit 0 within 2 s, unsaved progress told: ok"
    ;;
  term-x-frozen)
    # The X server stopped (not gone): destroying the window would wait for it for ever, so
    # the shutdown's bound ends the process.
    start_xvfb
    start_game
    open_classic_game
    kill -STOP "$xpid"
    kill -TERM "$pid"
    wait_until 2 "the game to exit after SIGTERM with its X server frozen" gone "$pid"
    kill -CONT "$xpid"
    reap_game
    [ "$status" = 0 ] || fail "exit status $status after SIGTERM, expected 0"
    # Where the frozen server holds the game decides which bound ends it: the main loop
    # itself (stuck in a draw; nothing is unsaved) or the shutdown after the flush.
    grep -q -E "the shutdown took longer than|did not reach its shutdown within .*; everything is saved" \
      "$work/log" || fail "the game was not ended by one of its bounds"
    echo "SIGTERM with the X server frozen: exit 0 within 2 s, ended by a bound: ok"
    ;;
  *)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac
