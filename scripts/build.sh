#!/usr/bin/env bash
# Configures and builds Orvax into build/ (build type from ORVAX_BUILD_TYPE, default RelWithDebInfo): every
# target, or only the one named (run-game.sh asks for "game": the engine, the module and the content).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${ORVAX_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE="${ORVAX_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)" ${1:+--target "$1"}
