# ccache and a fast linker when this machine has them: the build grows to hundreds of files.
find_program(SKY_CCACHE ccache)
if(SKY_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${SKY_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${SKY_CCACHE})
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

add_library(sky_warnings INTERFACE)
target_compile_options(sky_warnings INTERFACE -Wall -Wextra)
# In a batched build gcc takes the included .cpp files for headers and warns about their classes
# that use the file's own unnamed namespace, which is what such a file is for.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(sky_warnings INTERFACE -Wno-subobject-linkage)
endif()

# Sanitizer builds (scripts/test-asan.sh, scripts/test-tsan.sh) go in build folders of their own:
# SKY_SANITIZE is passed to -fsanitize for everything built, e.g. "address,undefined" or "thread".
set(SKY_SANITIZE "" CACHE STRING "Sanitizers for every target (-fsanitize=...), empty for none")
if(SKY_SANITIZE)
  add_compile_options(-fsanitize=${SKY_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${SKY_SANITIZE})
  if(SKY_SANITIZE MATCHES "undefined")
    # A finding fails the run instead of scrolling by.
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()

# Fuzz targets (scripts/fuzz.sh) need clang's libFuzzer: everything is built with its coverage and
# with AddressSanitizer and UndefinedBehaviorSanitizer, and the targets in fuzz/ link the fuzzer.
option(SKY_FUZZ "Build the libFuzzer targets of fuzz/ (clang only)" OFF)
if(SKY_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "SKY_FUZZ needs clang (CXX=clang++)")
  endif()
  # clang 14 cannot emit the "function" check's data for coroutines; that one check is left out.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
