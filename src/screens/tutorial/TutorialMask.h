#pragma once

#include "platform/render/Rect.h"
#include "platform/ui/Graphic.h"

#include <functional>
#include <optional>
#include <vector>

namespace Screens::Tutorial {

/// The tutorial overlay's dimmer: it fills its rectangle with its colour except over its holes
/// (what the tutorial lifts out of the tower), and takes every touch except those that land in a
/// hole, which reach what lies beneath. Each hole is asked for its place (window pixels) whenever
/// the dimmer draws or is touched, so it follows its floor without work of its own per frame.
class TutorialMask final : public Platform::UI::Graphic
{
public:
    using HoleSource = std::function<std::optional<Platform::Render::RectF>()>;

    /// Adds a hole; `owner` identifies it for `RemoveHole` (one hole per owner).
    void AddHole(const void* owner, HoleSource source);
    void RemoveHole(const void* owner);

    void ClearHoles() { _holes.clear(); }

    size_t HoleCount() const { return _holes.size(); }

    /// The holes now, in window pixels.
    std::vector<Platform::Render::RectF> Holes() const;

    void Draw(Platform::UI::UiDrawContext& context, const Platform::Render::RectF& rect, float alpha) override;
    bool AcceptsTouchAt(Platform::Vector2 rootPoint) const override;

private:
    struct Hole
    {
        const void* owner = nullptr;
        HoleSource source;
    };

    std::vector<Hole> _holes;
};

} // namespace Screens::Tutorial
