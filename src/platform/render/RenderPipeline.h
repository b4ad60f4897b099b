#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/render/Affine2D.h"
#include "platform/render/Color.h"
#include "platform/render/IRenderDevice.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteCache.h"

#include <functional>
#include <memory>
#include <vector>

namespace Platform {
class Resources;
}

namespace Platform::Render {

class Camera;
class ISpriteLoader;
class Renderer;
class SpriteMask;

/// The render step of the engine's frame: every enabled camera draws the world (lower depths
/// first; renderers back to front by sorting layer, order and depth, clipped by their masks),
/// then the overlay passes draw in their order (the interface canvases). With no camera the
/// frame is cleared to the deep-sea colour. Main thread only.
class RenderPipeline final
{
public:
    using Pass = std::function<void(IRenderDevice&)>;

    /// Counts of the last frame drawn.
    struct FrameStats
    {
        int cameras = 0;
        int renderersDrawn = 0;
        int renderersCulled = 0;
        int passes = 0;
    };

    /// The newest pipeline becomes the current one until it goes (the engine's, in the game).
    RenderPipeline(std::filesystem::path assetsDir, ISpriteLoader* loader, Resources* resources = nullptr);
    ~RenderPipeline();
    RenderPipeline(const RenderPipeline&) = delete;
    RenderPipeline& operator=(const RenderPipeline&) = delete;

    /// The pipeline the drawing components join; null when there is none.
    static RenderPipeline* Current();
    /// The current pipeline's sorting layers, else the built-in ones.
    static const SortingLayers& CurrentLayers();
    /// A sprite of the current pipeline's cache; null without a pipeline or for an unknown key.
    static const Sprite* FindSprite(std::string_view key);

    /// Adds an overlay pass, drawn after the world; lower orders first, equal orders in the order
    /// they were added. The pass stays until the subscription goes (it may go from inside a pass).
    [[nodiscard]] Subscription AddPass(int order, Pass pass);

    /// Adds work that only a drawn frame needs (posing a figure's parts for the picture): it runs
    /// before each drawing of the world, and never on frames nobody draws (a headless run). The
    /// work stays until the subscription goes; it may run more than once a frame, so it should
    /// do nothing when nothing changed.
    [[nodiscard]] Subscription AddPrepare(std::function<void()> prepare);
    /// Runs the work added by `AddPrepare` (every drawing of the world does so first).
    void Prepare();
    /// Whether a world rectangle overlaps what an enabled camera sees, as of the running or last
    /// `Prepare`: work there may skip what is out of every camera's sight. True while no camera is
    /// known.
    bool InSight(const RectF& world) const;

    /// One whole frame: clear, cameras, passes, present. Remembers the output size.
    void Render(IRenderDevice& device);
    /// The world of every enabled camera, without clearing or presenting.
    void DrawWorld(IRenderDevice& device);
    /// The world as one camera sees it.
    void DrawCamera(IRenderDevice& device, const Camera& camera);
    /// The overlay passes only.
    void DrawPasses(IRenderDevice& device);

    /// The output size of the last frame drawn (1080 x 1920 before any).
    SizeI OutputSize() const { return _outputSize; }

    void SetOutputSize(SizeI size) { _outputSize = size; }

    /// The enabled cameras, lower depths first.
    std::vector<Camera*> Cameras() const;
    /// The first of them, or null.
    Camera* MainCamera() const;

    SpriteCache& Sprites() { return _sprites; }

    /// The sorting layers: the asset "SortingLayers" when there is one, else the built-in list.
    SortingLayers& Layers();

    Color ClearColor() const { return _clearColor; }

    void SetClearColor(Color color) { _clearColor = color; }

    const FrameStats& LastFrame() const { return _stats; }

    /// Used by cameras, renderers and masks as they are enabled and disabled.
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void Add(SpriteMask& mask);
    void Remove(SpriteMask& mask);

private:
    struct PassEntry
    {
        int order = 0;
        uint64_t serial = 0;
        Pass pass;
    };

    struct PassList
    {
        std::vector<PassEntry> entries;
        uint64_t nextSerial = 1;
    };

    struct PrepareList
    {
        std::vector<std::pair<uint64_t, std::function<void()>>> entries;
        uint64_t nextSerial = 1;
    };

    /// A renderer and where it stood in the last drawing's order: sorting layer, order, depth,
    /// then the order it joined in.
    struct RendererEntry
    {
        Ref<Renderer> renderer;
        uint64_t serial = 0;
        int layer = 0;
        int order = 0;
        float depth = 0.0f;
        /// Its local-to-world map in this drawing, and whether it is drawn (active and enabled).
        Affine2D world;
        bool active = false;
    };

    SpriteCache _sprites;
    Resources* _resources;
    SortingLayers _builtInLayers;
    SortingLayers* _layers = nullptr;
    std::shared_ptr<PassList> _passes;
    std::shared_ptr<PrepareList> _prepares;
    std::vector<Ref<Camera>> _cameras;
    /// Whether the entry still stands for a listed renderer (a removed one leaves its entry
    /// behind until the next drawing or until such entries pile up).
    bool IsListed(const RendererEntry& entry) const;
    /// Drops the entries of removed or destroyed renderers.
    void DropUnlisted();

    std::vector<RendererEntry> _renderers;
    size_t _unlistedRenderers = 0;
    std::vector<Ref<SpriteMask>> _masks;
    uint64_t _nextRendererSerial = 1;
    SizeI _outputSize{1080, 1920};
    /// What each enabled camera saw at the last `Prepare`.
    std::vector<RectF> _sights;
    Color _clearColor = Color::FromBytes(12, 46, 74);
    FrameStats _stats;
    /// The camera whose background the frame's clear painted, while `Render` draws.
    const Camera* _clearedBy = nullptr;
    RenderPipeline* _previous = nullptr;
};

} // namespace Platform::Render
