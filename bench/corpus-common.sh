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
