#!/usr/bin/env bash
# Regenerates the sample game's sounds. Needs the Debian packages sox and lame (only here: the build and
# the game use the committed files).
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

encode() { lame --quiet -m m -b "$2" "$tmp/$1.wav" "$1.mp3"; }

# Pickup: two quick rising notes.
sox -n -r 44100 -c 1 -b 16 "$tmp/a.wav" synth 0.07 square 988 vol 0.35 fade 0 0.07 0.02
sox -n -r 44100 -c 1 -b 16 "$tmp/b.wav" synth 0.16 square 1319 vol 0.35 fade 0 0.16 0.08
sox "$tmp/a.wav" "$tmp/b.wav" "$tmp/Coin.wav"
encode Coin 48

# Jump: a short upward sweep.
sox -n -r 44100 -c 1 -b 16 "$tmp/Jump.wav" synth 0.18 sine 300-900 vol 0.4 fade 0 0.18 0.06
encode Jump 48

# Campfire: a soft rumble of filtered noise with a few crackles, made to loop.
sox -n -r 44100 -c 1 -b 16 "$tmp/rumble.wav" synth 2.0 brownnoise vol 0.3 lowpass 700
sox -n -r 44100 -c 1 -b 16 "$tmp/crackle.wav" synth 2.0 pinknoise vol 0.5 tremolo 13 90 highpass 1500 vol 0.25
sox -m "$tmp/rumble.wav" "$tmp/crackle.wav" "$tmp/Fire.wav" fade 0.05 2.0 0.05
encode Fire 32

# Music: a four-bar tune over a bass, looped by the game.
notes="523 659 784 659 587 698 880 698 523 659 784 1047 988 784 659 587"
parts=()
i=0
for n in $notes; do
  sox -n -r 44100 -c 1 -b 16 "$tmp/n$i.wav" synth 0.25 triangle "$n" vol 0.25 fade 0 0.25 0.1
  parts+=("$tmp/n$i.wav")
  i=$((i + 1))
done
sox "${parts[@]}" "$tmp/tune.wav"
sox -n -r 44100 -c 1 -b 16 "$tmp/bass.wav" synth 1 sine 131 vol 0.2 : synth 1 sine 175 vol 0.2 : \
  synth 1 sine 131 vol 0.2 : synth 1 sine 196 vol 0.2
sox -m "$tmp/tune.wav" "$tmp/bass.wav" "$tmp/Music.wav"
encode Music 32
