#!/usr/bin/env bash
# Sets up the machine, builds Orvax and runs the sample game. Without a display it runs
# under a virtual X display for a few seconds and writes a screenshot to build/demo.png.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
cd "${ORVAX_BUILD_DIR:-$root/build}/bin"
if [ -n "${DISPLAY:-}" ]; then
  exec ./Engine
fi
echo "No display: running the demo under Xvfb for 600 frames; screenshot in build/demo.png"
# A machine without a display rarely has a sound card: mix into OpenAL's silent back-end unless told otherwise.
ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}" ORVAX_HEADLESS=1 ORVAX_EXIT_AFTER_FRAMES="${ORVAX_EXIT_AFTER_FRAMES:-600}" ORVAX_CAPTURE="$PWD/../demo.png" \
  xvfb-run -a -s "-screen 0 1920x1080x24" ./Engine
