# The browser build: WebAssembly through Emscripten, with WebGL2 for the window.
# Emscripten turns exception catching off unless asked; the game relies on it.
add_compile_options(-fexceptions)
# Its libc++ 13 has coroutines only under std::experimental, which clang 14
# accepts with a warning (see src/platform/core/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
# SDL2's browser audio calls these helpers of Emscripten's JS library, which
# only its own port pulls in; the list is a file to keep the '$' from the shell.
add_link_options(-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/sdl2-js-deps.json)

# The renderer reaches OpenGL through libepoxy on the desktop; in the browser
# the GL entry points are WebGL2's, linked by these options.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_link_options(PkgConfig::EPOXY INTERFACE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1)

# SDL2_ttf built static installs only its -static target.
if(NOT TARGET SDL2_ttf::SDL2_ttf AND TARGET SDL2_ttf::SDL2_ttf-static)
  add_library(SDL2_ttf::SDL2_ttf INTERFACE IMPORTED)
  target_link_libraries(SDL2_ttf::SDL2_ttf INTERFACE SDL2_ttf::SDL2_ttf-static)
endif()

# Programs run under node (the tests, `tether run`) see the real file system
# and end with main's exit code.
set(TETHER_NODE_LINK_OPTIONS -sNODERAWFS=1 -sEXIT_RUNTIME=1)
