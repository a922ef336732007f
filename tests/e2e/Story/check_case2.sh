#!/bin/sh
# check_case2.sh DATATOOL PREFDIR
# What case2_end.script left in "users.dat": Mira current, her story started anew by the
# final comic (the first case current, no task done, the journal, clients and dolls
# emptied), its score from 0; the timed high scores keep her finished story's total, the
# cellar's points on top of the 6100 she came with.
set -u
datatool=$1
pref=$2
. "$(dirname "$0")/../mira_story.sh"
. "$(dirname "$0")/story_anew.sh"
total=$(sed -n 's|.*<usergamedata[^>]* scores="\([0-9]*\)".*|\1|p' story.xml)
[ "$total" = 0 ] || fail "the new story starts from $total, not from 0"
grep -q '<usergamedata Level="1"' story.xml || fail "the new story's level counter is not 1"
[ -f "$pref/records.dat" ] || { echo "the cellar's record was not written"; exit 1; }
"$datatool" decipher @highscores "$pref/highscores.dat" highscores.xml > /dev/null ||
  { echo "highscores.dat does not decipher"; exit 1; }
kept=$(sed -n 's|.*<param name="Score">\([0-9]*\)</param><param name="Player">Mira</param>.*|\1|p' highscores.xml)
[ -n "$kept" ] && [ "$kept" -gt 6100 ] ||
  { echo "the high scores lost the cellar's points or the old ones:"; cat highscores.xml; exit 1; }
echo "users.dat: the story anew from 0; the high scores keep $kept"
