#include "platform/render/AtlasPacker.h"

#include <algorithm>

namespace Platform::Render {

AtlasPacker::AtlasPacker(int width, int height)
    : _width(std::max(0, width))
    , _height(std::max(0, height))
{ }

bool AtlasPacker::Fits(const RectI& rect) const
{
    if (rect.x < 0 || rect.y < 0 || rect.x + rect.w > _width || rect.y + rect.h > _height)
    {
        return false;
    }
    return std::none_of(_used.begin(), _used.end(), [&](const RectI& used) { return !used.Intersect(rect).IsEmpty(); });
}

std::optional<RectI> AtlasPacker::Allocate(int w, int h)
{
    if (w <= 0 || h <= 0 || w > _width || h > _height)
    {
        return std::nullopt;
    }
    // Every free place that can be the best one touches the page's edges or a placed rectangle
    // with its top-left corner: right of a rectangle or below it, at its own height or the page's top.
    std::vector<RectI> candidates{{0, 0, w, h}};
    candidates.reserve(_used.size() * 4 + 1);
    for (const RectI& used : _used)
    {
        const int right = used.x + used.w;
        const int below = used.y + used.h;
        candidates.push_back({right, used.y, w, h});
        candidates.push_back({used.x, below, w, h});
        candidates.push_back({right, 0, w, h});
        candidates.push_back({0, below, w, h});
    }
    std::optional<RectI> best;
    for (const RectI& candidate : candidates)
    {
        if (best && (candidate.y > best->y || (candidate.y == best->y && candidate.x >= best->x)))
        {
            continue;
        }
        if (Fits(candidate))
        {
            best = candidate;
        }
    }
    if (best)
    {
        _used.push_back(*best);
    }
    return best;
}

void AtlasPacker::Free(const RectI& rect)
{
    auto it = std::find(_used.begin(), _used.end(), rect);
    if (it != _used.end())
    {
        _used.erase(it);
    }
}

} // namespace Platform::Render
