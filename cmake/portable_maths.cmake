# The game's portable maths (src/platform/maths/portable_math.h): OpenLibm's functions, compiled
# from their plain C sources (never the assembly of its amd64/ or i387/ folders) by the game's own
# compiler with the same flags in every build, the browser's included.
# Its own CMake file knows no wasm32 target, so the few files are listed here.
include(FetchContent)
# The upstream commit. A machine that cannot reach GitHub points FETCHCONTENT_SOURCE_DIR_OPENLIBM
# at a checkout of it.
FetchContent_Declare(openlibm
  GIT_REPOSITORY https://github.com/JuliaMath/openlibm.git
  GIT_TAG 82e90aef0657289192efe77be89791c07dea0775)
FetchContent_GetProperties(openlibm)
if(NOT openlibm_POPULATED)
  FetchContent_Populate(openlibm)
endif()

set(OUTPOST_OPENLIBM_SOURCES
  s_sinf s_cosf s_tanf k_sinf k_cosf k_tanf e_rem_pio2f k_rem_pio2  # sin, cos, tan and their reduction
  e_asinf e_acosf s_atanf e_atan2 s_atan                            # the inverse functions
  e_logf e_powf e_fmodf)                                            # log, pow's special cases, fmod
list(TRANSFORM OUTPOST_OPENLIBM_SOURCES PREPEND ${openlibm_SOURCE_DIR}/src/)
list(TRANSFORM OUTPOST_OPENLIBM_SOURCES APPEND .c)
add_library(outpost_libm STATIC ${OUTPOST_OPENLIBM_SOURCES})
target_include_directories(outpost_libm PRIVATE ${openlibm_SOURCE_DIR}/include ${openlibm_SOURCE_DIR}/src)
target_compile_definitions(outpost_libm PRIVATE __BSD_VISIBLE)
# OpenLibm's own flags: no contraction, no fast-math, no errno, and no builtins, so that the
# compiler neither folds nor swaps a call for its own idea of the function. Its sources' own
# warnings are not the game's.
target_compile_options(outpost_libm PRIVATE -std=c99 -ffp-contract=off -fno-fast-math -fno-math-errno -fno-builtin -w
  "SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/maths/openlibm_names.h")
set_target_properties(outpost_libm PROPERTIES POSITION_INDEPENDENT_CODE ON)
