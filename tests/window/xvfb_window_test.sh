#!/usr/bin/env bash
# The real program on a real X server (Xvfb), driven by real input (xdotool):
#   quillmark FILE shows a window titled with the file name and a page;
#   Ctrl+W on a changed document shows the close prompt, Escape keeps it;
#   Ctrl+Q ends the program with status 0;
#   on a two-page document, Page Down shows page 2, a double click on its
#   text block and typing change the text, Ctrl+S saves a package (the save
#   dialog answered by typing), and the package read back with --info holds
#   the typed text on page 2.
# Usage: xvfb_window_test.sh BIN_DIR CORPUS_FILE OUT_DIR TWO_PAGE_FILE.
# Exit 77: skipped.
set -uo pipefail

bin=$1 file=$2 out=$3 twopages=$4
for tool in Xvfb xdotool import python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -f "$file" ] && [ -f "$twopages" ] || { echo "SKIP: $file or $twopages not found (corpus)"; exit 77; }

source "$(dirname "$0")/xvfb_session.sh"
name=$(basename "$file")

# The number of distinct colours in the window's page area.
page_colours() {
  import -window root "$1" || return 1
  local geometry
  geometry=$(xdotool getwindowgeometry --shell "$2")
  eval "$geometry"
  # Right of the thumbnail list, below the ribbon, above the status bar.
  convert "$1" -crop "$((WIDTH - 300))x$((HEIGHT - 220))+$((X + 250))+$((Y + 160))" +repage \
    -format %k info:
}

# 1. The document opens in a window titled with its name, showing a page.
"$bin/quillmark" "$file" >"$out/run1.log" 2>&1 &
app=$!
pids+=($app)
win=$(wait_window "$name" 60) || fail "no window titled $name"
sleep 1
colours=$(page_colours "$out/opened.png" "$win")
echo "page area colours: $colours"
[ "${colours:-0}" -gt 8 ] || fail "the page area is blank ($colours colours)"

# 2. A change (EDIT > Add Text), undone and redone; then Ctrl+W: the close
# prompt; Escape keeps it.
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool windowfocus --sync "$win"
# The Add Text button: the third of the EDIT tab, under the tab row.
xdotool mousemove --sync $((X + ${ADD_TEXT_X:-175})) $((Y + ${ADD_TEXT_Y:-62})) click 1
changed=$(wait_window "\\*$name" 10) || { import -window root "$out/no-change.png"; fail "the title does not show the change"; }
import -window root "$out/changed.png"
# Ctrl+Z takes the new block away (no change left), Ctrl+Y brings it back.
xdotool key ctrl+z
wait_window "$name" 10 >/dev/null || { import -window root "$out/not-undone.png"; fail "Ctrl+Z did not undo Add Text"; }
xdotool key ctrl+y
wait_window "\\*$name" 10 >/dev/null || { import -window root "$out/not-redone.png"; fail "Ctrl+Y did not redo Add Text"; }
xdotool key ctrl+w
prompt=$(wait_window "Close" 10) || fail "Ctrl+W showed no close prompt"
import -window root "$out/prompt.png"
xdotool windowfocus --sync "$prompt"; xdotool key Escape
sleep 1
xdotool search --name "^Close\$" >/dev/null 2>&1 && fail "Escape did not dismiss the prompt"
wait_window "\\*$name" 5 >/dev/null || fail "the document did not stay open after Escape"
kill "$app"

# 3. Ctrl+Q ends the program with status 0.
"$bin/quillmark" "$file" >"$out/run2.log" 2>&1 &
app=$!
pids+=($app)
win=$(wait_window "$name" 60) || fail "no window titled $name on the second run"
sleep 0.5
xdotool windowfocus --sync "$win"
xdotool key ctrl+q
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "Ctrl+Q did not end the program"
wait "$app"
status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"

# 4. Page Down, a double click on page 2's text block, typing, Ctrl+S.
name=$(basename "$twopages")
saved="$out/typed.folx"
typed="Quillmark42"
printf '[FOLX]\nSaving Remind=0\n' >"$out/appdata/Vorlune Software/Quillmark/Config.ini"
# The block's centre in page pixels, from what the document holds.
read -r bx by < <("$bin/quillmark" --info "$twopages" 2>/dev/null | python3 -c '
import json, sys
page = json.loads(sys.stdin.readline())["pages"][1]
f = next(v["frame"] for v in page["views"] if v["kind"] == "text")
print((f[0] + f[2]) // 2, (f[1] + f[3]) // 2)')
[ -n "${bx:-}" ] || fail "no text block on page 2 of $twopages"
open_window "$twopages" run3.log
import -window root "$out/page1.png"
xdotool key Next
sleep 1
import -window root "$out/page2.png"
cmp -s <(convert "$out/page1.png" rgb:-) <(convert "$out/page2.png" rgb:-) && fail "Page Down did not change the page"
# The page starts at page point (0, 0).
page_origin "$out/page2.png"
xdotool mousemove --sync $((ox + bx)) $((oy + by)) click --repeat 2 --delay 120 1
sleep 0.5
xdotool type --delay 30 "$typed"
wait_window "\\*$name" 10 >/dev/null || { import -window root "$out/not-typed.png"; fail "typing changed nothing"; }
import -window root "$out/typed.png"
save_with_ctrl_s "$saved"
"$bin/quillmark" --info "$saved" 2>"$out/info.log" | python3 -c '
import json, sys
page = json.loads(sys.stdin.readline())["pages"][1]
sys.exit(0 if any(sys.argv[1] in v.get("text", "") for v in page["views"]) else 1)' "$typed" ||
  fail "the package does not hold the typed text on page 2"
kill "$app"
echo "PASS (screenshots in $out)"
