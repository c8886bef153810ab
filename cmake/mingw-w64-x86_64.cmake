# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (POSIX thread model, for std::thread).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QPA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QPA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QPA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QPA_MINGW_TRIPLE}-windres)

# Libraries and headers come from the mingw sysroot and the extra prefixes given in
# CMAKE_PREFIX_PATH (our static libpng and libjpeg); programs are the build machine's own.
set(CMAKE_FIND_ROOT_PATH /usr/${QPA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Link the C and C++ runtimes, winpthread and every other library statically, so the
# plug-in and the host import nothing but Windows system DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
