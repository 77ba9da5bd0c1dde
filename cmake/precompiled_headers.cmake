# Precompiled headers: the standard library's and GLM's headers, which nearly every source file
# includes, are parsed once per build instead of once per file (for the libraries' small files that
# parsing is half of their compile time), and the tests' with gtest's and gmock's as well. A file
# still includes what it uses: the browser build compiles without them.
# GCC only: with another compiler, a header compiled with other flags is an error, not a warning
# (-Winvalid-pch) and a compile without it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT EMSCRIPTEN)
  set(OUTPOST_PRECOMPILED_HEADERS_DEFAULT ON)
else()
  set(OUTPOST_PRECOMPILED_HEADERS_DEFAULT OFF)
endif()
option(OUTPOST_PRECOMPILED_HEADERS "Precompile the common headers" ${OUTPOST_PRECOMPILED_HEADERS_DEFAULT})

set(OUTPOST_COMMON_HEADERS
  <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <cstring> <functional> <map> <memory> <optional>
  <string> <string_view> <utility> <vector>
  <glm/glm.hpp> <glm/gtc/matrix_transform.hpp> <glm/gtc/quaternion.hpp> <glm/gtx/quaternion.hpp>)

# The engine library compiles the header; the layers above it and the executable reuse it (they
# share its flags and definitions).
function(outpost_library_headers target)
  if(NOT OUTPOST_PRECOMPILED_HEADERS)
    return()
  endif()
  if(target STREQUAL "outpost_platform")
    target_precompile_headers(${target} PRIVATE ${OUTPOST_COMMON_HEADERS})
  else()
    target_precompile_headers(${target} REUSE_FROM outpost_platform)
  endif()
endfunction()

# The tests' header, compiled once by a target of its own so that no test program waits on another.
function(outpost_test_headers target)
  if(NOT OUTPOST_PRECOMPILED_HEADERS)
    return()
  endif()
  if(NOT TARGET outpost_test_headers)
    set(anchor ${CMAKE_BINARY_DIR}/outpost_test_headers.cpp)
    if(NOT EXISTS ${anchor})
      file(WRITE ${anchor} "// Compiles the tests' precompiled header; nothing else.\n")
    endif()
    add_library(outpost_test_headers OBJECT ${anchor})
    target_compile_options(outpost_test_headers PRIVATE ${OUTPOST_WARNINGS} ${OUTPOST_TEST_OPTIMIZATION})
    target_include_directories(outpost_test_headers PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(outpost_test_headers PRIVATE outpost_game GTest::gtest GTest::gmock)
    target_precompile_headers(outpost_test_headers PRIVATE ${OUTPOST_COMMON_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  target_precompile_headers(${target} REUSE_FROM outpost_test_headers)
endfunction()
