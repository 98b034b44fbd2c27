#!/usr/bin/env bash
# Wall time and peak memory of `quillmark --convert FILE --to OUT.pdf` on every
# corpus file, side by side in the same run with LibreOffice's own
# Publisher import (`soffice --headless --convert-to pdf`) when it is
# installed. One warm-up run per program and file, then the best of RUNS
# runs, each under /usr/bin/time -v.
#
#   bench/pdf/bench-pdf.sh [BUILD_DIR] [CORPUS_DIR] [RUNS]
#
# Prints per file: pages, wall time (seconds) and peak resident memory (MiB)
# of each program, with its exit status (1 for LibreOffice when it wrote no
# PDF, since soffice exits 0 even then); then the medians per program (wall,
# and CPU time: user + system with child processes), the medians over the
# files both converted with their ratio (aim: at most 0.2), and quillmark's
# largest peak.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
corpus="${2:-$root/../shared/corpus}"
runs="${3:-3}"
. "$root/bench/corpus-common.sh"
bench_setup "quillmark kestrel kestrel-convert wren finch osprey"
soffice="${SOFFICE-$(command -v soffice || true)}"   # SOFFICE= leaves LibreOffice out

# LibreOffice keeps its profile here, made during the first warm-up.
lo_profile="file://$work/lo-profile"

# best_of CMD...: the fastest of `runs` runs of CMD: best_wall (s),
# best_cpu (s), best_rss (KiB) and status of that run.
best_of() {
  best_of_runs "$runs" "$@"
  status=$best_status
}

pages_of() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ {print $2}' || true; }
mib() { awk -v k="$1" 'BEGIN{printf "%.1f", k / 1024}'; }

printf '%-46s | %5s %8s %8s %4s | %5s %8s %8s %4s\n' file pages wall_s peakMiB rc \
  pages wall_s peakMiB rc
printf '%-46s | %-28s | %-28s\n' "" "quillmark" "LibreOffice"
: >"$work/q.txt"
: >"$work/lo.txt"
: >"$work/q-all.txt"
: >"$work/lo-all.txt"
: >"$work/q-cpu.txt"
: >"$work/lo-cpu.txt"
max_rss=0
while IFS= read -r -d '' file; do
  name="${file#"$corpus"/}"
  out="$work/q.pdf"
  rm -f "$out"
  "$bin" --convert "$file" --to "$out" >/dev/null 2>&1 || true   # warm-up: page cache, fonts
  best_of "$bin" --convert "$file" --to "$out"
  q_wall=$best_wall q_cpu=$best_cpu q_rss=$best_rss q_status=$status
  q_pages=$([ -f "$out" ] && pages_of "$out" || echo -)
  max_rss=$(awk -v a="$max_rss" -v b="$q_rss" 'BEGIN{print (b > a) ? b : a}')

  lo_cols="$(printf '%5s %8s %8s %4s' - - - -)"
  if [ -n "$soffice" ]; then
    lo_dir="$work/lo"
    rm -rf "$lo_dir"
    mkdir -p "$lo_dir"
    "$soffice" -env:UserInstallation="$lo_profile" --headless --convert-to pdf --outdir "$lo_dir" "$file" >/dev/null 2>&1 || true
    best_of "$soffice" -env:UserInstallation="$lo_profile" --headless --convert-to pdf --outdir "$lo_dir" "$file"
    lo_pdf="$lo_dir/$(basename "${file%.*}").pdf"
    lo_pages=$([ -f "$lo_pdf" ] && pages_of "$lo_pdf" || echo -)
    [ -f "$lo_pdf" ] || status=1   # soffice exits 0 even when it wrote nothing
    lo_cols="$(printf '%5s %8.2f %8s %4s' "${lo_pages:--}" "$best_wall" "$(mib "$best_rss")" "$status")"
    [ "$status" -eq 0 ] && echo "$best_wall" >>"$work/lo-all.txt" && echo "$best_cpu" >>"$work/lo-cpu.txt"
    if [ "$q_status" -eq 0 ] && [ "$status" -eq 0 ]; then
      echo "$q_wall" >>"$work/q.txt"
      echo "$best_wall" >>"$work/lo.txt"
    fi
  fi
  [ "$q_status" -eq 0 ] && echo "$q_wall" >>"$work/q-all.txt" && echo "$q_cpu" >>"$work/q-cpu.txt"
  printf '%-46s | %5s %8.2f %8s %4s | %s\n' "$name" "${q_pages:--}" "$q_wall" "$(mib "$q_rss")" \
    "$q_status" "$lo_cols"
done < <(find "$corpus" -type f -iname '*.pub' -print0 | sort -z)

echo
echo "quillmark:   $(wc -l <"$work/q-all.txt") files converted, median wall $(median "$work/q-all.txt") s, CPU $(median "$work/q-cpu.txt") s, largest peak $(mib "$max_rss") MiB"
if [ -n "$soffice" ]; then
  echo "LibreOffice: $(wc -l <"$work/lo-all.txt") files converted, median wall $(median "$work/lo-all.txt") s, CPU $(median "$work/lo-cpu.txt") s"
  echo "both:        $(wc -l <"$work/q.txt") files, median wall quillmark $(median "$work/q.txt") s, LibreOffice $(median "$work/lo.txt") s"
  [ -s "$work/q.txt" ] && awk -v q="$(median "$work/q.txt")" -v l="$(median "$work/lo.txt")" \
    'BEGIN{printf "ratio of the medians, quillmark / LibreOffice: %.2f (aim: at most 0.2)\n", q / l}'
  [ -s "$work/lo-all.txt" ] || echo "LibreOffice converted nothing: its Publisher import comes with Draw (package libreoffice-draw-nogui)."
else
  echo "LibreOffice (soffice) is not installed or left out (SOFFICE=): no comparison."
fi
