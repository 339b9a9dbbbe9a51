# sky_library(NAME DIR [DEPS ...]): a static library of every .cpp under DIR.
# Sources are globbed so that new files need no edit of the build files.
function(sky_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    # A subsystem whose first sources have not landed yet.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE sky_warnings)
endfunction()

# Test programs are compiled for debugging (-Og keeps every variable and compiles in about 60% of
# the time of -O2); the game code they test keeps the build type's optimisation. Under the
# sanitizers -O0: the test code itself runs little, and clang takes a quarter of its -O1 time.
if(SKY_SANITIZE)
  set(SKY_TEST_OPT $<$<NOT:$<CONFIG:Debug>>:-O0> ${SKY_TEST_NO_FUZZ})
else()
  set(SKY_TEST_OPT $<$<NOT:$<CONFIG:Debug>>:-Og>)
endif()

# sky_test_dir(DIR): one GoogleTest program from every .cpp under tests/DIR.
function(sky_test_dir dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "/" "_" tname "test_${dir}")
  add_executable(${tname} ${srcs})
  get_property(game_libs GLOBAL PROPERTY SKY_GAME_LIBS)
  target_link_libraries(${tname} PRIVATE sky_test_support ${game_libs} sky_engine GTest::gtest GTest::gmock sky_warnings)
  target_compile_options(${tname} PRIVATE ${SKY_TEST_OPT})
  # A test folder is one batch unless it is large: its files share the fixture and GoogleTest.
  set_target_properties(${tname} PROPERTIES UNITY_BUILD_BATCH_SIZE 16)
  # Scene tests start the very scenes the executables start.
  if(TARGET sky_app_scenes)
    target_link_libraries(${tname} PRIVATE sky_app_scenes)
  endif()
  sky_build_paths(${tname} PRIVATE SKY_SOURCE_DIR=${PROJECT_SOURCE_DIR} SKY_BINARY_DIR=${PROJECT_BINARY_DIR})
  # Tests start the local game server and read the built bundles and pictures, so they must exist before they
  # run. Only the link waits for them: the test sources compile while they are still building.
  if(TARGET sky_devserver)
    set_property(TARGET ${tname} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:sky_devserver>)
  endif()
  if(TARGET sky_bundles)
    set_property(TARGET ${tname} APPEND PROPERTY LINK_DEPENDS ${PROJECT_BINARY_DIR}/bundles/Dependencies.json)
  endif()
  if(TARGET sky_art)
    set_property(TARGET ${tname} APPEND PROPERTY LINK_DEPENDS ${PROJECT_BINARY_DIR}/art/.built)
  endif()
  # The test main selects SDL's dummy video and audio drivers.
  # The window play-through plays for minutes in real time, longer on a busy machine.
  set(props)
  if(dir STREQUAL "window_playthrough")
    # Each session starts its own Xvfb (a free display) and its own server (a free port), so several play
    # side by side.
    set(props PROPERTIES TIMEOUT 900)
  endif()
  gtest_discover_tests(${tname} WORKING_DIRECTORY ${PROJECT_BINARY_DIR} DISCOVERY_TIMEOUT 60 ${props})
endfunction()

# ---- Paths and batches that are the same in every clone ----------------------------------------
# A compiler cache (ccache, see cmake/Toolchain.cmake) serves a clone in another folder only where a
# file's compile command and the text it compiles name no folder of the clone.

# sky_build_paths(TARGET SCOPE NAME=PATH...): the macro NAME stands for PATH (a const char*) in the
# sources of TARGET, and of its users with PUBLIC or INTERFACE. A -DNAME="PATH" would put the
# clone's folder into each of those files' compile command; these macros read the one small file
# of the build that holds the paths.
add_library(sky_build_paths STATIC ${PROJECT_BINARY_DIR}/sky_build_paths.cpp)
target_compile_options(sky_build_paths PUBLIC "SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/build_paths.h")
function(sky_build_paths target scope)
  foreach(def ${ARGN})
    if(NOT def MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=(.*)$")
      message(FATAL_ERROR "sky_build_paths(${target}): not NAME=PATH: ${def}")
    endif()
    set(name ${CMAKE_MATCH_1})
    set(path ${CMAKE_MATCH_2})
    get_property(known GLOBAL PROPERTY SKY_BUILD_PATH_${name} SET)
    if(known)
      get_property(was GLOBAL PROPERTY SKY_BUILD_PATH_${name})
      if(NOT was STREQUAL path)
        message(FATAL_ERROR "sky_build_paths(${target}): ${name} is ${was} elsewhere, not ${path}")
      endif()
    else()
      set_property(GLOBAL PROPERTY SKY_BUILD_PATH_${name} ${path})
      set_property(GLOBAL APPEND PROPERTY SKY_BUILD_PATH_NAMES ${name})
    endif()
    target_compile_definitions(${target} ${scope} "${name}=sky_build_path(\"${name}\")")
  endforeach()
  target_link_libraries(${target} ${scope} sky_build_paths)
endfunction()

function(_sky_write_build_paths)
  get_property(names GLOBAL PROPERTY SKY_BUILD_PATH_NAMES)
  set(rows "")
  foreach(name ${names})
    get_property(path GLOBAL PROPERTY SKY_BUILD_PATH_${name})
    string(APPEND rows "      {\"${name}\", \"${path}\"},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/sky_build_paths.cpp CONTENT "\
// Written by CMake (sky_build_paths in cmake/Helpers.cmake): this build's folders.
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* sky_build_path(const char* name) {
  static const char* const paths[][2] = {
@rows@      {nullptr, nullptr}};
  for (const auto& p : paths) {
    if (p[0] && std::strcmp(p[0], name) == 0) return p[1];
  }
  std::fprintf(stderr, \"sky_build_path: no path named %s\\n\", name);
  std::abort();
}
" @ONLY)
endfunction()

# Sources compile in batches (see the top CMakeLists.txt). CMake's own batch files include each
# source by its absolute path, so the clone's folder was in every batch a cache hashes and in the
# tests' __FILE__. These batch files include their sources by their paths in the repository,
# found through -iquote (which the cache makes relative); a target's batches are those CMake would
# make (its sources in order, UNITY_BUILD_BATCH_SIZE to a batch), and a batch of one file compiles
# that file itself.
function(_sky_batch dir index files out)
  list(LENGTH files count)
  if(count EQUAL 1)
    set(${out} ${files} PARENT_SCOPE)
    return()
  endif()
  set(text "// Written by CMake (sky_unity_batches in cmake/Helpers.cmake).\n")
  foreach(f ${files})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${f})
    if(rel MATCHES "^\\.\\./")
      set(rel ${f})
    endif()
    string(APPEND text "#include \"${rel}\"\n")
  endforeach()
  file(CONFIGURE OUTPUT ${dir}/batch_${index}.cpp CONTENT "${text}" @ONLY)
  set(${out} ${dir}/batch_${index}.cpp PARENT_SCOPE)
endfunction()

function(_sky_targets_in dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    _sky_targets_in(${d} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(sky_unity_batches)
  _sky_targets_in(${PROJECT_SOURCE_DIR} targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(unity ${t} UNITY_BUILD)
    if(NOT unity)
      continue()
    endif()
    get_target_property(size ${t} UNITY_BUILD_BATCH_SIZE)
    if(NOT size AND NOT size STREQUAL "0")
      set(size 8)
    endif()
    get_target_property(srcs ${t} SOURCES)
    get_target_property(sdir ${t} SOURCE_DIR)
    get_target_property(bdir ${t} BINARY_DIR)
    set(dir ${bdir}/batches/${t})
    set(kept "")
    set(current "")
    set(index 0)
    foreach(s ${srcs})
      if(s MATCHES "\\$<")
        list(APPEND kept ${s})
        continue()
      endif()
      if(NOT IS_ABSOLUTE ${s})
        set(s ${sdir}/${s})
      endif()
      if(NOT s MATCHES "\\.(cpp|cc|cxx)$")
        list(APPEND kept ${s})
        continue()
      endif()
      list(APPEND current ${s})
      list(LENGTH current count)
      if(size GREATER 0 AND count EQUAL size)
        _sky_batch(${dir} ${index} "${current}" batch)
        list(APPEND kept ${batch})
        math(EXPR index "${index} + 1")
        set(current "")
      endif()
    endforeach()
    if(current)
      _sky_batch(${dir} ${index} "${current}" batch)
      list(APPEND kept ${batch})
    endif()
    target_compile_options(${t} PRIVATE "SHELL:-iquote ${PROJECT_SOURCE_DIR}")
    set_property(TARGET ${t} PROPERTY SOURCES ${kept})
    set_property(TARGET ${t} PROPERTY UNITY_BUILD OFF)
  endforeach()
endfunction()

# Both run once every folder has added its targets and sources: the top CMakeLists.txt defers this
# call at its end, after the folders' own deferred calls.
function(sky_finish_build)
  _sky_write_build_paths()
  if(CMAKE_UNITY_BUILD)
    sky_unity_batches()
  endif()
endfunction()
