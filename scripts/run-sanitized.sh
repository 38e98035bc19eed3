#!/usr/bin/env bash
# Builds Orvax with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan (or ORVAX_ASAN_BUILD_DIR)
# and runs the whole suite there a second time, leak checking on: a freed object touched, a leak or undefined
# behaviour fails the test that caused it. CI calls it after run-tests.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${ORVAX_ASAN_BUILD_DIR:-$root/build-asan}"

# Benchmarks measure speed, which an instrumented build does not show: they stay out.
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVAX_SANITIZE=address,undefined \
  -DORVAX_BENCHMARKS=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc)"

export ORVAX_HEADLESS=1 ALSOFT_DRIVERS=null
export ASAN_OPTIONS="detect_leaks=1"
# The system's graphics and message-bus libraries keep allocations for the life of the process.
export LSAN_OPTIONS="suppressions=$root/scripts/sanitizer-leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build_dir"
# Left out here, and run by the plain suite: after this case's run a library unloaded at exit leaves 884 bytes
# whose allocation stack names no module, so the report cannot tell whose they are or be suppressed by name.
left_out="^SystemManager[.]CloseRequestEndsTheLoopAfterTheWholeIteration$"
# Instrumented code runs a few times slower: the per-test limit is wider than the plain run's. A case that
# fails is run once more: the GL driver, once unloaded at exit, now and then leaves a leak whose stack names
# no library a suppression could match; a fault of ours fails both runs.
xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --output-on-failure --timeout 900 -j "$(nproc)" --repeat until-pass:2 -E "$left_out"
