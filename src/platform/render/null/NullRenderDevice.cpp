/*
 * Stands in for a real device by recording calls instead of drawing: textures are reduced to their
 * sizes, and each quad or geometry call is stored with the clip in force. Clearing starts a new
 * record, while presenting leaves the record in place, so a frame can be looked at after it is
 * shown.
 */
#include "platform/render/null/NullRenderDevice.h"

namespace Platform::Render {

namespace {
constexpr int kMaxTextureSide = 16384;
}

NullRenderDevice::NullRenderDevice(SizeI output)
    : _output(output)
{ }

TextureId NullRenderDevice::CreateTexture(int w, int h, const uint32_t* /*rgba*/)
{
    if (w <= 0 || h <= 0 || w > kMaxTextureSide || h > kMaxTextureSide)
    {
        return 0;
    }
    // Counting starts at 1, which leaves 0 to mean that no texture was made.
    const TextureId id = _nextId++;
    _textures[id] = {w, h};
    _uploads++;
    return id;
}

void NullRenderDevice::UpdateTexture(TextureId id, const uint32_t* /*rgba*/)
{
    if (_textures.contains(id))
    {
        _uploads++;
    }
}

void NullRenderDevice::DestroyTexture(TextureId id)
{
    _textures.erase(id);
}

SizeI NullRenderDevice::TextureSize(TextureId id) const
{
    auto it = _textures.find(id);
    return it == _textures.end() ? SizeI{} : it->second;
}

void NullRenderDevice::DrawQuad(const Quad& quad)
{
    _quads.push_back({quad, CurrentClip()});
}

void NullRenderDevice::DrawGeometry(
    TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices, EBlendMode /*blend*/)
{
    GeometryCall call{texture, {}, CurrentClip()};
    if (indices.empty())
    {
        // Only whole triangles are kept: seven vertices are recorded as six.
        call.triangles.assign(vertices.begin(), vertices.begin() + static_cast<ptrdiff_t>(vertices.size() / 3 * 3));
    }
    else
    {
        // Every index is checked before anything is stored, so one index out of range drops the
        // whole call.
        for (int index : indices)
        {
            if (index < 0 || static_cast<size_t>(index) >= vertices.size())
            {
                return;
            }
        }
        for (size_t i = 0; i + 2 < indices.size(); i += 3)
        {
            for (size_t k = 0; k < 3; k++)
            {
                call.triangles.push_back(vertices[static_cast<size_t>(indices[i + k])]);
            }
        }
    }
    _geometry.push_back(std::move(call));
}

void NullRenderDevice::PushClipRect(RectI rect)
{
    // Each clip is cut by the one below it, so the top of the stack already holds the effect of
    // all of them.
    _clips.push_back(rect.Intersect(CurrentClip()));
}

void NullRenderDevice::PopClipRect()
{
    if (!_clips.empty())
    {
        _clips.pop_back();
    }
}

RectI NullRenderDevice::CurrentClip() const
{
    return _clips.empty() ? RectI{0, 0, _output.w, _output.h} : _clips.back();
}

void NullRenderDevice::Clear(Color color)
{
    _clearColor = color;
    _clears++;
    _quads.clear();
    _geometry.clear();
}

void NullRenderDevice::Present()
{
    _presents++;
    // Clips left pushed do not carry over into the next frame.
    _clips.clear();
}

} // namespace Platform::Render
