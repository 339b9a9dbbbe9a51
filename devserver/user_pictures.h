#pragma once
// The picture the local server answers for any player's picture address ("/graph/<id>/picture"),
// so that friends show a photo in local play: a small PNG of a blue card with a white figure.
#include <string_view>

namespace devserver {

std::string_view PlaceholderPicture();

}  // namespace devserver
