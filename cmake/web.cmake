# The web build: the game compiled to WebAssembly with emscripten, against the libraries
# scripts/bootstrap-web built from Debian's sources into build/web-deps/prefix. The same
# target names as the desktop build stand for them, so the libraries' own CMake files do
# not change.
set(SCRIBBALL_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Where scripts/bootstrap-web installed the web libraries")
if(NOT EXISTS "${SCRIBBALL_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no web libraries in ${SCRIBBALL_WEB_DEPS}: run scripts/bootstrap-web")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${SCRIBBALL_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${SCRIBBALL_WEB_DEPS}")

# The page is built for size: its wasm travels to every first visit, and the frame work
# measured the same at this level as at -O3. SCRIBBALL_WEB_OPTIMIZE=-O3 builds the other.
set(SCRIBBALL_WEB_OPTIMIZE "-Oz" CACHE STRING "Optimisation level of the web build")
set(CMAKE_C_FLAGS_RELEASE "${SCRIBBALL_WEB_OPTIMIZE} -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "${SCRIBBALL_WEB_OPTIMIZE} -DNDEBUG")
add_link_options(${SCRIBBALL_WEB_OPTIMIZE})

# C++ exceptions are part of the game's error handling (load errors), so they stay on.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

function(scribball_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs "${SCRIBBALL_WEB_DEPS}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${SCRIBBALL_WEB_DEPS}/include;${SCRIBBALL_WEB_DEPS}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

scribball_web_library(PkgConfig::SDL2 SDL2_ttf SDL2_mixer SDL2_image freetype SDL2)
scribball_web_library(PkgConfig::SQLITE3 sqlite3)
scribball_web_library(PkgConfig::POLYCLIPPING polyclipping)
scribball_web_library(PkgConfig::CRYPTO nettle)
scribball_web_library(box2d::box2d box2d)
scribball_web_library(fmt::fmt fmt)
scribball_web_library(nlohmann_json::nlohmann_json)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
