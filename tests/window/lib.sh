# Helpers of the window tests, sourced: an Xvfb server of their own, the game's window, its
# pixels, and waits bounded in seconds that say what they waited for when they give up. Every
# outside command is bounded too (timeout), so nothing here can hang a test.
#
# Sourcing it makes the scratch directory $work, and a trap that ends the game ($pid) and the
# X server ($xpid) and removes $work however the test ends. Set here: xpid, display
# (start_xvfb).

work=$(mktemp -d)
# BROVIK_WINDOW_RENDERER (software or gpu) forces the game's renderer; unset, it chooses.
renderer=()
if [ -n "${BROVIK_WINDOW_RENDERER:-}" ]; then
  renderer=(--renderer "$BROVIK_WINDOW_RENDERER")
fi
pid=
xpid=
# The X server is waited for: one still shutting down would remove the socket of the next
# test's server if that one took the same display number.
clean_up() {
  kill -9 $pid 2>/dev/null || true
  if [ -n "$xpid" ]; then
    kill -CONT "$xpid" 2>/dev/null || true
    kill "$xpid" 2>/dev/null || true
    for _ in $(seq 100); do
      kill -0 "$xpid" 2>/dev/null || break
      sleep 0.05
    done
  fi
  rm -rf "$work"
}
trap clean_up EXIT

# The game's own leaks are checked at every exit here too (the sanitized build leaves the D-Bus
# library's connection out by itself), so a leak shows as a wrong exit status.
export ASAN_OPTIONS=detect_leaks=1
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

now_ms() { date +%s%3N; }

# fail MESSAGE: says why, shows the end of the game's log, keeps the last screenshot.
fail() {
  echo "FAIL: $*"
  if [ -f "$work/log" ]; then
    echo "--- the game's stderr (last 20 lines):"
    tail -20 "$work/log"
  fi
  cp "$work/shot.png" "${BROVIK_SHOT_DIR:-/tmp}/$(basename "$0" .sh)_failure.png" 2>/dev/null || true
  exit 1
}

# wait_until SECONDS WHAT COMMAND...: runs COMMAND until it succeeds, at most SECONDS.
wait_until() {
  local limit=$1 what=$2 limit_ms start
  limit_ms=$(awk "BEGIN { print int($limit * 1000) }")
  shift 2
  start=$(now_ms)
  until "$@"; do
    if (($(now_ms) - start > limit_ms)); then
      fail "gave up after $limit s waiting for $what"
    fi
    sleep 0.05
  done
  echo "  ok ($(($(now_ms) - start)) ms): $what"
}

# An X server of our own on a free display, so tests may kill it.
start_xvfb() {
  rm -f "$work/displayfd"
  Xvfb -displayfd 3 -screen 0 "${1:-600x1000x24}" -nolisten tcp 3>"$work/displayfd" \
    >"$work/xvfb.log" 2>&1 &
  xpid=$!
  # Killing it is part of some tests: no job notice about that.
  disown "$xpid"
  wait_until 20 "Xvfb to report its display number" test -s "$work/displayfd"
  display=":$(head -1 "$work/displayfd")"
  export DISPLAY=$display
  wait_until 20 "Xvfb to take clients on $display" xvfb_answers
}
xvfb_answers() { timeout 5 xdotool getdisplaygeometry >/dev/null 2>&1; }

# The game's window; looked up each time, since SDL may remake its window while the renderer
# starts.
current_window() {
  timeout 5 xdotool search --onlyvisible --name '^Brovik$' 2>/dev/null | tail -1 || true
}

has_window() { [ -n "$(current_window)" ]; }

# wait_for_window PID: its window shows, or it has ended (a failure that says why).
wait_for_window() {
  window_or_gone() { has_window || gone "$1"; }
  wait_until 60 "the game's window on $display" window_or_gone "$1"
  running "$1" || fail "the game ended before it showed its window"
}

# "r g b" of the window's pixel at (x, y); nothing if the window cannot be read.
pixel() {
  local window
  window=$(current_window)
  [ -n "$window" ] || return 0
  timeout 5 import -window "$window" "$work/shot.png" 2>/dev/null || return 0
  timeout 5 convert "$work/shot.png" -format \
    "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:
}

# pixel_is X Y green|notgreen|blue|notblue: the buttons of the menu and overlays are green,
# the key list's tab is blue.
pixel_is() {
  local r g b
  read -r r g b < <(pixel "$1" "$2") || true
  r=${r:-0} g=${g:-0} b=${b:-0}
  case $3 in
    green) [ "$g" -gt $((r + 60)) ] && [ "$g" -gt $((b + 40)) ] ;;
    notgreen) [ "$g" -le $((r + 30)) ] ;;
    blue) [ "$b" -gt $((r + 120)) ] && [ "$b" -gt $((g + 60)) ] ;;
    notblue) [ "$b" -le $((r + 80)) ] ;;
  esac
}

click() {
  timeout 5 xdotool mousemove --window "$(current_window)" "$1" "$2" click 1
}

# drag X1 Y1 X2 Y2: the left button held down along a straight line.
drag() {
  local window steps=8 i
  window=$(current_window)
  timeout 5 xdotool mousemove --window "$window" "$1" "$2" mousedown 1
  for i in $(seq $steps); do
    timeout 5 xdotool mousemove --window "$window" $(($1 + ($3 - $1) * i / steps)) $(($2 + ($4 - $2) * i / steps))
    sleep 0.03
  done
  timeout 5 xdotool mouseup 1
}

# What the game's store holds, as one line (read-only: the game keeps it open).
store_digest() {
  timeout 5 sqlite3 -readonly "$1" "SELECT key || '=' || hex(value) FROM settings ORDER BY key" \
    2>/dev/null | md5sum | cut -d' ' -f1
}

# running PID: the process, or any of its threads, still exists. A zombie leader whose other
# threads are still on their way out (tearing down a large address space) still holds its
# files, its locks included.
running() {
  local state tasks
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  [ -n "$state" ] || return 1
  [ "${state#Z}" = "$state" ] && return 0
  tasks=$(ls "/proc/$1/task" 2>/dev/null | wc -l)
  [ "$tasks" -gt 1 ]
}
gone() { ! running "$1"; }
