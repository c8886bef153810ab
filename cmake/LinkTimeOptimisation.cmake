# Link-time optimisation for the DSP library: the per-sample calls between its files (filters,
# tubes, transformer, oversampling) are inlined into the chain's loops. Only the ordinary
# optimisations run across files; the floating-point code is the same as without it. Not with the
# sanitizers, whose instrumentation it would only slow down.
option(QPA_LTO "Link-time optimisation of the DSP library" ON)
set(QPA_DSP_LTO OFF)
if(QPA_LTO AND NOT QPA_TSAN AND NOT QPA_ASAN AND CMAKE_BUILD_TYPE STREQUAL "Release")
    include(CheckIPOSupported)
    check_ipo_supported(RESULT QPA_DSP_LTO OUTPUT qpa_lto_output LANGUAGES CXX)
    if(NOT QPA_DSP_LTO)
        message(STATUS "Link-time optimisation not available: ${qpa_lto_output}")
    endif()
endif()
