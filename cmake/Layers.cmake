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
  target_link_libraries(${name} PUBLIC ${ARG_LAYERS})
  if(NOT name STREQUAL "engine")
    # Every layer shares the engine's precompiled header: same flags, and each copy
    # costs seconds in all three test builds.
    target_precompile_headers(${name} REUSE_FROM engine)
  else()
    target_precompile_headers(${name} PRIVATE <nlohmann/json.hpp> <glm/glm.hpp> <memory> <string> <vector> <functional>)
  endif()
endfunction()

# Links the given layers whole so that self-registering components and types are
# never dropped by the linker. The archives go once, whole, before everything else;
# the plain links after them only carry usage requirements and add no second copy,
# since a static archive's members are extracted only for undefined symbols.
function(wingline_link_layers target)
  target_link_libraries(${target} PRIVATE ${ARGN})
  set(archives "")
  foreach(layer IN LISTS ARGN)
    string(APPEND archives " $<TARGET_FILE:${layer}>")
  endforeach()
  # One option group, so that CMake's de-duplication of options cannot split it.
  target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive${archives} -Wl,--no-whole-archive")
endfunction()
