#!/usr/bin/env bash
# Checks cross-built Windows binaries: 64-bit PE files that import only DLLs every Windows has
# (no MinGW runtime, no zlib, libpng or libjpeg DLL), and a plug-in that exports VSTPluginMain.
# Usage: check-windows-imports.sh <QuorlePowerAmp.dll> [other .exe/.dll ...]
set -euo pipefail
objdump=x86_64-w64-mingw32-objdump
system_dlls='^(kernel32|user32|gdi32|advapi32|shell32|shlwapi|ole32|oleaut32|comdlg32|comctl32|imm32|version|winmm|wininet|ws2_32|wsock32|rpcrt4|dxgi|d2d1|dwrite|opengl32|msvcrt|winspool\.drv|uuid|setupapi|crypt32|bcrypt|ntdll|uxtheme|dwmapi|api-ms-win-[a-z0-9-]+)(\.dll)?$'
status=0
for file in "$@"; do
    headers=$("$objdump" -p "$file")
    if ! grep -q 'Magic.*020b' <<<"$headers"; then
        echo "$file: not a 64-bit PE file" >&2
        status=1
    fi
    while read -r dll; do
        if ! grep -qiE "$system_dlls" <<<"$dll"; then
            echo "$file: imports $dll, which Windows does not provide" >&2
            status=1
        fi
    done < <(sed -n 's/^\s*DLL Name: //p' <<<"$headers")
    if [[ $file == *.dll ]] && ! grep -qE '^\s*\[\s*[0-9]+\]\s+VSTPluginMain$' <<<"$headers"; then
        echo "$file: does not export VSTPluginMain" >&2
        status=1
    fi
done
exit $status
