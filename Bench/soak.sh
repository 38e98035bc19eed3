#!/usr/bin/env bash
# Soak: the sample project for FRAMES frames (default 10,000) with a level change every EVERY frames
# (default 100, through ORVAX_LEVEL_CHANGE_EVERY), printing the engine's resident memory at the start, after
# 1,000 frames and at the end. The goal is growth under 5% from frame 1,000 to the end. Not part of the
# per-commit suite: at 60 frames a second the default run takes about three minutes.
#   bash Bench/soak.sh [FRAMES] [EVERY]
set -euo pipefail
frames="${1:-10000}"
every="${2:-100}"
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
export ORVAX_BUILD_DIR="${ORVAX_BUILD_DIR:-$root/build-release}" ORVAX_BUILD_TYPE="${ORVAX_BUILD_TYPE:-Release}"
bash "$root/scripts/build.sh"
cd "$ORVAX_BUILD_DIR/bin"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat >"$work/watch.sh" <<'WATCH'
# Runs the engine and reads its resident set (VmRSS, kB) as the frame statistics file grows.
set -u
frames="$1" every="$2" work="$3"
ORVAX_HEADLESS=1 ALSOFT_DRIVERS=null ORVAX_EXIT_AFTER_FRAMES="$frames" ORVAX_LEVEL_CHANGE_EVERY="$every" \
  ORVAX_FRAME_STATS="$work/stats.csv" ORVAX_LOG="$work/engine.log" ./Engine >"$work/engine.out" 2>&1 &
pid=$!
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null; }
start="" at1000="" end=""
while kill -0 "$pid" 2>/dev/null; do
  frame="$({ wc -l <"$work/stats.csv"; } 2>/dev/null || echo 1)"
  now="$(rss)"
  if [ -n "$now" ]; then
    [ -z "$start" ] && [ "$frame" -ge 2 ] && start="$now"
    [ -z "$at1000" ] && [ "$frame" -ge 1000 ] && at1000="$now"
    [ "$frame" -ge $((frames - 100)) ] && end="$now"
  fi
  sleep 0.1
done
wait "$pid"
status=$?
echo "$status ${start:-0} ${at1000:-0} ${end:-0}"
WATCH
read -r status start at1000 end < <(xvfb-run -a -s "-screen 0 1920x1080x24" bash "$work/watch.sh" "$frames" "$every" "$work")
changes="$(grep -c . "$work/stats.csv" 2>/dev/null || echo 0)"
echo "BENCH soak_rss_start $frames $start KB"
echo "BENCH soak_rss_after_1000_frames $frames $at1000 KB"
echo "BENCH soak_rss_end $frames $end KB"
if [ "$at1000" -gt 0 ]; then
  awk -v a="$at1000" -v b="$end" 'BEGIN { printf "BENCH soak_rss_growth_after_1000_frames 0 %.2f %%\n", (b - a) * 100 / a }'
fi
echo "soak: engine exit status $status, $((changes - 1)) frame lines, level change every $every frames"
[ "$status" -eq 0 ]
