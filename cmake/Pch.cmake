# Precompiled headers: the library headers nearly every file of ours includes
# (json, spdlog/fmt, glm, the standard containers; gtest for the test programs)
# are parsed once per group of targets instead of once per file, which is most
# of a fresh build's CPU time on a small machine. They are all found under
# /usr/include, a system directory, so -Werror keeps judging only our code.
# One target of each group builds the header and the rest of the group reuse
# it (REUSE_FROM): every target of a group compiles with the same flags.
# Configure with -DRIDGELINE_PCH=OFF to check that every file still names
# what it includes.
option(RIDGELINE_PCH "Precompile the common library headers" ON)

set(RIDGELINE_PCH_HEADERS
  <algorithm> <array> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <filesystem> <fstream> <functional> <limits> <map> <memory> <optional> <span> <string>
  <string_view> <unordered_map> <utility> <vector>
  <nlohmann/json.hpp> <spdlog/logger.h> <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

# Each group's header is built by a target of its own (an object library of one
# empty file) so that no target's private flags, such as SDL's -D_REENTRANT in
# the engine, leak into the header every other target reuses. -Winvalid-pch
# names any file that could not use it (its flags differ), without failing.
function(ridgeline_pch_group group)
  if(NOT RIDGELINE_PCH)
    return()
  endif()
  add_library(ridgeline_pch_${group} OBJECT ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(ridgeline_pch_${group} PRIVATE ridgeline_warnings ${ARGN})
  target_precompile_headers(ridgeline_pch_${group} PRIVATE ${RIDGELINE_PCH_HEADERS}
                            ${RIDGELINE_PCH_${group}_EXTRA})
endfunction()

# ridgeline_precompile(<target> <group>): the target's files start from the group's header.
function(ridgeline_precompile target group)
  if(NOT RIDGELINE_PCH)
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM ridgeline_pch_${group})
  target_compile_options(${target} PRIVATE -Winvalid-pch -Wno-error=invalid-pch)
endfunction()
