# WebAssembly with Debian's emscripten (em++ 3.1.6; its JavaScript optimizer
# needs node-acorn, found through NODE_PATH=/usr/share/nodejs). There long
# double is a 128-bit quad, so the engine computes with its software extended
# type. Use with -DNUMERAST_BUILD_WINDOW=OFF.
#
# Two kinds of build, chosen by NUMERAST_WASM_NODE_PROGRAMS:
# - OFF (default): the page's engine (web/engine/) alone, one thread, no
#   file system, for browsers, workers and node (no program: none would run);
# - ON: the programs (numerast-solve, the tests) for node, run by ctest and
#   tools/cross-check.sh: threads (node's workers), the real file system and
#   standard streams, exceptions, each program one .js file (plus its
#   .worker.js).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

# em++ runs its JavaScript optimizer when it links.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

option(NUMERAST_WASM_NODE_PROGRAMS "Build the programs for node (threads, files) instead of the page's engine" OFF)
if(NUMERAST_WASM_NODE_PROGRAMS)
  set(CMAKE_C_FLAGS_INIT "-pthread -fexceptions")
  set(CMAKE_CXX_FLAGS_INIT "-pthread -fexceptions")
  # The program runs on a thread of its own (main may then wait on its
  # workers); the pre-js tells it what its standard streams are.
  string(JOIN " " CMAKE_EXE_LINKER_FLAGS_INIT
         -pthread -fexceptions -sPROXY_TO_PTHREAD -sEXIT_RUNTIME -sENVIRONMENT=node -sNODERAWFS
         -sFORCE_FILESYSTEM -sSINGLE_FILE -sALLOW_MEMORY_GROWTH -sMAXIMUM_MEMORY=4GB
         -Wno-pthreads-mem-growth
         "--pre-js ${CMAKE_CURRENT_LIST_DIR}/wasm32-node-streams.js")
  set(CMAKE_CROSSCOMPILING_EMULATOR node)
endif()
