#!/usr/bin/env bash
# Wall time of the installed `quillmark --thumbnail FILE OUT.png SIZE`, as a
# file manager runs it for a preview, on every corpus file: the build is
# installed into a temporary prefix first. The aim is under 0.5 s a file.
#
#   bench/desktop/bench-thumbnail.sh [BUILD_DIR] [CORPUS_DIR] [RUNS] [SIZE]
#
# Prints per file: the best wall time of RUNS runs (seconds), the peak
# resident memory of that run (MiB), the exit status and whether it is within
# 0.5 s; then the slowest file and the count within the aim.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
corpus="${2:-$root/../shared/corpus}"
runs="${3:-5}"
size="${4:-256}"
. "$root/bench/corpus-common.sh"
bench_setup "quillmark kestrel kestrel-convert wren finch osprey qm_app_icons"

cmake --install "$build" --prefix "$work/prefix" >/dev/null
bin="$work/prefix/bin/quillmark"

printf '%-50s %9s %9s %6s %s\n' file wall_s peak_MiB status within_0.5s
slowest=0
within=0
count=0
while IFS= read -r -d '' file; do
  "$bin" --thumbnail "$file" "$work/thumb.png" "$size" >/dev/null 2>&1 || true   # warm-up
  best_of_runs "$runs" "$bin" --thumbnail "$file" "$work/thumb.png" "$size"
  ok=$(awk -v w="$best_wall" 'BEGIN{print (w < 0.5) ? "yes" : "no"}')
  printf '%-50s %9.2f %9.1f %6s %s\n' "${file#"$corpus"/}" "$best_wall" \
    "$(awk -v k="$best_rss" 'BEGIN{print k / 1024}')" "$best_status" "$ok"
  count=$((count + 1))
  [ "$ok" = no ] || within=$((within + 1))
  slowest=$(awk -v a="$slowest" -v b="$best_wall" 'BEGIN{print (b > a) ? b : a}')
done < <(find "$corpus" -type f -iname '*.pub' -print0 | sort -z)

printf 'slowest %.2f s; %d of %d files within 0.5 s (size %s)\n' "$slowest" "$within" "$count" "$size"
