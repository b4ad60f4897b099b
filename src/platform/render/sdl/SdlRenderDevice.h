#pragma once

#include "platform/render/IRenderDevice.h"

#include <memory>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace Platform::Render {

/// The render device over an SDL renderer: the window's accelerated renderer, or the software
/// renderer on a fixed ARGB8888 surface, whose pixels are the same from run to run (pictures).
class SdlRenderDevice final : public IRenderDevice
{
public:
    /// Draws with a renderer the caller owns and keeps alive longer than the device.
    explicit SdlRenderDevice(SDL_Renderer* renderer);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    /// A software renderer on its own ARGB8888 surface (1080 x 1920 for pictures); null (logged)
    /// when it cannot be made.
    static std::unique_ptr<SdlRenderDevice> CreateSoftware(int w = 1080, int h = 1920);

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
    SizeI OutputSize() const override;
    PixelBuffer ReadPixels() const override;

    SDL_Renderer* Native() const { return _renderer; }

private:
    struct TextureEntry
    {
        SDL_Texture* texture = nullptr;
        SizeI size;
    };

    void ApplyClip();

    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr;
    bool _ownsRenderer = false;
    std::unordered_map<TextureId, TextureEntry> _textures;
    TextureId _nextId = 1;
    std::vector<RectI> _clips;
};

} // namespace Platform::Render
