#!/usr/bin/env bash
# Sets up the machine, builds the engine, the sample game module and its content (not the tests or the
# benchmarks) and runs the sample game. With a display it opens the game for a person to play. Without one,
# the scripted player plays it through under a virtual X display and screenshots of the title, a play level
# and the win screen are written to build/demo-title.png, demo-level.png, demo-win.png.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" game
build="${ORVAX_BUILD_DIR:-$root/build}"
cd "$build/bin"
echo "To play again without rebuilding: cd $build/bin && ./Engine"
echo "To rebuild the engine, the game and its content only: cmake --build $build --target game"
if [ -n "${DISPLAY:-}" ]; then
  exec ./Engine
fi
echo "No display: the scripted player plays the sample game under Xvfb; screenshots in $build/demo-*.png"
echo "(without a display, run it as: cd $build/bin && ORVAX_HEADLESS=1 xvfb-run -a -s \"-screen 0 1920x1080x24\" ./Engine)"
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
# A machine without a display rarely has a sound card: mix into OpenAL's silent back-end unless told otherwise.
ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}" ORVAX_HEADLESS=1 ORVAX_EXIT_AFTER_FRAMES="${ORVAX_EXIT_AFTER_FRAMES:-3600}" \
  ORVAX_GAME_SCRIPT="$PWD/Projects/Demo/Scripts/Playthrough.script" ORVAX_GAME_CAPTURES="$shots" \
  xvfb-run -a -s "-screen 0 1920x1080x24" ./Engine
for pair in title:title meadow:level win:win; do
  cp "$shots/${pair%%:*}.png" "$build/demo-${pair##*:}.png"
done
echo "Wrote $build/demo-title.png, $build/demo-level.png and $build/demo-win.png"
