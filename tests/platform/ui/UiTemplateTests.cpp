#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiAction.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiSystem.h"

using namespace Platform;
using namespace Platform::UI;

namespace {

/// A screen component whose operations templates bind to.
class CountingScreen final : public Component
{
public:
    void Hide() { hides++; }

    void Claim() { claims++; }

    int hides = 0;
    int claims = 0;
};

class UiTemplate : public Testing::UiFixture
{
protected:
    void SetUp() override
    {
        GetEngine().ComponentTypes().Register<CountingScreen>("CountingScreen");
        Bindings::Register<CountingScreen>("CountingScreen", "Hide", &CountingScreen::Hide);
        Bindings::Register<CountingScreen>("CountingScreen", "Claim", &CountingScreen::Claim);
    }

    Testing::CapturingLogSink _log;
};

TEST_F(UiTemplate, BuildsWidgetsWithTheirPropertiesAndBindings)
{
    Build(R"([{"name": "Popup", "rect": true, "components": [{"type": "Canvas"}, {"type": "CountingScreen"}],
      "children": [
        {"name": "Close", "rect": true, "transform": {"anchoredPosition": [300, 500], "sizeDelta": [120, 120]},
         "components": [{"type": "Image", "fields": {"sprite": "CloseIcon", "color": "#FF9F1C"}},
           {"type": "Button", "fields": {"onClick": [{"target": "Popup", "component": "CountingScreen", "method": "Hide"}]}}]},
        {"name": "Tank", "rect": true, "transform": {"anchoredPosition": [-300, -500], "sizeDelta": [200, 200]},
         "components": [{"type": "Image"}, {"type": "EventTrigger", "fields": {"triggers": [
           {"eventID": "PointerClick", "callback": [{"target": "Popup", "component": "CountingScreen", "method": "Claim"}]}]}}]},
        {"name": "Bar", "rect": true, "components": [{"type": "Slider",
           "fields": {"minValue": 0, "maxValue": 10, "value": 4, "wholeNumbers": true, "fillRect": "Fill"}}],
         "children": [{"name": "Fill", "rect": true, "components": [{"type": "Image"}]}]},
        {"name": "Title", "rect": true, "components": [{"type": "Label", "fields": {"text": "Hello", "fontSize": 64}},
           {"type": "LocalizedText", "fields": {"term": "Popup_Title", "parameters": {"NAME": "Ray"}}}]}
      ]}])");
    auto& screen = Get<CountingScreen>("Popup");
    EXPECT_EQ(UiTestHooks::Click("Popup/Close"), EClickResult::Clicked);
    EXPECT_EQ(screen.hides, 1);
    EXPECT_EQ(UiTestHooks::Click("Tank"), EClickResult::Clicked);
    EXPECT_EQ(screen.claims, 1);

    const auto close = UiTestHooks::Read("Popup/Close");
    EXPECT_EQ(close->sprite, "CloseIcon");
    EXPECT_EQ(close->color, *Render::Color::ParseHex("#FF9F1C"));
    EXPECT_EQ(Get<Slider>("Bar").Value(), 4.0f);
    const auto& fill = dynamic_cast<RectTransform&>(Node("Popup/Bar/Fill").GetTransform());
    EXPECT_FLOAT_EQ(fill.AnchorMax().x, 0.4f);
    const auto title = UiTestHooks::Read("Title");
    EXPECT_EQ(title->term, "Popup_Title");
    EXPECT_EQ(title->parameters.at("NAME"), "Ray");
    EXPECT_TRUE(_log.Lines().empty()) << _log.Lines().front();
}

struct BadTemplateCase
{
    const char* name;
    const char* objects;
    const char* expected;
};

void PrintTo(const BadTemplateCase& c, std::ostream* os)
{
    *os << c.name;
}

class BadTemplate : public UiTemplate, public ::testing::WithParamInterface<BadTemplateCase>
{ };

TEST_P(BadTemplate, IsReportedWithTheTemplateAndFieldAndStillBuilds)
{
    const auto roots = Build(GetParam().objects, "BrokenPopup");
    EXPECT_FALSE(roots.empty());
    bool named = false;
    for (const std::string& line : _log.Lines())
    {
        named = named
            || (line.find("BrokenPopup") != std::string::npos && line.find(GetParam().expected) != std::string::npos);
    }
    EXPECT_TRUE(named) << (_log.Lines().empty() ? std::string("no log line") : _log.Lines().front());
    // What was built can still be drawn and touched.
    GetEngine().GetUi().Tap({540.0f, 960.0f});
    Step();
}

INSTANTIATE_TEST_SUITE_P(
    UiTemplate, BadTemplate,
    ::testing::Values(
        BadTemplateCase{
            "UnknownMethod",
            R"([{"name": "P", "rect": true, "components": [{"type": "Canvas"},
            {"type": "Button", "fields": {"onClick": [{"target": "P", "component": "CountingScreen", "method": "Explode"}]}}]}])",
            "onClick[0]"},
        BadTemplateCase{
            "UnknownTarget",
            R"([{"name": "P", "rect": true, "components": [{"type": "Canvas"},
            {"type": "Button", "fields": {"onClick": [{"target": "Nobody", "component": "CountingScreen", "method": "Hide"}]}}]}])",
            "Nobody"},
        BadTemplateCase{
            "BindingsNotAList",
            R"([{"name": "P", "rect": true, "components": [{"type": "Canvas"},
            {"type": "Button", "fields": {"onClick": {"target": "P"}}}]}])",
            "onClick"},
        BadTemplateCase{
            "BadColour",
            R"([{"name": "P", "rect": true, "components": [{"type": "Canvas"},
            {"type": "Image", "fields": {"color": "orange"}}]}])",
            "color"},
        BadTemplateCase{
            "FillOutOfRange",
            R"([{"name": "P", "rect": true, "components": [{"type": "Canvas"},
            {"type": "Image", "fields": {"fillAmount": 1e30}}]}])",
            "fillAmount"},
        BadTemplateCase{
            "UnknownEvent",
            R"([{"name": "P", "rect": true, "components": [{"type": "Canvas"},
            {"type": "Image"}, {"type": "EventTrigger", "fields": {"triggers": [{"eventID": "Poke"}]}}]}])",
            "eventID"},
        BadTemplateCase{
            "UnknownWidget",
            R"([{"name": "P", "rect": true, "components": [{"type": "Canvas"},
            {"type": "Sparkles"}]}])",
            "Sparkles"},
        BadTemplateCase{
            "ChildNotAnObject",
            R"([{"name": "P", "rect": true, "components": [{"type": "Canvas"}],
            "children": [42]}])",
            "not a JSON object"},
        BadTemplateCase{
            "BadLayer", R"([{"name": "P", "rect": true, "layer": 77, "components": [{"type": "Canvas"}]}])", "layer"},
        BadTemplateCase{
            "SliderRangeNotFinite",
            R"([{"name": "P", "rect": true, "components": [{"type": "Canvas"},
            {"type": "Slider", "fields": {"minValue": "low"}}]}])",
            "minValue"}));

} // namespace
