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

add_library(sky_warnings INTERFACE)
target_compile_options(sky_warnings INTERFACE -Wall -Wextra)
