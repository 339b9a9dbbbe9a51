#pragma once
// Whether this is a developer build: developer shortcuts (keys that grant goods, copy units or
// reset the store) act only in one. On by default without NDEBUG; tests switch it.
namespace eng::Build {

bool isDebugBuild();
void setDebugBuild(bool on);

}  // namespace eng::Build
