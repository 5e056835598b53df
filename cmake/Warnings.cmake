# Warnings are errors for the project's own code.
add_library(trickfour_warnings INTERFACE)
target_compile_options(trickfour_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror -Wnon-virtual-dtor -Wno-missing-field-initializers)
