# Run as a script (cmake -P) by wingline_count_gl_calls (GlCallCounter.cmake).
# Writes OUTPUT: one WINGLINE_GL(name) line per GL function the sources in SOURCE_DIR
# call (a name gl + capital, then an opening parenthesis), sorted, each once. The file
# is written only when its text changes.
file(GLOB sources ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
set(names)
foreach(source IN LISTS sources)
  file(READ ${source} text)
  string(REGEX MATCHALL "[^A-Za-z0-9_.]gl[A-Z][A-Za-z0-9]*\\(" calls "${text}")
  foreach(call IN LISTS calls)
    string(REGEX REPLACE "^.(gl[A-Za-z0-9]+)\\($" "\\1" name "${call}")
    list(APPEND names ${name})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
set(lines "// Made by cmake/ListGlEntryPoints.cmake from the desktop backend's sources.\n")
foreach(name IN LISTS names)
  string(APPEND lines "WINGLINE_GL(${name})\n")
endforeach()
file(WRITE ${OUTPUT}.new "${lines}")
configure_file(${OUTPUT}.new ${OUTPUT} COPYONLY)
