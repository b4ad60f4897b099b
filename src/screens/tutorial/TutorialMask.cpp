/*
 * Paints a dimmer with one opening and decides which touches it takes. `AddHole` and `RemoveHole`
 * keep a list of callbacks, and both drawing and touch testing go through `Holes` to ask them for
 * fresh rectangles. `Draw` joins those into one box and paints four bands round it, while
 * `AcceptsTouchAt` tests the holes one by one.
 */
#include "screens/tutorial/TutorialMask.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiDrawContext.h"

#include <algorithm>

namespace Screens::Tutorial {

using Platform::Render::RectF;

void TutorialMask::AddHole(const void* owner, HoleSource source)
{
    // Removing first makes a repeated call replace the owner's hole instead of adding a second.
    RemoveHole(owner);
    _holes.push_back({owner, std::move(source)});
}

void TutorialMask::RemoveHole(const void* owner)
{
    std::erase_if(_holes, [owner](const Hole& hole) { return hole.owner == owner; });
}

std::vector<RectF> TutorialMask::Holes() const
{
    std::vector<RectF> out;
    for (const Hole& hole : _holes)
    {
        if (!hole.source)
        {
            continue;
        }
        if (std::optional<RectF> rect = hole.source(); rect && !rect->IsEmpty())
        {
            out.push_back(*rect);
        }
    }
    return out;
}

void TutorialMask::Draw(Platform::UI::UiDrawContext& context, const RectF& rect, float alpha)
{
    const Platform::Render::Color color = Color().WithAlpha(Color().a * alpha);
    if (color.a <= 0.0f)
    {
        return;
    }
    // The holes are cut as one: the bands around the box that holds them all.
    std::optional<RectF> box;
    for (const RectF& hole : Holes())
    {
        if (!box)
        {
            box = hole;
            continue;
        }
        const float left = std::min(box->x, hole.x);
        const float top = std::min(box->y, hole.y);
        // Holes {10, 10, 20, 20} and {50, 40, 10, 10} join into {10, 10, 50, 40}.
        box =
            RectF{left, top, std::max(box->Right(), hole.Right()) - left, std::max(box->Bottom(), hole.Bottom()) - top};
    }
    if (!box || !box->Overlaps(rect))
    {
        context.FillRect(rect, color);
        return;
    }
    // The box is clipped to `rect` first, or a hole partly outside would give bands of negative
    // size. With `rect` {0, 0, 100, 100} and box {20, 30, 40, 10}, the top band is 30 high, the
    // bottom 60 high, the left 20 wide and the right 40 wide.
    const float left = std::max(rect.x, box->x);
    const float right = std::min(rect.Right(), box->Right());
    const float top = std::max(rect.y, box->y);
    const float bottom = std::min(rect.Bottom(), box->Bottom());
    context.FillRect({rect.x, rect.y, rect.w, top - rect.y}, color);
    context.FillRect({rect.x, bottom, rect.w, rect.Bottom() - bottom}, color);
    context.FillRect({rect.x, top, left - rect.x, bottom - top}, color);
    context.FillRect({right, top, rect.Right() - right, bottom - top}, color);
}

bool TutorialMask::AcceptsTouchAt(Platform::Vector2 rootPoint) const
{
    if (_holes.empty())
    {
        return true;
    }
    const Platform::UI::Canvas* canvas = Platform::UI::NearestCanvas(GetGameObject().GetTransform());
    if (canvas == nullptr)
    {
        return true;
    }
    // Holes are in window pixels, so the point is converted before the test.
    const Platform::Vector2 screen = canvas->RootToScreen(rootPoint);
    const std::vector<RectF> holes = Holes();
    return std::none_of(holes.begin(), holes.end(), [screen](const RectF& hole) { return hole.Contains(screen); });
}

} // namespace Screens::Tutorial
