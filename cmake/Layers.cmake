# A layer is one static library whose sources are every .cpp below its folder.
# Components register themselves from static initialisers, so executables link
# the layers whole (see wingline_link_layers).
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
  foreach(layer IN LISTS ARG_LAYERS)
    target_link_libraries(${name} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
  endforeach()
  target_precompile_headers(${name} PRIVATE <nlohmann/json.hpp> <glm/glm.hpp> <memory> <string> <vector> <functional>)
endfunction()

# Links the given layers with --whole-archive so that self-registering
# components and types are never dropped by the linker.
function(wingline_link_layers target)
  foreach(layer IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
  endforeach()
endfunction()
