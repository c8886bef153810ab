#pragma once

// Inlines every call made inside the marked function, so that a per-sample chain keeps its
// samples and feedback in registers through the whole block. GCC and Clang (mingw included)
// know the attribute; other compilers (MSVC) reject it, so there it is empty and the compiler
// inlines as it sees fit. The output is the same either way, only the speed differs.
#if defined(__has_attribute)
#if __has_attribute(flatten)
#define QPA_FLATTEN __attribute__ ((flatten))
#endif
#endif

#ifndef QPA_FLATTEN
#define QPA_FLATTEN
#endif
