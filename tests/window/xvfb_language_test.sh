#!/usr/bin/env bash
# The window in the user's language with the real program on a real X server
# (Xvfb): started with LANGUAGE=de, and with LANGUAGE=fr, its tab row and
# ribbon differ from the English ones of a run with LANGUAGE=C (the
# screenshots show DATEI, BEARBEITEN ... and FICHIER, ÉDITION ...), and so
# does its application menu.
# Usage: xvfb_language_test.sh BIN_DIR FILE OUT_DIR. Exit 77: skipped.
set -uo pipefail

bin=$1 file=$2 out=$3
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -f "$file" ] || { echo "SKIP: $file not found (corpus)"; exit 77; }

source "$(dirname "$0")/xvfb_session.sh"
name=$(basename "$file")
# The tab row and the ribbon's groups of the window in screenshot $1.
ribbon() { convert "$1" -crop "${WIDTH}x110+$X+$Y" +repage rgb:- | md5sum; }

for language in C de fr; do
  LANGUAGE=$language open_window "$file" "run-$language.log"
  sleep 0.5
  import -window root "$out/window-$language.png"
  eval "ribbon_$language='$(ribbon "$out/window-$language.png")'"
  # The application menu's column (Öffnen, Speichern ... / Ouvrir,
  # Enregistrer ...): FILE clicked, then Escape.
  xdotool mousemove --sync $((X + 30)) $((Y + 14)) click 1
  sleep 0.5
  import -window root "$out/menu-$language.png"
  eval "menu_$language='$(convert "$out/menu-$language.png" -crop "168x300+$X+$Y" +repage rgb:- | md5sum)'"
  xdotool key Escape
  sleep 0.2
  kill "$app"
  wait "$app" 2>/dev/null
done
[ "$ribbon_de" != "$ribbon_C" ] || fail "the window shows no German with LANGUAGE=de"
[ "$ribbon_fr" != "$ribbon_C" ] || fail "the window shows no French with LANGUAGE=fr"
[ "$ribbon_fr" != "$ribbon_de" ] || fail "the French and German windows look the same"
[ "$menu_de" != "$menu_C" ] || fail "the application menu shows no German with LANGUAGE=de"
[ "$menu_fr" != "$menu_C" ] || fail "the application menu shows no French with LANGUAGE=fr"
echo "PASS (screenshots in $out)"
