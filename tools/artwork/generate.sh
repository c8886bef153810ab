#!/usr/bin/env bash
# Renders the editor's artwork and writes the 8-bit palette PNGs the editor embeds.
#
#   tools/artwork/generate.sh [--gen <qpa_artwork_gen>] [--out <dir>] [--contact <sheet.png>]
#
# --gen      the built generator (default: $QPA_ARTWORK_GEN, else it is built in a temp folder)
# --out      where the images go (default: resources/images of this repository)
# --contact  also write a review sheet of the finished images there
#
# Needs the Debian packages pngquant and fonts-open-sans.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
gen="${QPA_ARTWORK_GEN:-}"
out="$repo/resources/images"
contact=""

while [[ $# -gt 0 ]]; do
    case "$1" in
        --gen) gen="$2"; shift 2 ;;
        --out) out="$2"; shift 2 ;;
        --contact) contact="$2"; shift 2 ;;
        *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done

command -v pngquant >/dev/null || { echo "pngquant is missing (Debian package pngquant)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if [[ -z "$gen" ]]; then
    cmake -S "$here" -B "$work/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$work/build" --target qpa_artwork_gen -j4 >/dev/null
    gen="$work/build/qpa_artwork_gen"
fi

mkdir -p "$out"
"$gen" render "$work/raw"

# Palette quantisation. pngquant is deterministic for a given input and
# version; --speed 1 takes its most careful path, and --strip drops metadata.
for name in background switch knob cabinet_selector lamp logo_strip; do
    pngquant --force --strip --speed 1 --output "$out/$name.png" -- 256 "$work/raw/$name.png"
done

cp "$work/raw"/logo_*.svg "$out/"

if [[ -n "$contact" ]]; then
    "$gen" contact "$out" "$contact"
fi

echo "artwork written to $out"
