#!/usr/bin/env bash
# A whole archive at once: every corpus file converted to PDF by one batch,
# `quillmark --convert FILE... --to DIR/ --format pdf` (one worker per core),
# side by side in the same run with LibreOffice's batch mode
# (`soffice --headless --convert-to pdf --outdir DIR FILE...`, one process,
# its profile made beforehand) when it is installed. Best of RUNS runs each,
# under /usr/bin/time -v: wall time, and the peak resident memory of the
# largest single process of the run.
#
#   bench/batch/bench-batch.sh [BUILD_DIR] [CORPUS_DIR] [RUNS] [COPIES]
#
# COPIES (default 1) repeats the corpus under other names, for a larger
# archive.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
corpus="${2:-$root/../shared/corpus}"
runs="${3:-3}"
copies="${4:-1}"
. "$root/bench/corpus-common.sh"
bench_setup "quillmark kestrel kestrel-convert wren finch osprey"
soffice="$(command -v soffice || true)"

# The archive: the corpus files, COPIES times, each under a name of its own.
mkdir -p "$work/archive"
n=0
while IFS= read -r -d '' file; do
  for ((c = 1; c <= copies; c++)); do
    n=$((n + 1))
    ext="${file##*.}"
    cp "$file" "$work/archive/$(printf '%04d' "$n")-$(basename "${file%.*}").${ext,,}"
  done
done < <(find "$corpus" -type f -iname '*.pub' -print0 | sort -z)
files=("$work/archive"/*)

# best_of CMD...: best wall time (s) and its peak memory (KiB) of `runs` runs.
best_of() {
  best_wall=""
  best_rss=0
  for ((i = 0; i < runs; i++)); do
    rm -rf "$work/out"
    mkdir -p "$work/out"
    /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null 2>&1 || true
    local wall rss
    wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {
             n = split($2, p, ":"); t = 0; for (k = 1; k <= n; k++) t = t * 60 + p[k]; print t }' "$work/time.txt")
    rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
    if [ -z "$best_wall" ] || awk -v a="$wall" -v b="$best_wall" 'BEGIN{exit !(a < b)}'; then
      best_wall=$wall
      best_rss=$rss
    fi
  done
  written=$(find "$work/out" -name '*.pdf' | wc -l)
}

mib() { awk -v k="$1" 'BEGIN{printf "%.1f", k / 1024}'; }

echo "archive: ${#files[@]} Publisher files, $(nproc) cores"
best_of "$bin" --convert "${files[@]}" --to "$work/out/" --format pdf
q_wall=$best_wall
printf '%-12s %8.2f s  %4d PDFs  peak %s MiB\n' quillmark "$best_wall" "$written" "$(mib "$best_rss")"

if [ -n "$soffice" ]; then
  profile="file://$work/lo-profile"
  "$soffice" -env:UserInstallation="$profile" --headless --terminate_after_init >/dev/null 2>&1 || true
  best_of "$soffice" -env:UserInstallation="$profile" --headless --convert-to pdf --outdir "$work/out" "${files[@]}"
  printf '%-12s %8.2f s  %4d PDFs  peak %s MiB\n' LibreOffice "$best_wall" "$written" "$(mib "$best_rss")"
  awk -v q="$q_wall" -v l="$best_wall" 'BEGIN{printf "ratio quillmark / LibreOffice: %.2f\n", q / l}'
else
  echo "LibreOffice (soffice) is not installed: no comparison (package libreoffice-draw-nogui)."
fi
