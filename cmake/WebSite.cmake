# Assembles the page (cmake -P): GAME_DIR holds wingline.js/.wasm/.data, PAGE_DIR the
# page's own files; everything lands in SITE_DIR, with sw.js listing every file and its
# cache named after their content.
file(MAKE_DIRECTORY ${SITE_DIR})
set(game_files wingline.js wingline.wasm wingline.data)
foreach(name IN LISTS game_files)
  configure_file(${GAME_DIR}/${name} ${SITE_DIR}/${name} COPYONLY)
endforeach()
file(GLOB page_files RELATIVE ${PAGE_DIR} ${PAGE_DIR}/*.html ${PAGE_DIR}/*.js ${PAGE_DIR}/*.css
     ${PAGE_DIR}/*.webmanifest ${PAGE_DIR}/*.png)
list(REMOVE_ITEM page_files sw.js)
foreach(name IN LISTS page_files)
  configure_file(${PAGE_DIR}/${name} ${SITE_DIR}/${name} COPYONLY)
endforeach()

set(cached ./ ${game_files} ${page_files})
set(digest_input "")
foreach(name IN LISTS game_files page_files)
  file(SHA256 ${SITE_DIR}/${name} sum)
  string(APPEND digest_input "${name} ${sum}\n")
endforeach()
string(SHA256 digest "${digest_input}")
string(SUBSTRING ${digest} 0 16 WINGLINE_CACHE_VERSION)
list(TRANSFORM cached PREPEND "\"")
list(TRANSFORM cached APPEND "\"")
list(JOIN cached ",\n  " WINGLINE_CACHED_FILES)
configure_file(${PAGE_DIR}/sw.js ${SITE_DIR}/sw.js @ONLY)
