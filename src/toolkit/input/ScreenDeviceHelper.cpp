/*
 * Works out half of the world point at the screen's top-right corner on demand and keeps it in one
 * variable shared by all callers until Reset clears it.
 */
#include "toolkit/input/ScreenDeviceHelper.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderPipeline.h"

namespace Toolkit {

namespace {
Platform::Vector2 s_screenLimits;
} // namespace

Platform::Vector2 ScreenDeviceHelper::ScreenLimits()
{
    const float dx = s_screenLimits.x;
    const float dy = s_screenLimits.y;
    // A squared length near zero means not worked out yet, so a call that found no camera is
    // followed by another try.
    if (dx * dx + dy * dy < 1e-10f)
    {
        Platform::Render::RenderPipeline* pipeline = Platform::Render::RenderPipeline::Current();
        const Platform::Render::Camera* camera = pipeline != nullptr ? pipeline->MainCamera() : nullptr;
        if (camera != nullptr)
        {
            // The screen's top-right corner: window pixels run down, so it is (width, 0).
            const Platform::Render::SizeI output = pipeline->OutputSize();
            const Platform::Vector2 corner = camera->ScreenToWorld({static_cast<float>(output.w), 0.0f}, output);
            // A corner at (8, 4.5) gives (4, 2.25).
            s_screenLimits = {corner.x * 0.5f, corner.y * 0.5f};
        }
    }
    return s_screenLimits;
}

void ScreenDeviceHelper::Reset()
{
    s_screenLimits = {};
}

} // namespace Toolkit
