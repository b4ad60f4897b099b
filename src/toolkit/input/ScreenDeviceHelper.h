#pragma once

#include "platform/scene/Transform.h"

namespace Toolkit {

/// A screen measure in world units, worked out once from the main camera.
class ScreenDeviceHelper final
{
public:
    /// Half of the world point the main camera sees at the screen's top-right corner: with the
    /// camera at the origin, a quarter of the visible world's width and height. Computed on the
    /// first call that finds a camera and kept for the process; zero while there is no camera.
    static Platform::Vector2 ScreenLimits();

    /// Forgets the kept value (tests that change the camera).
    static void Reset();
};

} // namespace Toolkit
