# ccache and a fast linker when this machine has them: the build grows to hundreds of files.
# The cache takes paths relative to the source folder and leaves the build folder out of its keys,
# whatever ccache.conf says, so a fresh clone in another folder hits what an earlier build of the
# same sources stored (see sky_build_paths and sky_unity_batches in cmake/Helpers.cmake).
find_program(SKY_CCACHE ccache)
if(SKY_CCACHE)
  set(sky_launcher env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${SKY_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${sky_launcher})
  set(CMAKE_C_COMPILER_LAUNCHER ${sky_launcher})
endif()

find_program(SKY_MOLD mold)
find_program(SKY_LLD ld.lld)
if(SKY_MOLD)
  add_link_options(-fuse-ld=mold)
elseif(SKY_LLD)
  add_link_options(-fuse-ld=lld)
endif()
# Every test and benchmark program carries the whole game's debug information: stored compressed,
# a build folder takes a third of the disk (debuggers and symbolizers read it as it is).
add_link_options(-Wl,--compress-debug-sections=zlib)

# Jobs at once, by memory as well as by cores: a build that runs out of memory kills compilers and
# freezes the tests running beside it. A compile takes up to SKY_COMPILE_JOB_MB (gcc on a batch of
# test files, 1.4 GB) and a link up to SKY_LINK_JOB_MB (mold on a test program, 1.1 GB) of the memory
# free when the build is configured, or of SKY_BUILD_MEMORY_MB; links get a quarter of it.
set(SKY_BUILD_MEMORY_MB "" CACHE STRING "Memory the build may take (MiB); empty: what is free at configure time")
set(SKY_COMPILE_JOB_MB 1500 CACHE STRING "Memory one compile takes at most (MiB)")
set(SKY_LINK_JOB_MB 1500 CACHE STRING "Memory one link takes at most (MiB)")
set(sky_memory ${SKY_BUILD_MEMORY_MB})
if(NOT sky_memory AND EXISTS /proc/meminfo)
  file(STRINGS /proc/meminfo sky_meminfo REGEX "^MemAvailable:")
  if(sky_meminfo MATCHES "([0-9]+) kB")
    math(EXPR sky_memory "${CMAKE_MATCH_1} / 1024")
  endif()
endif()
if(NOT sky_memory)
  cmake_host_system_information(RESULT sky_memory QUERY AVAILABLE_PHYSICAL_MEMORY)
endif()
cmake_host_system_information(RESULT sky_cores QUERY NUMBER_OF_LOGICAL_CORES)
math(EXPR sky_link_jobs "${sky_memory} / 4 / ${SKY_LINK_JOB_MB}")
if(sky_link_jobs LESS 1)
  set(sky_link_jobs 1)
endif()
math(EXPR sky_compile_jobs "(${sky_memory} - ${sky_link_jobs} * ${SKY_LINK_JOB_MB}) / ${SKY_COMPILE_JOB_MB}")
foreach(v sky_compile_jobs sky_link_jobs)
  if(${v} LESS 1)
    set(${v} 1)
  elseif(${v} GREATER sky_cores)
    set(${v} ${sky_cores})
  endif()
endforeach()
set_property(GLOBAL PROPERTY JOB_POOLS sky_compile=${sky_compile_jobs} sky_link=${sky_link_jobs})
set(CMAKE_JOB_POOL_COMPILE sky_compile)
set(CMAKE_JOB_POOL_LINK sky_link)
message(STATUS "Jobs at once: ${sky_compile_jobs} compiles, ${sky_link_jobs} links (${sky_memory} MiB free, ${sky_cores} cores)")

add_library(sky_warnings INTERFACE)
target_compile_options(sky_warnings INTERFACE -Wall -Wextra)
# In a batched build gcc takes the included .cpp files for headers and warns about their classes
# that use the file's own unnamed namespace, which is what such a file is for.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(sky_warnings INTERFACE -Wno-subobject-linkage)
endif()

# Sanitizer builds (scripts/test-asan.sh, scripts/test-tsan.sh) go in build folders of their own:
# SKY_SANITIZE is passed to -fsanitize for everything built, e.g. "address,undefined" or "thread".
# Fuzz targets (scripts/fuzz.sh) need clang's libFuzzer: with SKY_FUZZ the game's code is built with
# its coverage as well (the sanitizers default to "address,undefined"), and the targets in fuzz/ link
# the fuzzer; the same build folder then serves the sanitizer suite and the fuzz targets.
set(SKY_SANITIZE "" CACHE STRING "Sanitizers for every target (-fsanitize=...), empty for none")
option(SKY_FUZZ "Build the libFuzzer targets of fuzz/ (clang only)" OFF)
if(SKY_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "SKY_FUZZ needs clang (CXX=clang++)")
  endif()
  if(NOT SKY_SANITIZE)
    set(SKY_SANITIZE address,undefined)
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  # The test programs' own code is not fuzzed: its coverage would only slow the suite.
  set(SKY_TEST_NO_FUZZ -fno-sanitize=fuzzer-no-link)
endif()
if(SKY_SANITIZE)
  add_compile_options(-fsanitize=${SKY_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${SKY_SANITIZE})
  if(SKY_SANITIZE MATCHES "undefined")
    # A finding fails the run instead of scrolling by.
    add_compile_options(-fno-sanitize-recover=undefined)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      # clang 14 cannot emit the "function" check's data for coroutines; that one check is left out.
      add_compile_options(-fno-sanitize=function)
    endif()
  endif()
  if(SKY_SANITIZE MATCHES "address" AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # What gcc (and later clang) defines under AddressSanitizer, which the code asks for.
    add_compile_definitions(__SANITIZE_ADDRESS__=1)
  endif()
  # -O1 with line tables: the sanitizers' reports name file and line, and a build takes half the
  # time of -O2 with full debug information.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(sky_lines -gline-tables-only)
  else()
    set(sky_lines -g1)
  endif()
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 ${sky_lines} -DNDEBUG")
  set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 ${sky_lines} -DNDEBUG")
endif()
