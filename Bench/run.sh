#!/usr/bin/env bash
# Builds the benchmarks in Release and runs each one under a virtual X display. Each prints BENCH lines:
#   BENCH <name> <N> <value> <unit>
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
export ORVAX_BUILD_DIR="${ORVAX_BUILD_DIR:-$root/build-release}" ORVAX_BUILD_TYPE=Release
bash "$root/scripts/build.sh"
cd "$ORVAX_BUILD_DIR/bin"
export ORVAX_HEADLESS=1 ALSOFT_DRIVERS=null
for bench in "$ORVAX_BUILD_DIR"/bench/bench_*; do
  [ -x "$bench" ] || continue
  # Other work on the machine moves the figures: the load average goes beside each benchmark.
  echo "== $(basename "$bench") (load average $(cut -d' ' -f1-3 /proc/loadavg))"
  xvfb-run -a -s "-screen 0 1920x1080x24" "$bench" "$@"
done
