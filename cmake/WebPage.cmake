# The browser page: build/web/ (TETHER_WEB_DIR) gets index.html, tether.js,
# tether.wasm and tether.data (the content and the font, packed).
if(NOT TARGET tether_render)
  return()
endif()
set(TETHER_WEB_DIR "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the browser page is written")

add_executable(tether_web src/app/web/WebMain.cpp)
target_link_libraries(tether_web PRIVATE tether_render tether_sound tether_game)
set_target_properties(tether_web PROPERTIES OUTPUT_NAME tether
  RUNTIME_OUTPUT_DIRECTORY "${TETHER_WEB_DIR}")
set(_tether_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
target_link_options(tether_web PRIVATE
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=ccall,FS
  -sEXPORTED_FUNCTIONS=_main,_tether_state,_tether_rect
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--exclude-file */content/scenarios*"
  "SHELL:--exclude-file */content/scenes/fixtures*"
  # The font where the text cache looks for it on Debian.
  "SHELL:--preload-file ${_tether_font}@${_tether_font}")
# The page relinks when the content changes.
file(GLOB_RECURSE _tether_content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
list(FILTER _tether_content EXCLUDE REGEX "/content/(scenarios|scenes/fixtures)/")
set_property(TARGET tether_web APPEND PROPERTY LINK_DEPENDS ${_tether_content})
add_custom_command(TARGET tether_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
    ${CMAKE_SOURCE_DIR}/src/app/web/index.html ${TETHER_WEB_DIR}/index.html)
