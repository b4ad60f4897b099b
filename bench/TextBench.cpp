// Text layout on the real fonts: what a label costs when its text changes, and that an unchanged
// label costs nothing (the "layouts" counter stays at the one first layout).
#include "platform/text/FontLibrary.h"
#include "platform/text/sdl/SdlGlyphSource.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using Platform::Text::FontLibrary;
using Platform::Text::TextRun;
using Platform::Text::TextStyle;

FontLibrary& Fonts()
{
    static FontLibrary fonts(std::make_unique<Platform::Text::SdlGlyphSource>());
    return fonts;
}

TextStyle Label()
{
    TextStyle style;
    style.size = 42.0f;
    style.wrapWidth = 600.0f;
    return style;
}

constexpr const char* kMarkup =
    "<color=#ffff24>Income</color> x2 for <size=1.2em>30</size><sprite name=\"Time\"> minutes, then "
    "<s color=#FF0000>1.5K</s> 900 coins";

void BM_UnchangedLabel(benchmark::State& state)
{
    FontLibrary& fonts = Fonts();
    TextRun run;
    run.SetStyle(Label());
    run.SetText(kMarkup);
    (void)run.Get(fonts);
    const uint64_t before = fonts.LayoutsMade();
    for (auto _ : state)
    {
        // What a label does every frame: set the same text and ask for its layout.
        run.SetText(kMarkup);
        benchmark::DoNotOptimize(&run.Get(fonts));
    }
    state.counters["layouts"] = static_cast<double>(fonts.LayoutsMade() - before);
}

BENCHMARK(BM_UnchangedLabel);

void BM_ChangedLabel(benchmark::State& state)
{
    FontLibrary& fonts = Fonts();
    TextRun run;
    run.SetStyle(Label());
    int value = 0;
    const uint64_t before = fonts.LayoutsMade();
    for (auto _ : state)
    {
        // A counter that changes every frame: a fresh layout each time (glyphs already cached).
        run.SetText("Coins: " + std::to_string(value++) + " <sprite name=\"Coin\">");
        benchmark::DoNotOptimize(&run.Get(fonts));
    }
    state.counters["layouts"] =
        benchmark::Counter(static_cast<double>(fonts.LayoutsMade() - before), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_ChangedLabel);

void BM_LongParagraph(benchmark::State& state)
{
    FontLibrary& fonts = Fonts();
    std::string text;
    for (int i = 0; i < 20; i++)
    {
        text += "The tower grows one floor at a time, and every fish pays its keep. ";
    }
    int salt = 0;
    for (auto _ : state)
    {
        // A new text each time, so the cache cannot answer.
        benchmark::DoNotOptimize(fonts.Layout(Label(), text + std::to_string(salt++)));
    }
}

BENCHMARK(BM_LongParagraph);

} // namespace
