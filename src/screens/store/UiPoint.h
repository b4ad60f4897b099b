#pragma once

#include "platform/scene/Transform.h"

namespace Platform {
class GameObject;
}

namespace Screens::Store {

/// The world position under the centre of an interface object, seen through the main camera
/// (where coins fly from when they leave a button).
Platform::Vector3 UiWorldPosition(const Platform::GameObject& object);

} // namespace Screens::Store
