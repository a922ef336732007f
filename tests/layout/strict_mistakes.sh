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

# The places "line L, column C" in the mistaken document (or in IN, a plain file of the
# mistaken copy) where an element holding AT opens (AT itself when it opens one), moved on
# by OFFSET characters: wherever the sample's data has moved the text, the place said must
# be one of them.
places() {
  in=${3:-$work/plain.xml}
  AT=$1 OFFSET=$2 perl -0ne '
    my ($at, $off) = ($ENV{AT}, $ENV{OFFSET});
    for (my $i = index($_, $at); $i >= 0; $i = index($_, $at, $i + 1)) {
      my $p = ($at =~ /^</ ? $i : rindex($_, "<", $i)) + $off;
      my $before = substr($_, 0, $p);
      my $line = 1 + ($before =~ tr/\n//);
      my $column = $p - rindex($before, "\n");
      print "line $line, column $column\n";
    }' "$in"
}

# mistake WHAT FILE FROM TO LINE [STATUS [AT [OFFSET [IN [AT2]]]]]: FROM replaced by TO
# wherever it stands in FILE (a path of the program folder); LINE is what the check must
# say, with "@" for the place of an element holding AT (TO unless given, or '') in the
# mistaken FILE or in IN (a plain file of the copy), moved on by OFFSET (0), and "#" for the
# place of an element holding AT2 there; STATUS is the check's exit status (1; 2 when the
# game cannot start). FROM "(utf-16)" saves FILE as UTF-16 instead.
mistake() {
  what=$1 file=$2 from=$3 to=$4 line=$5 want=${6:-1} at=${7:-$4} offset=${8:-0} in=${9:-}
  at2=${10:-}
  [ -n "$at" ] || at=$4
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
  if [ "$from" = "(utf-16)" ]; then
    perl -0pi -MEncode -e '$_ = "\xFF\xFE" . encode("UTF-16LE", decode("UTF-8", $_))' "$work/plain.xml"
  else
    grep -qF -- "$from" "$work/plain.xml" || { fail "$what: $file holds no $from"; return; }
    FROM=$from TO=$to perl -0pi -e 's/\Q$ENV{FROM}\E/$ENV{TO}/g' "$work/plain.xml"
  fi
  if [ "$enciphered" = 1 ]; then
    "$datatool" encipher @engine "$work/plain.xml" "$target" || { fail "$what: not enciphered"; return; }
  else
    cp "$work/plain.xml" "$target"
  fi
  "$layoutcheck" "$copy" > "$work/said.txt" 2>&1
  status=$?
  [ "$status" -eq "$want" ] || fail "$what: the check exited $status, not $want"
  found=0
  [ -z "$in" ] || in=$copy/$in
  seconds=_
  [ -z "$at2" ] || seconds=$(places "$at2" 0 $in | tr ' ' '_')
  case $line in
    *@*)
      for place in $(places "$at" "$offset" $in | tr ' ' '_'); do
        for second in $seconds; do
          grep -qxF -- "$(printf '%s' "$line" | sed "s|@|$(echo "$place" | tr '_' ' ')|;
            s|#|$(echo "$second" | tr '_' ' ')|")" "$work/said.txt" && found=1
        done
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
  'warning: data\scenes\atelier.xml: not read (@: "s" expected; <object_defs> opened at # is not closed)' \
  1 '</object_def>' 12 '' '<object_defs>'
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
  'warning: data\screens\diary.xml: @: widget factory "task_label": its widget string, GS_Diary/page_tasks/labels_group/t1/caption: shown wholly outside the frame at (2123,120 301x44)' \
  1 '<widgetfactory type="WidgetFactory" name="task_label"' 0 'data/screens/diary.xml'
mistake "a window the game file leans on that does not parse" 'data/screens/diary.xml' \
  '</widgets>' \
  '</widget>' \
  "layoutcheck: $work/copy: the game did not start: the game file data\\ini\\Tavelor2.ini cannot be read: data\\screens\\diary.xml: @: \"s\" expected; <widgets> opened at # is not closed" 2 '</widget>' 8 '' '<widgets>' 

# What an author gets wrong that was said nowhere, or said without where.
mistake "a text alignment outside its list" 'data/ini/Tavelor2.ini' \
  'textalign="center" textvertalign="middle" visible="yes"/>' \
  'textalign="centre" textvertalign="middle" visible="yes"/>' \
  'warning: data\ini\Tavelor2.ini: @: widget "welcome_message": textalign="centre" is not one of "left/center/right"; it reads as "left"'
mistake "a scene object's category that the categories lack" 'data/scenes/atelier.xml' \
  'category="light" caption="%obj_lantern%"' \
  'category="7" caption="%obj_lantern%"' \
  'warning: data\scenes\atelier.xml: @: <object_def name="lantern">: category "7" is no category of data\ini\categories.ini'
mistake "a close-up naming a factory the scene lacks" 'data/scenes/atelier.xml' \
  'approach_show_factories="mg_cupboard"' \
  'approach_show_factories="mg_cupbord"' \
  'warning: data\scenes\atelier.xml: @: scene_def/scene_approaches/cupboard: approach_show_factories names "mg_cupbord", no widgetfactory of the scene; the close-up opens without it; did you mean "mg_cupboard"?'
mistake "an object without a picture" 'data/scenes/atelier.xml' \
  'resourcename="img_obj_teacup" ' \
  '' \
  'warning: data\scenes\atelier.xml: @: object_def "teacup": no resourcename; the object is never seen and never found, so a level that wants it cannot be won' \
  1 '<object_def name="teacup"'
mistake "a misspelt element of a scene" 'data/scenes/atelier.xml' \
  '<locations><location name="l1" anchor_left="150" anchor_top="200"/></locations>' \
  '<locatoins><location name="l1" anchor_left="150" anchor_top="200"/></locatoins>' \
  'warning: data\scenes\atelier.xml: @: <locatoins>: no reader takes an element <locatoins> here; it is not read; did you mean "locations"?' \
  1 '<locatoins>'
# The boat's rocking, its element misspelt at both ends.
rock='<function_widget type="function_eval" name="rock">
              <paramspace><paramdefs>
                <paramdef name="anchor_top" col="0" row="0" static="yes" value="652"/>
                <paramdef name="currenttime" col="1" row="0" static="yes"/>
              </paramdefs></paramspace>
              <expression>anchor_top := 652 + 5 * sin(currenttime / 600)</expression>
            </function_widget>'
mistake "a misspelt element of a screen" 'data/ini/Tavelor2.ini' \
  "$rock" "$(printf '%s' "$rock" | sed 's/function_widget/function_widgte/g')" \
  'warning: data\ini\Tavelor2.ini: @: <function_widgte name="rock">: no reader takes an element <function_widgte> here; it is not read; did you mean "function_widget"?' \
  1 '<function_widgte'
mistake "a picture no resource gives in a close-up's game" 'data/scenes/atelier.xml' \
  'name="key_a" resourcename="img_mg_pair_cards"' \
  'name="key_a" resourcename="img_mg_kye"' \
  'warning: data\scenes\atelier.xml: @: <widget name="key_a">: resourcename "img_mg_kye" names no resource; nothing is drawn when the factory makes it; did you mean "img_mg_key"?'
mistake "a click sound no resource gives" 'data/ini/Tavelor2.ini' \
  '<sound name="sound_buttonclick" resourcename="snd_click"/>' \
  '<sound name="sound_buttonclick" resourcename="snd_clik"/>' \
  'warning: data\ini\Tavelor2.ini: @: <sound name="sound_buttonclick">: resourcename "snd_clik" names no resource; the sound does not play; did you mean "snd_click"?'
mistake "a Map label without its picture" 'data/ini/resources_main.ini' \
  'name="img_town_t1"' \
  'name="img_town_one"' \
  'warning: data\screens\select_task.xml: @: widget factory "selected_task_label": its widget string, GS_SelectTask/labels_group/selected_t1/place: resourcename "img_town_t1" names no resource; nothing is drawn' \
  1 '<widgetfactory type="WidgetFactory" name="selected_task_label"' 0 'data/screens/select_task.xml'
mistake "two objects of one name" 'data/scenes/atelier.xml' \
  'object_def name="oil_can"' \
  'object_def name="lantern"' \
  'warning: data\scenes\atelier.xml: @: scene_def/object_defs/lantern: "object_def" "lantern" dropped: the name is taken'
mistake "a picture whose file is missing" 'data/scenes/atelier.xml' \
  'file="data\images\obj_teacup.png"' \
  'file="data\images\obj_teacupp.png"' \
  'warning: data\scenes\atelier.xml: @: scene_def/object_defs/teacup: resourcename "img_obj_teacup": its file data\images\obj_teacupp.png is missing; the object is never seen and never found, so a level that wants it cannot be won' \
  1 '<object_def name="teacup"'
mistake "an object placed off the screen" 'data/scenes/atelier.xml' \
  '<location name="l1" anchor_left="330" anchor_top="430" angle="-14"/>' \
  '<location name="l1" anchor_left="1330" anchor_top="430" angle="-14"/>' \
  'warning: data\scenes\atelier.xml: @: object_def "oil_can", shown as GS_Game/objects_group/oil_can_l1/inner_widget: shown wholly outside the frame at (1307,414 50x39)' \
  1 '<object_def name="oil_can"'
mistake "a language key no language file has" 'data/ini/Tavelor2.ini' \
  'text="%menu_continue%"' \
  'text="%menu_continu%"' \
  'warning: data\ini\Tavelor2.ini: @: tavelor2/gamescreens/GS_Splash/window/widgets/button_continue/widgets/label: text "%menu_continu%": no text for the key "menu_continu" in lang\default.lng; it reads as nothing; did you mean "menu_continue"?'
mistake "an empty string of the language file" 'lang/default.lng' \
  '<string name="menu_ok">OK</string>' \
  '<string name="menu_ok"></string>' \
  'warning: lang\default.lng: @: English/strings/menu_ok: the string "menu_ok" is empty; the key reads as nothing'
mistake "a text its box cuts" 'lang/default.lng' \
  '<string name="menu_ok">OK</string>' \
  '<string name="menu_ok">OK OK OK OK OK OK OK OK OK OK OK OK</string>' \
  'warning: data\screens\dificult.xml: @: GS_Dificult/button_ok/label: text "OK OK OK OK OK OK OK OK OK OK OK OK" (from "%menu_ok%") does not fit its 150x44 box at font_button: is cut' \
  1 'text="%menu_ok%"' 0 'data/screens/dificult.xml'
mistake "a window leaning on itself" 'data/screens/diary_journal.xml' \
  '<widget type="diary_journal" name="page_journal"' \
  '<widget _outstorage="file={data\screens\diary_journal.xml}" type="diary_journal" name="page_journal"' \
  'warning: data\screens\diary_journal.xml: @: <widget> "_outstorage" "file={data\screens\diary_journal.xml}" names no file, or one whose chain leads back to itself; not read'
mistake "a scene saved as UTF-16" 'data/scenes/atelier.xml' \
  '(utf-16)' '' \
  'warning: data\scenes\atelier.xml: not read (saved as UTF-16 (little-endian), not UTF-8: save it as UTF-8)'
mistake "an element left open" 'data/scenes/atelier.xml' \
  '<locations><location name="l1" anchor_left="150" anchor_top="200"/></locations>
    </object_def>' \
  '<locations><location name="l1" anchor_left="150" anchor_top="200"/></locations>
' \
  'warning: data\scenes\atelier.xml: not read (@: ">" expected; <object_def> opened at # is not closed)' \
  1 '</object_defs>' 12 '' '<object_def name="lantern"'

[ $failures -eq 0 ] && echo "all passed"
exit $failures
