# Sourced by the Xvfb window tests, with $out set: a display of the test's
# own, the program's data folder in $out/appdata, `fail`, `wait_window`, and
# every process added to `pids` ended when the test ends.
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
}
trap cleanup EXIT
fail() {
  [ -n "${DISPLAY:-}" ] && import -window root "$out/failed.png" 2>/dev/null
  echo "FAIL: $*"
  exit 1
}

rm -rf "$out" && mkdir -p "$out/appdata/Vorlune Software/Quillmark"
# A display of our own: Xvfb picks a free number and writes it to fd 3.
# -noreset: by default the server resets when its last client leaves, and
# refuses connections while it does, so the program started just after a
# probe such as xdotool could find no display.
# The screen is 1280 x 900 unless $xvfb_screen names another.
Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1280x900x24}" -nolisten tcp -noreset 3>"$out/display" 2>"$out/xvfb.log" &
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

# Starts the program on $1 (output in $out/$2), waits for the window titled
# $name and focuses it: sets app, win and the window's X, Y, WIDTH, HEIGHT.
open_window() {
  "$bin/quillmark" "$1" >"$out/$2" 2>&1 &
  app=$!
  pids+=($app)
  win=$(wait_window "$name" 60) || fail "no window titled $name"
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool windowfocus --sync "$win"
}
# The screen position of the shown page's top-left corner in the screenshot
# $1, found as the white page right of the thumbnails and below the ribbon:
# sets ox and oy.
page_origin() {
  local px py
  read -r px py < <(convert "$1" -crop "$((WIDTH - 200))x$((HEIGHT - 260))+$((X + 190))+$((Y + 150))" +repage \
    -fill black +opaque white -trim -format '%X %Y\n' info: | tr -d '+')
  [ -n "${px:-}" ] || fail "no page found on the screen"
  ox=$((X + 190 + px)) oy=$((Y + 150 + py))
}
# The screen position of the shown page's top-left corner in screenshot $1,
# with the page scrolled to its top: the white right of the thumbnails and
# below the ribbon's lower edge. Sets ox and oy.
page_top_left() {
  local px py
  read -r px py < <(convert "$1" -crop "$((WIDTH - 200))x$((HEIGHT - 200))+$((X + 180))+$((Y + 115))" +repage \
    -fill black +opaque white -trim -format '%X %Y\n' info: | tr -d '+')
  [ -n "${px:-}" ] || fail "no page found on the screen"
  ox=$((X + 180 + px)) oy=$((Y + 115 + py))
}
# Ctrl+S, the save dialog answered by typing the path $1; fails unless the
# window's title names the package, unmarked, and the package is there.
save_with_ctrl_s() {
  xdotool key ctrl+s
  local dialog
  dialog=$(wait_window "Save file" 10) || fail "Ctrl+S showed no save dialog"
  xdotool windowfocus --sync "$dialog"
  sleep 0.5
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
  wait_window "$(basename "$1")" 20 >/dev/null || fail "the save did not end"
  [ -f "$1" ] || fail "no package was written"
}
