# Instrumented builds. Both apply to every target defined after this file is
# included, so include it before the first add_subdirectory.
#
# NUMERAST_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer (any
#   finding ends the program), with the checked standard library
#   (_GLIBCXX_ASSERTIONS). tools/sanitize.sh builds and tests with it.
# NUMERAST_FUZZ: the same sanitizers plus libFuzzer's coverage, for the fuzz
#   targets in fuzz/ (clang only). tools/fuzz.sh builds and runs them.
option(NUMERAST_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(NUMERAST_FUZZ "Build the libFuzzer targets in fuzz/ (needs clang)" OFF)

if(NUMERAST_SANITIZE OR NUMERAST_FUZZ)
  # float-cast-overflow: g++ leaves it out of "undefined" (clang does not);
  # an out-of-range floating-point to integer conversion is undefined all
  # the same.
  set(NUMERAST_SANITIZER_FLAGS
      -fsanitize=address,undefined,float-cast-overflow
      -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  add_compile_options(${NUMERAST_SANITIZER_FLAGS})
  add_link_options(${NUMERAST_SANITIZER_FLAGS})
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()

if(NUMERAST_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "NUMERAST_FUZZ needs clang (libFuzzer): configure with CXX=clang++")
  endif()
  # Coverage for libFuzzer in every library; the fuzz targets themselves link
  # the fuzzer's main (fuzz/CMakeLists.txt).
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
