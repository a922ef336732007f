#!/bin/sh
# two_copies.sh PROGRAM DATATOOL
# Two copies of the built program on one preference folder, headless, in the current
# folder (folders and stderr kept):
#   the first makes a new player, Ann, and stays at the main menu; a second, started then
#   to make Bo, does not start: it says on stderr that another copy (its process) holds
#   the folder, ends with status 1 and touches no player file;
#   the first, asked to stop, saves Ann; a copy started after it starts and finds her
#   (the lock went with the first copy);
#   a copy killed outright frees the folder too: the next one starts and finds Ann.
set -u
program=$1
datatool=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pref=$(pwd)/pref
rm -rf pref ./*.stderr ./*.png ./*.script users.xml
mkdir pref

# new NAME HOLD: makes the player NAME from the main menu's first question; with HOLD the
# copy then stays at the main menu (a screenshot NAME-ready.png says it is there).
new_player() {
  {
    printf 'wait-screen GS_Splash 20000\nwait 3000\nclick 512 700\nwait-screen GS_NewUser 20000\n'
    printf 'wait 300\nchar %s\nkey 13\nwait-screen GS_Dificult 4000\nwait 300\nclick 402 456\n' "$1"
    printf 'wait-screen GS_Main 4000\n'
    if [ "$2" = hold ]; then
      printf 'screenshot %s-ready.png\nwait 100000000\n' "$1"
    else
      printf 'quit\n'
    fi
  } > "$1.script"
}
# start NAME: the copy making NAME, in the background; its process id in $pid.
start() {
  GAME_PLATFORM=headless GAME_SCRIPT=$1.script GAME_PREFERENCE_DIR=$pref \
    env --default-signal=INT,TERM "$program" 2> "$1.stderr" &
  pid=$!
}
# ready NAME: waits for NAME-ready.png (at most two minutes).
ready() {
  waited=0
  while [ ! -f "$1-ready.png" ] && kill -0 $pid 2> /dev/null && [ $waited -lt 1200 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  [ -f "$1-ready.png" ] || fail "$1: the main menu never showed: $(cat "$1.stderr")"
}
players() {
  "$datatool" decipher @users "$pref/users.dat" users.xml > /dev/null ||
    fail "users.dat does not decipher"
  cat users.xml
}

new_player Ann hold
new_player Bo quit
# At the main menu, Ann being current: Main quits there, Hold stays.
printf 'wait-screen GS_Splash 20000\nwait 3000\nclick 512 700\nwait-screen GS_Main 20000\n' > Main.script
cp Main.script Hold.script
printf 'quit\n' >> Main.script
printf 'screenshot Hold-ready.png\nwait 100000000\n' >> Hold.script

start Ann
first=$pid
ready Ann
before=$(ls -l --time-style=full-iso "$pref")
GAME_PLATFORM=headless GAME_SCRIPT=Bo.script GAME_PREFERENCE_DIR=$pref "$program" 2> refused.stderr
status=$?
[ $status -eq 1 ] || fail "second copy: exit $status, not 1: $(cat refused.stderr)"
grep -q -F "another copy of the game (process $first) is running on the preference folder $pref/" \
  refused.stderr || fail "second copy: stderr does not say why: $(cat refused.stderr)"
[ "$(ls -l --time-style=full-iso "$pref")" = "$before" ] ||
  fail "second copy: the preference folder changed"
kill -TERM $first
wait $first
status=$?
[ $status -eq 0 ] || fail "first copy: exit $status: $(cat Ann.stderr)"
players | grep -q '<userprofile name="Ann">' || fail "first copy: Ann was not saved: $(cat users.xml)"

# The first copy has ended: the folder is free again.
GAME_PLATFORM=headless GAME_SCRIPT=Main.script GAME_PREFERENCE_DIR=$pref "$program" 2> Main.stderr
status=$?
[ $status -eq 0 ] || fail "copy after the first: exit $status: $(cat Main.stderr)"
players | grep -q 'current_user_profile_name="Ann"' ||
  fail "copy after the first: Ann is not there: $(cat users.xml)"

# A copy that dies frees the folder as well.
start Hold
ready Hold
kill -KILL $pid
wait $pid
GAME_PLATFORM=headless GAME_SCRIPT=Main.script GAME_PREFERENCE_DIR=$pref "$program" \
  2> after-kill.stderr
status=$?
[ $status -eq 0 ] || fail "copy after a killed one: exit $status: $(cat after-kill.stderr)"
players | grep -q 'current_user_profile_name="Ann"' ||
  fail "copy after a killed one: Ann is not there: $(cat users.xml)"

[ $failures -eq 0 ] && echo "one copy at a time on a preference folder, nothing lost"
exit $failures
