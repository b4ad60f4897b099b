/*
 * Turns world-space quads and triangles into device calls for one camera, applying sprite masks on
 * the way. Positions are first converted to the screen, since masks are cut there. Unmasked
 * rectangles take the device's quad path and unmasked triangles go out as one batch; everything
 * else passes through DrawScreenPolygon, which clips and triangulates. The mask set by SetClip
 * stays in force for later draws until it is set again, so it has to be set before the drawing it
 * should affect.
 */
#include "platform/render/RenderContext.h"

#include "platform/render/Camera.h"
#include "platform/render/PolygonClip.h"

#include <cmath>
#include <numbers>

namespace Platform::Render {

namespace {
// Largest accepted cosine between two sides, which allows about 0.06 degrees away from a right
// angle.
constexpr float kRightAngleTolerance = 1e-3f;
}

RenderContext::RenderContext(IRenderDevice& device, const Camera& camera, SizeI output, SpriteCache& sprites)
    : _device(device)
    , _camera(camera)
    , _output(output)
    , _sprites(sprites)
{
    // Scale, viewport centre and camera position are copied once, so moving the camera afterwards
    // does not change these values in an existing context.
    const RectF view = camera.PixelViewport(output);
    _ppu = camera.PixelsPerUnit(output);
    _originX = view.x + view.w * 0.5f;
    _originY = view.y + view.h * 0.5f;
    const Vector3 eye = camera.GetTransform().Position();
    _eyeX = eye.x;
    _eyeY = eye.y;
}

// The outlines must be convex and in screen pixels, because they are cut directly against
// converted polygons.
void RenderContext::SetClip(EMaskInteraction interaction, std::vector<std::vector<Vector2>> outlines)
{
    _interaction = interaction;
    _outlines = std::move(outlines);
}

void RenderContext::DrawWorldQuad(
    TextureId texture, SizeI textureSize, const std::array<Vector2, 4>& corners, RectF uv, Color color,
    EBlendMode blend)
{
    if (ClipHidesAll())
    {
        return;
    }
    const Vector2 bl = ToScreen(corners[0]);
    const Vector2 br = ToScreen(corners[1]);
    const Vector2 tr = ToScreen(corners[2]);
    const Vector2 tl = ToScreen(corners[3]);
    if (_interaction == EMaskInteraction::None)
    {
        // A rectangle that is not mirrored or skewed goes through the device's quad path.
        const Vector2 across{br.x - bl.x, br.y - bl.y};
        const Vector2 up{tl.x - bl.x, tl.y - bl.y};
        const float width = std::hypot(across.x, across.y);
        const float height = std::hypot(up.x, up.y);
        const float dot = across.x * up.x + across.y * up.y;
        const float cross = across.x * up.y - across.y * up.x;
        // Requires sides of some length, a right angle at the bottom-left corner, and a top edge
        // equal to the bottom one to within 0.01 pixels. The last test rejects four-cornered
        // shapes that are square at one corner only.
        const bool rectangle = width > 0.0f && height > 0.0f && std::abs(dot) <= kRightAngleTolerance * width * height
            && std::abs((tr.x - tl.x) - across.x) < 0.01f && std::abs((tr.y - tl.y) - across.y) < 0.01f;
        // With y down, an unmirrored quad has a negative cross product: across (10, 0) and up (0,
        // -5) give -50. Mirrored ones are left to the polygon path.
        if (rectangle && cross < 0.0f)
        {
            Quad quad;
            quad.texture = texture;
            // A negative texture extent means mirroring. The quad gets a positive area plus a flip
            // flag: x = 1 with w = -1 becomes a start of 0, a width of 1 and flipX.
            const bool flipX = uv.w < 0.0f;
            const bool flipY = uv.h < 0.0f;
            const float u0 = flipX ? uv.x + uv.w : uv.x;
            const float v0 = flipY ? uv.y + uv.h : uv.y;
            quad.src = {
                u0 * static_cast<float>(textureSize.w),
                v0 * static_cast<float>(textureSize.h),
                std::abs(uv.w) * static_cast<float>(textureSize.w),
                std::abs(uv.h) * static_cast<float>(textureSize.h)};
            // The quad turns about its own centre by default, so the unrotated rectangle is placed
            // around the centre of the drawn one.
            const Vector2 centre{(bl.x + tr.x) * 0.5f, (bl.y + tr.y) * 0.5f};
            quad.dst = {centre.x - width * 0.5f, centre.y - height * 0.5f, width, height};
            // Because y points down, this angle is already clockwise on screen, as the quad
            // expects: a bottom edge of (0, 10) gives 90 degrees.
            quad.rotation = std::atan2(across.y, across.x) * 180.0f / std::numbers::pi_v<float>;
            quad.color = color;
            quad.flipX = flipX;
            quad.flipY = flipY;
            quad.blend = blend;
            _device.DrawQuad(quad);
            return;
        }
    }
    const float u0 = uv.x;
    const float u1 = uv.x + uv.w;
    const float v0 = uv.y;
    const float v1 = uv.y + uv.h;
    // Texture rows run from the top, so the bottom corners take v1 and the top ones v0. Negative
    // extents need no special case here, since the coordinates simply run backwards.
    const std::array<Vertex, 4> polygon = {
        Vertex{bl, color, {u0, v1}},
        Vertex{br, color, {u1, v1}},
        Vertex{tr, color, {u1, v0}},
        Vertex{tl, color, {u0, v0}}};
    DrawScreenPolygon(texture, polygon, blend);
}

void RenderContext::DrawWorldTriangles(TextureId texture, std::span<const Vertex> triangles, EBlendMode blend)
{
    if (ClipHidesAll())
    {
        return;
    }
    // Vertices that do not complete a triangle are left off: 8 become 6.
    std::vector<Vertex> screen(triangles.begin(), triangles.begin() + static_cast<ptrdiff_t>(triangles.size() / 3 * 3));
    for (Vertex& vertex : screen)
    {
        vertex.position = ToScreen(vertex.position);
    }
    if (_interaction == EMaskInteraction::None)
    {
        _device.DrawGeometry(texture, screen, {}, blend);
        return;
    }
    // Each triangle is clipped on its own, because the clipping accepts one convex polygon at a
    // time. This costs up to one device call per triangle.
    for (size_t i = 0; i + 2 < screen.size(); i += 3)
    {
        DrawScreenPolygon(texture, std::span<const Vertex>(screen).subspan(i, 3), blend);
    }
}

void RenderContext::DrawScreenPolygon(TextureId texture, std::span<const Vertex> polygon, EBlendMode blend)
{
    _scratch.clear();
    switch (_interaction)
    {
        case EMaskInteraction::None:
            PolygonClip::AppendFan(polygon, _scratch);
            break;
        case EMaskInteraction::VisibleInsideMask:
            // Each mask in range shows its own part; masks of one range are not expected to overlap.
            for (const auto& outline : _outlines)
            {
                // Without any outlines nothing is appended, so nothing is drawn.
                PolygonClip::AppendFan(PolygonClip::Inside(polygon, outline), _scratch);
            }
            break;
        case EMaskInteraction::VisibleOutsideMask:
        {
            // Starts from the whole polygon and lets each outline cut all the pieces left by the
            // ones before, so only what lies outside every mask survives. Without outlines the
            // polygon is drawn whole.
            std::vector<std::vector<Vertex>> pieces{std::vector<Vertex>(polygon.begin(), polygon.end())};
            for (const auto& outline : _outlines)
            {
                std::vector<std::vector<Vertex>> next;
                for (const auto& piece : pieces)
                {
                    for (auto& part : PolygonClip::Outside(piece, outline))
                    {
                        next.push_back(std::move(part));
                    }
                }
                pieces = std::move(next);
            }
            for (const auto& piece : pieces)
            {
                PolygonClip::AppendFan(piece, _scratch);
            }
            break;
        }
    }
    // Clipping may leave nothing, and then the device is not called.
    if (!_scratch.empty())
    {
        _device.DrawGeometry(texture, _scratch, {}, blend);
    }
}

} // namespace Platform::Render
