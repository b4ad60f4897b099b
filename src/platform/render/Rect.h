#pragma once

#include "platform/scene/Transform.h"

#include <algorithm>

namespace Platform::Render {

/// A whole-pixel size.
struct SizeI
{
    int w = 0;
    int h = 0;
    bool operator==(const SizeI&) const = default;
};

/// A rectangle of whole pixels, y down from the top-left corner.
struct RectI
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool operator==(const RectI&) const = default;

    bool IsEmpty() const { return w <= 0 || h <= 0; }

    /// The overlap of two rectangles; empty (w or h 0) when they do not meet.
    RectI Intersect(const RectI& other) const
    {
        const int left = std::max(x, other.x);
        const int top = std::max(y, other.y);
        const int right = std::min(x + w, other.x + other.w);
        const int bottom = std::min(y + h, other.y + other.h);
        return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
    }
};

/// A rectangle of floats: in window pixels (y down) for drawing, in texels for texture areas.
struct RectF
{
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    bool operator==(const RectF&) const = default;

    bool IsEmpty() const { return !(w > 0.0f) || !(h > 0.0f); }

    float Right() const { return x + w; }

    float Bottom() const { return y + h; }

    bool Contains(Vector2 point) const { return point.x >= x && point.x < x + w && point.y >= y && point.y < y + h; }

    bool Overlaps(const RectF& other) const
    {
        return x < other.x + other.w && other.x < x + w && y < other.y + other.h && other.y < y + h;
    }
};

} // namespace Platform::Render
