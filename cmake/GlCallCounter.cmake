# wingline_count_gl_calls(target): builds the GL call counter
# (tests/support/gl_call_counter.cpp) into target. The counter stands in front of every
# GL entry point the desktop backend calls: their names are gathered from its sources
# when CMake configures, for tools that read the compile commands alone, and again
# whenever one of those sources changes.
function(wingline_count_gl_calls target)
  file(GLOB desktop_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/desktop/*.cpp
    ${PROJECT_SOURCE_DIR}/engine/desktop/*.h)
  set(entry_points ${CMAKE_CURRENT_BINARY_DIR}/gl_entry_points.inc)
  set(script ${PROJECT_SOURCE_DIR}/cmake/ListGlEntryPoints.cmake)
  set(list_entry_points ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/engine/desktop -DOUTPUT=${entry_points}
    -P ${script})
  execute_process(COMMAND ${list_entry_points} COMMAND_ERROR_IS_FATAL ANY)
  add_custom_command(OUTPUT ${entry_points} COMMAND ${list_entry_points} DEPENDS ${desktop_files} ${script}
    COMMENT "Listing the desktop backend's GL entry points" VERBATIM)
  target_sources(${target} PRIVATE ${entry_points} ${PROJECT_SOURCE_DIR}/tests/support/gl_call_counter.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
