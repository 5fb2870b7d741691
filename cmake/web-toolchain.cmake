# The browser build's toolchain: the page's libraries that scripts/web-deps builds from
# Debian's sources (its web-deps.cmake points every look-up of cmake/Dependencies.cmake
# there), then Debian's emscripten, which adds its own system root to those folders.
set(WINGLINE_WEB_DEPS ${CMAKE_CURRENT_LIST_DIR}/../build/web-deps/web-deps.cmake)
if(NOT EXISTS ${WINGLINE_WEB_DEPS})
  message(FATAL_ERROR "${WINGLINE_WEB_DEPS} is missing: scripts/web builds the page's libraries first")
endif()
include(${WINGLINE_WEB_DEPS})
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
