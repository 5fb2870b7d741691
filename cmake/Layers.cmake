# A layer is one static library whose sources are every .cpp below its folder. What
# it registers (components, assets, hooks, subsystems) its registration function
# lists, which the executable's start-up calls.
function(wingline_layer name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;DEPS;LAYERS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT sources)
    # A layer that has no code yet still links.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "")
    set(sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_link_libraries(${name} PUBLIC ${ARG_LAYERS})
  if(NOT name STREQUAL "engine")
    # Every layer shares the engine's precompiled header: same flags, and each copy
    # costs seconds in all three test builds.
    target_precompile_headers(${name} REUSE_FROM engine)
  else()
    target_precompile_headers(${name} PRIVATE <nlohmann/json.hpp> <glm/glm.hpp> <memory> <string> <vector> <functional>)
  endif()
endfunction()
