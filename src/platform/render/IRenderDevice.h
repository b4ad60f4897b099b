#pragma once

#include "platform/render/Color.h"
#include "platform/render/Rect.h"
#include "platform/scene/Transform.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Platform::Render {

/// A texture made by a render device; 0 is "no texture" (a flat colour).
using TextureId = uint32_t;

/// How a drawing is mixed with what is already there.
enum class EBlendMode : uint8_t
{
    Alpha = 0,
    Additive = 1,
};

/// One textured or flat rectangle in window pixels.
struct Quad
{
    /// 0 draws a flat rectangle of `color`.
    TextureId texture = 0;
    /// The texture area in texels; empty takes the whole texture.
    RectF src;
    /// Where it lands in window pixels (y down), before the rotation.
    RectF dst;
    /// Tint and alpha multiplied into the texture's pixels.
    Color color = Color::White();
    /// Degrees, clockwise on screen, about `pivot`.
    float rotation = 0.0f;
    /// The centre of the rotation as a fraction of `dst` (0, 0 is its top-left corner).
    Vector2 pivot{0.5f, 0.5f};
    bool flipX = false;
    bool flipY = false;
    EBlendMode blend = EBlendMode::Alpha;
};

/// A corner of a triangle: window pixels, tint, and a texture coordinate in 0..1.
struct Vertex
{
    Vector2 position;
    Color color = Color::White();
    Vector2 uv;
};

/// Pixels out of a render device, for pictures: RGBA8888 packed as 0xRRGGBBAA, rows top first.
struct PixelBuffer
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

/// What the game draws with. Main thread only. Window pixels have their origin at the top-left
/// corner of the output, y down.
class IRenderDevice
{
public:
    virtual ~IRenderDevice() = default;

    /// A texture of `w` x `h` pixels from RGBA8888 packed as 0xRRGGBBAA with straight alpha, rows
    /// top first (null `rgba`: transparent). Answers 0 when it cannot be made (bad size, no memory).
    virtual TextureId CreateTexture(int w, int h, const uint32_t* rgba) = 0;
    /// Replaces every pixel of a texture (same layout as `CreateTexture`). Unknown ids are ignored.
    virtual void UpdateTexture(TextureId id, const uint32_t* rgba) = 0;
    /// Unknown ids and 0 are ignored.
    virtual void DestroyTexture(TextureId id) = 0;
    /// The size of a texture; 0 x 0 for an unknown id.
    virtual SizeI TextureSize(TextureId id) const = 0;

    virtual void DrawQuad(const Quad& quad) = 0;
    /// Triangles: three indices per triangle into `vertices` (an index out of range drops the
    /// whole call). Empty `indices` takes the vertices three by three.
    virtual void DrawGeometry(
        TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices,
        EBlendMode blend = EBlendMode::Alpha) = 0;

    /// Limits drawing to `rect` intersected with the clip already in force, until the matching pop.
    virtual void PushClipRect(RectI rect) = 0;
    /// Unbalanced pops are ignored.
    virtual void PopClipRect() = 0;

    /// Fills the whole output with `color` (ignores the clip).
    virtual void Clear(Color color) = 0;
    /// Shows the frame (a window) or ends it (an off-screen surface).
    virtual void Present() = 0;
    virtual SizeI OutputSize() const = 0;

    /// The drawn pixels, when the device keeps any (the software surface); empty otherwise.
    virtual PixelBuffer ReadPixels() const { return {}; }

    /// Whether every quad costs the device work of its own besides its pixels (a GL driver's, per
    /// vertex), so that a group of quads drawn the same frame after frame is cheaper composed
    /// into one texture and drawn as one quad.
    virtual bool PrefersComposedQuads() const { return false; }
};

} // namespace Platform::Render
