#!/usr/bin/env bash
# Wall time and peak memory of `quillmark --info` (engine, page passes,
# rendering, page records and their items, closing) on every corpus file,
# one /usr/bin/time -v run per file after one warm-up run.
#
#   bench/pages/bench-info.sh [BUILD_DIR] [CORPUS_DIR] [RUNS]
#
# Prints per file: pages, the best wall time of RUNS runs (seconds), the CPU
# time of that run (user + system, with the engine's child process), its peak
# resident memory (MiB) and the exit status; then the totals, and the medians
# over the files against the aim of 0.05 s. Files that do not open are listed
# with their status (1) and take part.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
corpus="${2:-$root/../shared/corpus}"
runs="${3:-3}"
. "$root/bench/corpus-common.sh"
bench_setup "quillmark kestrel kestrel-convert wren finch"

printf '%-50s %5s %9s %9s %9s %6s\n' file pages wall_s cpu_s peak_MiB status
: >"$work/walls.txt"
: >"$work/cpus.txt"
total_wall=0
max_rss=0
while IFS= read -r -d '' file; do
  "$bin" --info "$file" >/dev/null 2>&1 || true   # warm-up: page cache, fonts
  best_wall=""
  best_cpu=0
  best_rss=0
  status=0
  pages="-"
  for ((i = 0; i < runs; i++)); do
    status=0
    /usr/bin/time -v -o "$work/time.txt" "$bin" --info "$file" >"$work/out.json" 2>/dev/null || status=$?
    # /usr/bin/time reports a failing command's status itself; keep its figures.
    read_times "$work/time.txt"
    if [ -z "$best_wall" ] || awk -v a="$wall" -v b="$best_wall" 'BEGIN{exit !(a < b)}'; then
      best_wall=$wall
      best_cpu=$cpu
      best_rss=$rss
    fi
  done
  if [ "$status" -eq 0 ]; then
    pages=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["pageCount"])' "$work/out.json")
  fi
  printf '%-50s %5s %9.2f %9.2f %9.1f %6s\n' "${file#"$corpus"/}" "$pages" "$best_wall" "$best_cpu" \
    "$(awk -v k="$best_rss" 'BEGIN{print k / 1024}')" "$status"
  echo "$best_wall" >>"$work/walls.txt"
  echo "$best_cpu" >>"$work/cpus.txt"
  total_wall=$(awk -v a="$total_wall" -v b="$best_wall" 'BEGIN{print a + b}')
  max_rss=$(awk -v a="$max_rss" -v b="$best_rss" 'BEGIN{print (b > a) ? b : a}')
done < <(find "$corpus" -type f -iname '*.pub' -print0 | sort -z)

printf '%-50s %5s %9.2f %9s %9.1f\n' "total (wall) / largest peak" "" "$total_wall" "" \
  "$(awk -v k="$max_rss" 'BEGIN{print k / 1024}')"
echo "median over $(wc -l <"$work/walls.txt") files: wall $(median "$work/walls.txt") s, CPU $(median "$work/cpus.txt") s (aim: wall at most 0.05 s)"
