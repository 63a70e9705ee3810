# The web version: the program on the web backend, compiled with emscripten into page/
# (index.html, bludiste.css, bludiste.js, bludiste.wasm and bludiste.data, the data files).
# The generators cannot run once compiled to the web: the generated sources and data files
# come from the native build named by BLUDISTE_NATIVE_BUILD (web.sh builds it first).
set(BLUDISTE_NATIVE_BUILD "" CACHE PATH "the native build whose generated files the web version uses")
set(NATIVE_GEN ${BLUDISTE_NATIVE_BUILD}/generated)
set(NATIVE_GAME ${BLUDISTE_NATIVE_BUILD}/game)
# The data files the program needs, as the native build lists them (its read-me among
# them); a player's own files, which a native run may have left beside them, stay out.
foreach(f ${NATIVE_GEN}/texts_data.cpp ${NATIVE_GEN}/font_data.cpp ${NATIVE_GEN}/text_names.h
          ${BLUDISTE_NATIVE_BUILD}/game-data-files.txt)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "${f} is missing: build the native generators first (web.sh does)")
  endif()
endforeach()
file(STRINGS ${BLUDISTE_NATIVE_BUILD}/game-data-files.txt WEB_DATA_FILES)
target_sources(bludiste_system PRIVATE ${NATIVE_GEN}/texts_data.cpp ${NATIVE_GEN}/font_data.cpp)
include_directories(${NATIVE_GEN})

set(PAGE_DIR ${CMAKE_BINARY_DIR}/page)
set(WEB_DIR ${CMAKE_SOURCE_DIR}/platform/web)
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${WEB_DIR}/*.cpp)
add_executable(bludiste shell/main.cpp ${WEB_SOURCES}
  $<TARGET_OBJECTS:bludiste_system> $<TARGET_OBJECTS:bludiste_platform>)
set_target_properties(bludiste PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PAGE_DIR} SUFFIX ".js")
# Debian's emscripten finds the JavaScript modules of its linker only through NODE_PATH.
set_target_properties(bludiste PROPERTIES CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")

set(PACKED "")
foreach(f ${WEB_DATA_FILES})
  list(APPEND PACKED "SHELL:--preload-file ${NATIVE_GAME}/${f}@/bludiste/${f}")
  set_property(TARGET bludiste APPEND PROPERTY LINK_DEPENDS ${NATIVE_GAME}/${f})
endforeach()
# The page's script: web_page.js, and beside it its touch controls, the system keyboard's
# typing, the game controller and the offline start.
set(WEB_LIBRARIES web_page.js web_held_keys.js web_touch.js web_typing.js web_gamepad.js web_offline.js)
set(WEB_LIBRARY_OPTIONS "")
foreach(f ${WEB_LIBRARIES})
  list(APPEND WEB_LIBRARY_OPTIONS "SHELL:--js-library ${WEB_DIR}/${f}")
  set_property(TARGET bludiste APPEND PROPERTY LINK_DEPENDS ${WEB_DIR}/${f})
endforeach()
# The program's waits and polls yield to the browser through Asyncify; its stack of calls
# at a yield is saved in a buffer large enough for the deepest screen.
target_link_options(bludiste PRIVATE
  "SHELL:-s ASYNCIFY=1"
  "SHELL:-s ASYNCIFY_IMPORTS=['bludiste_page_wait']"
  "SHELL:-s ASYNCIFY_STACK_SIZE=65536"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s EXIT_RUNTIME=0"
  ${WEB_LIBRARY_OPTIONS}
  ${PACKED})

# The page itself, its manifest and the game's icon at the sizes browsers ask for (drawn
# by the native build).
set(PAGE_FILES "")
set(PAGE_NAMES "")
foreach(f index.html bludiste.css manifest.json)
  add_custom_command(OUTPUT ${PAGE_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${WEB_DIR}/page/${f} ${PAGE_DIR}/${f}
    DEPENDS ${WEB_DIR}/page/${f})
  list(APPEND PAGE_FILES ${PAGE_DIR}/${f})
  list(APPEND PAGE_NAMES ${f})
endforeach()
foreach(side 32 48 64 128 192 256 512)
  set(icon ${BLUDISTE_NATIVE_BUILD}/icons/hicolor/${side}x${side}/apps/bludiste.png)
  if(NOT EXISTS ${icon})
    message(FATAL_ERROR "${icon} is missing: build the native icon first (tools/build-web.sh does)")
  endif()
  add_custom_command(OUTPUT ${PAGE_DIR}/icons/bludiste-${side}.png
    COMMAND ${CMAKE_COMMAND} -E copy ${icon} ${PAGE_DIR}/icons/bludiste-${side}.png
    DEPENDS ${icon})
  list(APPEND PAGE_FILES ${PAGE_DIR}/icons/bludiste-${side}.png)
  list(APPEND PAGE_NAMES icons/bludiste-${side}.png)
endforeach()
# The service worker keeps every file of the page (the read-me's page below among them), and
# its version follows their contents.
set(KEPT_NAMES ${PAGE_NAMES} navod.html bludiste.js bludiste.wasm bludiste.data)
add_custom_command(OUTPUT ${PAGE_DIR}/service-worker.js
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${WEB_DIR}/page/service-worker.js.in
    -DOUTPUT=${PAGE_DIR}/service-worker.js -DPAGE_DIR=${PAGE_DIR} "-DFILES=${KEPT_NAMES}"
    -P ${WEB_DIR}/service_worker.cmake
  DEPENDS ${PAGE_FILES} ${PAGE_DIR}/navod.html bludiste ${WEB_DIR}/page/service-worker.js.in
    ${WEB_DIR}/service_worker.cmake
  VERBATIM)
add_custom_target(page_files ALL DEPENDS ${PAGE_FILES} ${PAGE_DIR}/service-worker.js)

# Every file of the page also compressed beside it (name.gz), for a static server that
# sends those to a browser that takes gzip.
set(PAGE_GZ "")
foreach(f index.html bludiste.css bludiste.js bludiste.wasm bludiste.data navod.html)
  add_custom_command(OUTPUT ${PAGE_DIR}/${f}.gz
    COMMAND gzip -9 -n -k -f ${PAGE_DIR}/${f}
    DEPENDS ${PAGE_DIR}/${f} bludiste page_files)
  list(APPEND PAGE_GZ ${PAGE_DIR}/${f}.gz)
endforeach()
add_custom_target(page_compressed ALL DEPENDS ${PAGE_GZ})

# The read-me as a page of its own, linked below the picture (UTF-8, whatever the server
# says of a text file's characters).
set(README ${CMAKE_SOURCE_DIR}/texts/readme.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${README})
file(READ ${README} README_TEXT)
foreach(pair "&;&amp;" "<;&lt;" ">;&gt;")
  list(GET pair 0 from)
  list(GET pair 1 to)
  string(REPLACE "${from}" "${to}" README_TEXT "${README_TEXT}")
endforeach()
file(WRITE ${PAGE_DIR}/navod.html "<!doctype html>\n<html lang=\"cs\" translate=\"no\">\n<head>\n"
  "<meta charset=\"utf-8\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
  "<title>Bludiště: návod ke hře</title>\n</head>\n<body style=\"background:#000;color:#ccc\">\n"
  "<pre style=\"font:16px/1.3 'DejaVu Sans Mono',monospace;white-space:pre-wrap\">${README_TEXT}</pre>\n"
  "</body>\n</html>\n")
