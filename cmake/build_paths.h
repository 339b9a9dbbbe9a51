#pragma once
// A folder or file of this build by the name of its macro (SKY_SOURCE_DIR and the like, see
// sky_build_paths in cmake/Helpers.cmake). The paths are compiled into one small file of the build,
// so every other file's compile command is the same in any clone of the repository, and a
// compiler cache filled in one folder serves a build in another.
const char* sky_build_path(const char* name);
