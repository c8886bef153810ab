#!/usr/bin/env bash
# Installs the factory presets where the product's installer puts them on Linux: the common
# application-data folder (/opt) / Varnex / Default Presets / QuorlePowerAmp / Ver.<version>, the
# version being the project's in CMakeLists.txt.
# The editor copies them from there into the user's preset folder when it first opens.
#   install-factory-presets.sh [common-data-folder]   (default /opt; writing there needs root)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
common_data=${1:-/opt}
version=$(sed -n 's/^project(QuorlePowerAmp VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
if [ -z "$version" ]; then
    echo "install-factory-presets.sh: no project version in $root/CMakeLists.txt" >&2
    exit 1
fi
destination="$common_data/Varnex/Default Presets/QuorlePowerAmp/Ver.$version"

shopt -s nullglob
presets=("$root"/resources/presets/*.xtmbp)
if [ ${#presets[@]} -eq 0 ]; then
    echo "install-factory-presets.sh: no presets in $root/resources/presets" >&2
    exit 1
fi

mkdir -p "$destination"
install -m 644 "${presets[@]}" "$destination/"
echo "factory presets: ${#presets[@]} installed in $destination"
