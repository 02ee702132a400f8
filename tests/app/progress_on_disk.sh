#!/usr/bin/env bash
# The player's progress as the real game leaves it on disk.
# Usage: progress_on_disk.sh INKFROG WIN_LEVEL_1_INPUT CASE
#   stop-after-win  a game stopped 1.5 s after winning level 1 has stored the stars and the total;
#                   winning again adds nothing; a total lost by an older version is mended at start
#   one-game        a second game on the same data folder is refused with status 1
#   empty-data-dir  --data-dir "" is refused with status 2
set -uo pipefail
game="$1"; input="$2"; case_name="$3"
data="$(mktemp -d "${TMPDIR:-/tmp}/inkfrog-progress-XXXXXX")"
first=""
cleanup() { [ -n "$first" ] && kill "$first" 2>/dev/null; wait 2>/dev/null; rm -rf "$data"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
stored() { sqlite3 "$data/prefs.db" "SELECT value FROM prefs WHERE key = '$1'"; }

case "$case_name" in
stop-after-win)
  # The win comes about frame 750; the result screen's own save 2 s later.
  "$game" --headless --frames 850 --input "$input" --data-dir "$data" 2>/dev/null || fail "first run failed"
  [ "$(stored legacy_level_1)" = 3 ] || fail "level 1 holds '$(stored legacy_level_1)', not 3"
  [ "$(stored star)" = 3 ] || fail "the star total is '$(stored star)' after a 3-star win, not 3"
  "$game" --headless --frames 850 --input "$input" --data-dir "$data" 2>/dev/null || fail "second run failed"
  [ "$(stored star)" = 3 ] || fail "winning level 1 again made the total '$(stored star)'"
  # A record damaged by an older version: the level's stars without the total.
  sqlite3 "$data/prefs.db" "UPDATE prefs SET value = 0 WHERE key = 'star'"
  "$game" --headless --frames 420 --data-dir "$data" 2>/dev/null || fail "third run failed"
  [ "$(stored star)" = 3 ] || fail "a total of 0 beside 3 stored stars was left at '$(stored star)'"
  ;;
one-game)
  "$game" --headless --frames 100000000 --data-dir "$data" 2>/dev/null &
  first=$!
  for _ in $(seq 100); do [ -s "$data/inkfrog.log" ] && break; sleep 0.1; done
  [ -s "$data/inkfrog.log" ] || fail "the first game did not start"
  err="$("$game" --headless --frames 10 --data-dir "$data" 2>&1 >/dev/null)"; rc=$?
  [ "$rc" = 1 ] || fail "a second game on the folder exited with $rc, not 1"
  grep -q "inkfrog is already running" <<<"$err" || fail "the second game said: $err"
  # Reading a level file touches no record: not blocked.
  "$game" design --roundtrip "$(dirname "$input")/../../assets/Levels/Main/level_1" >/dev/null 2>&1 \
    || fail "design --roundtrip was refused while a game runs"
  other="$data/other"
  "$game" --headless --frames 10 --data-dir "$other" 2>/dev/null || fail "a game on another folder was refused"
  kill -9 "$first"; wait "$first" 2>/dev/null; first=""
  "$game" --headless --frames 10 --data-dir "$data" 2>/dev/null || fail "the folder stayed locked after the first game was killed"
  ;;
empty-data-dir)
  err="$("$game" --headless --frames 10 --data-dir "" 2>&1 >/dev/null)"; rc=$?
  [ "$rc" = 2 ] || fail "--data-dir \"\" exited with $rc, not 2"
  grep -q -- "--data-dir" <<<"$err" || fail "the error does not name the option: $err"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"
