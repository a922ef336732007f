#!/bin/sh
# strict_mistakes.sh LAYOUTCHECK DATATOOL SAMPLE_GAME WORK
# An author's ordinary mistakes, one at a time, each made in a copy of the sample's program
# folder (an enciphered document deciphered, changed and enciphered again): the layout
# check, the strict check of a folder, fails on each (status 1) and says it in exactly the
# line wanted, with the file and the place in it. The sample itself passes in silence.
set -u
layoutcheck=$1 datatool=$2 sample=$3 work=$4
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$work"
mkdir -p "$work"

"$layoutcheck" "$sample" > "$work/sample.out" 2>&1 ||
  fail "the sample: exit $?: $(cat "$work/sample.out")"
[ ! -s "$work/sample.out" ] || fail "the sample says: $(cat "$work/sample.out")"

# The places "line L, column C" in the mistaken document where an element holding AT opens
# (AT itself when it opens one), moved on by OFFSET characters: wherever the sample's data
# has moved the text, the place said must be one of them.
places() {
  AT=$1 OFFSET=$2 perl -0ne '
    my ($at, $off) = ($ENV{AT}, $ENV{OFFSET});
    for (my $i = index($_, $at); $i >= 0; $i = index($_, $at, $i + 1)) {
      my $p = ($at =~ /^</ ? $i : rindex($_, "<", $i)) + $off;
      my $before = substr($_, 0, $p);
      my $line = 1 + ($before =~ tr/\n//);
      my $column = $p - rindex($before, "\n");
      print "line $line, column $column\n";
    }' "$work/plain.xml"
}

# mistake WHAT FILE FROM TO LINE [STATUS [AT [OFFSET]]]: FROM replaced by TO wherever it
# stands in FILE (a path of the program folder); LINE is what the check must say, with "@" for
# the place of an element holding AT (TO unless given), moved on by OFFSET (0); STATUS is the
# check's exit status (1; 2 when the game cannot start).
mistake() {
  what=$1 file=$2 from=$3 to=$4 line=$5 want=${6:-1} at=${7:-$4} offset=${8:-0}
  copy=$work/copy
  rm -rf "$copy"
  cp -R "$sample" "$copy"
  target=$copy/$file
  if "$datatool" decipher @engine "$target" "$work/plain.xml" 2> /dev/null; then
    enciphered=1
  else
    enciphered=0
    cp "$target" "$work/plain.xml"
  fi
  grep -qF -- "$from" "$work/plain.xml" || { fail "$what: $file holds no $from"; return; }
  FROM=$from TO=$to perl -0pi -e 's/\Q$ENV{FROM}\E/$ENV{TO}/g' "$work/plain.xml"
  if [ "$enciphered" = 1 ]; then
    "$datatool" encipher @engine "$work/plain.xml" "$target" || { fail "$what: not enciphered"; return; }
  else
    cp "$work/plain.xml" "$target"
  fi
  "$layoutcheck" "$copy" > "$work/said.txt" 2>&1
  status=$?
  [ "$status" -eq "$want" ] || fail "$what: the check exited $status, not $want"
  found=0
  case $line in
    *@*)
      for place in $(places "$at" "$offset" | tr ' ' '_'); do
        grep -qxF -- "$(printf '%s' "$line" | sed "s|@|$(echo "$place" | tr '_' ' ')|")" \
          "$work/said.txt" && found=1
      done ;;
    *) grep -qxF -- "$line" "$work/said.txt" && found=1 ;;
  esac
  [ $found = 1 ] || fail "$what: wanted (@: where an element holding the mistake opens)
  $line
said:
$(cat "$work/said.txt")"
}

mistake "a misspelt attribute of a label" 'data/ini/Tavelor2.ini' \
  'textalign="center" textvertalign="middle" visible="yes"/>' \
  'textalign="center" textvertalign="middle" visble="yes"/>' \
  'warning: data\ini\Tavelor2.ini: @: tavelor2/gamescreens/GS_Main/window/widgets/welcome_message: "visble" is no attribute of "text_widget"; did you mean "visible"?'
mistake "a misspelt attribute of a scene object's place" 'data/scenes/atelier.xml' \
  '<location name="l1" anchor_left="150" anchor_top="200"/>' \
  '<location name="l1" anchor_lft="150" anchor_top="200"/>' \
  'warning: data\scenes\atelier.xml: @: scene_def/object_defs/lantern/locations/l1: "anchor_lft" is no attribute of "location"; did you mean "anchor_left"?'
mistake "a menu's picture no resource gives" 'data/ini/Tavelor2.ini' \
  'name="background" resourcename="img_harbour"' \
  'name="background" resourcename="img_harbor"' \
  'warning: data\ini\Tavelor2.ini: @: tavelor2/gamescreens/GS_Main/window/widgets/background: resourcename "img_harbor" names no resource; nothing is drawn; did you mean "img_harbour"?'
mistake "a misspelt task setting" 'data/ini/scenarios/default.ini' \
  '<param name="scenename" value="atelier"/>' \
  '<param name="scenname" value="atelier"/>' \
  'warning: data\ini\scenarios\default.ini: @: scenario/c1_lantern/stages/s1/tasks/t1/params/scenname: "scenname" is no parameter of a task; nothing reads it; did you mean "scenename"?'
mistake "a scene that does not parse" 'data/scenes/atelier.xml' \
  '</object_defs>' \
  '</object_def>' \
  'warning: data\scenes\atelier.xml: not read (@: "s" expected)' 1 '</object_def>' 12
mistake "a scene object's picture no resource gives" 'data/scenes/atelier.xml' \
  'resourcename="img_obj_teacup"' \
  'resourcename="img_obj_teacap"' \
  'warning: data\scenes\atelier.xml: @: scene_def/object_defs/teacup: resourcename "img_obj_teacap" names no resource; the object is never seen and never found, so a level that wants it cannot be won; did you mean "img_obj_teacup"?'
mistake "a count the scene cannot meet" 'data/ini/scenarios/default.ini' \
  '<param name="ho_count" value="11"/>' \
  '<param name="ho_count" value="40"/>' \
  'warning: data\ini\scenarios\default.ini: @: task "t1": ho_count 40 is more than scene "atelier" can place (11); its level wants 11' \
  1 '<task name="t1"'
mistake "a widget type no class is registered under" 'data/ini/Tavelor2.ini' \
  'type="text_widget" name="welcome_message"' \
  'type="text_widgt" name="welcome_message"' \
  'warning: data\ini\Tavelor2.ini: @: widget "welcome_message": type "text_widgt" is not registered; the element is skipped'
mistake "a task label placed off the diary's map" 'data/ini/scenarios/default.ini' \
  '<param name="caption" value="%task_t1%"/>' \
  '<param name="caption" value="%task_t1%"/><param name="anchor_left" value="2000"/>' \
  'warning: data\screens\diary.xml: GS_Diary/page_tasks/labels_group/t1/caption: shown wholly outside the frame at (2123,120 301x44)'
mistake "a window the game file leans on that does not parse" 'data/screens/diary.xml' \
  '</widgets>' \
  '</widget>' \
  "layoutcheck: $work/copy: the game did not start: the game file data\\ini\\Tavelor2.ini cannot be read: data\\screens\\diary.xml: @: \"s\" expected" 2 '</widget>' 8

[ $failures -eq 0 ] && echo "all passed"
exit $failures
