# The warnings our own code is built with. Link it PRIVATE: on a static library that only records
# the name for linking, so the flags stay on the target's own sources and reach no consumer.
add_library(qpa_warnings INTERFACE)
target_compile_options(qpa_warnings INTERFACE -Wall -Wextra)
