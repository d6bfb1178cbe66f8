# keldo_pch(<target> [<headers>...]): precompiles the standard library headers that nearly every file of the tree
# reaches (through ui/ alone a file parses some 100k lines of them), and the given headers, for one target.
#
# Off unless KELDO_PCH is on. ccache keeps its hits with precompiled headers when it may ignore the header's
# defines and time macros (CCACHE_SLOPPINESS, set with the launcher in CMakeLists.txt) and GCC names the
# precompiled header in its preprocessed output (-fpch-preprocess).
set(KELDO_PCH_STD
  <algorithm> <array> <chrono> <cstddef> <cstdint> <expected> <filesystem> <functional> <map> <memory> <optional>
  <span> <string> <string_view> <unordered_map> <utility> <variant> <vector>)

function(keldo_pch target)
  if(NOT KELDO_PCH)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${KELDO_PCH_STD} ${ARGN})
  if(CCACHE_PROGRAM AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fpch-preprocess)
  endif()
endfunction()
