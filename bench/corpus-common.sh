# Shared set-up of the corpus benchmark scripts; sourced, not run.
# Expects $build and $corpus; sets $bin and a private $work folder (removed
# on exit) with APPDATA inside it and the offscreen Qt platform.
# $1: the targets to name when quillmark is not built.
bench_setup() {
  bin="$build/bin/quillmark"
  [ -x "$bin" ] || { echo "build quillmark first (cmake --build $build --target $1)" >&2; exit 2; }
  [ -x /usr/bin/time ] || { echo "/usr/bin/time (package time) is missing" >&2; exit 2; }
  [ -d "$corpus" ] || { echo "no corpus at $corpus" >&2; exit 2; }
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  export APPDATA="$work/appdata" QT_QPA_PLATFORM=offscreen
}

# run_timed CMD...: runs CMD once under /usr/bin/time -v, its output
# discarded; sets wall (seconds), cpu (user + system seconds of the run and
# its child processes), rss (peak resident KiB of the largest process of
# the run) and status (its exit status).
run_timed() {
  status=0
  /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null 2>&1 || status=$?
  read_times "$work/time.txt"
}

# read_times FILE: wall, cpu and rss from the report of /usr/bin/time -v.
# CPU time stays meaningful on a busy machine, where wall time does not.
read_times() {
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {
           n = split($2, p, ":"); t = 0; for (k = 1; k <= n; k++) t = t * 60 + p[k]; print t }' "$1")
  cpu=$(awk -F': ' '/(User|System) time \(seconds\)/ {t += $2} END {print t}' "$1")
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$1")
}

# median FILE: the median of the numbers in FILE, one a line ("-" when none).
median() {
  sort -g "$1" | awk '{v[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

# best_of_runs N CMD...: the fastest of N runs of CMD: sets best_wall,
# best_cpu, best_rss and best_status; PREPARE, when set, runs before each.
best_of_runs() {
  local n=$1
  shift
  best_wall=""
  best_cpu=0
  best_rss=0
  best_status=0
  for ((i = 0; i < n; i++)); do
    [ -z "${PREPARE:-}" ] || eval "$PREPARE"
    run_timed "$@"
    if [ -z "$best_wall" ] || awk -v a="$wall" -v b="$best_wall" 'BEGIN{exit !(a < b)}'; then
      best_wall=$wall
      best_cpu=$cpu
      best_rss=$rss
      best_status=$status
    fi
  done
}
