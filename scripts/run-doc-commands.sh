#!/usr/bin/env bash
# Runs every shell command of the given Markdown pages (the lines of their ```sh blocks), in order, from the
# top folder, as a reader would: the pages may promise only what works. Each distinct command runs once;
# "bash run-tests.sh" is left to the caller, which has just run it. Without a display the engine runs headless.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
[ -n "${DISPLAY:-}" ] || export ORVAX_HEADLESS=1 ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
declare -A done_commands=()
for page in "$@"; do
  while IFS= read -r command; do
    [ -n "$command" ] || continue
    [ "$command" != "bash run-tests.sh" ] || continue
    [ -z "${done_commands[$command]:-}" ] || continue
    done_commands[$command]=1
    echo "== $page: $command"
    (cd "$root" && bash -c "$command")
  done < <(awk '/^```sh$/ {inside = 1; next} /^```/ {inside = 0} inside' "$page")
done
echo "Every command of $* ran"
