# The browser build's page: the game as outpost.js + outpost.wasm, its content and font packed
# into outpost.data, and the page that loads them, all in ${CMAKE_BINARY_DIR}/site. Copy that
# folder to any static web host.

set(OUTPOST_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(OUTPOST_WEB_DIR ${CMAKE_SOURCE_DIR}/web)
set(OUTPOST_WEB_NAVMESHES ${CMAKE_BINARY_DIR}/navmesh/levels.navmesh)

# The font cut down to the characters the interface draws (render/font_charset.h), so the page
# does not download hundreds of kilobytes of glyphs it never shows.
set(OUTPOST_WEB_FONT_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf CACHE FILEPATH
  "The interface font the browser build subsets")
set(OUTPOST_FONT_PYTHON /usr/bin/python3 CACHE FILEPATH "A Python with fontTools (Debian's python3-fonttools)")
set(OUTPOST_WEB_FONT ${CMAKE_BINARY_DIR}/font/DejaVuSans-Bold.ttf)
add_custom_command(OUTPUT ${OUTPOST_WEB_FONT}
  COMMAND ${OUTPOST_FONT_PYTHON} ${OUTPOST_WEB_DIR}/font_subset.py ${CMAKE_SOURCE_DIR}/src/render/font_charset.h
          ${OUTPOST_WEB_FONT_SOURCE} ${OUTPOST_WEB_FONT}
  DEPENDS ${OUTPOST_WEB_DIR}/font_subset.py ${CMAKE_SOURCE_DIR}/src/render/font_charset.h ${OUTPOST_WEB_FONT_SOURCE}
  COMMENT "Cutting the interface font down to the characters the game draws"
  VERBATIM)
add_custom_target(outpost_web_font DEPENDS ${OUTPOST_WEB_FONT})

# The page and its scripts; the app's manifest. page.js goes through terser (web/package.json)
# where it is installed, as the glue does below: its comments are for this folder, not the download.
find_program(OUTPOST_NODE NAMES node nodejs NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(OUTPOST_TERSER ${OUTPOST_WEB_DIR}/node_modules/terser/bin/terser)
set(OUTPOST_WEB_PAGE_FILES index.html page.js manifest.webmanifest)
set(copied)
foreach(f ${OUTPOST_WEB_PAGE_FILES})
  if(f STREQUAL "page.js" AND EXISTS ${OUTPOST_TERSER})
    add_custom_command(OUTPUT ${OUTPOST_SITE_DIR}/${f}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${OUTPOST_SITE_DIR}
      COMMAND ${OUTPOST_NODE} ${OUTPOST_TERSER} ${OUTPOST_WEB_DIR}/${f} --compress --mangle -o ${OUTPOST_SITE_DIR}/${f}
      DEPENDS ${OUTPOST_WEB_DIR}/${f} VERBATIM)
  else()
    add_custom_command(OUTPUT ${OUTPOST_SITE_DIR}/${f}
      COMMAND ${CMAKE_COMMAND} -E copy ${OUTPOST_WEB_DIR}/${f} ${OUTPOST_SITE_DIR}/${f}
      DEPENDS ${OUTPOST_WEB_DIR}/${f} VERBATIM)
  endif()
  list(APPEND copied ${OUTPOST_SITE_DIR}/${f})
endforeach()
# The app's icons, drawn from the game's look, and the service worker that keeps the build for
# offline play under a cache named after its files' contents (so it follows every byte of them).
set(OUTPOST_WEB_ICONS icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png favicon.png)
list(TRANSFORM OUTPOST_WEB_ICONS PREPEND ${OUTPOST_SITE_DIR}/)
add_custom_command(OUTPUT ${OUTPOST_WEB_ICONS}
  COMMAND ${OUTPOST_NODE} ${OUTPOST_WEB_DIR}/make_icons.mjs ${OUTPOST_SITE_DIR}
  DEPENDS ${OUTPOST_WEB_DIR}/make_icons.mjs VERBATIM)
add_custom_target(outpost_web_page ALL DEPENDS ${copied} ${OUTPOST_WEB_ICONS})
add_custom_command(OUTPUT ${OUTPOST_SITE_DIR}/sw.js
  COMMAND ${OUTPOST_NODE} ${OUTPOST_WEB_DIR}/make_service_worker.mjs ${OUTPOST_SITE_DIR} ${OUTPOST_WEB_DIR}/sw.js
  DEPENDS outpost ${copied} ${OUTPOST_WEB_ICONS} ${OUTPOST_WEB_DIR}/sw.js ${OUTPOST_WEB_DIR}/make_service_worker.mjs
  VERBATIM)
add_custom_target(outpost_web_offline ALL DEPENDS ${OUTPOST_SITE_DIR}/sw.js)

file(GLOB_RECURSE OUTPOST_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_target_properties(outpost PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${OUTPOST_SITE_DIR}
  SUFFIX ".js"
  LINK_DEPENDS "${OUTPOST_WEB_DIR}/pre.js;${OUTPOST_WEB_FONT};${OUTPOST_WEB_NAVMESHES};${OUTPOST_CONTENT_FILES}")
# The shipped levels' navigation meshes, baked now by a build of the same code run under node, so
# the page loads them instead of baking them before its first frame (a level edited since is
# baked as ever: a mesh is taken only for exactly its inputs).
add_executable(outpost_bake_navmeshes ${CMAKE_SOURCE_DIR}/tools/bake_navmeshes.cpp)
target_compile_options(outpost_bake_navmeshes PRIVATE ${OUTPOST_WARNINGS})
target_link_libraries(outpost_bake_navmeshes PRIVATE outpost_game)
# Compiled at once from the file: node has fetch, which emscripten 3.1.6 would use on a path.
target_link_options(outpost_bake_navmeshes PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
  -sWASM_ASYNC_COMPILATION=0)
add_custom_command(OUTPUT ${OUTPOST_WEB_NAVMESHES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/navmesh
  COMMAND ${OUTPOST_NODE} $<TARGET_FILE:outpost_bake_navmeshes> ${CMAKE_SOURCE_DIR}/content ${OUTPOST_WEB_NAVMESHES}
  DEPENDS outpost_bake_navmeshes ${OUTPOST_CONTENT_FILES}
  COMMENT "Baking the shipped levels' navigation meshes"
  VERBATIM)
add_custom_target(outpost_web_navmeshes DEPENDS ${OUTPOST_WEB_NAVMESHES})
add_dependencies(outpost outpost_web_font outpost_web_page outpost_web_navmeshes)
# The JavaScript glue emscripten writes goes through the closure compiler (web/package.json,
# installed by the scripts with the test package), which drops the parts of emscripten's runtime
# the game never calls and shortens its property names: a quarter less to download than terser
# alone. emscripten finds it through EM_CLOSURE_COMPILER, set for the link only.
set(OUTPOST_CLOSURE ${OUTPOST_WEB_DIR}/node_modules/.bin/google-closure-compiler)
if(EXISTS ${OUTPOST_CLOSURE})
  target_link_options(outpost PRIVATE "SHELL:--closure 1")
  set_target_properties(outpost PROPERTIES
    CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;EM_CLOSURE_COMPILER=${OUTPOST_CLOSURE}")
else()
  message(STATUS "the closure compiler is not installed (web/node_modules): the page's JavaScript glue is larger")
endif()
# emscripten's optimiser goes over the code once; going over it again until nothing shrinks takes
# another 2 KB (compressed) off the download at no cost when it runs. Only the features the first
# pass used (none past the first WebAssembly), so the page still runs wherever it ran.
find_program(OUTPOST_WASM_OPT wasm-opt NO_CMAKE_FIND_ROOT_PATH)
if(OUTPOST_WASM_OPT)
  add_custom_command(TARGET outpost POST_BUILD
    COMMAND ${OUTPOST_WASM_OPT} --mvp-features -Oz --converge ${OUTPOST_SITE_DIR}/outpost.wasm
            -o ${OUTPOST_SITE_DIR}/outpost.wasm
    COMMENT "Shrinking the page's WebAssembly further"
    VERBATIM)
else()
  message(STATUS "wasm-opt (binaryen) is not found: the page's WebAssembly is a little larger")
endif()
# Then terser (web/package.json too) goes over it once more: a little of what the closure compiler
# leaves is still shortened; without the closure compiler it is what shrinks the glue (a sixth).
# Without either package the glue ships as emscripten wrote it.
if(EXISTS ${OUTPOST_TERSER})
  add_custom_command(TARGET outpost POST_BUILD
    COMMAND ${OUTPOST_NODE} ${OUTPOST_TERSER} ${OUTPOST_SITE_DIR}/outpost.js --compress --mangle
            -o ${OUTPOST_SITE_DIR}/outpost.js
    COMMENT "Minifying the page's JavaScript glue"
    VERBATIM)
else()
  message(STATUS "terser is not installed (web/node_modules): the page's JavaScript glue is not minified")
endif()
target_link_options(outpost PRIVATE
  -sENVIRONMENT=web
  # The smaller allocator: the game allocates at start-up and when a level is built, not per frame.
  -sMALLOC=emmalloc
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sEXPORTED_RUNTIME_METHODS=ccall
  -lidbfs.js
  "SHELL:--pre-js ${OUTPOST_WEB_DIR}/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  # The JSON Schemas are for designers' editors and scripts/check_schema.py; the game never reads them.
  "SHELL:--exclude-file *.schema.json"
  "SHELL:--preload-file ${OUTPOST_WEB_FONT}@/font/DejaVuSans-Bold.ttf"
  "SHELL:--preload-file ${OUTPOST_WEB_NAVMESHES}@/navmesh/levels.navmesh")
