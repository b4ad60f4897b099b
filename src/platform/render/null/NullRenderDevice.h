#pragma once

#include "platform/render/IRenderDevice.h"

#include <unordered_map>
#include <vector>

namespace Platform::Render {

/// A render device without pixels: keeps textures' sizes and what each frame drew, so that
/// headless runs cost nothing and tests can see what would have been drawn.
class NullRenderDevice final : public IRenderDevice
{
public:
    /// One `DrawGeometry` call as it came in (vertices already resolved through the indices).
    struct GeometryCall
    {
        TextureId texture = 0;
        std::vector<Vertex> triangles;
        RectI clip;
    };

    /// One `DrawQuad` call with the clip that was in force.
    struct QuadCall
    {
        Quad quad;
        RectI clip;
    };

    explicit NullRenderDevice(SizeI output = {1080, 1920});

    TextureId CreateTexture(int w, int h, const uint32_t* rgba) override;
    void UpdateTexture(TextureId id, const uint32_t* rgba) override;
    void DestroyTexture(TextureId id) override;
    SizeI TextureSize(TextureId id) const override;

    void DrawQuad(const Quad& quad) override;
    void DrawGeometry(
        TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices, EBlendMode blend) override;

    void PushClipRect(RectI rect) override;
    void PopClipRect() override;

    void Clear(Color color) override;
    void Present() override;

    SizeI OutputSize() const override { return _output; }

    void SetOutputSize(SizeI output) { _output = output; }

    /// Draw calls since the last `Clear` (the current frame).
    const std::vector<QuadCall>& Quads() const { return _quads; }

    const std::vector<GeometryCall>& Geometry() const { return _geometry; }

    /// Draw calls of either kind since the last `Clear`.
    size_t DrawCalls() const { return _quads.size() + _geometry.size(); }

    int Clears() const { return _clears; }

    int Presents() const { return _presents; }

    int TextureUploads() const { return _uploads; }

    size_t LiveTextures() const { return _textures.size(); }

    Color LastClearColor() const { return _clearColor; }

    /// The clip in force now (the whole output when none is pushed).
    RectI CurrentClip() const;

private:
    SizeI _output;
    std::unordered_map<TextureId, SizeI> _textures;
    TextureId _nextId = 1;
    std::vector<QuadCall> _quads;
    std::vector<GeometryCall> _geometry;
    std::vector<RectI> _clips;
    int _clears = 0;
    int _presents = 0;
    int _uploads = 0;
    Color _clearColor = Color::Clear();
};

} // namespace Platform::Render
