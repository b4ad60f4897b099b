/*
 * Checks the static UiTestHooks calls that find, read, click and dump the nodes of a built screen
 * by path or name. Both tests build the same kHud, so the expected texts and rectangles follow
 * from that template. The dump is compared as parsed JSON, with and without a source for the
 * game's open screens.
 */
#include "platform/ui/Button.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiSystem.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

using namespace Platform;
using namespace Platform::UI;

namespace {

constexpr const char* kHud = R"([{"name": "Hud", "rect": true, "components": [{"type": "Canvas"}], "children": [
    {"name": "Coins", "rect": true,
     "transform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [300, 100]},
     "components": [{"type": "Label", "fields": {"text": "1.23K"}}]},
    {"name": "Shop", "rect": true, "transform": {"sizeDelta": [200, 100]},
     "components": [{"type": "Image"}, {"type": "Button", "fields": {"interactable": false}}],
     "children": [{"name": "Caption", "rect": true, "components": [{"type": "Label", "fields": {"text": "Shop"}}]}]},
    {"name": "Gone", "rect": true, "active": false, "components": [{"type": "Label", "fields": {"text": "hidden"}}]}
  ]}])";

class UiTestHooksTest : public Testing::UiFixture
{ };

TEST_F(UiTestHooksTest, FindsByPathOrNameAndReadsState)
{
    Build(kHud);
    // A bare name is found at any depth, while a path must name each step: Caption lies under
    // Shop, not directly under Hud.
    EXPECT_EQ(UiTestHooks::Find("Hud/Shop/Caption"), UiTestHooks::Find("Caption"));
    EXPECT_EQ(UiTestHooks::Find("Hud/Caption"), nullptr) << "a path goes child by child";
    EXPECT_EQ(UiTestHooks::Find(""), nullptr);
    const auto coins = UiTestHooks::Read("Hud/Coins");
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->text, "1.23K");
    EXPECT_EQ(coins->rect, (Render::RectF{0.0f, 0.0f, 300.0f, 100.0f}));
    const auto shop = UiTestHooks::Read("Shop");
    EXPECT_EQ(shop->text, "Shop") << "a control reads the label inside it";
    EXPECT_FALSE(shop->enabled);
    EXPECT_EQ(UiTestHooks::Click("Shop"), EClickResult::Disabled) << "a disabled button takes no click";
    // Each refusal has its own result: an inactive node is found but not visible, a missing one is
    // not found.
    EXPECT_EQ(UiTestHooks::Click("Gone"), EClickResult::NotVisible);
    EXPECT_EQ(UiTestHooks::Click("Nowhere"), EClickResult::NotFound);
}

TEST_F(UiTestHooksTest, TheDumpListsWhatIsVisibleInWindowPixels)
{
    Build(kHud);
    // Half the reference size: window pixels are half the canvas units.
    GetEngine().GetUi().SetOutputSize({540, 960});
    const auto dump = nlohmann::json::parse(UiTestHooks::DumpJson());
    std::map<std::string, nlohmann::json> byPath;
    for (const auto& node : dump["nodes"])
    {
        byPath[node["path"].get<std::string>()] = node;
    }
    EXPECT_EQ(byPath.count("Hud/Gone"), 0u);
    // Checked first, because operator[] on a map would quietly insert a null entry for a missing
    // path.
    ASSERT_EQ(byPath.count("Hud/Coins"), 1u);
    EXPECT_EQ(byPath["Hud/Coins"]["text"], "1.23K");
    // Coins is 300 by 100 canvas units in the top-left corner; at half scale that is 150 by 50
    // pixels.
    EXPECT_EQ(byPath["Hud/Coins"]["rect"], nlohmann::json({0.0, 0.0, 150.0, 50.0}));
    EXPECT_EQ(byPath["Hud/Shop"]["enabled"], false);
    EXPECT_EQ(dump["screens"], nlohmann::json::array());
    EXPECT_FALSE(byPath["Hud/Coins"].contains("screen")) << "no game, no screens";

    // The game names its open screens and says which one each node sits on.
    UiTestHooks::SetScreenStackSource(
        {[] {
             return std::vector<std::string>{"Shop", "Deal"};
         },
         [](const GameObject& node) {
             return node.Name() == "Coins" ? "Gameplay" : "Shop";
         }});
    const auto withScreens = nlohmann::json::parse(UiTestHooks::DumpJson());
    // The source is set through a static call, not on the fixture. Removing it also lets the file
    // written below match the first dump, which lists no screens.
    UiTestHooks::SetScreenStackSource({});
    EXPECT_EQ(withScreens["screens"], nlohmann::json({"Shop", "Deal"}));
    // Relies on the order of the dump: Coins, the root's first child, comes second.
    EXPECT_EQ(withScreens["nodes"][1]["path"], "Hud/Coins");
    EXPECT_EQ(withScreens["nodes"][1]["screen"], "Gameplay");

    const std::filesystem::path file = _engine.DataDir() / "ui-dump.json";
    ASSERT_TRUE(UiTestHooks::WriteDump(file));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(nlohmann::json::parse(text.str()), dump);
}

} // namespace
