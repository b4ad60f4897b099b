#pragma once

#include "platform/core/Event.h"
#include "platform/ui/ComposedTextures.h"
#include "platform/ui/UiDrawContext.h"

namespace Platform::Render {
class IRenderDevice;
class RenderPipeline;
} // namespace Platform::Render

namespace Platform::UI {

class UiSystem;

/// Joins the interface to the current render pipeline: an overlay pass that fits the canvases
/// to the output, maps world canvases through the main camera (for touches) and draws the screen
/// canvases by order; world canvases are drawn by the cameras among the sprites. Also answers
/// sprite sizes and label sizes for the layouts. Main thread only.
class UiRenderPass final
{
public:
    /// The order of the interface's overlay pass.
    static constexpr int kPassOrder = 1000;

    explicit UiRenderPass(UiSystem& ui);
    ~UiRenderPass();
    UiRenderPass(const UiRenderPass&) = delete;
    UiRenderPass& operator=(const UiRenderPass&) = delete;

    /// Joins the current pipeline when it changed (called once a frame).
    void Update();

    /// Draws the interface to a device (the pass; picture checks and benchmarks call it too).
    void Draw(Render::IRenderDevice& device);

    /// Draw calls of the last pass.
    int LastDrawCount() const { return _lastDraws; }

    /// The glyph pages uploaded for labels.
    const GlyphPageTextures& GlyphPages() const { return _glyphPages; }

    /// The same, for world canvases drawn by the cameras.
    GlyphPageTextures& GlyphPageTexturesForDrawing() { return _glyphPages; }

    /// Panels and labels composed into one texture each (world canvases draw with them too).
    ComposedTextures& Composed() { return _composed; }

private:
    UiSystem& _ui;
    Render::RenderPipeline* _pipeline = nullptr;
    Subscription _pass;
    GlyphPageTextures _glyphPages;
    ComposedTextures _composed;
    int _lastDraws = 0;
};

} // namespace Platform::UI
