#!/bin/sh
# check_window.sh WINDOW_CHECK WINDOW_RESIZE
# Runs window_check on the X display of the test and dumps the whole display (NAME.xwd) at
# each of its still moments (NAME.png), then lets it go on (NAME.done). Before it goes on to
# the next: another window (xlogo) covers part of the game's and goes; the window is made
# 700 x 420 as a window manager would (WINDOW_RESIZE); its size is given back.
set -u
program=$1
resize=$2
rm -f ./*.png ./*.xwd ./*.done
"$program" &
pid=$!
failed=0

# dump NAME: the display once the program holds NAME still.
dump() {
  while [ ! -f "$1.png" ]; do
    if ! kill -0 $pid 2>/dev/null; then
      echo "the program ended before $1.png"
      exit 1
    fi
    sleep 0.1
  done
  xwd -root -silent > "$1.xwd" || failed=1
}

dump moving
xlogo -geometry 300x200+500+400 &
logo=$!
sleep 1
xwininfo -root -tree | grep -q '"xlogo"' || { echo "no window covered the program's"; failed=1; }
kill $logo
wait $logo 2>/dev/null
touch moving.done
dump covered
"$resize" window_check 700 420 || failed=1
touch covered.done
dump resized
"$resize" window_check 400 300 || failed=1
touch resized.done
for phase in restored full back; do
  dump $phase
  touch $phase.done
done
wait $pid || failed=1
exit $failed
