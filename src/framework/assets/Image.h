#pragma once

#include "framework/assets/Sprite.h"
#include "platform/ui/Image.h"

namespace Framework {

/// The game's images are the interface's: models set their icons on the image a screen shows.
using Image = Platform::UI::Image;

} // namespace Framework
