// The interface's cost on a screen of 200 widgets (80 of them labels on the real fonts): layout,
// raycast-free drawing walk and the draws on the software surface, against the same draws sent
// straight to the device. "relaid" counts text layouts made while the unchanged screen redraws.
#include "BenchSupport.h"
#include "platform/app/Engine.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/sdl/SdlRenderDevice.h"
#include "platform/render/sdl/SdlSpriteLoader.h"
#include "platform/scene/Scenes.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/sdl/SdlGlyphSource.h"
#include "platform/time/Clock.h"
#include "platform/ui/UiRenderPass.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

/// Forwards every call to a device and keeps the quads and clips of a frame, to replay them.
class RecordingDevice final : public Platform::Render::IRenderDevice
{
public:
    // One recorded device call. kind tells which of the other two members carries data; the unused
    // one keeps its default value, and a pop uses neither.
    struct Call
    {
        int kind = 0; // 0 quad, 1 push clip, 2 pop clip
        Platform::Render::Quad quad;
        Platform::Render::RectI clip;
    };

    explicit RecordingDevice(IRenderDevice& inner)
        : _inner(inner)
    { }

    Platform::Render::TextureId CreateTexture(int w, int h, const uint32_t* rgba) override
    {
        return _inner.CreateTexture(w, h, rgba);
    }

    void UpdateTexture(Platform::Render::TextureId id, const uint32_t* rgba) override
    {
        _inner.UpdateTexture(id, rgba);
    }

    void DestroyTexture(Platform::Render::TextureId id) override { _inner.DestroyTexture(id); }

    Platform::Render::SizeI TextureSize(Platform::Render::TextureId id) const override
    {
        return _inner.TextureSize(id);
    }

    // The quad is copied into the record before it is forwarded, so the record does not depend on
    // the caller's quad living on after the call.
    void DrawQuad(const Platform::Render::Quad& quad) override
    {
        calls.push_back({0, quad, {}});
        _inner.DrawQuad(quad);
    }

    void DrawGeometry(
        Platform::Render::TextureId texture, std::span<const Platform::Render::Vertex> vertices,
        std::span<const int> indices, Platform::Render::EBlendMode blend) override
    {
        _inner.DrawGeometry(texture, vertices, indices, blend);
    }

    void PushClipRect(Platform::Render::RectI rect) override
    {
        calls.push_back({1, {}, rect});
        _inner.PushClipRect(rect);
    }

    void PopClipRect() override
    {
        calls.push_back({2, {}, {}});
        _inner.PopClipRect();
    }

    void Clear(Platform::Render::Color color) override { _inner.Clear(color); }

    void Present() override { _inner.Present(); }

    Platform::Render::SizeI OutputSize() const override { return _inner.OutputSize(); }

    // Quads and clips share one list in the order they arrived, because a quad must be replayed
    // under the clip that was in force when it was drawn. It grows with each draw and nothing here
    // empties it, so one recorder fits one frame.
    std::vector<Call> calls;

private:
    // Held by reference and not owned: the wrapped device has to outlive the recorder.
    IRenderDevice& _inner;
};

/// 40 rows of five widgets (a panel, an icon, a name, a button and its caption) in a scroll
/// view's masked column.
std::string ScreenJson()
{
    std::string rows;
    const char* buttons[] = {"ButtonBuy", "ButtonUpgrade", "ButtonNeutral", "ButtonDisabled"};
    const char* icons[] = {"CoinsIcon", "PearlsIcon", "ShellsIcon", "TicketsIcon"};
    // Sprites cycle every four rows. Row 5, for example, takes index 5 % 4 = 1, which gives
    // PearlsIcon and ButtonUpgrade, while its label reads "Floor 6" because the text counts from
    // 1.
    for (int i = 0; i < 40; i++)
    {
        // The comma goes in front of each row but the first, since a JSON array takes no trailing
        // comma.
        if (i > 0)
        {
            rows += ",";
        }
        // The row is built from raw strings cut wherever a value goes in. Each piece ends at its
        // closing parenthesis and quote, so the quotes of the JSON stay unescaped and the one that
        // closes a value opens the next piece.
        rows += R"({"name": "Row)" + std::to_string(i) + R"(", "rect": true, "transform": {"sizeDelta": [1000, 44]},
          "components": [{"type": "Image", "fields": {"sprite": "Panel", "type": 1}}], "children": [
            {"name": "Icon", "rect": true, "transform": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
              "anchoredPosition": [40, 0], "sizeDelta": [40, 40]},
             "components": [{"type": "Image", "fields": {"sprite": ")"
            + icons[i % 4] + R"("}}]},
            {"name": "Name", "rect": true, "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-300, 0]},
             "components": [{"type": "Label", "fields": {"text": "Floor )"
            + std::to_string(i + 1) + R"( earns 1.23K", "fontSize": 30}}]},
            {"name": "Buy", "rect": true, "transform": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5],
              "anchoredPosition": [-110, 0], "sizeDelta": [200, 40]},
             "components": [{"type": "Image", "fields": {"sprite": ")"
            + buttons[i % 4] + R"(", "type": 1}}, {"type": "Button"}],
             "children": [{"name": "Caption", "rect": true, "components": [{"type": "Label",
               "fields": {"text": "Buy", "fontSize": 28}}]}]}]})";
    }
    // The rows are wrapped last, as the children of the column. At 44 high with a spacing of 2
    // they come to 40 * 44 + 39 * 2 = 1838 units, far more than the column's starting height of
    // 100.
    return R"({"type": "SceneLayout", "fields": {"objects": [{"name": "Bench", "rect": true,
      "components": [{"type": "Canvas"}], "children": [{"name": "List", "rect": true,
        "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40]},
        "components": [{"type": "RectMask"}, {"type": "ScrollView", "fields": {"content": "Column"}}],
        "children": [{"name": "Column", "rect": true,
          "transform": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 100]},
          "components": [{"type": "VerticalLayoutGroup", "fields": {"spacing": 2, "fitHeight": true,
            "childAlignment": 1}}],
          "children": [)"
        + rows + "]}]}]}]}}";
}

// The booted screen that each bench builds for itself. The member order matters: the engine is
// given plain pointers to the time source and the loader, so it is declared after them and is
// destroyed before them.
struct BenchScreen
{
    Bench::QuietLog quiet;
    Platform::ManualTimeSource time;
    std::unique_ptr<Platform::Render::SdlRenderDevice> device = Platform::Render::SdlRenderDevice::CreateSoftware();
    Platform::Render::SdlSpriteLoader loader;
    std::unique_ptr<Platform::Engine> engine;

    BenchScreen()
    {
        Platform::EngineOptions options;
        options.assetsDir = TIDEMOOR_ASSETS_DIR;
        options.timeSource = &time;
        options.glyphSource = std::make_unique<Platform::Text::SdlGlyphSource>(
            std::vector<std::filesystem::path>{std::filesystem::path(TIDEMOOR_ASSETS_DIR) / "fonts"});
        engine = std::make_unique<Platform::Engine>(std::move(options));
        // The loader is set before the scene is loaded and the first frame runs, so it is in place
        // by the time a sprite is wanted.
        engine->GetRenderPipeline().Sprites().SetLoader(&loader);
        // The layout exists only as a string in memory. It has to be registered under its key
        // before Load asks for the same key.
        engine->GetResources().AddSource("BenchScreen", ScreenJson());
        auto* layout = engine->GetResources().Load<Platform::SceneLayout>("BenchScreen");
        engine->GetScenes().Instantiate(*layout, engine->GetScenes().Persistent());
        // One frame runs here so that the work of a new scene's first frame stays out of the
        // measured loops.
        engine->Frame();
    }
};

void BM_UiScreen200_Software(benchmark::State& state)
{
    BenchScreen screen;
    auto& pass = screen.engine->GetUi().RenderPass();
    // An untimed draw comes first and the layout count is read after it. Layouts made by that
    // first draw therefore count neither in the time nor in "relaid".
    pass.Draw(*screen.device);
    const uint64_t made = screen.engine->GetFonts().LayoutsMade();
    for (auto _ : state)
    {
        pass.Draw(*screen.device);
        // Present is inside the timed loop here and in the straight replay, so both figures
        // include it and can be compared.
        screen.device->Present();
    }
    state.counters["draws"] = pass.LastDrawCount();
    state.counters["relaid"] = static_cast<double>(screen.engine->GetFonts().LayoutsMade() - made);
}

BENCHMARK(BM_UiScreen200_Software)->Unit(benchmark::kMicrosecond);

void BM_SameDrawsStraight_Software(benchmark::State& state)
{
    BenchScreen screen;
    RecordingDevice recorder(*screen.device);
    // The interface is walked once, through the recorder. From here on the loop repeats only the
    // device calls, so the gap to the full draw is the cost of the walk.
    screen.engine->GetUi().RenderPass().Draw(recorder);
    const auto calls = recorder.calls;
    for (auto _ : state)
    {
        for (const auto& call : calls)
        {
            switch (call.kind)
            {
                case 0:
                    screen.device->DrawQuad(call.quad);
                    break;
                case 1:
                    screen.device->PushClipRect(call.clip);
                    break;
                // Only kind 2 is left, the pop. Replaying it keeps pushes and pops paired as they
                // were recorded, so clips do not pile up from one pass to the next.
                default:
                    screen.device->PopClipRect();
                    break;
            }
        }
        screen.device->Present();
    }
    // Counts every recorded call, so clip pushes and pops are included along with the quads.
    state.counters["quads"] = static_cast<double>(calls.size());
}

BENCHMARK(BM_SameDrawsStraight_Software)->Unit(benchmark::kMicrosecond);

void BM_UiScreen200_LayoutAndWalkOnly(benchmark::State& state)
{
    BenchScreen screen;
    auto& ui = screen.engine->GetUi();
    for (auto _ : state)
    {
        ui.Refresh();
        // With null for both arguments the context has no device to draw on, so the time is that
        // of the refresh and the walk without pixels. The font library is still handed over below,
        // for the labels to use.
        Platform::UI::UiDrawContext context(nullptr, nullptr);
        context.SetText(&screen.engine->GetFonts(), nullptr);
        ui.Draw(context);
        // Reading the count gives the walk a visible result, which keeps the compiler from
        // dropping it.
        benchmark::DoNotOptimize(context.DrawCount());
    }
}

BENCHMARK(BM_UiScreen200_LayoutAndWalkOnly)->Unit(benchmark::kMicrosecond);

} // namespace
