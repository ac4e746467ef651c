#!/usr/bin/env bash
# Synthesises the ten background tracks into resources/audio/bgm_candidates/:
# node renders each loop (tools/music/synth.mjs), sox removes any DC offset and
# sets the level, lame encodes a 64 kbit/s mono MP3 tagged with the track's
# title and subtitle from web/src/state/musicTracks.json.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
list="$repo/web/src/state/musicTracks.json"
out="$repo/resources/audio/bgm_candidates"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

field() {
  node -e 'const [file, n, key] = process.argv.slice(1); process.stdout.write(require(file)[n - 1][key]);' \
    "$list" "$1" "$2"
}

for n in $(seq 1 10); do
  id=$(printf 'track-%02d' "$n")
  node "$here/synth.mjs" "$n" "$tmp/$id.raw.wav"
  sox "$tmp/$id.raw.wav" "$tmp/$id.wav" highpass 25 gain -n -2
  lame --quiet --noreplaygain -b 64 -m m \
    --tt "$(field "$n" title)" --ta "$(field "$n" subtitle)" --tl "Vellicor" --tn "$n/10" \
    "$tmp/$id.wav" "$tmp/$id.mp3"
  mv "$tmp/$id.mp3" "$out/$id.mp3"
done
ls -l "$out"
