# The browser build of the game: wingline.js, wingline.wasm and wingline.data (assets
# and the UI font, packaged), and the page around them in build/<preset>/site/.
set(WINGLINE_FONT_FILE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)

target_sources(wingline PRIVATE $<TARGET_OBJECTS:engine_desktop>)
target_link_libraries(wingline PRIVATE engine_desktop)
# The page reads the assets packaged with it, never a source tree (no build executable).
target_compile_definitions(wingline PRIVATE WINGLINE_INSTALLED_ASSETS="/assets" WINGLINE_BUILD_EXECUTABLE="")
set_target_properties(wingline PROPERTIES SUFFIX .js)
target_link_options(wingline PRIVATE
  # WebGL 2 is OpenGL ES 3.0: the renderer's one set of shaders, with the ES prelude.
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  # SDL's audio driver calls JavaScript helpers of emscripten's from its own script; their
  # names start with '$', which a shell would take for a variable, so they are in a file.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/web-library-functions.json
  # The store lives on IndexedDB through emscripten's IDBFS (web/page.js mounts it).
  -lidbfs.js -sFORCE_FILESYSTEM=1 "-sEXPORTED_RUNTIME_METHODS=['FS','callMain','ccall','UTF8ToString']"
  # main runs when the page says so: after the store was loaded and the replay fetched.
  -sINVOKE_RUN=0
  -sENVIRONMENT=web
  # The same paths as natively: assets under /assets, the font where Debian keeps it.
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${WINGLINE_FONT_FILE}@${WINGLINE_FONT_FILE}")
set_property(TARGET wingline APPEND PROPERTY LINK_DEPENDS ${WINGLINE_FONT_FILE})

# The site: the game's three files, the page, its manifest and icons, and a service
# worker whose cache is named after what it caches, so that a new build replaces it.
set(site_dir ${PROJECT_BINARY_DIR}/site)
add_custom_command(TARGET wingline POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DGAME_DIR=$<TARGET_FILE_DIR:wingline> -DPAGE_DIR=${PROJECT_SOURCE_DIR}/web
          -DSITE_DIR=${site_dir} -P ${PROJECT_SOURCE_DIR}/cmake/WebSite.cmake
  COMMENT "Assembling the page in ${site_dir}"
  VERBATIM)
