#pragma once
// Screenshot checks: the current UI frame drawn headless and compared with a stored picture in
// tests/golden/. SKY_UPDATE_GOLDEN=1 writes the picture instead (look at it before committing it).
// The pictures of the built bundles are in the frame's textures when it is drawn.
#include <string>

namespace sky::test {

// Expects the frame, drawn at WIDTH x HEIGHT, to match tests/golden/NAME.png within the default
// tolerance; the drawn picture and a diff go to the build folder.
void ExpectFrameMatchesGolden(const std::string& name, int width, int height);

}  // namespace sky::test
