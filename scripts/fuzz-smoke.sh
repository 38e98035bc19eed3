#!/usr/bin/env bash
# CI's fuzz smoke: every fuzz target for a short while (ORVAX_FUZZ_SECONDS, default 20). Skipped, with a
# note, where clang is not installed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if ! command -v clang++ >/dev/null; then
  echo "fuzz smoke skipped: clang++ is not installed"
  exit 0
fi
bash "$root/Tests/Fuzz/run.sh" "${ORVAX_FUZZ_SECONDS:-20}"
