/*
 * Draws the HUD with fixed texts and compares the result with a stored picture. The component
 * types are registered before the layout is loaded, and the texts are set on the instantiated
 * objects by path, so the one draw at the end already contains them.
 */
#include "app/GameTypes.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiTestHooks.h"
#include "support/PictureCheck.h"

#include <gtest/gtest.h>

namespace {
const std::filesystem::path kStored = std::filesystem::path(TIDEMOOR_TESTDATA_DIR) / "hud" / "pictures";
} // namespace

// The HUD's three counters and the warning toast at the reference size, with amounts as wide
// as a player meets them early on.
TEST(HudPicture, CountersAndWarning)
{
    Testing::PictureEngine p(TIDEMOOR_ASSETS_DIR);
    auto& engine = p.Engine();
    App::RegisterGameTypes(engine);
    auto* layout = engine.GetResources().Load<Platform::SceneLayout>("Hud");
    ASSERT_NE(layout, nullptr);
    engine.GetScenes().Instantiate(*layout, engine.GetScenes().Persistent());
    // Fixed texts keep the picture the same from run to run, whatever a player's balance would be.
    const std::pair<const char*, const char*> values[] = {
        {"HUD/TopBar/Coins/CoinsValue", "12.34K"},
        {"HUD/TopBar/Pearls/PearlsValue", "45"},
        {"HUD/TopBar/Shells/ShellsValue", "3"},
        {"HUD/Warning/WarningText", "Not enough coins"}};
    for (const auto& [path, text] : values)
    {
        auto* object = Platform::UI::UiTestHooks::Find(path);
        ASSERT_NE(object, nullptr) << path;
        object->GetComponent<Platform::UI::Label>()->SetText(text);
    }
    // No game runs here to raise the warning, so it is switched on by hand before the drawing.
    Platform::UI::UiTestHooks::Find("HUD/Warning")->SetActive(true);
    EXPECT_TRUE(Testing::MatchesStoredPicture(p.Draw(), kStored, "Hud"));
}
