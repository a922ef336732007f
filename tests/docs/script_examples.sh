#!/bin/sh
# script_examples.sh PROGRAM DOCS WORK
# Every script example of the documentation, run as a reader would run it: each indented
# block of a page under DOCS whose lines are all commands of the script language (or
# comments) is saved as a script and played headless on the sample game from the start,
# with a fresh preference folder; it must end with status 0 and without a warning.
set -u
program=$1 docs=$2 work=$3
failures=0 examples=0
rm -rf "$work"
mkdir -p "$work"

# The blocks: "FILE:LINE" then the block's lines, each example ending in a line "--end--".
perl -ne '
  BEGIN { $commands = qr/^(wait|wait-screen|move|click|press|release|hand|drag|seed|key|char|screenshot|expect-screen|play-task|close|quit)( |$)/ }
  sub flush {
    if (@block && !grep { !/^#/ && $_ !~ $commands } @block) {
      print "$start\n", map("$_\n", @block), "--end--\n";
    }
    @block = ();
  }
  if (/^    (\S.*)$/) { $start = "$ARGV:$." if !@block; push @block, $1; }
  elsif (/^\s*$/ && @block) { }
  else { flush(); }
  if (eof) { flush(); close ARGV; }
' $(find "$docs" -name '*.md' | sort) > "$work/examples.txt"

run_example() {
  where=$1 script=$2
  examples=$((examples + 1))
  folder=$work/example$examples
  mkdir -p "$folder/pref"
  (cd "$folder" &&
    GAME_PLATFORM=headless GAME_SCRIPT=$script GAME_PREFERENCE_DIR=$folder/pref \
      "$program" > out.txt 2> err.txt)
  status=$?
  if [ $status -ne 0 ] || grep -q '^warning: ' "$folder/err.txt"; then
    echo "FAIL: the example at $where (status $status):"
    cat "$script" "$folder/err.txt"
    failures=$((failures + 1))
  fi
}

where=
while IFS= read -r line; do
  if [ -z "$where" ]; then
    where=$line
    : > "$work/current.script"
  elif [ "$line" = "--end--" ]; then
    cp "$work/current.script" "$work/example$((examples + 1)).script"
    run_example "$where" "$work/example$((examples + 1)).script"
    where=
  else
    printf '%s\n' "$line" >> "$work/current.script"
  fi
done < "$work/examples.txt"

[ $examples -gt 0 ] || { echo "FAIL: no script example found under $docs"; exit 1; }
[ $failures -eq 0 ] && echo "all $examples examples ran"
exit $failures
