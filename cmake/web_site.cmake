# The browser build's page: the game as outpost.js + outpost.wasm, its content and font packed
# into outpost.data, and the page that loads them, all in ${CMAKE_BINARY_DIR}/site. Copy that
# folder to any static web host.

set(OUTPOST_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(OUTPOST_WEB_DIR ${CMAKE_SOURCE_DIR}/web)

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

# The page and its scripts; the app's manifest.
set(OUTPOST_WEB_PAGE_FILES index.html page.js manifest.webmanifest)
set(copied)
foreach(f ${OUTPOST_WEB_PAGE_FILES})
  add_custom_command(OUTPUT ${OUTPOST_SITE_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${OUTPOST_WEB_DIR}/${f} ${OUTPOST_SITE_DIR}/${f}
    DEPENDS ${OUTPOST_WEB_DIR}/${f} VERBATIM)
  list(APPEND copied ${OUTPOST_SITE_DIR}/${f})
endforeach()
# The app's icons, drawn from the game's look, and the service worker that keeps the build for
# offline play under a cache named after its files' contents (so it follows every byte of them).
find_program(OUTPOST_NODE NAMES node nodejs NO_CMAKE_FIND_ROOT_PATH REQUIRED)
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
  LINK_DEPENDS "${OUTPOST_WEB_DIR}/pre.js;${OUTPOST_WEB_FONT};${OUTPOST_CONTENT_FILES}")
add_dependencies(outpost outpost_web_font outpost_web_page)
target_link_options(outpost PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sEXPORTED_RUNTIME_METHODS=ccall
  -lidbfs.js
  "SHELL:--pre-js ${OUTPOST_WEB_DIR}/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${OUTPOST_WEB_FONT}@/font/DejaVuSans-Bold.ttf")
