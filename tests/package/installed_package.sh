#!/usr/bin/env bash
# The game as a player installs it: the Debian package unpacked into a temporary root (dpkg -x)
# and the tree of `cmake --install`, each moved to another folder, play with the source tree
# hidden under an empty file system (a mount namespace of their own): the installed program
# finds its own resources, a replay plays and saves in the given data folder, a headless play
# starts, runs and keeps it, and a second replay, through a link to the program, resumes it.
# Usage: installed_package.sh PACKAGE.deb [BUILD_DIR]  (BUILD_DIR: also test cmake --install)
set -euo pipefail

deb=$(realpath "$1")
build=${2:+$(realpath "$2")}
source_tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
version=$(dpkg-deb -f "$deb" Version)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Unpacked and moved, so that neither the package's nor the build's paths hold.
dpkg -x "$deb" "$work/unpacked"
mkdir "$work/moved"
mv "$work/unpacked" "$work/moved/deb"
programs=("$work/moved/deb/usr/games/brovik")
if [ -n "$build" ]; then
  cmake --install "$build" --prefix "$work/prefix" >/dev/null
  mv "$work/prefix" "$work/moved/prefix"
  programs+=("$work/moved/prefix/bin/brovik")
fi

# Runs inside the namespace, where the source tree is an empty folder; nothing below may read
# from it (this script itself was read before).
check_programs='
set -uo pipefail
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
field() { sed -n "s/.*\"$1\":\([0-9]*\).*/\1/p" | tail -1; }
if [ -n "$(ls -A "$SOURCE_TREE")" ]; then fail "the source tree is still visible"; fi
for brovik in "$@"; do
  data=$(mktemp -d "$WORK/data.XXXXXX")
  shown=$("$brovik" --version 2>&1)
  [ "$shown" = "brovik $VERSION" ] || fail "$brovik --version: \"$shown\", want \"brovik $VERSION\""

  printf "0 4 4\n1 7 0\n" | "$brovik" replay --seed 7 --data-dir "$data" >"$WORK/first" 2>"$WORK/err" ||
    fail "$brovik replay: status $? ($(head -c 300 "$WORK/err"))"
  score=$(field score <"$WORK/first")
  [ "$(grep -c "\"placed\":true" "$WORK/first")" = 2 ] && [ "${score:-0}" -gt 0 ] ||
    fail "$brovik replay: the drops did not land (score ${score:-none})"
  [ -s "$data/settings.db" ] || fail "$brovik replay saved nothing in $data"
  # A game that finds all it needs says nothing on stderr.
  [ ! -s "$WORK/err" ] || fail "$brovik replay: $(head -c 300 "$WORK/err")"

  "$brovik" play --frames 30 --headless --data-dir "$data" </dev/null >/dev/null 2>"$WORK/err" ||
    fail "$brovik play --frames 30 --headless: status $? ($(head -c 300 "$WORK/err"))"
  [ ! -s "$WORK/err" ] || fail "$brovik play --frames 30 --headless: $(head -c 300 "$WORK/err")"

  # The game saved by the first replay, resumed after the play, through a link to the program
  # from another folder (as /usr/local/bin might hold) and with resources named wrongly: a
  # BROVIK_RESOURCE_ROOT without res/ is told and passed over.
  link=$(mktemp -d "$WORK/link.XXXXXX")/brovik
  ln -s "$brovik" "$link"
  BROVIK_RESOURCE_ROOT=$WORK/nowhere "$link" replay --data-dir "$data" </dev/null \
    >"$WORK/again" 2>"$WORK/err" || fail "$brovik replay on the saved game: status $?"
  [ "$(field score <"$WORK/again")" = "$score" ] ||
    fail "$brovik replay did not resume the saved game (score $(field score <"$WORK/again"), want $score)"
  grep -q "BROVIK_RESOURCE_ROOT" "$WORK/err" || fail "$brovik: a BROVIK_RESOURCE_ROOT without res/ was not told"
done
exit "$failures"
'

namespace=(unshare --mount)
if [ "$(id -u)" -ne 0 ]; then namespace+=(--map-root-user); fi
# A home of its own, so that nothing of the player's (a cache, a data folder) is read or written.
mkdir "$work/home"
env -u BROVIK_RESOURCE_ROOT -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$work/home" \
  XDG_CACHE_HOME="$work/home/.cache" \
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  SOURCE_TREE="$source_tree" WORK="$work" VERSION="$version" \
  "${namespace[@]}" bash -c 'mount -t tmpfs -o size=64k,mode=0755 hidden "$SOURCE_TREE" && '"$check_programs" \
  installed-package "${programs[@]}" && status=0 || status=$?
if [ "$status" -ne 0 ]; then
  echo "installed package: $status check(s) failed" >&2
  exit 1
fi
echo "installed package: ${#programs[@]} installed tree(s) start, play and save with the source tree hidden"
