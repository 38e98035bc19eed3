#!/usr/bin/env bash
# Sets up the machine, builds Orvax and runs every test (under a virtual X display).
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
cd "${ORVAX_BUILD_DIR:-$root/build}"
export ORVAX_HEADLESS=1 ALSOFT_DRIVERS=null
xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --output-on-failure --timeout 300 -j "$(nproc)"
