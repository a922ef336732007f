#!/usr/bin/env bash
# window_share.sh [BUILD_DIR] [RUNS]
# What showing the sample game in a window of a virtual X display (Xvfb, software GL) costs,
# as a share of one core: the process's user plus system time over the wall time. Medians
# of RUNS (5) runs each, the runs of the different measurements taken in turn, so that each
# meets the machine's load as the others do:
#   main menu     the game's main menu, which never stands still (gull, sparkles, star, orb)
#   floor         beside it, window_floor: a bare SDL program that changes a 64 x 64 square
#                 every 8 ms and shows just that through the window's own framebuffer
#   first level   the first level's scene (the atelier) with its panel
#   still screen  the diary, where nothing moves
#   playthrough   tests/e2e/Story/playthrough_1.script played in real time, over the whole run
# The screens are measured over 5 s once the game has stayed on them a moment. The load
# average is printed with every run (the machine may be shared: CPU time is per process,
# so a busy machine changes it less than it changes wall times).
# Run it by hand on an optimised build with the benchmarks (BUILD_BENCH=ON, for
# window_floor). BENCH_DISPLAY=:N picks the X display (default: a random one).
set -euo pipefail
. "$(dirname "$0")/median.sh"
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-build/release}")
runs=${2:-5}
program=$build/game/tavelor2
datatool=$build/tools/datatool
floor=$build/bench/window_floor
for file in "$program" "$datatool" "$floor"; do
  [[ -x $file ]] || { echo "no $file (build $build with BUILD_BENCH=ON first)" >&2; exit 1; }
done
command -v Xvfb > /dev/null || { echo "Xvfb is needed (apt-get install xvfb)" >&2; exit 1; }
work=$(mktemp -d)
display=${BENCH_DISPLAY:-:$(( 90 + RANDOM % 500 ))}
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2> /dev/null; rm -rf "$work"' EXIT
sleep 1
export DISPLAY=$display

# The start for Ann of the end-to-end tests: the splash screen, then the main menu.
start='wait-screen GS_Splash 30000
wait 6000
click 512 700
wait-screen GS_Main 30000
wait 1000'
# Her first letter, then the diary's list of cases.
to_diary='click 512 212
wait 3000
click 512 650
wait-screen GS_Diary 10000
wait 1000'
# On the screen a moment, then ready.png says the measuring may begin.
settle='wait 3000
screenshot ready.png
wait 12000
quit'
printf '%s\nmove 1000 600\n%s\n' "$start" "$settle" > "$work/main.script"
printf '%s\n%s\nclick 840 715\nwait-screen GS_Game 60000\nwait 3000\nmove 1000 300\n%s\n' \
  "$start" "$to_diary" "$settle" > "$work/level.script"
printf '%s\n%s\nmove 1000 600\n%s\n' "$start" "$to_diary" "$settle" > "$work/still.script"

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
load() { cut -d' ' -f1 /proc/loadavg; }
# share PID: the process's share of a core over the next 5 s.
share() {
  local before after start end
  before=$(cpu_ticks "$1")
  start=$(date +%s.%N)
  sleep 5
  after=$(cpu_ticks "$1")
  end=$(date +%s.%N)
  echo "scale=1; 100 * ($after - $before) / $ticks / ($end - $start)" | bc
}

# screen NAME: the game on NAME.script with Ann as its player, measured once ready.
screen() {
  rm -rf "$work/pref" "$work/ready.png"
  mkdir "$work/pref"
  "$datatool" encipher @users "$top/tests/e2e/player_ann.xml" "$work/pref/users.dat" > /dev/null
  (cd "$work" && GAME_PLATFORM=sdl GAME_SCRIPT=$work/$1.script GAME_PREFERENCE_DIR=$work/pref \
     exec "$program" > /dev/null 2> "$work/stderr") &
  local game=$!
  for ((w = 0; w < 900; ++w)); do
    [[ -f $work/ready.png ]] && break
    sleep 0.1
  done
  [[ -f $work/ready.png ]] || { echo "$1: the game never got ready" >&2; cat "$work/stderr" >&2; exit 1; }
  share $game
  wait $game || { echo "$1: the game failed" >&2; cat "$work/stderr" >&2; exit 1; }
}

floor_share() {
  "$floor" 8 &
  local bare=$!
  sleep 1.5
  share $bare
  wait $bare
}

# The whole playthrough run: CPU time of the game over its wall time, from start to end.
# The script's waits are made for the virtual clock: on a busy machine a screen may come
# too late for one, and the run is played again (three tries).
playthrough() {
  local times tries
  for ((tries = 1; ; ++tries)); do
    rm -rf "$work/pref" "$work"/*.png
    mkdir "$work/pref"
    times=$( { TIMEFORMAT='%R %U %S'; time (cd "$work" && GAME_PLATFORM=sdl GAME_RANDOM_SEED=9 \
      GAME_SCRIPT=$top/tests/e2e/Story/playthrough_1.script GAME_PREFERENCE_DIR=$work/pref \
      "$program" > /dev/null 2> "$work/stderr") ; } 2>&1 ) && break
    echo "playthrough: the game failed (try $tries): $(grep -v '^ALSA' "$work/stderr" | tail -1)" >&2
    ((tries < 3)) || exit 1
  done
  read -r wall user system <<< "$times"
  echo "scale=1; 100 * ($user + $system) / $wall" | bc
  echo "$wall" > "$work/wall"
}

echo "load before: $(uptime)"
main=() bare=() level=() still=() whole=()
for ((i = 1; i <= runs; ++i)); do
  main+=("$(screen main)")
  bare+=("$(floor_share)")
  level+=("$(screen level)")
  still+=("$(screen still)")
  echo "run $i (load $(load)): main menu ${main[-1]}%, floor ${bare[-1]}%, first level ${level[-1]}%, still screen ${still[-1]}%"
done
for ((i = 1; i <= runs; ++i)); do
  whole+=("$(playthrough)")
  echo "playthrough run $i (load $(load)): ${whole[-1]}% over $(cat "$work/wall") s"
done
echo "medians of $runs, % of a core:"
echo "  main menu in a window:   $(median "${main[@]}")"
echo "  floor (bare SDL window): $(median "${bare[@]}")"
echo "  first level in a window: $(median "${level[@]}")"
echo "  still screen:            $(median "${still[@]}")"
echo "  playthrough 1, average:  $(median "${whole[@]}")"
echo "load after: $(uptime)"
