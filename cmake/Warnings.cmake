# Warnings are errors for the project's own code.
add_library(trickfour_warnings INTERFACE)
target_compile_options(trickfour_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror -Wnon-virtual-dtor -Wno-missing-field-initializers)
# GCC 12 reports std::string copies inlined at -O3 as overlapping memcpy (-Wrestrict) when they are
# not; the diagnostic is a known false positive of that compiler at -O3, so it is off there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(trickfour_warnings INTERFACE -Wno-restrict)
endif()
