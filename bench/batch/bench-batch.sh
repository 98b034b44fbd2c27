#!/usr/bin/env bash
# A whole archive at once: every corpus file converted to PDF by one batch,
# `quillmark --convert FILE... --to DIR/ --format pdf` (one worker per core),
# side by side in the same run with LibreOffice's batch mode
# (`soffice --headless --convert-to pdf --outdir DIR FILE...`, one process,
# its profile made beforehand) when it is installed. Best of RUNS runs each,
# under /usr/bin/time -v: wall time, CPU time (user + system of all its
# processes), and the peak resident memory of the largest single process of
# the run.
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
soffice="${SOFFICE-$(command -v soffice || true)}"   # SOFFICE= leaves LibreOffice out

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

# Each run starts from an empty output folder.
PREPARE='rm -rf "$work/out"; mkdir -p "$work/out"'
best_of() {
  best_of_runs "$runs" "$@"
  written=$(find "$work/out" -name '*.pdf' | wc -l)
}

mib() { awk -v k="$1" 'BEGIN{printf "%.1f", k / 1024}'; }

echo "archive: ${#files[@]} Publisher files, $(nproc) cores"
best_of "$bin" --convert "${files[@]}" --to "$work/out/" --format pdf
q_wall=$best_wall
printf '%-12s %8.2f s  CPU %7.2f s  %4d PDFs  peak %s MiB\n' quillmark "$best_wall" "$best_cpu" "$written" "$(mib "$best_rss")"

if [ -n "$soffice" ]; then
  profile="file://$work/lo-profile"
  "$soffice" -env:UserInstallation="$profile" --headless --terminate_after_init >/dev/null 2>&1 || true
  best_of "$soffice" -env:UserInstallation="$profile" --headless --convert-to pdf --outdir "$work/out" "${files[@]}"
  printf '%-12s %8.2f s  CPU %7.2f s  %4d PDFs  peak %s MiB\n' LibreOffice "$best_wall" "$best_cpu" "$written" "$(mib "$best_rss")"
  awk -v q="$q_wall" -v l="$best_wall" 'BEGIN{printf "ratio quillmark / LibreOffice (wall): %.2f (aim: at most 0.2)\n", q / l}'
else
  echo "LibreOffice (soffice) is not installed or left out (SOFFICE=): no comparison (package libreoffice-draw-nogui)."
fi
