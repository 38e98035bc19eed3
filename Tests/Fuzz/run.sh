#!/usr/bin/env bash
# Runs every fuzz target for SECONDS (default 60), side by side, each on a corpus seeded from the project's own
# files and kept in build-fuzz/fuzz-corpus between runs. Prints the runs of each target and the crashes; a
# crash's input is left in build-fuzz/fuzz-crashes/<target>/ and the script exits 1.
#   bash Tests/Fuzz/run.sh SECONDS
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
build_dir="${ORVAX_FUZZ_BUILD_DIR:-$root/build-fuzz}"
export ORVAX_FUZZ_BUILD_DIR="$build_dir"

if [ -z "${ORVAX_FUZZ_UNDER_X:-}" ]; then
  bash "$root/Tests/Fuzz/build.sh"
  # One virtual display for all: the level, meta, shader and path targets make real GL objects.
  ORVAX_FUZZ_UNDER_X=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$seconds"
fi

bin="$build_dir/bin"
corpus="$build_dir/fuzz-corpus"
crashes="$build_dir/fuzz-crashes"
logs="$build_dir/fuzz-logs"
mkdir -p "$corpus" "$crashes" "$logs"

# seed TARGET FILE...: copies the project's files into the target's corpus (kept ones stay).
seed() {
  local target="$1"
  shift
  mkdir -p "$corpus/$target"
  local file
  for file in "$@"; do
    [ -f "$file" ] && cp -n "$file" "$corpus/$target/seed-$(basename "$file")"
  done
  return 0
}

shopt -s nullglob globstar
project="$bin/Projects/Demo/Content"
levels=("$project"/**/*.olevel "$root"/Tests/Fixtures/**/*.olevel)
seed level "${levels[@]}"
seed space "${levels[@]}" "$root"/Tests/Fixtures/**/*.ospace
seed archetype "${levels[@]}" "$root"/Tests/Fixtures/**/*.arc
seed path "${levels[@]}"
seed meta "$project"/**/*.meta
seed shader "$bin"/Content/Shaders/*.shader
seed png "$project"/Textures/*.png "$bin"/Content/Textures/*.png "$bin"/Content/Fonts/*.png
seed mp3 "$project"/Sounds/*.mp3 "$root"/Tests/Fixtures/Audio/*.mp3
seed ttf "$bin"/Content/Fonts/*.ttf
seed skeleton "$project"/Skeletons/*.json "$root"/Tests/Fixtures/**/*.json
seed atlas "$project"/Skeletons/*.atlas "$root"/Tests/Fixtures/**/*.atlas
seed jsonreader "${levels[@]}" "$project"/**/*.meta "$bin"/Content/Shaders/*.shader "$project"/Skeletons/*.json
# The launch target's first byte picks the file: even the launch file, odd the project file.
mkdir -p "$corpus/launch"
{ printf '\0'; cat "$bin/Config/launch.ini"; } >"$corpus/launch/seed-launch"
{ printf '\1'; cat "$root/Projects/Demo/Demo.oproject"; } >"$corpus/launch/seed-project"

export ORVAX_HEADLESS=1 ALSOFT_DRIVERS=null
# Leaks are the sanitizer pass's business; the GL driver's own would drown the fuzzers' findings.
export ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
targets=()
for program in "$build_dir"/fuzz/fuzz_*; do
  targets+=("$(basename "$program" | sed 's/^fuzz_//')")
done

for target in "${targets[@]}"; do
  mkdir -p "$crashes/$target"
  "$build_dir/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=1048576 \
    -print_final_stats=1 -artifact_prefix="$crashes/$target/" "$corpus/$target" >"$logs/$target.log" 2>&1 &
done
failed=0
wait || true

printf '%-10s %10s %8s\n' target runs crashes
for target in "${targets[@]}"; do
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$logs/$target.log" | grep -o '[0-9]*$' || echo 0)"
  found=("$crashes/$target"/*)
  printf '%-10s %10s %8s\n' "$target" "${runs:-0}" "${#found[@]}"
  if [ "${#found[@]}" -gt 0 ] || ! grep -q 'stat::number_of_executed_units' "$logs/$target.log"; then
    failed=1
    echo "  see $logs/$target.log" >&2
  fi
done
exit "$failed"
