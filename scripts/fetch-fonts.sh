#!/usr/bin/env bash
# Puts the four Open Sans TrueType faces the plug-in embeds (Medium, Regular, SemiBold, Bold)
# into a cache folder outside the source tree, from the npm registry.
# Usage: fetch-fonts.sh [folder]   (default: ${XDG_CACHE_HOME:-$HOME/.cache}/quorlepoweramp/fonts)
# Safe to run again: does nothing when the four files are there with the expected contents.
set -euo pipefail

package="@expo-google-fonts/open-sans"
version="0.2.3" # Open Sans "Version 3.000", the faces the product was drawn with

folder=${1:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/quorlepoweramp/fonts}

# file name, then its SHA-256
fonts=(
    "OpenSans_500Medium.ttf bf3dc3e49f1b9dbee1177e61895e429aaa153bc7793d5bcc342de6ea81c5931d"
    "OpenSans_400Regular.ttf a0707e10e48c02363b3c6b2283b6b4f87c20e6fd24a0c5d33b381455f5b8e69b"
    "OpenSans_600SemiBold.ttf 89275a1c66640733265b5be89864b6daefef1cc3f275566dd8fd29bd66601a83"
    "OpenSans_700Bold.ttf 914b98c4be37d22289a09667dc5083f7c625d972fea66a049d73decad7f1df72"
)

all_present() {
    local entry name sum
    for entry in "${fonts[@]}"; do
        read -r name sum <<<"$entry"
        [[ -f "$1/$name" ]] || return 1
        [[ $(sha256sum "$1/$name" | cut -d' ' -f1) == "$sum" ]] || return 1
    done
}

if all_present "$folder"; then
    echo "$folder"
    exit 0
fi

command -v npm >/dev/null || { echo "fetch-fonts.sh: npm is missing (scripts/setup.sh installs it)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent --cache "$work/npm-cache" "$package@$version" >/dev/null)
tar -xzf "$work"/*.tgz -C "$work"

mkdir -p "$work/fonts"
for entry in "${fonts[@]}"; do
    read -r name sum <<<"$entry"
    cp "$work/package/$name" "$work/fonts/$name"
done
all_present "$work/fonts" || { echo "fetch-fonts.sh: $package@$version does not hold the expected files" >&2; exit 1; }

mkdir -p "$folder"
for entry in "${fonts[@]}"; do
    read -r name sum <<<"$entry"
    # Copy, then rename, so that a build reading the folder never sees half a file.
    cp "$work/fonts/$name" "$folder/.$name.part"
    mv -f "$folder/.$name.part" "$folder/$name"
done
echo "$folder"
