#!/usr/bin/env bash
# Regenerates the small MP3 fixtures of the audio tests. Needs the Debian packages sox and lame
# (only here: the tests and the build use the committed files).
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# 0.25 s of a 440 Hz sine at half scale, mono, 44.1 kHz.
sox -n -r 44100 -c 1 -b 16 "$tmp/short.wav" synth 0.25 sine 440 vol 0.5
lame --quiet -b 64 "$tmp/short.wav" tone-short.mp3

# 1 s of 440 Hz (left) and 660 Hz (right) at half scale, stereo, 44.1 kHz.
sox -n -r 44100 -c 2 -b 16 "$tmp/stereo.wav" synth 1.0 sine 440 sine 660 vol 0.5
lame --quiet -b 96 "$tmp/stereo.wav" tone-stereo.mp3

# Files that are named like sounds but hold none.
printf 'This file is text, not MPEG audio.\n' > not-audio.mp3
: > empty.mp3
