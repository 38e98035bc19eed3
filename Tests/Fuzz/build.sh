#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, ASan and UBSan in their own folder (build-fuzz/), so the
# normal gcc build is left as it is. Exits 2 when clang is not installed.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build_dir="${ORVAX_FUZZ_BUILD_DIR:-$root/build-fuzz}"
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DORVAX_FUZZ=ON -DORVAX_BENCHMARKS=OFF \
  -DORVAX_SANITIZE=fuzzer-no-link,address,undefined >/dev/null
cmake --build "$build_dir" --target orvax_fuzz -j "${ORVAX_FUZZ_JOBS:-$(nproc)}"
