# One place for the warning flags; every target of the project links it.
add_library(numerast_warnings INTERFACE)
target_compile_options(numerast_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align
  -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
if(NUMERAST_WERROR)
  target_compile_options(numerast_warnings INTERFACE -Werror)
endif()
