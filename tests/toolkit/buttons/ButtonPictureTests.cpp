/*
 * Draws a sheet of twelve styled buttons and compares the result with a stored picture. ButtonJson
 * builds the layout text for one button, the test joins twelve of them under one canvas, and
 * Offset gives both the layout position and the point where a finger lands. The buttons are
 * switched and pressed only after the sheet has been instantiated and drawn once, and the fingers
 * stay down until the final picture is taken.
 */
#include "platform/input/InputSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/UiTestHooks.h"
#include "support/PictureCheck.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/buttons/StyledButton.h"

#include <string>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

const std::filesystem::path kStored = std::filesystem::path(TIDEMOOR_TESTDATA_DIR) / "buttons" / "pictures";

// Indexed by row together with kCaptions, so the two arrays must keep the same order and length.
constexpr const char* kStyles[] = {"BuyButtonStyle", "UpgradeButtonStyle", "NeutralButtonStyle"};
constexpr const char* kCaptions[] = {"Buy", "Upgrade", "Collect"};

/// Where button (row, column) sits: anchored to the screen's centre, 270 apart across and 260
/// down.
Vector2 Offset(int row, int column)
{
    return {-405.0f + 270.0f * static_cast<float>(column), 400.0f - 260.0f * static_cast<float>(row)};
}

// The root image is the bottom and its Face child the base image, raised by 5. The fields refer to
// objects by name, so each name carries its row and column: B12, B12Face and B12Text.
std::string ButtonJson(int row, int column)
{
    const std::string name = "B" + std::to_string(row) + std::to_string(column);
    const Vector2 at = Offset(row, column);
    return R"({"name": ")" + name + R"(", "rect": true, "transform": {"sizeDelta": [240, 110],
        "anchoredPosition": [)"
        + std::to_string(at.x) + ", " + std::to_string(at.y) + R"(]}, "components": [{"type": "Image"},
        {"type": "StyledButton", "fields": {"_stylePresets": ")"
        + kStyles[row] + R"(", "_bottomImages": [")" + name + R"("], "_baseImages": [")" + name
        + R"(Face"], "_baseTexts": [")" + name + R"(Text"], "_rescaleObject": ")" + name + R"("}}],
        "children": [{"name": ")"
        + name + R"(Face", "rect": true, "transform": {"sizeDelta": [232, 92], "anchoredPosition": [0, 5]},
          "components": [{"type": "Image"}], "children": [{"name": ")"
        + name + R"(Text", "rect": true, "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [0, 0]}, "components": [{"type": "Label", "fields": {"text": ")"
        + kCaptions[row] + R"(",
          "fontSize": 44, "bold": true, "alignment": 4}}]}]}]})";
}

// Each of the game's button styles in its four states: normal, pressed, disabled, and pressed
// while disabled (which keeps the disabled look).
TEST(ButtonPicture, EveryStyleInItsFourStates)
{
    Testing::PictureEngine p(TIDEMOOR_ASSETS_DIR);
    Engine& engine = p.Engine();
    Toolkit::RegisterToolkitTypes(engine);
    std::string buttons;
    for (int row = 0; row < 3; row++)
    {
        for (int column = 0; column < 4; column++)
        {
            buttons += (buttons.empty() ? "" : ", ") + ButtonJson(row, column);
        }
    }
    engine.GetResources().AddSource(
        "ButtonSheet",
        R"({"type": "SceneLayout", "fields": {"objects": [
        {"name": "Sheet", "rect": true, "components": [{"type": "Canvas"}], "children": [)"
            + buttons + "]}]}}");
    auto* layout = engine.GetResources().Load<SceneLayout>("ButtonSheet");
    ASSERT_NE(layout, nullptr);
    engine.GetScenes().Instantiate(*layout, engine.GetScenes().Persistent());
    p.Draw();
    int finger = 1;
    for (int row = 0; row < 3; row++)
    {
        for (int column = 0; column < 4; column++)
        {
            GameObject* object = UI::UiTestHooks::Find("B" + std::to_string(row) + std::to_string(column));
            ASSERT_NE(object, nullptr);
            auto* button = object->GetComponent<Toolkit::StyledButton>();
            ASSERT_NE(button, nullptr);
            // Columns 0 and 1 are enabled, 2 and 3 disabled; the odd columns are also pressed,
            // which gives the four states.
            button->SetButtonEnabled(column < 2);
            if (column % 2 == 1)
            {
                const Vector2 at = Offset(row, column);
                // Each press takes a new finger number, 1 to 6, so the six are held together.
                // Window y grows downwards while anchored y grows upwards: button (1, 1) at (-135,
                // 140) is pressed at (405, 820).
                engine.GetInput().InjectPointerDown(finger++, {540.0f + at.x, 960.0f - at.y});
            }
        }
    }
    // Gives looks that change over time some frames to move on before the compared picture.
    for (int frame = 0; frame < 8; frame++)
    {
        p.Draw();
    }
    EXPECT_TRUE(Testing::MatchesStoredPicture(p.Draw(), kStored, "ButtonStyles"));
}

} // namespace
