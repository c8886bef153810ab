# Paths shared by the Windows set-up, build and test scripts (sourced, not run).
# The cross-built libraries and the wine prefix live outside the source tree so that fresh
# clones and CI runs on the same machine reuse them.
qpa_cache_dir=${QPA_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/quorlepoweramp}
qpa_mingw_prefix=$qpa_cache_dir/mingw
export WINEPREFIX=${QPA_WINE_PREFIX:-$qpa_cache_dir/wine}
export WINEARCH=win64
export WINEDEBUG=-all
# No crash dialog or debugger (a crash would hang the run), no Mono or Gecko install prompts.
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
