# System libraries for the Windows cross-build (included from JuceLibs.cmake).
# Windows itself provides everything but zlib (Debian's mingw package), libpng and libjpeg
# (our static mingw builds: scripts/setup-windows.sh). All are linked as static archives by
# full path, so nothing but Windows system DLLs is imported.
set(QPA_MINGW_PREFIX "" CACHE PATH "Prefix with the static mingw builds of libpng and libjpeg")
if(NOT QPA_MINGW_PREFIX OR NOT EXISTS "${QPA_MINGW_PREFIX}/include/jpegint.h")
    message(FATAL_ERROR "QPA_MINGW_PREFIX must point at the libraries built by scripts/setup-windows.sh")
endif()

find_library(QPA_MINGW_ZLIB NAMES libz.a REQUIRED)
find_library(QPA_MINGW_PNG NAMES libpng16.a PATHS ${QPA_MINGW_PREFIX}/lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_library(QPA_MINGW_JPEG NAMES libjpeg.a PATHS ${QPA_MINGW_PREFIX}/lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

target_include_directories(qpa_image_libs SYSTEM INTERFACE ${QPA_MINGW_PREFIX}/include)
target_link_libraries(qpa_image_libs INTERFACE ${QPA_MINGW_PNG} ${QPA_MINGW_JPEG} ${QPA_MINGW_ZLIB})

# The libraries JUCE's modules list for MinGW.
target_link_libraries(qpa_system_base_libs INTERFACE
    Threads::Threads ${QPA_MINGW_ZLIB}
    uuid wsock32 wininet version ole32 ws2_32 oleaut32 imm32 comdlg32 shlwapi rpcrt4 winmm)
target_link_libraries(qpa_system_gui_libs INTERFACE qpa_image_libs dxgi winmm)
