/*
 * Tells whether a rectangle lies wholly on screen by mapping its four corners to the output and
 * stopping at the first one outside. A RectTransform is first measured in its root's space; a
 * screen-space canvas then maps the corners itself, and for everything else a world rectangle is
 * built and passed to the camera overload.
 */
#include "platform/ui/RendererExtensions.h"

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Platform::UI {

namespace {
bool OnOutput(Vector2 point, Render::SizeI output)
{
    // A NaN coordinate fails these comparisons and so counts as outside.
    return point.x >= 0.0f && point.y >= 0.0f && point.x <= static_cast<float>(output.w)
        && point.y <= static_cast<float>(output.h);
}

std::array<Vector2, 4> Corners(const Rect& rect)
{
    return {{{rect.x, rect.y}, {rect.XMax(), rect.y}, {rect.x, rect.YMax()}, {rect.XMax(), rect.YMax()}}};
}
} // namespace

bool IsVisibleFrom(const Rect& worldRect, const Render::Camera& camera, Render::SizeI output)
{
    for (const Vector2 corner : Corners(worldRect))
    {
        if (!OnOutput(camera.WorldToScreen(corner, output), output))
        {
            return false;
        }
    }
    return true;
}

bool IsVisibleFrom(const RectTransform& rect, const Render::Camera& camera)
{
    const Render::SizeI output = camera.CurrentOutput();
    const Rect inRoot = rect.RectInRoot();
    const RectTransform& root = rect.RootRect();
    const Canvas* canvas = NearestCanvas(root);
    if (canvas != nullptr && canvas->RenderMode() == ECanvasRenderMode::ScreenSpace)
    {
        for (const Vector2 corner : Corners(inRoot))
        {
            if (!OnOutput(canvas->RootToScreen(corner), output))
            {
                return false;
            }
        }
        return true;
    }
    // Root units become world units through the root's own scale, about its position.
    const Vector3 origin = root.Position();
    const Vector3 scale = root.LocalScale();
    // A negative scale swaps the edges, so the smaller product is taken as the lower side and the
    // size is made positive: x 10, width 20 and scale -2 span -20 to -60, giving origin.x - 60 and
    // width 40.
    const Rect world{
        origin.x + std::min(inRoot.x * scale.x, inRoot.XMax() * scale.x),
        origin.y + std::min(inRoot.y * scale.y, inRoot.YMax() * scale.y),
        std::abs(inRoot.width * scale.x),
        std::abs(inRoot.height * scale.y)};
    return IsVisibleFrom(world, camera, output);
}

} // namespace Platform::UI
