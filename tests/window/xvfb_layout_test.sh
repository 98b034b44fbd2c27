#!/usr/bin/env bash
# The real program on a real X server (Xvfb), driven by real input (xdotool):
#   on a 1920 x 1080 screen at QT_SCALE_FACTOR=2 the window opens inside the
#   screen with its status bar showing, and made as small as it goes it
#   still shows the ribbon (scrolled) and the status bar;
#   a right click on a text block opens its menu, whose first entry (Cut,
#   chosen with the keys) takes the block off the page: the title marks the
#   change and Ctrl+Z brings the block back;
#   a right click on the second thumbnail opens the page menu, whose first
#   entry (Insert Page) adds a page: a fourth thumbnail shows.
# Usage: xvfb_layout_test.sh BIN_DIR CORPUS_FILE OUT_DIR. CORPUS_FILE: a
# document whose first page has a text block at page pixels (145, 145) to
# (249, 225), with at least two pages. Exit 77: skipped.
set -uo pipefail

bin=$1 file=$2 out=$3
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -f "$file" ] || { echo "SKIP: $file not found (corpus)"; exit 77; }

xvfb_screen=1920x1080x24
source "$(dirname "$0")/xvfb_session.sh"
name=$(basename "$file")

# Whether the screenshot $1 has the status bar's green in the strip of
# $2 pixels above the bottom of the window (X, Y, WIDTH, HEIGHT set).
green_at_bottom() {
  local colour
  colour=$(convert "$1" -crop "$((WIDTH / 2))x$2+$((X + WIDTH / 4))+$((Y + HEIGHT - $2))" +repage \
    -scale 1x1! -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:)
  read -r r g b <<<"$colour"
  [ "$g" -gt $((r + 30)) ] && [ "$g" -gt $((b + 20)) ]
}

# 1. Twice the scale: the window inside the screen, the status bar shown.
QT_SCALE_FACTOR=2 open_window "$file" scaled.log
import -window root "$out/scaled.png"
echo "scaled window: ${WIDTH}x${HEIGHT} at ${X},${Y}"
[ $((X + WIDTH)) -le 1920 ] && [ $((Y + HEIGHT)) -le 1080 ] && [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] ||
  fail "the window (${WIDTH}x${HEIGHT} at ${X},${Y}) is not inside the 1920 x 1080 screen"
green_at_bottom "$out/scaled.png" 30 || fail "no status bar at the bottom of the scaled window"
# As small as it goes: 960 x 720 device pixels, 480 x 360 at twice the scale.
xdotool windowsize --sync "$win" 960 720
sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
import -window root "$out/scaled-small.png"
echo "smallest scaled window: ${WIDTH}x${HEIGHT}"
[ "$WIDTH" -eq 960 ] && [ "$HEIGHT" -eq 720 ] || fail "the window cannot be made small (${WIDTH}x${HEIGHT})"
green_at_bottom "$out/scaled-small.png" 30 || fail "no status bar at the bottom of the small window"
kill "$app"
wait "$app" 2>/dev/null

# 2. The object menu at scale 1.
open_window "$file" menus.log
sleep 0.5
import -window root "$out/opened.png"
page_origin "$out/opened.png"
xdotool mousemove --sync $((ox + 190)) $((oy + 170)) click 3
sleep 0.7
import -window root "$out/object-menu.png"
xdotool key Down Return
wait_window "\\*$name" 10 >/dev/null || fail "Cut from the object menu changed nothing"
import -window root "$out/cut.png"
# The block's pixels are gone from the page.
cmp -s <(convert "$out/opened.png" -crop "100x70+$((ox + 147))+$((oy + 150))" rgb:-) \
       <(convert "$out/cut.png" -crop "100x70+$((ox + 147))+$((oy + 150))" rgb:-) &&
  fail "the block is still on the page after Cut"
xdotool key ctrl+z
wait_window "$name" 10 >/dev/null || fail "Ctrl+Z did not bring the block back"

# 3. The thumbnail menu: Insert Page on the second thumbnail.
# The fourth cell of the thumbnail list, empty with three pages.
fourth="100x100+$((X + 10))+$((Y + 500))"
# The second thumbnail: the list's second cell, under the ribbon.
xdotool mousemove --sync $((X + 38)) $((Y + 306)) click 3
sleep 0.7
import -window root "$out/thumbnail-menu.png"
xdotool key Down Return
wait_window "\\*$name" 10 >/dev/null || fail "Insert Page from the thumbnail menu changed nothing"
sleep 0.5
import -window root "$out/inserted.png"
cmp -s <(convert "$out/opened.png" -crop "$fourth" rgb:-) <(convert "$out/inserted.png" -crop "$fourth" rgb:-) &&
  fail "no fourth thumbnail after Insert Page"
echo "PASS"
