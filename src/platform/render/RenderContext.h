#pragma once

#include "platform/render/IRenderDevice.h"
#include "platform/render/Renderer.h"

#include <array>
#include <span>
#include <vector>

namespace Platform::Render {

class Camera;
class SpriteCache;

/// What a renderer draws with while one camera draws the world: the device, the camera's
/// mapping from world units to window pixels, the sprites, and the mask clip of the renderer
/// being drawn. Main thread only.
class RenderContext final
{
public:
    RenderContext(IRenderDevice& device, const Camera& camera, SizeI output, SpriteCache& sprites);

    IRenderDevice& Device() const { return _device; }

    const Camera& GetCamera() const { return _camera; }

    SizeI Output() const { return _output; }

    SpriteCache& Sprites() const { return _sprites; }

    /// Window pixels per world unit for this camera.
    float PixelsPerUnit() const { return _ppu; }

    Vector2 ToScreen(Vector2 world) const
    {
        return {_originX + (world.x - _eyeX) * _ppu, _originY - (world.y - _eyeY) * _ppu};
    }

    /// Sets the mask clip for the next drawings: the masks' outlines in window pixels.
    void SetClip(EMaskInteraction interaction, std::vector<std::vector<Vector2>> outlines);

    /// The local-to-world map of the renderer being drawn, when the drawing worked it out (null:
    /// the renderer works out its own).
    const Affine2D* DrawnWorld() const { return _drawnWorld; }

    void SetDrawnWorld(const Affine2D* world) { _drawnWorld = world; }

    /// Whether the clip hides everything (inside masks with none in range).
    bool ClipHidesAll() const { return _interaction == EMaskInteraction::VisibleInsideMask && _outlines.empty(); }

    /// A quad from world corners in the order bottom-left, bottom-right, top-right, top-left;
    /// `uv` is the texture area as fractions (y down, so its top edge meets the top corners).
    void DrawWorldQuad(
        TextureId texture, SizeI textureSize, const std::array<Vector2, 4>& corners, RectF uv, Color color,
        EBlendMode blend = EBlendMode::Alpha);
    /// Triangles (three vertices each) whose positions are in world units.
    void DrawWorldTriangles(TextureId texture, std::span<const Vertex> triangles, EBlendMode blend = EBlendMode::Alpha);

private:
    void DrawScreenPolygon(TextureId texture, std::span<const Vertex> polygon, EBlendMode blend);

    IRenderDevice& _device;
    const Camera& _camera;
    SizeI _output;
    SpriteCache& _sprites;
    float _ppu = 1.0f;
    float _originX = 0.0f;
    float _originY = 0.0f;
    float _eyeX = 0.0f;
    float _eyeY = 0.0f;
    EMaskInteraction _interaction = EMaskInteraction::None;
    std::vector<std::vector<Vector2>> _outlines;
    std::vector<Vertex> _scratch;
    const Affine2D* _drawnWorld = nullptr;
};

} // namespace Platform::Render
