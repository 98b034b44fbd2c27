#!/usr/bin/env bash
# Growth with document size: a 5-page package (a corpus file saved as .folx)
# and a 100-page package made of its pages twenty times over, each converted
# to PDF by `quillmark --convert`; best of RUNS runs under /usr/bin/time -v.
# Prints the wall time, the cost per page and the peak memory of each, and
# the ratio of the two costs per page (the large document's to the small's).
#
#   bench/batch/bench-growth.sh [BUILD_DIR] [CORPUS_DIR] [RUNS]
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
corpus="${2:-$root/../shared/corpus}"
runs="${3:-3}"
. "$root/bench/corpus-common.sh"
bench_setup "quillmark kestrel kestrel-convert wren finch osprey"

source_pub="$corpus/8.0/test97.pub"
[ -f "$source_pub" ] || { echo "no $source_pub" >&2; exit 2; }
"$bin" --convert "$source_pub" --to "$work/small.folx" >/dev/null 2>&1
# The large package: the small one's pages repeated, numbered on.
python3 - "$work/small.folx" "$work/large.folx" <<'PY'
import re, sys, zipfile
small, large = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(small) as z:
    entries = [(i.filename, z.read(i)) for i in z.infolist()]
pages = sorted({int(re.search(r'\\Page (\d+)\\', n).group(1)) for n, _ in entries})
with zipfile.ZipFile(large, 'w', zipfile.ZIP_DEFLATED) as out:
    for copy in range(20):
        for name, data in entries:
            page = int(re.search(r'\\Page (\d+)\\', name).group(1))
            number = copy * len(pages) + page
            info = zipfile.ZipInfo(re.sub(r'^[^\\]*\\Page \d+\\', 'large\\\\Page %d\\\\' % number, name))
            info.flag_bits |= 0x800
            info.compress_type = zipfile.ZIP_DEFLATED
            out.writestr(info, data)
PY

best_of() {
  best_of_runs "$runs" "$@"
  [ "$best_status" -eq 0 ] || { echo "failed: $*" >&2; exit 1; }
}

best_of "$bin" --convert "$work/small.folx" --to "$work/small.pdf"
small_wall=$best_wall
printf '  5 pages: %6.2f s  %6.3f s/page  peak %5.1f MiB\n' "$best_wall" "$(awk -v w="$best_wall" 'BEGIN{print w / 5}')" \
  "$(awk -v k="$best_rss" 'BEGIN{print k / 1024}')"
best_of "$bin" --convert "$work/large.folx" --to "$work/large.pdf"
pages=$(pdfinfo "$work/large.pdf" | awk '/^Pages:/ {print $2}')
printf '%3d pages: %6.2f s  %6.3f s/page  peak %5.1f MiB\n' "$pages" "$best_wall" \
  "$(awk -v w="$best_wall" -v p="$pages" 'BEGIN{print w / p}')" "$(awk -v k="$best_rss" 'BEGIN{print k / 1024}')"
awk -v s="$small_wall" -v l="$best_wall" -v p="$pages" 'BEGIN{printf "cost per page, large / small: %.2f\n", (l / p) / (s / 5)}'
