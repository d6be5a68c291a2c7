# Every library comes from the distribution (scripts/setup-deps installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(spdlog REQUIRED)
find_package(glm REQUIRED)
find_package(CURL REQUIRED)
# Far detail: simplified meshes for props and animals seen from afar.
find_package(meshoptimizer REQUIRED)
find_package(CLI11 2 CONFIG REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# glm's config target does not mark its headers as system headers.
add_library(ridgeline_glm INTERFACE)
target_include_directories(ridgeline_glm SYSTEM INTERFACE ${glm_INCLUDE_DIRS} /usr/include)
target_compile_definitions(ridgeline_glm INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

add_library(ridgeline_stb INTERFACE)
target_include_directories(ridgeline_stb SYSTEM INTERFACE /usr/include/stb)

# Helper: one static library per folder, sources gathered from the folder so
# parallel work on separate subsystems never fights over one list.
function(ridgeline_library name dir)
  # An optional third argument names the precompiled-header group (cmake/Pch.cmake).
  set(pch_group lib)
  if(ARGC GREATER 2)
    set(pch_group ${ARGV2})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    # A layer with no sources yet still has to exist for the layers above.
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ridgeline_warnings)
  ridgeline_precompile(${name} ${pch_group})
endfunction()
