#pragma once

#include "platform/render/Rect.h"

#include <optional>
#include <vector>

namespace Platform::Render {

/// Places rectangles on a page of a fixed size and takes them back. A new rectangle goes to the
/// free corner nearest the top (then the left) where it fits, so the used part of a page stays a
/// band along its top edge: the rows below it are never touched, and a page's memory is as big as
/// what it holds. Space given back is found again by later rectangles.
class AtlasPacker final
{
public:
    AtlasPacker(int width, int height);

    /// Room for a `w` x `h` rectangle; nothing when it is empty or no free place can hold it.
    std::optional<RectI> Allocate(int w, int h);
    /// Gives a rectangle back; one that was not allocated (or was freed already) is ignored.
    void Free(const RectI& rect);

    int Width() const { return _width; }

    int Height() const { return _height; }

    /// How many rectangles are placed.
    size_t Count() const { return _used.size(); }

private:
    bool Fits(const RectI& rect) const;

    int _width;
    int _height;
    std::vector<RectI> _used;
};

} // namespace Platform::Render
