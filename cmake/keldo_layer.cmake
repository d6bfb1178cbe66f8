# keldo_layer(<target> DIR <folders>... [EXCLUDE <files or folders>...] [DEPS <targets>...])
#
# One library target for one layer of the tree: every .cpp below its folders. Headers are included by their path
# from the repository's top ("lib/rope/rope.h", "ui/app.h"), which keeps the layer of each include visible.
# A layer with no sources yet is an interface library, so the layers above can already name it.
function(keldo_layer target)
  cmake_parse_arguments(LAYER "" "" "DIR;EXCLUDE;DEPS" ${ARGN})
  list(TRANSFORM LAYER_DIR REPLACE "(.+)" "${CMAKE_SOURCE_DIR}/\\1/*.cpp" OUTPUT_VARIABLE patterns)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  foreach(excluded IN LISTS LAYER_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${excluded}(/|$)")
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} ${scope} ${LAYER_DEPS})
endfunction()
