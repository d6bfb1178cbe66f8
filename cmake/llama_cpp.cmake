# llama.cpp comes prebuilt (scripts/setup puts its libraries and headers in a cache outside the repository).
# This file turns them into imported targets and copies the libraries beside our executables: ggml loads its
# CPU backend variants at run time from the folder of the running program.
set(KELDO_LLAMA_VERSION 3.21.1)
if(DEFINED ENV{KELDO_DEPS_DIR})
  set(_deps_default "$ENV{KELDO_DEPS_DIR}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(_deps_default "$ENV{XDG_CACHE_HOME}/keldo-writer")
else()
  set(_deps_default "$ENV{HOME}/.cache/keldo-writer")
endif()
set(KELDO_LLAMA_DIR "${_deps_default}/llama-${KELDO_LLAMA_VERSION}" CACHE PATH "llama.cpp libraries and headers")

if(NOT EXISTS "${KELDO_LLAMA_DIR}/.complete")
  message(FATAL_ERROR "llama.cpp ${KELDO_LLAMA_VERSION} is not in ${KELDO_LLAMA_DIR}; run scripts/setup first.")
endif()

file(GLOB _llama_libs "${KELDO_LLAMA_DIR}/lib/*.so")
file(GLOB _libllama "${KELDO_LLAMA_DIR}/lib/libllama.*.so")
file(GLOB _libggml "${KELDO_LLAMA_DIR}/lib/libggml.*.so")
set(_libggml_base "${KELDO_LLAMA_DIR}/lib/libggml-base.so")

# The imported libraries point at the copies beside the executables, so programs load exactly those.
set(_runtime_dir ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
set(_copies)
foreach(lib IN LISTS _llama_libs)
  get_filename_component(name ${lib} NAME)
  list(APPEND _copies ${_runtime_dir}/${name})
  add_custom_command(OUTPUT ${_runtime_dir}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_runtime_dir}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${lib} ${_runtime_dir}/${name}
    DEPENDS ${lib} VERBATIM)
endforeach()
add_custom_target(llama_runtime DEPENDS ${_copies})

function(_keldo_imported_llama target file)
  get_filename_component(name ${file} NAME)
  add_library(${target} SHARED IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION ${_runtime_dir}/${name}
    IMPORTED_SONAME ${name}
    INTERFACE_INCLUDE_DIRECTORIES ${KELDO_LLAMA_DIR}/include)
endfunction()
_keldo_imported_llama(ggml::base ${_libggml_base})
_keldo_imported_llama(ggml::ggml ${_libggml})
_keldo_imported_llama(llama::llama ${_libllama})
set_property(TARGET ggml::ggml PROPERTY INTERFACE_LINK_LIBRARIES ggml::base)
set_property(TARGET llama::llama PROPERTY INTERFACE_LINK_LIBRARIES ggml::ggml ggml::base)
