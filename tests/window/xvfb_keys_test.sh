#!/usr/bin/env bash
# The keyboard's way through the ribbon with the real program on a real X
# server (Xvfb) and real keys (xdotool), no mouse at all:
#   F10 takes the focus to the ribbon's tabs, Down into the EDIT tab's
#   buttons (View first: Edit is off in Edit mode), Right to Add Text,
#   Enter runs it: the title gets its change mark and the page shows the
#   new block, and typing goes into it;
#   Escape gives the focus back to the page; Alt pressed and released alone
#   takes it to the tabs again, Right shows the PAGE tab's buttons;
#   a question is answered with Tab and Enter: Cancel keeps the page,
#   Delete deletes it, and the save dialog takes a typed name.
# Usage: xvfb_keys_test.sh BIN_DIR FILE OUT_DIR. Exit 77: skipped.
set -uo pipefail

bin=$1 file=$2 out=$3
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -f "$file" ] || { echo "SKIP: $file not found (corpus)"; exit 77; }

source "$(dirname "$0")/xvfb_session.sh"
printf '[FOLX]\nSaving Remind=0\n' >"$out/appdata/Vorlune Software/Quillmark/Config.ini"

name=$(basename "$file")
open_window "$file" run.log
# The pixels of the window below its tab row (the ribbon's groups and the page).
below_tabs() { convert "$1" -crop "${WIDTH}x$((HEIGHT - 40))+$X+$((Y + 30))" +repage rgb:- | md5sum; }
import -window root "$out/opened.png"

# 1. F10, Down, Right, Enter: Add Text.
xdotool key F10
sleep 0.3
xdotool key Down
sleep 0.2
xdotool key Right
sleep 0.2
import -window root "$out/add-text-focused.png"
xdotool key Return
wait_window "\*$name" 10 >/dev/null || fail "Enter on Add Text did not change the document (title has no *)"
sleep 0.5
xdotool type --delay 40 "Keys"
sleep 0.5
import -window root "$out/added.png"
[ "$(below_tabs "$out/opened.png")" != "$(below_tabs "$out/added.png")" ] ||
  fail "the page shows no new block after Add Text"

# 2. Escape, then Alt alone and Right: the PAGE tab.
xdotool key Escape Escape
sleep 0.3
import -window root "$out/escaped.png"
xdotool key alt
sleep 0.3
xdotool key Right
sleep 0.5
import -window root "$out/page-tab.png"
[ "$(below_tabs "$out/escaped.png")" != "$(below_tabs "$out/page-tab.png")" ] ||
  fail "Alt alone and Right did not show the PAGE tab"
# 3. A question without a mouse. Down into the PAGE tab's buttons, Enter on
# Insert twice (three pages), Right to Delete and Enter: "Delete page 3?"
# comes with the focus on Delete; Shift+Tab reaches Cancel and Enter keeps
# the page. Enter on Delete again and Enter in the question deletes it.
# Saved with Ctrl+S (the file dialog typed into), the package has two pages.
pages_of() {
  "$bin/quillmark" --info "$1" 2>/dev/null | python3 -c 'import json, sys; print(len(json.loads(sys.stdin.readline())["pages"]))'
}
xdotool key Down
sleep 0.2
xdotool key Return
sleep 0.5
xdotool key Return
sleep 0.5
xdotool key Right
sleep 0.2
xdotool key Return
question=$(wait_window "Delete Page" 10) || fail "Enter on Delete asked nothing"
sleep 0.3
import -window root "$out/delete-question.png"
xdotool key shift+Tab
sleep 0.2
import -window root "$out/delete-question-cancel.png"
xdotool key Return
sleep 0.5
xdotool search --onlyvisible --name "^Delete Page$" >/dev/null 2>&1 && fail "Enter on Cancel left the question open"
# Xvfb runs no window manager: the window gets the keyboard back as a
# desktop gives it back when a dialog closes.
xdotool windowfocus --sync "$win"
xdotool key Return
wait_window "Delete Page" 10 >/dev/null || fail "Enter on Delete asked nothing the second time"
sleep 0.3
xdotool key Return
sleep 0.5
xdotool windowfocus --sync "$win"
import -window root "$out/deleted.png"
save_with_ctrl_s "$out/keys.folx"
[ "$(pages_of "$out/keys.folx")" = 2 ] ||
  fail "the saved package has $(pages_of "$out/keys.folx") pages, not 2 (1 + 2 inserted - 1 deleted)"
kill "$app"
echo "PASS"
