#!/usr/bin/env bash
# Page objects with the real program on a real X server (Xvfb) and real input
# (xdotool):
#   the first click on a picture, right after opening (page 3 of a
#   document of pictures), selects it: its handles show;
#   a click on Add Text, then typing: the letters go into the new block,
#   and Ctrl+S saves them;
#   the new block's middle-right and middle-bottom handles, dragged out and
#   in, resize it along their own edges and move it nowhere (the saved
#   package read back with --info); a second Ctrl+S writes that package without
#   asking.
# Usage: xvfb_objects_test.sh BIN_DIR TEXT_FILE PICTURES_FILE OUT_DIR.
# Exit 77: skipped.
set -uo pipefail

bin=$1 file=$2 pictures=$3 out=$4
for tool in Xvfb xdotool import convert python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -f "$file" ] && [ -f "$pictures" ] || { echo "SKIP: $file or $pictures not found (corpus)"; exit 77; }

source "$(dirname "$0")/xvfb_session.sh"
printf '[FOLX]\nSaving Remind=0\n' >"$out/appdata/Vorlune Software/Quillmark/Config.ini"

# The pixels of the 8 x 8 square at screen point ($2, $3) of screenshot $1.
square() { convert "$1" -crop "8x8+$2+$3" +repage rgb:- | md5sum; }

# 1. The first click on a picture of page 3 selects it.
name=$(basename "$pictures")
# A picture of page 3 that no later object covers at its centre, near the
# top of the page: its frame in page pixels.
read -r pl pt pr pb < <("$bin/quillmark" --info "$pictures" 2>/dev/null | python3 -c '
import json, sys
views = json.loads(sys.stdin.readline())["pages"][2]["views"]
def holds(f, x, y): return f[0] <= x <= f[2] and f[1] <= y <= f[3]
for i, v in sorted(enumerate(views), key=lambda iv: iv[1]["frame"][1]):
    f = v["frame"]; x, y = (f[0] + f[2]) // 2, (f[1] + f[3]) // 2
    if v["kind"] == "picture" and f[3] < 500 and not any(holds(w["frame"], x, y) for w in views[i + 1:]):
        print(*f); break')
[ -n "${pb:-}" ] || fail "no uncovered picture near the top of page 3 of $pictures"
open_window "$pictures" run1.log
xdotool key Next Next
sleep 1.5
import -window root "$out/page3.png"
page_top_left "$out/page3.png"
xdotool mousemove --sync $((ox + (pl + pr) / 2)) $((oy + (pt + pb) / 2)) click 1
sleep 0.6
import -window root "$out/picture-clicked.png"
# Handles 0 (top-left) and 7 (bottom-right) lie just outside the frame.
for corner in "$((ox + pl - 8)) $((oy + pt - 8))" "$((ox + pr)) $((oy + pb))"; do
  # shellcheck disable=SC2086
  [ "$(square "$out/page3.png" $corner)" != "$(square "$out/picture-clicked.png" $corner)" ] ||
    fail "the first click on a picture showed no handle at $corner"
done
kill "$app"

# 2. Add Text, typing, Ctrl+S.
name=$(basename "$file")
typed="Hello"
open_window "$file" run2.log
# The Add Text button: the third of the EDIT tab, under the tab row.
xdotool mousemove --sync $((X + ${ADD_TEXT_X:-175})) $((Y + ${ADD_TEXT_Y:-62})) click 1
sleep 0.5
xdotool type --delay 40 "$typed"
sleep 0.3
import -window root "$out/added-typed.png"
first="$out/typed.folx"
save_with_ctrl_s "$first"
# The frame of the block holding the typed text, in page pixels.
frame_of() {
  "$bin/quillmark" --info "$1" 2>/dev/null | python3 -c '
import json, sys
views = json.loads(sys.stdin.readline())["pages"][0]["views"]
print(*next((v["frame"] for v in views if v["kind"] == "text" and v["text"].strip() == sys.argv[1]), []))' "$typed"
}
read -r l t r b < <(frame_of "$first")
[ -n "${b:-}" ] || fail "the package holds no block with the typed \"$typed\" (typing went nowhere)"

# 3. The middle-right handle dragged 60 out then 40 back, the middle-bottom
# one 30 out then 40 back, each in small moves: only those edges move.
xdotool windowfocus --sync "$win"
xdotool key Escape  # typing ends; the block stays selected
sleep 0.3
import -window root "$out/before-drag.png"
page_top_left "$out/before-drag.png"
drag() {  # from screen point ($1, $2) by ($3, $4) in five moves
  xdotool mousemove --sync "$1" "$2" mousedown 1
  for k in 1 2 3 4 5; do
    xdotool mousemove --sync $(($1 + $3 * k / 5)) $(($2 + $4 * k / 5))
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.3
}
cy=$((t + (b - t - 8) / 2 + 4))
drag $((ox + r + 4)) $((oy + cy)) 60 3
drag $((ox + r + 64)) $((oy + cy)) -40 -2
cx=$((l + (r + 20 - l - 8) / 2 + 4))
drag $((ox + cx)) $((oy + b + 4)) 4 30
drag $((ox + cx)) $((oy + b + 34)) -3 -40
import -window root "$out/dragged.png"
# Ctrl+S again writes the package the document was saved to, without a
# dialog: the title loses its change mark.
before_save=$(stat -c %Y.%s "$first")
sleep 1
xdotool key ctrl+s
wait_window "$(basename "$first")" 20 >/dev/null || fail "the second Ctrl+S did not save"
xdotool search --name "^Save file\$" >/dev/null 2>&1 && fail "the second Ctrl+S asked for a file name"
[ "$(stat -c %Y.%s "$first")" != "$before_save" ] || fail "the second Ctrl+S did not write $first"
read -r l2 t2 r2 b2 < <(frame_of "$first")
expected="$l $t $((r + 20)) $((b - 10))"
[ "$l2 $t2 $r2 $b2" = "$expected" ] || fail "after the handle drags the block is at $l2 $t2 $r2 $b2, not $expected"
kill "$app"
echo "PASS (screenshots in $out)"
