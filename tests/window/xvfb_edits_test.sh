#!/usr/bin/env bash
# Nothing the user did is lost, tried with the real program on a real X
# server (Xvfb) and real input (xdotool), in the orders people use:
#   on the first page of a newsletter, a click on the left column, then a double
#   click, then typing: the letters go in whole and nothing else goes;
#   Ctrl+End and a dozen words at the end of the column, then Escape: the
#   words flow on into the linked right column;
#   a close asked for (Ctrl+W, the window's close button, Ctrl+Q), Save
#   chosen, then the save dialog cancelled: the document stays open and
#   changed, the program keeps running;
#   Ctrl+S saves a package whose every letter --info reads back, and the
#   PDF and the Word file written from it hold the new words.
# Usage: xvfb_edits_test.sh BIN_DIR NEWSLETTER.pub OUT_DIR. Exit 77: skipped.
set -uo pipefail

bin=$1 file=$2 out=$3
for tool in Xvfb xdotool import convert python3 pdftotext unzip; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -f "$file" ] || { echo "SKIP: $file not found (corpus)"; exit 77; }

source "$(dirname "$0")/xvfb_session.sh"
name=$(basename "$file")
printf '[FOLX]\nSaving Remind=0\n' >"$out/appdata/Vorlune Software/Quillmark/Config.ini"

# What a window manager sends when the window's close button is clicked.
close_button() {
  python3 - "$1" <<'EOF'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_char * 96)]
d = x.XOpenDisplay(None)
window = int(sys.argv[1])
e = ClientMessage()
e.type = 33  # ClientMessage
e.window = window
e.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.format = 32
e.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(d, window, 0, 0, ctypes.byref(e))
x.XFlush(d)
EOF
}
# The text of the views of page $2 of the document $1, as --info reads them:
# one line per text view, in the document's order.
page_texts() {
  "$bin/quillmark" --info "$1" 2>/dev/null | python3 -c '
import json, sys
page = json.loads(sys.stdin.readline())["pages"][int(sys.argv[1]) - 1]
for v in page["views"]:
    if v["kind"] == "text": print(json.dumps(v["text"]))' "$2"
}

# The lead story is on the first page (the newsletter has no blank first
# page: its empty master page is not a page).
story_page=1
# The two columns of the lead story: the two widest text views
# that share a top edge and a height, left one first.
read -r lx ly rx ry < <("$bin/quillmark" --info "$file" 2>/dev/null | python3 -c '
import json, sys
views = [v for v in json.loads(sys.stdin.readline())["pages"][int(sys.argv[1]) - 1]["views"] if v["kind"] == "text"]
pairs = [(a, b) for a in views for b in views
         if a is not b and a["frame"][1] == b["frame"][1] and a["frame"][3] == b["frame"][3]
         and a["frame"][0] < b["frame"][0] and a["frame"][3] - a["frame"][1] > 300]
a, b = pairs[0]
print(a["frame"][0] + 60, a["frame"][1] + 150, b["frame"][0] + 20, b["frame"][1] + 10)' "$story_page")
[ -n "${lx:-}" ] || fail "no story in two columns on page $story_page of $file"
page_texts "$file" "$story_page" >"$out/before.txt"

open_window "$file" run.log
sleep 1
import -window root "$out/story.png"
page_origin "$out/story.png"

# 1. A click, then a double click at the same place, then typing.
xdotool mousemove --sync $((ox + lx)) $((oy + ly)) click 1
sleep 0.6
import -window root "$out/clicked.png"
# The page did not move: the masthead right of the columns is where it was.
masthead="200x150+$((ox + 580))+$((oy + 110))"
cmp -s <(convert "$out/story.png" -crop "$masthead" rgb:-) <(convert "$out/clicked.png" -crop "$masthead" rgb:-) ||
  fail "a click scrolled the page"
xdotool click --repeat 2 --delay 120 1
sleep 0.5
import -window root "$out/double-clicked.png"
cmp -s <(convert "$out/story.png" -crop "$masthead" rgb:-) <(convert "$out/double-clicked.png" -crop "$masthead" rgb:-) ||
  fail "a double click scrolled the page"
typed="Zebra7"
xdotool type --delay 40 "$typed "
sleep 0.3
# 2. The end of the column, a dozen words, Escape.
words="one two three four five six seven eight nine ten eleven twelve"
xdotool key ctrl+End
xdotool type --delay 25 " $words"
xdotool key Escape
wait_window "\\*$name" 10 >/dev/null || fail "typing changed nothing"
sleep 0.5
import -window root "$out/typed.png"

# 3. A close asked for three ways, Save chosen, the save dialog cancelled.
for how in ctrl+w button ctrl+q; do
  xdotool windowfocus --sync "$win"
  if [ "$how" = button ]; then close_button "$win"; else xdotool key "$how"; fi
  prompt=$(wait_window "Close" 10) || fail "$how showed no close prompt"
  xdotool windowfocus --sync "$prompt"
  xdotool key Return  # Save, the default
  dialog=$(wait_window "Save file" 10) || fail "Save in the close prompt ($how) showed no save dialog"
  xdotool windowfocus --sync "$dialog"
  sleep 0.3
  xdotool key Escape
  sleep 1
  kill -0 "$app" 2>/dev/null || fail "the program ended after a cancelled save ($how)"
  wait_window "\\*$name" 5 >/dev/null || fail "the document closed after a cancelled save ($how)"
done

# 4. Ctrl+S, and the package read back.
saved="$out/typed.folx"
xdotool windowfocus --sync "$win"
save_with_ctrl_s "$saved"
page_texts "$saved" "$story_page" >"$out/after.txt"

python3 - "$out/before.txt" "$out/after.txt" "$typed" "$words" <<'EOF' || fail "the package lost or changed text (see $out)"
import collections, json, sys
before = [json.loads(l) for l in open(sys.argv[1])]
after = [json.loads(l) for l in open(sys.argv[2])]
typed, words = sys.argv[3], sys.argv[4]
letters = lambda texts: collections.Counter(c for t in texts for c in t if not c.isspace())
lost = letters(before) - letters(after)
if lost: sys.exit("letters lost: %r" % dict(lost))
added = letters(after) - letters(before)
if added != letters([typed, words]): sys.exit("letters added: %r" % dict(added))
joined = " ".join(after)
if typed not in joined: sys.exit("the typed word is not whole")
# The words typed at the end of the left column flowed into the right one.
left = [t for t in after if typed in t]
right = [t for t in after if "twelve" in t]
if not right or right == left: sys.exit("the words did not flow on into the next column")
print("package: every letter kept, the typed words whole")
EOF

# 5. The outputs hold the new words.
"$bin/quillmark" --convert "$saved" --to "$out/typed.pdf" --pages "$story_page-$story_page" 2>>"$out/convert.log" || fail "no PDF"
pdftotext "$out/typed.pdf" - | tr -s ' \n' ' ' | grep -q "$typed" || fail "the PDF lacks $typed"
pdftotext "$out/typed.pdf" - | tr -s ' \n' ' ' | grep -q "ten eleven twelve" || fail "the PDF lacks the flowed words"
if "$bin/quillmark" --convert "$saved" --to "$out/typed.docx" --pages "$story_page-$story_page" 2>>"$out/convert.log"; then
  unzip -p "$out/typed.docx" word/document.xml | sed 's/<[^>]*>/ /g' | tr -s ' ' | grep -q "ten eleven twelve" ||
    fail "the Word file lacks the flowed words"
else
  fail "no Word file"
fi
kill "$app"
echo "PASS (screenshots in $out)"
