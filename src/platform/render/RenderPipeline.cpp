/*
 * Keeps lists of cameras, renderers and masks that join and leave, and turns them into drawn
 * frames. `Render` runs the prepare work, clears, draws the world once per camera through
 * `DrawCamera`, then draws the passes and presents. `DrawCamera` sorts the shared renderer list in
 * place, culls it, and draws each survivor through a context holding its clip and map. Passes and
 * prepare work sit in shared lists whose entries are emptied at once but erased later, so
 * callbacks may change the lists while they run.
 */
#include "platform/render/RenderPipeline.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteMask.h"
#include "platform/scene/Resources.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace Platform::Render {

namespace {
RenderPipeline* s_current = nullptr;
}

// The new pipeline takes over as current and remembers the one it replaces, which the destructor
// puts back. With A current, constructing B makes B current, and destroying B returns to A.
RenderPipeline::RenderPipeline(std::filesystem::path assetsDir, ISpriteLoader* loader, Resources* resources)
    : _sprites(std::move(assetsDir), loader)
    , _resources(resources)
    , _passes(std::make_shared<PassList>())
    , _prepares(std::make_shared<PrepareList>())
    , _previous(s_current)
{
    s_current = this;
}

RenderPipeline::~RenderPipeline()
{
    if (s_current == this)
    {
        s_current = _previous;
    }
}

RenderPipeline* RenderPipeline::Current()
{
    return s_current;
}

const SortingLayers& RenderPipeline::CurrentLayers()
{
    if (s_current != nullptr)
    {
        return s_current->Layers();
    }
    static const SortingLayers s_builtIn;
    return s_builtIn;
}

const Sprite* RenderPipeline::FindSprite(std::string_view key)
{
    return s_current != nullptr ? s_current->Sprites().Find(key) : nullptr;
}

Subscription RenderPipeline::AddPass(int order, Pass pass)
{
    const uint64_t serial = _passes->nextSerial++;
    _passes->entries.push_back({order, serial, std::move(pass)});
    // Serials break ties, so passes added with orders 10, 0 and 10 (serials 1, 2, 3) draw as 2, 1,
    // 3. Sorting here keeps the list ready for `DrawPasses`, which does not sort.
    std::stable_sort(_passes->entries.begin(), _passes->entries.end(), [](const PassEntry& a, const PassEntry& b) {
        return std::tie(a.order, a.serial) < std::tie(b.order, b.serial);
    });
    // The subscription holds the list weakly: once the list is gone the lock fails and ending the
    // subscription does nothing.
    std::weak_ptr<PassList> weak = _passes;
    return Subscription([weak, serial]() {
        if (auto list = weak.lock())
        {
            for (PassEntry& entry : list->entries)
            {
                if (entry.serial == serial)
                {
                    // Emptied now, erased after the frame's passes, so that a pass may remove itself.
                    entry.pass = nullptr;
                }
            }
        }
    });
}

Subscription RenderPipeline::AddPrepare(std::function<void()> prepare)
{
    const uint64_t serial = _prepares->nextSerial++;
    _prepares->entries.emplace_back(serial, std::move(prepare));
    std::weak_ptr<PrepareList> weak = _prepares;
    return Subscription([weak, serial]() {
        if (auto list = weak.lock())
        {
            for (auto& entry : list->entries)
            {
                if (entry.first == serial)
                {
                    // Emptied now, erased after a run, so that work may remove itself.
                    entry.second = nullptr;
                }
            }
        }
    });
}

void RenderPipeline::Prepare()
{
    _sights.clear();
    for (const Ref<Camera>& ref : _cameras)
    {
        if (Camera* camera = ref.Get(); camera != nullptr && camera->IsActiveAndEnabled())
        {
            _sights.push_back(camera->VisibleWorld(_outputSize));
        }
    }
    std::shared_ptr<PrepareList> list = _prepares;
    // Work added meanwhile waits for the next run.
    const size_t count = list->entries.size();
    bool emptied = false;
    for (size_t i = 0; i < count; i++)
    {
        if (!list->entries[i].second)
        {
            emptied = true;
            continue;
        }
        // Runs a copy: the work may add more work, which can move the entries in memory, or end
        // its own subscription, which empties the stored function while it is still executing.
        const std::function<void()> prepare = list->entries[i].second;
        prepare();
    }
    if (emptied)
    {
        std::erase_if(list->entries, [](const auto& entry) { return !entry.second; });
    }
}

bool RenderPipeline::InSight(const RectF& world) const
{
    return _sights.empty()
        || std::any_of(_sights.begin(), _sights.end(), [&](const RectF& sight) { return sight.Overlaps(world); });
}

SortingLayers& RenderPipeline::Layers()
{
    if (_layers == nullptr)
    {
        // The choice is made once, on the first call, and cached. The built-in list is set first
        // so that it stays in force without resources, without the asset, or when loading gives
        // null.
        _layers = &_builtInLayers;
        if (_resources != nullptr && _resources->Exists("SortingLayers"))
        {
            if (auto* asset = _resources->Load<SortingLayers>("SortingLayers"))
            {
                _layers = asset;
            }
        }
    }
    return *_layers;
}

void RenderPipeline::Add(Camera& camera)
{
    if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end())
    {
        _cameras.emplace_back(&camera);
    }
}

void RenderPipeline::Remove(Camera& camera)
{
    std::erase_if(_cameras, [&](const Ref<Camera>& ref) { return !ref || ref.Get() == &camera; });
}

void RenderPipeline::Add(Renderer& renderer)
{
    // A nonzero serial with this pipeline means already listed. Each joining takes a fresh serial,
    // so a renderer disabled and enabled again is drawn after those equal to it in layer, order
    // and depth.
    if (renderer._pipeline == this && renderer._pipelineSerial != 0)
    {
        return;
    }
    renderer._pipeline = this;
    renderer._pipelineSerial = _nextRendererSerial++;
    RendererEntry entry;
    entry.renderer = Ref<Renderer>(&renderer);
    entry.serial = renderer._pipelineSerial;
    _renderers.push_back(std::move(entry));
}

void RenderPipeline::Remove(Renderer& renderer)
{
    if (renderer._pipeline != this || renderer._pipelineSerial == 0)
    {
        return;
    }
    // Enabling and disabling costs the same however many renderers there are: the entry stays
    // until the list is next walked.
    renderer._pipelineSerial = 0;
    _unlistedRenderers++;
    // The sweep waits for more than 64 stale entries that are also more than half the list: with
    // 100 entries it runs at the 65th removal, with 200 at the 101st. Each sweep walks the whole
    // list, so this spreads its cost over many removals.
    if (_unlistedRenderers > 64 && _unlistedRenderers > _renderers.size() / 2)
    {
        DropUnlisted();
    }
}

bool RenderPipeline::IsListed(const RendererEntry& entry) const
{
    const Renderer* renderer = entry.renderer.Get();
    // The serial tells a current entry from a stale one. A renderer listed as 5, removed and added
    // again as 9 can have two entries for a while, and only the one holding 9 matches.
    return renderer != nullptr && renderer->_pipeline == this && renderer->_pipelineSerial == entry.serial;
}

void RenderPipeline::DropUnlisted()
{
    std::erase_if(_renderers, [this](const RendererEntry& entry) { return !IsListed(entry); });
    _unlistedRenderers = 0;
}

void RenderPipeline::Add(SpriteMask& mask)
{
    if (std::find(_masks.begin(), _masks.end(), &mask) == _masks.end())
    {
        _masks.emplace_back(&mask);
    }
}

void RenderPipeline::Remove(SpriteMask& mask)
{
    std::erase_if(_masks, [&](const Ref<SpriteMask>& ref) { return !ref || ref.Get() == &mask; });
}

std::vector<Camera*> RenderPipeline::Cameras() const
{
    std::vector<Camera*> cameras;
    for (const Ref<Camera>& ref : _cameras)
    {
        if (Camera* camera = ref.Get(); camera != nullptr && camera->IsActiveAndEnabled())
        {
            cameras.push_back(camera);
        }
    }
    std::stable_sort(
        cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    return cameras;
}

Camera* RenderPipeline::MainCamera() const
{
    auto cameras = Cameras();
    return cameras.empty() ? nullptr : cameras.front();
}

void RenderPipeline::Render(IRenderDevice& device)
{
    _outputSize = device.OutputSize();
    // The counts start again only here. `DrawCamera` adds to them, so a renderer drawn by two
    // cameras counts twice.
    _stats = {};
    Prepare();
    // Listed after `Prepare`, so a camera that the work enables or disables is treated rightly in
    // this frame. `DrawCamera` runs `Prepare` again: two cameras mean three runs before the
    // passes.
    const std::vector<Camera*> cameras = Cameras();
    // A first camera that paints the whole output opaque clears the frame with its own colour:
    // one fill of the screen, not two.
    _clearedBy = nullptr;
    // An alpha below 1 must blend over `_clearColor`, and a viewport smaller than the output
    // leaves pixels outside it, so both cases keep the ordinary clear. At 1080 x 1920 only a
    // viewport of 0, 0, 1080, 1920 qualifies.
    if (!cameras.empty() && cameras.front()->ClearsBackground() && cameras.front()->BackgroundColor().a >= 1.0f)
    {
        const RectF pixels = cameras.front()->PixelViewport(_outputSize);
        if (pixels.x == 0.0f && pixels.y == 0.0f && pixels.w == static_cast<float>(_outputSize.w)
            && pixels.h == static_cast<float>(_outputSize.h))
        {
            _clearedBy = cameras.front();
        }
    }
    device.Clear(_clearedBy != nullptr ? _clearedBy->BackgroundColor() : _clearColor);
    for (Camera* camera : cameras)
    {
        DrawCamera(device, *camera);
    }
    // Reset before the passes, so that a pass calling `DrawCamera` gets the camera's background
    // painted again.
    _clearedBy = nullptr;
    DrawPasses(device);
    device.Present();
    _sprites.EndFrame();
}

void RenderPipeline::DrawWorld(IRenderDevice& device)
{
    for (Camera* camera : Cameras())
    {
        DrawCamera(device, *camera);
    }
}

void RenderPipeline::DrawCamera(IRenderDevice& device, const Camera& camera)
{
    const SizeI output = device.OutputSize();
    _stats.cameras++;
    Prepare();
    const RectF pixels = camera.PixelViewport(output);
    const RectI viewport{
        static_cast<int>(pixels.x),
        static_cast<int>(pixels.y),
        static_cast<int>(std::lround(pixels.w)),
        static_cast<int>(std::lround(pixels.h))};
    device.PushClipRect(viewport);
    if (camera.ClearsBackground() && &camera != _clearedBy)
    {
        Quad background;
        background.dst = pixels;
        background.color = camera.BackgroundColor();
        device.DrawQuad(background);
    }

    SortingLayers& layers = Layers();

    // The renderers are kept in the order of the last drawing: sorting them again is one pass
    // over a list in order, unless something changed its layer, order or depth (or joined).
    if (_unlistedRenderers > 0)
    {
        DropUnlisted();
    }
    // One walk up each drawn renderer's parents gives its depth, its bounds and where it draws.
    for (RendererEntry& entry : _renderers)
    {
        Renderer* renderer = entry.renderer.Get();
        entry.active =
            renderer != nullptr && renderer->_pipelineSerial == entry.serial && renderer->IsActiveAndEnabled();
        if (entry.active)
        {
            entry.layer = layers.IndexOf(renderer->SortingLayerId());
            entry.order = renderer->SortingOrder();
            entry.world = Affine2D::WorldOf(renderer->GetTransform(), entry.depth);
        }
    }
    const auto before = [](const RendererEntry& a, const RendererEntry& b) {
        if (a.layer != b.layer)
        {
            return a.layer < b.layer;
        }
        if (a.order != b.order)
        {
            return a.order < b.order;
        }
        // Larger z is farther away, so it comes first and nearer renderers paint over it. The
        // serial settles full ties, which keeps equal renderers from swapping places between
        // drawings.
        if (a.depth != b.depth)
        {
            return a.depth > b.depth;
        }
        return a.serial < b.serial;
    };
    // An insertion sort: an entry already in place costs one comparison, and one out of place is
    // lifted out while those that belong after it shift up. For layers 1, 3, 2 only the last
    // moves, past the 3.
    for (size_t i = 1; i < _renderers.size(); i++)
    {
        if (!before(_renderers[i], _renderers[i - 1]))
        {
            continue;
        }
        RendererEntry moving = std::move(_renderers[i]);
        size_t j = i;
        for (; j > 0 && before(moving, _renderers[j - 1]); j--)
        {
            _renderers[j] = std::move(_renderers[j - 1]);
        }
        _renderers[j] = std::move(moving);
    }

    struct Item
    {
        Renderer* renderer;
        int order;
        Affine2D world;
    };

    std::vector<Item> items;
    items.reserve(_renderers.size());
    const RectF visible = camera.VisibleWorld(output);
    for (const RendererEntry& entry : _renderers)
    {
        if (!entry.active)
        {
            continue;
        }
        Renderer* renderer = entry.renderer.Get();
        if (auto bounds = renderer->WorldBounds(entry.world); bounds && !bounds->Overlaps(visible))
        {
            _stats.renderersCulled++;
            continue;
        }
        items.push_back({renderer, entry.order, entry.world});
    }

    struct MaskOutline
    {
        SpriteMask* mask;
        std::vector<Vector2> screen;
    };

    std::vector<MaskOutline> masks;
    RenderContext context(device, camera, output, _sprites);
    for (const Ref<SpriteMask>& ref : _masks)
    {
        if (SpriteMask* mask = ref.Get(); mask != nullptr && mask->IsActiveAndEnabled())
        {
            std::vector<Vector2> outline = mask->WorldOutline();
            for (Vector2& point : outline)
            {
                point = context.ToScreen(point);
            }
            // Fewer than three points enclose no area. A dropped mask gives no outline, so for a
            // `VisibleInsideMask` renderer with no other mask in range the clip counts as hiding
            // everything.
            if (outline.size() >= 3)
            {
                masks.push_back({mask, std::move(outline)});
            }
        }
    }

    for (const Item& item : items)
    {
        const EMaskInteraction interaction = item.renderer->MaskInteraction();
        std::vector<std::vector<Vector2>> outlines;
        if (interaction != EMaskInteraction::None)
        {
            for (const MaskOutline& mask : masks)
            {
                if (mask.mask->Affects(layers, item.renderer->SortingLayerId(), item.order))
                {
                    outlines.push_back(mask.screen);
                }
            }
        }
        // Set for each item, even one with no interaction, so that the clip of the renderer before
        // does not carry over.
        context.SetClip(interaction, std::move(outlines));
        // The context keeps only a pointer. `items` does not change in this loop, so the map stays
        // valid throughout `Draw`.
        context.SetDrawnWorld(&item.world);
        item.renderer->Draw(context);
        context.SetDrawnWorld(nullptr);
        _stats.renderersDrawn++;
    }
    device.PopClipRect();
}

void RenderPipeline::DrawPasses(IRenderDevice& device)
{
    _outputSize = device.OutputSize();
    // Keep the list alive even if a pass drops the last subscription and the pipeline with it.
    std::shared_ptr<PassList> passes = _passes;
    // Passes added while drawing wait for the next frame.
    std::vector<uint64_t> serials;
    serials.reserve(passes->entries.size());
    for (const PassEntry& entry : passes->entries)
    {
        serials.push_back(entry.serial);
    }
    // Passes are looked up by serial each time, since an earlier pass may add one, which sorts and
    // moves the entries, or empty one, which is then skipped.
    for (uint64_t serial : serials)
    {
        auto it = std::find_if(passes->entries.begin(), passes->entries.end(), [&](const PassEntry& entry) {
            return entry.serial == serial;
        });
        if (it != passes->entries.end() && it->pass)
        {
            // A copy, so that a pass that removes itself does not destroy the function it is
            // running in.
            Pass pass = it->pass;
            pass(device);
            _stats.passes++;
        }
    }
    std::erase_if(passes->entries, [](const PassEntry& entry) { return !entry.pass; });
}

} // namespace Platform::Render
