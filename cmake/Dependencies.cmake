# Every library comes from Debian's archive (scripts/deps.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
# Optional: the browser build has no benchmarks.
find_package(benchmark QUIET)
find_package(SDL2 REQUIRED)
# The window: SDL2 and SDL2_ttf, OpenGL through libepoxy (WebGL2 in the
# browser, cmake/Web.cmake), PNG through stb.
find_package(SDL2_ttf REQUIRED)
if(EMSCRIPTEN)
  include(cmake/Web.cmake)
else()
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
endif()
pkg_check_modules(IMGUI IMPORTED_TARGET imgui) # the developer overlay, when there
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

# Debian's BulletConfig.cmake names a library it does not ship: use pkg-config.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(tether::bullet INTERFACE IMPORTED)
target_link_libraries(tether::bullet INTERFACE PkgConfig::BULLET)

# Recast/Detour ship neither a config nor a .pc file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
add_library(tether::recast INTERFACE IMPORTED)
target_include_directories(tether::recast INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(tether::recast INTERFACE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})

find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h)

# The window's sound (WAV and Ogg Vorbis).
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
