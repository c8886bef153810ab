#!/usr/bin/env bash
# Installs what cross-building and testing the Windows plug-in needs on Debian 12, from Debian's
# registry only: mingw-w64, wine and Xvfb as packages, and static mingw builds of libpng and
# libjpeg-turbo made from Debian's own source packages (Debian ships no mingw builds of them).
# Safe to run again: installs only what is missing and reuses the cached libraries and wine prefix.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/windows-env.sh"

packages=(
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
    wine64 wine xvfb xauth
    cmake ninja-build dpkg-dev xz-utils
)

need_root() {
    if [[ $(id -u) -ne 0 ]]; then
        echo "setup-windows.sh: $1 (run as root)" >&2
        exit 1
    fi
}

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    need_root "missing packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# --- static libpng and libjpeg-turbo for mingw, from Debian's source packages ---------------

toolchain=$root/cmake/mingw-w64-x86_64.cmake
src_dir=$qpa_cache_dir/src
prefix=$qpa_mingw_prefix

have_deb_src() {
    grep -rhsE '^\s*deb-src\s.*\sbookworm\s' /etc/apt/sources.list /etc/apt/sources.list.d/*.list && return 0
    # deb822 files: a stanza with Types: deb-src and the bookworm suite
    for f in /etc/apt/sources.list.d/*.sources; do
        [[ -f $f ]] || continue
        awk 'BEGIN { RS = ""; found = 0 }
             /Types:[^\n]*deb-src/ && /Suites:[^\n]*bookworm([ \n]|$)/ { found = 1 }
             END { exit found ? 0 : 1 }' "$f" && return 0
    done
    return 1
}

# Downloads and unpacks one source package (Debian's patches applied) into $src_dir/<package>.
fetch_source() {
    local package=$1 dest=$src_dir/$1
    [[ -f $dest/.unpacked ]] && return 0
    if ! have_deb_src >/dev/null; then
        need_root "no deb-src entry for bookworm"
        cat >/etc/apt/sources.list.d/quorlepoweramp-deb-src.sources <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
        apt-get update -q
    fi
    rm -rf "$dest" "$src_dir/download-$package"
    mkdir -p "$src_dir/download-$package"
    # apt downloads as its own user where it can write
    id _apt >/dev/null 2>&1 && chown _apt "$src_dir/download-$package"
    (cd "$src_dir/download-$package" && apt-get source --download-only -q "$package")
    local dsc
    dsc=$(ls "$src_dir/download-$package"/*.dsc)
    dpkg-source --no-check -x "$dsc" "$dest" >/dev/null
    basename "$dsc" >"$dest/.unpacked"
    rm -rf "$src_dir/download-$package"
}

# cmake_build <name> <source dir> <cmake args...>: configure, build and install into $prefix.
cmake_build() {
    local name=$1 source=$2
    shift 2
    local build=$qpa_cache_dir/build/$name
    rm -rf "$build"
    cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" "$@" >"$build.log" 2>&1 \
        && cmake --build "$build" --parallel "$(nproc)" >>"$build.log" 2>&1 \
        && cmake --install "$build" >>"$build.log" 2>&1 \
        || { echo "setup-windows.sh: building $name failed, see $build.log" >&2; tail -n 30 "$build.log" >&2; exit 1; }
    rm -rf "$build"
}

mkdir -p "$src_dir" "$prefix/include" "$prefix/lib" "$qpa_cache_dir/build"

if [[ ! -f $prefix/lib/libpng16.a || ! -f $prefix/.libpng-done ]]; then
    fetch_source libpng1.6
    cmake_build libpng "$src_dir/libpng1.6" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_HARDWARE_OPTIMIZATIONS=ON
    cat "$src_dir/libpng1.6/.unpacked" >"$prefix/.libpng-done"
fi

if [[ ! -f $prefix/lib/libjpeg.a || ! -f $prefix/.libjpeg-done ]]; then
    fetch_source libjpeg-turbo
    jpeg_src=$src_dir/libjpeg-turbo
    # The C code paths only: the SIMD ones would need nasm, and decoding speed does not matter here.
    cmake_build libjpeg "$jpeg_src" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF
    # JUCE compiles its JPEG code with JPEG_INTERNALS, which needs the internal header too.
    cp "$jpeg_src/jpegint.h" "$prefix/include/"
    # JUCE includes jpeglib.h inside a namespace after <windows.h>: the namespace needs its own
    # 'boolean' even though rpcndr.h already declared one at global scope.
    sed -i 's|^#ifndef __RPCNDR_H__\(.*\)$|#if !defined(__RPCNDR_H__) \|\| defined(__cplusplus)\1|' "$prefix/include/jconfig.h"
    grep -q 'defined(__cplusplus)' "$prefix/include/jconfig.h" \
        || { echo "setup-windows.sh: could not patch jconfig.h" >&2; exit 1; }
    cat "$src_dir/libjpeg-turbo/.unpacked" >"$prefix/.libjpeg-done"
fi

# --- the wine prefix the Windows tests run in ------------------------------------------------

if [[ ! -f $WINEPREFIX/system.reg || ! -f $WINEPREFIX/.qpa-ready ]]; then
    mkdir -p "$WINEPREFIX"
    # Creating the prefix starts wine's GUI side, which needs a display.
    timeout -k 10 600 xvfb-run -a -s "-nolisten tcp" wine wineboot --init >"$qpa_cache_dir/wineboot.log" 2>&1 \
        || { echo "setup-windows.sh: creating the wine prefix failed, see $qpa_cache_dir/wineboot.log" >&2; exit 1; }
    timeout -k 10 120 wineserver --wait || true
    touch "$WINEPREFIX/.qpa-ready"
fi

echo "mingw libraries: $prefix"
echo "wine prefix:     $WINEPREFIX"
