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
# the time of -O2); the game code they test keeps the build type's optimisation.
set(SKY_TEST_OPT $<$<NOT:$<CONFIG:Debug>>:-Og>)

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
  target_compile_definitions(${tname} PRIVATE
    SKY_SOURCE_DIR="${PROJECT_SOURCE_DIR}" SKY_BINARY_DIR="${PROJECT_BINARY_DIR}")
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
