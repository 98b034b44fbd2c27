#!/usr/bin/env bash
# Times the document engine (kestrel-run: libkestrel.so, its child process,
# parse, page model and page documents) against libmspub's own parse and
# output (pub2xhtml) on every corpus file that libmspub reads, in one run.
#
#   bench/kestrel/bench-corpus.sh [BUILD_DIR] [CORPUS_DIR]
#
# Needs hyperfine and pub2xhtml (the vendored libmspub's converter, built
# beside the benchmarks). Prints one line per file
# (mean milliseconds of each and their ratio) and the totals.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
corpus="${2:-$root/../shared/corpus}"
run="$build/bin/kestrel-run"
[ -x "$run" ] || { echo "build kestrel-run first (cmake --build $build --target kestrel-run)" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "hyperfine is missing" >&2; exit 2; }
pub2xhtml="$build/bin/pub2xhtml"
[ -x "$pub2xhtml" ] || { echo "build pub2xhtml first (cmake --build $build --target pub2xhtml)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

printf '%-50s %10s %10s %7s\n' file engine_ms libmspub_ms ratio
total_engine=0
total_ref=0
while IFS= read -r -d '' file; do
  # Only files libmspub reads take part.
  "$pub2xhtml" "$file" >/dev/null 2>&1 || continue
  csv="$work/times.csv"
  hyperfine --style none -i --warmup 2 --runs 10 --export-csv "$csv" \
    -n engine "$(printf '%q %q %q' "$run" "$file" "$work/page")" \
    -n libmspub "$(printf '%q %q' "$pub2xhtml" "$file")" >/dev/null 2>&1
  engine=$(awk -F, '$1=="engine"{printf "%.2f", $2*1000}' "$csv")
  ref=$(awk -F, '$1=="libmspub"{printf "%.2f", $2*1000}' "$csv")
  ratio=$(awk -v a="$engine" -v b="$ref" 'BEGIN{printf "%.2f", a/b}')
  printf '%-50s %10s %10s %7s\n' "${file#"$corpus"/}" "$engine" "$ref" "$ratio"
  total_engine=$(awk -v a="$total_engine" -v b="$engine" 'BEGIN{print a+b}')
  total_ref=$(awk -v a="$total_ref" -v b="$ref" 'BEGIN{print a+b}')
  rm -f "$work"/page_*.svg
done < <(find "$corpus" -type f -iname '*.pub' -print0 | sort -z)

printf '%-50s %10.2f %10.2f %7s\n' total "$total_engine" "$total_ref" \
  "$(awk -v a="$total_engine" -v b="$total_ref" 'BEGIN{printf "%.2f", a/b}')"
