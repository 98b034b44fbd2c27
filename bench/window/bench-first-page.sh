#!/usr/bin/env bash
# Start to first page shown, for every corpus document: the window opens the
# document named on its command line and ends once page 1 has been painted
# (QUILLMARK_QUIT_AFTER_FIRST_PAGE). Wall time and peak memory come from
# /usr/bin/time -v; target: at most 0.3 s per document. Then one window is left
# open on a document and its CPU time is sampled: once shown it must be idle.
#
#   bench/window/bench-first-page.sh BUILD_DIR [CORPUS]
#
# Runs on the offscreen platform, or on $DISPLAY when QT_QPA_PLATFORM=xcb.
set -uo pipefail

build=${1:?usage: bench-first-page.sh BUILD_DIR [CORPUS]}
corpus=${2:-$(dirname "$0")/../../../shared/corpus}
bin="$build/bin/quillmark"
[ -x "$bin" ] || { echo "no $bin"; exit 1; }
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export APPDATA="$work/appdata"

printf '%-58s %8s %10s %s\n' document seconds peak-MiB result
over=0
while IFS= read -r -d '' file; do
  QUILLMARK_QUIT_AFTER_FIRST_PAGE=1 /usr/bin/time -v "$bin" "$file" >/dev/null 2>"$work/time.txt"
  status=$?
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
  seconds=$(awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; printf "%.2f", s }' <<<"$wall")
  peak=$(awk '/Maximum resident set size/ { printf "%.0f", $NF / 1024 }' "$work/time.txt")
  result=shown
  [ "$status" -eq 0 ] || result="not opened (status $status)"
  awk -v s="$seconds" 'BEGIN { exit !(s > 0.3) }' && [ "$status" -eq 0 ] && { result="$result, over 0.3 s"; over=$((over + 1)); }
  printf '%-58s %8s %10s %s\n' "${file#"$corpus"/}" "$seconds" "$peak" "$result"
done < <(find "$corpus" -iname '*.pub' -print0 | sort -z)

# Idle once shown: CPU ticks used over 3 s by a window showing a document.
sample="$corpus/9.0/text-format.pub"
[ -f "$sample" ] || sample=$(find "$corpus" -iname '*.pub' | sort | sed -n 3p)
"$bin" "$sample" >/dev/null 2>&1 &
pid=$!
sleep 8
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(ticks)
sleep 3
after=$(ticks)
kill "$pid"
wait "$pid" 2>/dev/null
echo "idle window on ${sample#"$corpus"/}: $((after - before)) CPU ticks in 3 s (0 is idle)"
echo "documents over 0.3 s: $over"
