#!/usr/bin/env bash
# brovik as a user starts it: every usage error is one line naming what is allowed, with exit
# status 2; no display is one line naming --headless and DISPLAY, status 2; a start without a
# sound card says nothing; --verbose tells the shutdown steps.
# Usage: command_line.sh PATH_TO_BROVIK
set -uo pipefail

brovik=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect STATUS PATTERN ARGS...: one line on stderr matching PATTERN, exit STATUS.
expect() {
  local want=$1 pattern=$2 status lines
  shift 2
  "$brovik" "$@" </dev/null >"$work/out" 2>"$work/err"
  status=$?
  lines=$(wc -l <"$work/err")
  if [ "$status" != "$want" ] || [ "$lines" != 1 ] || ! grep -Eq -- "$pattern" "$work/err"; then
    echo "FAIL: brovik $*: status $status (want $want), $lines line(s): $(head -c 300 "$work/err")"
    failures=$((failures + 1))
  fi
}

expect 2 "--frames must be a whole number from 1 to 100000000, got '0'" --frames 0 --headless
expect 2 "--frames .* from 1 to" play --frames -3
expect 2 "--size must be WxH with each side a whole number from 1 to 16384" --size 99999x99999
expect 2 "--size must be WxH" replay --size 10x
expect 2 "--mode must be classic or bomb" replay --mode chess
expect 2 "--seed must be a whole number from 0 to 4294967295" replay --seed 4294967296
expect 2 "--screenshot-at must be a number of seconds from 0 to 5" replay --screenshot-at 9
expect 2 "--screenshot-format must be qoi or png, got 'gif'" replay --screenshot-format gif
expect 2 "--frames is an option of play" replay --frames 3
expect 2 "--headless is an option of play" --headless replay
expect 2 "not expected: .*--mode" --mode bomb replay
expect 2 "not expected" --no-such-option
expect 2 "--data-dir" --data-dir a replay --data-dir b
expect 2 "--size: 1 required" --size
# Control characters and long values are never echoed raw.
expect 2 "got '\?\?abc\?+" --size "$(printf '\033\001abc\002')"
expect 2 "got '.{40}\.\.\.'" --size "$(head -c 5000 /dev/zero | tr '\0' 7)"

# No display: one line naming --headless and DISPLAY.
(
  unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
  expect 2 "no display.*DISPLAY is not set.*--headless" --data-dir "$work/data"
  # SDL's failed X start leaves allocations of the X and D-Bus libraries behind.
  DISPLAY=:987 ASAN_OPTIONS=detect_leaks=0 expect 2 "no display.*cannot open DISPLAY=:987.*--headless" --data-dir "$work/data"
  exit "$failures"
) || failures=$((failures + $?))

# A quiet start: nothing on stderr, sound card or not (no SDL_AUDIODRIVER: SDL probes ALSA).
(
  unset SDL_AUDIODRIVER
  export ASAN_OPTIONS=detect_leaks=0
  "$brovik" --headless --frames 5 --data-dir "$work/data" </dev/null >"$work/out" 2>"$work/err"
  status=$?
  # On a loaded machine the sanitized build's shutdown may outlast its bound, which then ends
  # it with one line; that line is not noise from the start.
  grep -v "the shutdown took longer than" "$work/err" >"$work/noise" || true
  if [ "$status" != 0 ] || [ -s "$work/noise" ]; then
    echo "FAIL: quiet start: status $status, stderr: $(head -c 600 "$work/err")"
    exit 1
  fi
  # --verbose says more, the shutdown steps and their cost included.
  "$brovik" --headless --frames 5 --data-dir "$work/data" --verbose 2>"$work/err"
  grep -q "debug: shutdown: scenes, renderer and window destroyed in" "$work/err" || {
    echo "FAIL: --verbose does not tell the shutdown steps: $(head -c 600 "$work/err")"
    exit 1
  }
) || failures=$((failures + 1))

# A data directory the game cannot take is one line naming the cause, status 2: never a game
# that runs without its lock, nor one in a folder other users share.
mkdir -p "$work/lockdir/brovik.lock" "$work/linked"
ln -s "$work/elsewhere" "$work/linked/brovik.lock"
long="$work/$(head -c 200 /dev/zero | tr '\0' d)/$(head -c 200 /dev/zero | tr '\0' e)/$(head -c 200 /dev/zero | tr '\0' f)"
expect 2 "cannot lock the data directory .*: the lock file is a directory" replay --data-dir "$work/lockdir"
expect 2 "cannot lock the data directory .*: the lock file is a symbolic link" --data-dir "$work/linked"
expect 2 "the path of the data directory is too long .* at most [0-9]+ " replay --data-dir "$long"
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  # A user the user database does not know, with neither HOME nor XDG_DATA_HOME.
  chmod 755 "$work"
  (
    unset HOME XDG_DATA_HOME
    saved=$brovik
    brovik_as_stranger() { setpriv --reuid=54321 --regid=54321 --clear-groups "$saved" "$@"; }
    brovik=brovik_as_stranger
    expect 2 "no data folder: XDG_DATA_HOME and HOME are not set.*--data-dir" replay
    brovik=$saved
    # A read-only folder without a lock file: the game plays but never saves, and says so.
    mkdir -p "$work/readonly"
    chmod 555 "$work/readonly"
    echo "0 4 4" | setpriv --reuid=65534 --regid=65534 --clear-groups "$brovik" replay \
      --data-dir "$work/readonly" >"$work/out" 2>"$work/err"
    status=$?
    if [ "$status" != 3 ] || ! grep -q "read-only.*playing without saving progress" "$work/err" ||
      [ -n "$(ls -A "$work/readonly")" ]; then
      echo "FAIL: read-only data directory: status $status, $(head -c 300 "$work/err")"
      failures=$((failures + 1))
    fi
    [ ! -e /tmp/brovik ] || { echo "FAIL: /tmp/brovik was made"; failures=$((failures + 1)); }
    exit "$failures"
  ) || failures=$((failures + $?))
fi

# Options before the sub-command are honoured: the replay plays on the data directory given.
echo "1 3 3" | "$brovik" --data-dir "$work/before" replay --seed 3 >/dev/null 2>&1
[ -f "$work/before/settings.db" ] || {
  echo "FAIL: brovik --data-dir DIR replay did not use DIR"
  failures=$((failures + 1))
}

# State lines that cannot be written: status 4 and one line, and the store is left alone.
for target in /dev/full closed; do
  if [ "$target" = closed ]; then
    echo "1 3 3" | "$brovik" replay --seed 3 --data-dir "$work/shut" >&- 2>"$work/err"
  else
    echo "1 3 3" | "$brovik" replay --seed 3 --data-dir "$work/shut" >"$target" 2>"$work/err"
  fi
  status=$?
  if [ "$status" != 4 ] || [ "$(wc -l <"$work/err")" != 1 ] ||
    ! grep -q "state lines cannot be written" "$work/err"; then
    echo "FAIL: replay to $target: status $status, $(head -c 300 "$work/err")"
    failures=$((failures + 1))
  fi
done
echo "1 3 3" | "$brovik" replay --seed 3 --data-dir "$work/shut" >/dev/null 2>"$work/err" || {
  echo "FAIL: the store after a replay with no standard output: $(head -c 300 "$work/err")"
  failures=$((failures + 1))
}

# Past the file size limit (ulimit -f) a save fails like one on a full disk: the game is
# told and goes on (status 3 for a replay), instead of being killed by SIGXFSZ mid-save.
status=0
(
  ulimit -f 4
  echo "1 3 3" | "$brovik" replay --seed 3 --data-dir "$work/limited" >/dev/null 2>"$work/err"
) || status=$?
if [ "$status" != 3 ] || ! grep -q "cannot save .*: the disk is full (.*File too large)" "$work/err"; then
  echo "FAIL: replay past the file size limit: status $status, $(head -c 300 "$work/err")"
  failures=$((failures + 1))
fi

[ "$failures" = 0 ] && echo "command line: ok"
exit "$failures"
