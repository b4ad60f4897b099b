/*
 * Hooks the interface into whichever render pipeline is current and draws it there. Update moves
 * the pass when the pipeline changes; the pass then calls Draw, which hands the output size and
 * camera mappings to the UiSystem before refreshing and drawing it. A new draw context is built
 * for each Draw, while glyph pages and composed textures are kept between frames.
 */
#include "platform/ui/UiRenderPass.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderPipeline.h"
#include "platform/text/FontLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"

namespace Platform::UI {

UiRenderPass::UiRenderPass(UiSystem& ui)
    : _ui(ui)
{
    SetSpriteSizeProvider([](std::string_view key, Vector2& out) {
        const Render::Sprite* sprite = Render::RenderPipeline::FindSprite(key);
        if (sprite == nullptr)
        {
            return false;
        }
        out = sprite->size;
        return true;
    });
}

UiRenderPass::~UiRenderPass()
{
    // The pass callback captures `this`, so it is dropped before the members it draws with are
    // destroyed.
    _pass.Reset();
    SetSpriteSizeProvider(nullptr);
}

void UiRenderPass::Update()
{
    Render::RenderPipeline* pipeline = Render::RenderPipeline::Current();
    if (pipeline == _pipeline)
    {
        return;
    }
    // The old pass goes first; with no current pipeline, none replaces it.
    _pass.Reset();
    _pipeline = pipeline;
    if (pipeline != nullptr)
    {
        _pass = pipeline->AddPass(kPassOrder, [this](Render::IRenderDevice& device) { Draw(device); });
    }
}

void UiRenderPass::Draw(Render::IRenderDevice& device)
{
    Render::RenderPipeline* pipeline = Render::RenderPipeline::Current();
    const Render::SizeI output = device.OutputSize();
    _ui.SetOutputSize(output);
    // World canvases reach the screen through the main camera.
    if (pipeline != nullptr)
    {
        if (Render::Camera* camera = pipeline->MainCamera())
        {
            // The mappings are called after this block, so they test the reference each time and
            // return the point unchanged once it is empty.
            Ref<Render::Camera> ref(camera);
            for (Canvas* canvas : _ui.AllCanvases())
            {
                if (canvas->RenderMode() == ECanvasRenderMode::WorldSpace)
                {
                    canvas->SetWorldMapping(
                        [ref, output](Vector2 world) { return ref ? ref->WorldToScreen(world, output) : world; },
                        [ref, output](Vector2 screen) { return ref ? ref->ScreenToWorld(screen, output) : screen; });
                }
            }
        }
    }
    UiDrawContext context(&device, pipeline != nullptr ? &pipeline->Sprites() : nullptr);
    context.SetOutput(output);
    context.SetText(_ui.Fonts(), &_glyphPages);
    context.SetComposed(&_composed);
    _composed.NextFrame();
    // Refresh follows the output size and mappings set above, and precedes Draw so that drawing
    // sees its results.
    _ui.Refresh();
    // World canvases were drawn among the sprites by the cameras.
    _ui.Draw(context);
    _lastDraws = context.DrawCount();
}

} // namespace Platform::UI
