# The browser build's libraries. Under emcmake nothing may come from the system's /usr/include or
# /usr/lib: Recast/Detour is compiled from its upstream source with the same compiler as the game,
# and the header-only libraries are reached through a folder of links in the build tree that holds
# only them (adding /usr/include itself would mix the system's libc headers into the wasm build).

# No exceptions: with emscripten's, every call that might unwind goes out through JavaScript and
# back, which made the code that had them several times slower and larger. The content readers
# hear the JSON library's faults as calls (content/content_files.cpp), and the library is told to
# stop the program rather than throw where a caller broke its rules, which the readers never do
# (they check a value's type before they take it).
add_compile_definitions(JSON_NOEXCEPTION)
# Optimised for size, with link-time optimisation over the game and Recast/Detour alike: a
# download a sixth smaller. The code start-up waits on (painting the textures, rasterising glyphs,
# baking a navigation mesh) is optimised for speed instead (OUTPOST_WEB_FAST_CODE, CMakeLists.txt).
add_compile_options(-flto -Oz)
add_link_options(-flto -Oz)
set(OUTPOST_WEB_FAST_CODE -O3)
# Its C++ library has coroutines only as <experimental/coroutine>, which platform/coroutine.h uses.
add_compile_options(-Wno-deprecated-experimental-coroutine)

include(FetchContent)
# The exact upstream commit Debian's librecast-dev is built from. A machine that cannot reach
# GitHub points FETCHCONTENT_SOURCE_DIR_RECASTNAVIGATION at a checkout of it.
FetchContent_Declare(recastnavigation
  GIT_REPOSITORY https://github.com/recastnavigation/recastnavigation.git
  GIT_TAG e75adf86f91eb3082220085e42dda62679f9a3ea)
FetchContent_GetProperties(recastnavigation)
if(NOT recastnavigation_POPULATED)
  FetchContent_Populate(recastnavigation)
endif()
set(RECASTNAVIGATION_DEMO OFF CACHE BOOL "" FORCE)
set(RECASTNAVIGATION_TESTS OFF CACHE BOOL "" FORCE)
set(RECASTNAVIGATION_EXAMPLES OFF CACHE BOOL "" FORCE)
# Only the two libraries the game links are built.
add_subdirectory(${recastnavigation_SOURCE_DIR} ${recastnavigation_BINARY_DIR} EXCLUDE_FROM_ALL)
target_compile_options(Recast PRIVATE -O3)
target_compile_options(Detour PRIVATE -O3)

set(OUTPOST_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
# The game includes Recast and Detour as <recastnavigation/...>, the way they are installed.
file(GLOB recast_headers ${recastnavigation_SOURCE_DIR}/Recast/Include/*.h ${recastnavigation_SOURCE_DIR}/Detour/Include/*.h)
file(MAKE_DIRECTORY ${OUTPOST_WEB_INCLUDE}/recastnavigation ${OUTPOST_WEB_INCLUDE}/GL)
foreach(h ${recast_headers})
  get_filename_component(name ${h} NAME)
  file(CREATE_LINK ${h} ${OUTPOST_WEB_INCLUDE}/recastnavigation/${name} SYMBOLIC)
endforeach()

# Header-only libraries from Debian's packages, each linked in on its own.
set(OUTPOST_WEB_SYSTEM_HEADERS
  glm:/usr/include/glm
  nlohmann:/usr/include/nlohmann
  stb:/usr/include/stb
  GL/glcorearb.h:/usr/include/GL/glcorearb.h)
foreach(entry ${OUTPOST_WEB_SYSTEM_HEADERS})
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 name)
  list(GET parts 1 target)
  if(NOT EXISTS ${target})
    message(FATAL_ERROR "the browser build needs ${target} (Debian's libglm-dev, nlohmann-json3-dev, libstb-dev, libgl-dev)")
  endif()
  file(CREATE_LINK ${target} ${OUTPOST_WEB_INCLUDE}/${name} SYMBOLIC)
endforeach()

# Reached as system headers, as on the desktop, so their own warnings stay out of the game's.
include_directories(SYSTEM ${OUTPOST_WEB_INCLUDE})
set(GLM_INCLUDE_DIR "")
set(RECAST_INCLUDE_DIR "")
set(STB_INCLUDE_DIR "")
set(RECAST_LIB RecastNavigation::Recast)
set(DETOUR_LIB RecastNavigation::Detour)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
# One thread: the page must run on any static host, which is not cross-origin isolated.
add_library(Threads::Threads INTERFACE IMPORTED)
# The window is the page's canvas (html5.h); WebGL 2 stands in for OpenGL.
add_library(glfw INTERFACE IMPORTED)
add_library(OpenGL::GL INTERFACE IMPORTED)
target_link_options(OpenGL::GL INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

