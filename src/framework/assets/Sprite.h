#pragma once

#include "platform/render/Sprite.h"

namespace Framework {

/// The game's sprites are the engine's: a picture by its key, or an asset giving one an address.
using Sprite = Platform::Render::Sprite;

} // namespace Framework
