/*
 * Builds widgets from JSON templates and checks that their fields and event bindings arrive. The
 * fixture registers CountingScreen and its methods under string names, which has to happen before
 * Build because the templates refer to them by those names. A control that fires calls the bound
 * method, which records what it got, and the test reads the record back. The log is captured too:
 * a well-formed template must leave it empty, while a faulty one must leave a line naming the
 * template and the fault.
 */
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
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
    // The methods without arguments count their calls; the others append what they receive, so a
    // test sees values, order and number of calls.
    void Hide() { hides++; }

    void Claim() { claims++; }

    // Takes a whole number: a template constant of 2.6 reaches it as 3.
    void Buy(int amount) { bought.push_back(amount); }

    void Open(const std::string& tab) { tabs.push_back(tab); }

    void SetVolume(float volume) { volumes.push_back(volume); }

    void SetMusic(bool on) { music.push_back(on); }

    void Scrolled(Vector2 position) { scrolls.push_back(position); }

    int hides = 0;
    int claims = 0;
    std::vector<int> bought;
    std::vector<std::string> tabs;
    std::vector<float> volumes;
    std::vector<bool> music;
    std::vector<Vector2> scrolls;
};

class UiTemplate : public Testing::UiFixture
{
protected:
    // The component type is registered for the templates' "components" lists, the methods for
    // their bindings. A method left out here would be an unknown one to a template, even though
    // the class has it.
    void SetUp() override
    {
        GetEngine().ComponentTypes().Register<CountingScreen>("CountingScreen");
        auto& bindings = GetEngine().GetUi().GetBindings();
        // No argument kind is given, so Register takes it from the method's signature: an int
        // yields a number, as the BindingTable test checks for Buy.
        bindings.Register<CountingScreen>("CountingScreen", "Hide", &CountingScreen::Hide);
        bindings.Register<CountingScreen>("CountingScreen", "Claim", &CountingScreen::Claim);
        bindings.Register<CountingScreen>("CountingScreen", "Buy", &CountingScreen::Buy);
        bindings.Register<CountingScreen>("CountingScreen", "Open", &CountingScreen::Open);
        bindings.Register<CountingScreen>("CountingScreen", "SetVolume", &CountingScreen::SetVolume);
        bindings.Register<CountingScreen>("CountingScreen", "SetMusic", &CountingScreen::SetMusic);
        bindings.Register<CountingScreen>("CountingScreen", "Scrolled", &CountingScreen::Scrolled);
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
    // Tank has no Button; its EventTrigger entry for PointerClick is enough to make it clickable.
    EXPECT_EQ(UiTestHooks::Click("Tank"), EClickResult::Clicked);
    EXPECT_EQ(screen.claims, 1);

    const auto close = UiTestHooks::Read("Popup/Close");
    EXPECT_EQ(close->sprite, "CloseIcon");
    EXPECT_EQ(close->color, *Render::Color::ParseHex("#FF9F1C"));
    EXPECT_EQ(Get<Slider>("Bar").Value(), 4.0f);
    // The slider shows its value through the fill's right anchor: (4 - 0) / (10 - 0) = 0.4. The
    // cast to a reference throws if the node has no rectangle transform, so the test fails there
    // instead of reading through a null pointer.
    const auto& fill = dynamic_cast<RectTransform&>(Node("Popup/Bar/Fill").GetTransform());
    EXPECT_FLOAT_EQ(fill.AnchorMax().x, 0.4f);
    const auto title = UiTestHooks::Read("Title");
    EXPECT_EQ(title->term, "Popup_Title");
    EXPECT_EQ(title->parameters.at("NAME"), "Ray");
    // The message is evaluated only when the check fails, which is when a first line exists; on an
    // empty log front() would have nothing to return.
    EXPECT_TRUE(_log.Lines().empty()) << _log.Lines().front();
}

// One operation reached from several controls: a click with its constant, and the values of a
// slider, a toggle and a scroll view, each handed on as the control fires.
TEST_F(UiTemplate, BindingsTakeAConstantOrTheControlsValue)
{
    // A binding with an "argument" sends that constant; one without it sends the control's value,
    // or nothing if the method takes none, as with Claim.
    Build(R"([{"name": "Popup", "rect": true, "components": [{"type": "Canvas"}, {"type": "CountingScreen"}],
      "children": [
        {"name": "BuyTen", "rect": true, "transform": {"anchoredPosition": [0, 600], "sizeDelta": [200, 100]},
         "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [
           {"target": "Popup", "component": "CountingScreen", "method": "Buy", "argument": 10},
           {"target": "Popup", "component": "CountingScreen", "method": "Open", "argument": "Fishes"},
           {"target": "Popup", "component": "CountingScreen", "method": "Claim"}]}}]},
        {"name": "Volume", "rect": true, "components": [{"type": "Slider", "fields": {"onValueChanged": [
           {"target": "Popup", "component": "CountingScreen", "method": "SetVolume"},
           {"target": "Popup", "component": "CountingScreen", "method": "Buy", "argument": 2.6}]}}]},
        {"name": "Music", "rect": true, "transform": {"anchoredPosition": [0, -600], "sizeDelta": [200, 100]},
         "components": [{"type": "Image"}, {"type": "Toggle", "fields": {"isOn": true, "graphic": "Tick",
           "onValueChanged": [{"target": "Popup", "component": "CountingScreen", "method": "SetMusic"}]}}],
         "children": [{"name": "Tick", "rect": true, "components": [{"type": "Image"}]}]},
        {"name": "List", "rect": true, "transform": {"sizeDelta": [400, 400]},
         "components": [{"type": "ScrollView", "fields": {"content": "Rows", "onValueChanged": [
           {"target": "Popup", "component": "CountingScreen", "method": "Scrolled"}]}}],
         "children": [{"name": "Rows", "rect": true,
           "transform": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 1200]}}]}
      ]}])");
    auto& screen = Get<CountingScreen>("Popup");
    // One click runs all three bindings: Buy gets 10, Open gets "Fishes" and Claim gets nothing.
    EXPECT_EQ(UiTestHooks::Click("BuyTen"), EClickResult::Clicked);
    EXPECT_EQ(screen.bought, std::vector<int>{10});
    EXPECT_EQ(screen.tabs, std::vector<std::string>{"Fishes"});
    EXPECT_EQ(screen.claims, 1);

    // Setting the value from code fires the bindings as well. SetVolume has no constant and gets
    // 0.25; Buy gets its own 2.6 rounded to 3, so its list grows from 10 to 10, 3.
    Get<Slider>("Volume").SetValue(0.25f);
    EXPECT_EQ(screen.volumes, std::vector<float>{0.25f});
    EXPECT_EQ(screen.bought, (std::vector<int>{10, 3})) << "a constant wins over the value, rounded for whole numbers";

    // isOn starts as true, so the toggle's graphic starts active; switching off deactivates that
    // node.
    EXPECT_TRUE(Node("Tick").ActiveSelf());
    EXPECT_EQ(UiTestHooks::Click("Music"), EClickResult::Clicked);
    // Exactly one entry: building the toggle with isOn true did not call SetMusic, only the click
    // did.
    EXPECT_EQ(screen.music, std::vector<bool>{false});
    EXPECT_FALSE(Node("Tick").ActiveSelf());
    EXPECT_EQ(UiTestHooks::Read("Music")->value, 0.0f);

    // The rows are 1200 tall in a view of 400, which leaves 800 to scroll; 0.5 is the middle of
    // that.
    Get<ScrollView>("List").SetVerticalNormalizedPosition(0.5f);
    ASSERT_EQ(screen.scrolls.size(), 1u);
    EXPECT_FLOAT_EQ(screen.scrolls[0].y, 0.5f);
    EXPECT_TRUE(_log.Lines().empty()) << _log.Lines().front();
}

// The operations belong to the engine that registered them: a later engine knows only its own,
// and the older static spelling registers into the engine that runs.
TEST(BindingTable, AnEngineKnowsOnlyTheOperationsRegisteredWithIt)
{
    {
        // The inner scope destroys the first engine before the second starts, so only one runs at
        // a time.
        Testing::TestEngine first;
        first.Engine().GetUi().GetBindings().Register<CountingScreen>("CountingScreen", "Hide", &CountingScreen::Hide);
        EXPECT_NE(first.Engine().GetUi().GetBindings().Find("CountingScreen", "Hide"), nullptr);
    }
    Testing::TestEngine second;
    const BindingTable& table = second.Engine().GetUi().GetBindings();
    EXPECT_EQ(table.Find("CountingScreen", "Hide"), nullptr);
    // Names no engine, so it depends on the second one running at this moment. The table is held
    // by reference, not copied, and therefore shows the new entry.
    Bindings::Register<CountingScreen>("CountingScreen", "Buy", &CountingScreen::Buy);
    ASSERT_NE(table.Find("CountingScreen", "Buy"), nullptr);
    EXPECT_EQ(table.Find("CountingScreen", "Buy")->argument, EUiValue::Number);
}

struct BadTemplateCase
{
    const char* name;
    const char* objects;
    // A part of the log line, not the whole of it: a field, a bad value or a piece of the wording.
    // Rewording a message can therefore fail a case.
    const char* expected;
};

// GoogleTest finds this through the argument's type and prints the case name instead of the
// struct's raw bytes, so it has to stay in the struct's namespace.
void PrintTo(const BadTemplateCase& c, std::ostream* os)
{
    *os << c.name;
}

// WithParamInterface adds the parameter to the existing fixture, so the faulty templates meet the
// same registered operations as the good ones.
class BadTemplate : public UiTemplate, public ::testing::WithParamInterface<BadTemplateCase>
{ };

TEST_P(BadTemplate, IsReportedWithTheTemplateAndFieldAndStillBuilds)
{
    const auto roots = Build(GetParam().objects, "BrokenPopup");
    EXPECT_FALSE(roots.empty());
    // A single line has to carry both texts; the template name in one line and the fault in
    // another do not count. The whole log is searched because the fault need not be logged first.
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

// No root here carries a CountingScreen, so the argument rows rest on the registered method alone.
// A click has no value of its own, so Buy without an "argument" has nothing to receive. A slider
// does send a number, but SetMusic wants a flag. For a binding inside a list the expected text can
// include its position, as onClick[0] does for the first one.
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
            "ArgumentOfTheWrongKind",
            R"([{"name": "P", "rect": true, "components": [{"type": "Canvas"},
            {"type": "Button", "fields": {"onClick": [{"target": "P", "component": "CountingScreen", "method": "Buy", "argument": "ten"}]}}]}])",
            "takes a number"},
        BadTemplateCase{
            "ArgumentToAnOperationThatTakesNone",
            R"([{"name": "P", "rect": true, "components": [{"type": "Canvas"},
            {"type": "Button", "fields": {"onClick": [{"target": "P", "component": "CountingScreen", "method": "Hide", "argument": 1}]}}]}])",
            "takes nothing"},
        BadTemplateCase{
            "ClickToAnOperationThatNeedsAnArgument",
            R"([{"name": "P", "rect": true, "components": [{"type": "Canvas"},
            {"type": "Button", "fields": {"onClick": [{"target": "P", "component": "CountingScreen", "method": "Buy"}]}}]}])",
            "no \"argument\""},
        BadTemplateCase{
            "SliderToAFlag",
            R"([{"name": "P", "rect": true, "components": [{"type": "Canvas"},
            {"type": "Slider", "fields": {"onValueChanged": [{"target": "P", "component": "CountingScreen", "method": "SetMusic"}]}}]}])",
            "takes a flag"},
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
