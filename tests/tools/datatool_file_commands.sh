#!/bin/sh
# Drives the data tool as content authors use it: encipher, decipher, cat and pack with
# their exit codes and messages, and the errors of every command on stderr.
set -u
datatool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The engine key's vector from the independent reference (xtea_reference.py).
printf '<xml/>' > plain.xml
"$datatool" encipher @engine plain.xml coded.txt || fail "encipher exit $?"
[ "$(cat coded.txt)" = "985B00BFDA5C" ] || fail "encipher gave $(cat coded.txt)"
"$datatool" decipher k4wz8qe1vn-7tj3hm0d coded.txt back.xml || fail "decipher exit $?"
cmp -s plain.xml back.xml || fail "decipher did not give the text back"

for key in @options @highscores @records @users literal; do
  "$datatool" encipher $key plain.xml c.txt && "$datatool" decipher $key c.txt b.xml &&
    cmp -s plain.xml b.xml || fail "round trip under $key"
done

"$datatool" decipher @engine plain.xml out.xml 2> err.txt
[ $? -eq 1 ] || fail "decipher of text that is not hexadecimal should exit 1"
[ ! -e out.xml ] || fail "decipher of bad input wrote a file"
grep -q "not hexadecimal text" err.txt || fail "no clear message: $(cat err.txt)"
printf 'ABC' > odd.txt
"$datatool" decipher @engine odd.txt out.xml 2> /dev/null
[ $? -eq 1 ] && [ ! -e out.xml ] || fail "an odd number of digits should fail"
"$datatool" encipher @nosuchkey plain.xml out.txt 2> /dev/null
[ $? -eq 2 ] || fail "an unknown key name should be a usage error"

# Outputs that are not plain files: a link is followed (it stays, its target gets the
# result), a named pipe is written to (its reader gets the result), "-" is stdout.
printf 'old' > kept.txt
ln -s kept.txt link.txt
"$datatool" encipher @engine plain.xml link.txt || fail "encipher to a link exit $?"
[ -L link.txt ] || fail "the link was replaced"
[ "$(cat kept.txt)" = "985B00BFDA5C" ] || fail "the link's target holds $(cat kept.txt)"
ln -s absent.txt dangling.txt
"$datatool" encipher @engine plain.xml dangling.txt && [ -L dangling.txt ] &&
  [ "$(cat absent.txt)" = "985B00BFDA5C" ] || fail "a dangling link's target is not written"
mkfifo pipe
cat pipe > from_pipe.txt &
reader=$!
"$datatool" encipher @engine plain.xml pipe || fail "encipher to a named pipe exit $?"
if [ -p pipe ]; then
  wait $reader
  [ "$(cat from_pipe.txt)" = "985B00BFDA5C" ] || fail "the pipe's reader got $(cat from_pipe.txt)"
else
  kill $reader  # it waits for a writer that never comes
  fail "the named pipe was replaced"
fi
[ "$("$datatool" encipher @engine plain.xml -)" = "985B00BFDA5C" ] || fail "encipher to -"
"$datatool" encipher @engine plain.xml - | "$datatool" decipher @engine /dev/stdin - |
  cmp -s - plain.xml || fail "decipher from a pipe to -"
"$datatool" xml2bin plain.xml bin.dat && "$datatool" bin2xml bin.dat - | cmp -s - plain.xml ||
  fail "bin2xml to -"
mkdir outdir
"$datatool" encipher @engine plain.xml outdir 2> err.txt
[ $? -eq 1 ] && grep -q "cannot write 'outdir': a folder" err.txt || fail "output over a folder: $(cat err.txt)"

mkdir -p src/Sub game/data
printf 'first' > src/A.txt
printf 'second' > src/Sub/B.xml
"$datatool" pack src game/data/gfx.vkd || fail "pack exit $?"
"$datatool" pack src src/again.zip && "$datatool" pack src src/again.zip || fail "pack into itself"
"$datatool" cat 'src\again.zip\again.zip' > /dev/null 2>&1 && fail "pack took in its own older archive"
[ "$("$datatool" cat 'src\again.zip\A.txt')" = "first" ] || fail "an archive named in full is read"
cd game || exit 1
[ "$("$datatool" cat 'DATA\GFX\a.TXT')" = "first" ] || fail "cat from the archive"
[ "$("$datatool" cat data/gfx/sub/b.xml)" = "second" ] || fail "cat of a nested entry"
"$datatool" cat 'data\gfx\none.txt' 2> err.txt
[ $? -eq 1 ] && grep -q "not found" err.txt || fail "cat of a missing file should exit 1"

cd "$work" || exit 1

# What is no regular file is not packed, and said so, naming it: a named pipe, a link that
# leads nowhere, a link to a folder. The rest is packed; plain folders pass in silence.
mkdir -p odd/Sub odd/Empty
printf 'kept' > odd/Sub/kept.txt
mkfifo odd/pipe
ln -s nowhere.txt odd/Sub/dangling.txt
ln -s Sub odd/linked
"$datatool" pack odd odd.vkd 2> err.txt || fail "pack with odd entries exit $?"
for name in odd/pipe odd/Sub/dangling.txt odd/linked; do
  grep -qx "warning: $name: not a regular file; not packed" err.txt || fail "no warning for $name: $(cat err.txt)"
done
[ "$(wc -l < err.txt)" -eq 3 ] || fail "pack says more than the odd entries: $(cat err.txt)"
[ "$("$datatool" cat 'odd.vkd\Sub\kept.txt')" = "kept" ] || fail "the regular file is packed"

# check says what is wrong with a file, naming it, and reads no more than the reader
# needs: a file larger than a document may be is refused unread (a sparse one of 100 GB
# costs nothing), a file of zeros at its first byte.
truncate -s 100G huge.xml
"$datatool" check huge.xml 2> err.txt
[ $? -eq 1 ] || fail "check of a 100 GB file should exit 1"
[ "$(cat err.txt)" = "datatool check: huge.xml: it holds 107374182400 bytes, more than the 256 MiB an XML document may hold; it is not read" ] ||
  fail "check of a 100 GB file says: $(cat err.txt)"
head -c 1048576 /dev/zero > zeros.xml
"$datatool" check zeros.xml 2> err.txt
[ $? -eq 1 ] || fail "check of zeros should exit 1"
[ "$(cat err.txt)" = "datatool check: zeros.xml: no XML element before the zero byte at line 1, column 1, where the text ends" ] ||
  fail "check of zeros says: $(cat err.txt)"
# What the reader takes but an author seldom means passes, with a warning line each.
printf '<a x="1"\n   x="2"/>\n<b/>\n' > odd.xml
"$datatool" check odd.xml 2> err.txt || fail "check of odd.xml exit $?"
[ "$(cat err.txt)" = 'warning: odd.xml: line 2, column 4: attribute "x" of <a> is given twice; the later value is kept
warning: odd.xml: line 3, column 1: a second top-level element <b>; only the first, <a>, is the document' ] ||
  fail "check of odd.xml says: $(cat err.txt)"

# A syntax error is said with the file, the line and the column where the text went wrong;
# encipher refuses such text and writes nothing, so that the game never meets it.
# Text an editor saved as UTF-16, and text with a byte that is no UTF-8: each said as what
# it is, the byte with its place.
printf '\377\376<\000a\000/\000>\000' > utf16.xml
"$datatool" check utf16.xml 2> err.txt
[ "$(cat err.txt)" = 'datatool check: utf16.xml: saved as UTF-16 (little-endian), not UTF-8: save it as UTF-8' ] ||
  fail "check of utf16.xml says: $(cat err.txt)"
printf '<a>\n<b x="caf\351"/></a>' > latin.xml
"$datatool" check latin.xml 2> err.txt
[ "$(cat err.txt)" = 'datatool check: latin.xml: Malformed UTF-8 text: the byte 0xE9 at line 2, column 10 is no UTF-8; save the file as UTF-8' ] ||
  fail "check of latin.xml says: $(cat err.txt)"
printf '<a>\n  <b x="1">\n</a>\n' > unclosed.xml
"$datatool" check unclosed.xml 2> err.txt
[ $? -eq 1 ] || fail "check of unclosed.xml should exit 1"
[ "$(cat err.txt)" = 'datatool check: unclosed.xml: line 3, column 3: "b" expected; <b> opened at line 2, column 3 is not closed' ] ||
  fail "check of unclosed.xml says: $(cat err.txt)"
"$datatool" encipher @engine unclosed.xml refused.ini 2> err.txt
[ $? -eq 1 ] || fail "encipher of unclosed.xml should exit 1"
[ ! -e refused.ini ] || fail "encipher of unclosed.xml wrote a file"
[ "$(cat err.txt)" = 'datatool encipher: unclosed.xml: line 3, column 3: "b" expected; <b> opened at line 2, column 3 is not closed; nothing is written' ] ||
  fail "encipher of unclosed.xml says: $(cat err.txt)"
printf 'just words' > words.txt
"$datatool" encipher @engine words.txt refused.ini 2> err.txt
[ $? -eq 1 ] && [ ! -e refused.ini ] || fail "encipher of text without an element should fail"
grep -q "words.txt: no XML element" err.txt || fail "encipher of words.txt says: $(cat err.txt)"

# Every command says what went wrong on stderr, and nothing of it on stdout.
printf '<a><b></a>' > broken.xml
for command in "check broken.xml" "xml2bin broken.xml out.dat" "encipher @engine broken.xml -" "bin2xml nowhere.dat out.xml" \
    "eval 1/" "cat nowhere.txt" "decipher @engine plain.xml -"; do
  "$datatool" $command > out.txt 2> err.txt
  status=$?
  [ $status -ne 0 ] || fail "$command should fail"
  [ -s err.txt ] && [ ! -s out.txt ] || fail "$command: stdout '$(cat out.txt)', stderr '$(cat err.txt)'"
done

[ $failures -eq 0 ] && echo "all passed"
exit $failures
