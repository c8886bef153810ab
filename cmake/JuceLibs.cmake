# JUCE is compiled once per build tree into two static libraries that our own libraries,
# the tests and the tools link. The plug-in target compiles its own copy, because the
# plug-in client needs the plug-in's identity macros in every JUCE module.

find_package(JUCE 7.0.5 CONFIG REQUIRED)
find_package(Threads REQUIRED)

# System libraries under JUCE: qpa_image_libs (PNG, JPEG, zlib), qpa_system_base_libs (under
# juce_core and juce_events) and qpa_system_gui_libs (under the other modules).
add_library(qpa_image_libs INTERFACE)
add_library(qpa_system_base_libs INTERFACE)
add_library(qpa_system_gui_libs INTERFACE)
if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/WindowsSystemLibs.cmake)
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(QPA_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
    pkg_check_modules(QPA_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
    pkg_check_modules(QPA_ALSA REQUIRED IMPORTED_TARGET alsa)
    pkg_check_modules(QPA_IMG REQUIRED IMPORTED_TARGET libpng libjpeg zlib)
    pkg_check_modules(QPA_ZLIB REQUIRED IMPORTED_TARGET zlib)
    target_link_libraries(qpa_image_libs INTERFACE PkgConfig::QPA_IMG)
    target_link_libraries(qpa_system_base_libs INTERFACE Threads::Threads ${CMAKE_DL_LIBS} rt PkgConfig::QPA_ZLIB)
    target_link_libraries(qpa_system_gui_libs INTERFACE PkgConfig::QPA_FREETYPE PkgConfig::QPA_FONTCONFIG
                                                        PkgConfig::QPA_ALSA PkgConfig::QPA_IMG)
endif()

get_target_property(QPA_JUCE_MODULE_ROOT juce::juce_core INTERFACE_JUCE_MODULE_PATH)
if(NOT QPA_JUCE_MODULE_ROOT)
    set(QPA_JUCE_MODULE_ROOT /usr/share/juce/modules)
endif()
set(QPA_VST2_INTERFACE_DIR ${CMAKE_SOURCE_DIR}/plugin/vst2)

# Settings shared by every JUCE copy in this project, the plug-in's included.
set(QPA_JUCE_SETTINGS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_USE_LAME_AUDIO_FORMAT=0
    JUCE_USE_WINDOWS_MEDIA_FORMAT=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

set(QPA_JUCE_BASE_MODULES juce_core juce_events juce_data_structures juce_audio_basics)
set(QPA_JUCE_FULL_MODULES juce_graphics juce_gui_basics juce_gui_extra juce_audio_processors
                          juce_audio_formats juce_audio_devices juce_audio_utils)

function(qpa_module_flags out)
    set(flags)
    foreach(m IN LISTS ARGN)
        list(APPEND flags JUCE_MODULE_AVAILABLE_${m}=1)
    endforeach()
    set(${out} ${flags} PARENT_SCOPE)
endfunction()

# Header-only view of JUCE for our own libraries: include path and settings, no sources.
add_library(qpa_juce_headers INTERFACE)
qpa_module_flags(all_module_flags ${QPA_JUCE_BASE_MODULES} ${QPA_JUCE_FULL_MODULES})
target_include_directories(qpa_juce_headers SYSTEM INTERFACE ${QPA_JUCE_MODULE_ROOT})
target_compile_definitions(qpa_juce_headers INTERFACE
    ${QPA_JUCE_SETTINGS} ${all_module_flags}
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    $<$<CONFIG:Debug>:DEBUG=1 _DEBUG=1>
    $<$<NOT:$<CONFIG:Debug>>:NDEBUG=1>)
target_compile_features(qpa_juce_headers INTERFACE cxx_std_17)

function(qpa_add_juce_library name)
    set(sources)
    foreach(m IN LISTS ARGN)
        list(APPEND sources ${QPA_JUCE_MODULE_ROOT}/${m}/${m}.cpp)
    endforeach()
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC qpa_juce_headers)
    target_compile_options(${name} PRIVATE -w)
endfunction()

# juce_core, juce_events, juce_data_structures, juce_audio_basics: enough for the DSP engine.
qpa_add_juce_library(qpa_juce_base ${QPA_JUCE_BASE_MODULES})
target_link_libraries(qpa_juce_base PUBLIC qpa_system_base_libs)
# Our host and tests run the message loop themselves while they wait.
target_compile_definitions(qpa_juce_base PUBLIC JUCE_MODAL_LOOPS_PERMITTED=1)

# Graphics, GUI, processors and the VST2 hosting code (for our test host).
qpa_add_juce_library(qpa_juce ${QPA_JUCE_FULL_MODULES})
target_compile_definitions(qpa_juce PUBLIC JUCE_PLUGINHOST_VST=1)
target_include_directories(qpa_juce BEFORE PUBLIC ${QPA_VST2_INTERFACE_DIR})
target_link_libraries(qpa_juce PUBLIC qpa_juce_base qpa_system_gui_libs)
