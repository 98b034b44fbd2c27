#!/usr/bin/env bash
# The real program on a real X server (Xvfb), driven by real input (xdotool):
#   quillmark FILE shows a window titled with the file name and a page;
#   Ctrl+W on a changed document shows the close prompt, Escape keeps it;
#   Ctrl+Q ends the program with status 0.
# Usage: xvfb_window_test.sh BIN_DIR CORPUS_FILE OUT_DIR. Exit 77: skipped.
set -uo pipefail

bin=$1 file=$2 out=$3
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -f "$file" ] || { echo "SKIP: $file not found (corpus)"; exit 77; }

rm -rf "$out" && mkdir -p "$out/appdata"
name=$(basename "$file")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A display of our own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
pids+=($!)
for _ in $(seq 50); do [ -s "$out/display" ] && break; sleep 0.1; done
sleep 0.2
[ -s "$out/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$out/display")"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb does not answer on $DISPLAY"
export APPDATA="$out/appdata" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

# Waits up to $2 seconds for a window whose title is exactly $1; prints its id.
wait_window() {
  local id
  for _ in $(seq $(($2 * 10))); do
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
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

# 2. A change (EDIT > Add Text), then Ctrl+W: the close prompt; Escape keeps it.
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool windowfocus --sync "$win"
# The Add Text button: the third of the EDIT tab, under the tab row.
xdotool mousemove --sync $((X + ${ADD_TEXT_X:-175})) $((Y + ${ADD_TEXT_Y:-62})) click 1
changed=$(wait_window "\\*$name" 10) || { import -window root "$out/no-change.png"; fail "the title does not show the change"; }
import -window root "$out/changed.png"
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
echo "PASS (screenshots in $out)"
