#!/usr/bin/env bash
# Picture export of every corpus file: `quillmark --convert FILE --to OUT.png`
# (open, build, compose every page, write), one /usr/bin/time -v run per
# file after a warm-up run.
#
#   bench/images/bench-export.sh [BUILD_DIR] [CORPUS_DIR] [EXT]
#
# Prints per file: pages written, wall time (seconds), wall time per page,
# peak resident memory (MiB) and the exit status; then the totals. EXT is
# png (default), jpg, gif, tiff or bmp.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
corpus="${2:-$root/../shared/corpus}"
ext="${3:-png}"
. "$root/bench/corpus-common.sh"
bench_setup "quillmark kestrel kestrel-convert wren finch"

printf '%-50s %5s %8s %10s %9s %6s\n' file pages wall_s s_per_page peak_MiB status
total_wall=0
total_pages=0
max_rss=0
while IFS= read -r -d '' file; do
  rm -rf "$work/out" && mkdir -p "$work/out"
  "$bin" --convert "$file" --to "$work/out/page.$ext" >/dev/null 2>&1 || true   # warm-up
  rm -rf "$work/out" && mkdir -p "$work/out"
  status=0
  /usr/bin/time -v -o "$work/time.txt" "$bin" --convert "$file" --to "$work/out/page.$ext" \
    >/dev/null 2>&1 || status=$?
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {
           n = split($2, p, ":"); s = 0; for (k = 1; k <= n; k++) s = s * 60 + p[k]; print s }' "$work/time.txt")
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
  pages=$(find "$work/out" -type f | wc -l)
  per_page=$(awk -v w="$wall" -v p="$pages" 'BEGIN{ if (p > 0) printf "%.3f", w / p; else print "-" }')
  printf '%-50s %5s %8.2f %10s %9.1f %6s\n' "${file#"$corpus"/}" "$pages" "$wall" "$per_page" \
    "$(awk -v k="$rss" 'BEGIN{print k / 1024}')" "$status"
  total_wall=$(awk -v a="$total_wall" -v b="$wall" 'BEGIN{print a + b}')
  total_pages=$((total_pages + pages))
  max_rss=$(awk -v a="$max_rss" -v b="$rss" 'BEGIN{print (b > a) ? b : a}')
done < <(find "$corpus" -type f -iname '*.pub' -print0 | sort -z)

printf '%-50s %5s %8.2f %10s %9.1f\n' "total / largest peak" "$total_pages" "$total_wall" \
  "$(awk -v w="$total_wall" -v p="$total_pages" 'BEGIN{ if (p > 0) printf "%.3f", w / p; else print "-" }')" \
  "$(awk -v k="$max_rss" 'BEGIN{print k / 1024}')"
