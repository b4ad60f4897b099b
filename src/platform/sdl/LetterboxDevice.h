#pragma once

#include "platform/render/IRenderDevice.h"

struct SDL_Renderer;

namespace Platform::Render {
class SdlRenderDevice;
}

namespace Platform {

/// Draws the game's portrait picture whole in a window of any shape: the largest area of the
/// picture's shape (1080 x 1920) that fits the output, centred, with bars at the sides of a wide
/// window or above and below a tall one. The game draws and lays out for that area alone (its
/// `OutputSize`); the window's renderer places it. Main thread only.
class LetterboxDevice final : public Render::IRenderDevice
{
public:
    static constexpr Render::SizeI kPicture{1080, 1920};

    /// Draws through `inner`, which must outlive the letterbox.
    explicit LetterboxDevice(Render::SdlRenderDevice& inner);

    /// The picture's area in an output of `output` pixels.
    static Render::RectI Fit(Render::SizeI output);

    /// The picture's area in the renderer's whole output, as of now.
    Render::RectI Area() const;

    Render::TextureId CreateTexture(int w, int h, const uint32_t* rgba) override;
    void UpdateTexture(Render::TextureId id, const uint32_t* rgba) override;
    void DestroyTexture(Render::TextureId id) override;
    Render::SizeI TextureSize(Render::TextureId id) const override;
    void DrawQuad(const Render::Quad& quad) override;
    void DrawGeometry(
        Render::TextureId texture, std::span<const Render::Vertex> vertices, std::span<const int> indices,
        Render::EBlendMode blend) override;
    void PushClipRect(Render::RectI rect) override;
    void PopClipRect() override;
    /// Fills the bars, then the picture's area with `color`; later drawing lands in the area.
    void Clear(Render::Color color) override;
    void Present() override;
    Render::SizeI OutputSize() const override;
    /// The whole output, bars included.
    Render::PixelBuffer ReadPixels() const override;
    bool PrefersComposedQuads() const override;

private:
    Render::SdlRenderDevice& _inner;
    SDL_Renderer* _renderer = nullptr;
};

} // namespace Platform
