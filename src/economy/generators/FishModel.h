#pragma once

#include "platform/scene/DataAsset.h"

namespace Economy::Generators {

/// A fish of the game rules, shown for a floor's general improvements. The generators only hand
/// fishes out by index; they read no field of one.
class FishModel : public Platform::DataAsset
{ };

} // namespace Economy::Generators
