#!/usr/bin/env bash
# The system clipboard with the real program on a real X server (Xvfb), real
# keys (xdotool) and another program at the clipboard's other end (xclip):
#   a picture of page 3, clicked and copied with Ctrl+C, is read by xclip
#   as a PNG of the picture's own size;
#   a PNG that xclip puts on the clipboard, pasted with Ctrl+V, becomes a
#   new picture of page 3: the title gets its change mark, and the package
#   saved with Ctrl+S holds one picture more, of the PNG's size.
# Usage: xvfb_clipboard_test.sh BIN_DIR PICTURES_FILE OUT_DIR.
# Exit 77: skipped.
set -uo pipefail

bin=$1 pictures=$2 out=$3
for tool in Xvfb xdotool xclip import convert identify python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -f "$pictures" ] || { echo "SKIP: $pictures not found (corpus)"; exit 77; }

source "$(dirname "$0")/xvfb_session.sh"
printf '[FOLX]\nSaving Remind=0\n' >"$out/appdata/Vorlune Software/Quillmark/Config.ini"

# The pictures of page 3 of the package or document $1, one a line:
# frame left top right bottom, then the picture's width and height.
pictures_of() {
  "$bin/quillmark" --info "$1" 2>/dev/null | python3 -c '
import json, sys
for v in json.loads(sys.stdin.readline())["pages"][2]["views"]:
    if v["kind"] == "picture": print(*v["frame"], v["pictureWidth"], v["pictureHeight"])'
}

# 1. A picture of page 3 that no later object covers at its centre, near
# the top of the page, clicked and copied.
name=$(basename "$pictures")
read -r pl pt pr pb pw ph < <("$bin/quillmark" --info "$pictures" 2>/dev/null | python3 -c '
import json, sys
views = json.loads(sys.stdin.readline())["pages"][2]["views"]
def holds(f, x, y): return f[0] <= x <= f[2] and f[1] <= y <= f[3]
for i, v in sorted(enumerate(views), key=lambda iv: iv[1]["frame"][1]):
    f = v["frame"]; x, y = (f[0] + f[2]) // 2, (f[1] + f[3]) // 2
    if v["kind"] == "picture" and f[3] < 500 and not any(holds(w["frame"], x, y) for w in views[i + 1:]):
        print(*f, v["pictureWidth"], v["pictureHeight"]); break')
[ -n "${ph:-}" ] || fail "no uncovered picture near the top of page 3 of $pictures"
before=$(pictures_of "$pictures" | wc -l)
open_window "$pictures" run.log
xdotool key Next Next
sleep 1.5
import -window root "$out/page3.png"
page_top_left "$out/page3.png"
xdotool mousemove --sync $((ox + (pl + pr) / 2)) $((oy + (pt + pb) / 2)) click 1
sleep 0.5
xdotool key ctrl+c
sleep 0.5
timeout 10 xclip -selection clipboard -t TARGETS -o >"$out/targets.txt" 2>&1 || fail "xclip read no targets"
grep -qx 'image/png' "$out/targets.txt" || fail "the copied picture is not offered as image/png: $(tr '\n' ' ' <"$out/targets.txt")"
grep -qx 'application/x-quillmark-object' "$out/targets.txt" || fail "the copy is not offered in the program's own form"
timeout 10 xclip -selection clipboard -t image/png -o >"$out/copied.png" || fail "xclip could not read the copied picture"
[ "$(head -c 8 "$out/copied.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the copied picture is not a PNG"
[ "$(identify -format '%w %h' "$out/copied.png")" = "$pw $ph" ] ||
  fail "the copied picture is $(identify -format '%w x %h' "$out/copied.png"), not $pw x $ph"

# 2. A PNG put on the clipboard by xclip, pasted with Ctrl+V.
convert -size 90x60 xc:'rgb(220,60,40)' -fill 'rgb(40,60,220)' -draw 'rectangle 10,10 50,40' "$out/outside.png"
xclip -quiet -selection clipboard -t image/png -i "$out/outside.png" >"$out/xclip.log" 2>&1 &
pids+=($!)
sleep 0.5
xdotool windowfocus --sync "$win"
xdotool key ctrl+v
wait_window "\\*$name" 10 >/dev/null || fail "Ctrl+V of an image changed nothing (no * in the title)"
sleep 0.5
import -window root "$out/pasted.png"
saved="$out/pasted.folx"
save_with_ctrl_s "$saved"
after=$(pictures_of "$saved" | wc -l)
[ "$after" -eq $((before + 1)) ] || fail "page 3 holds $after pictures after the paste, not $((before + 1))"
pictures_of "$saved" | awk '$5 == 90 && $6 == 60' | grep -q . || fail "no picture of 90 x 60 on page 3 after the paste"
kill "$app"
echo "PASS (screenshots in $out)"
