#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Label.h"
#include "support/TestEngine.h"
#include "toolkit/text/TextHelpers.h"

#include <vector>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

TEST(TextVisibleCharacters, RevealsTheLastThreeOneByOneAndStartsOver)
{
    Testing::TestEngine engine;
    GameObject& object = engine.Engine().CreateGameObject("Waiting", nullptr, true);
    auto& label = object.AddComponent<UI::Label>();
    label.SetText("Loading...");
    object.AddComponent<Toolkit::TextVisibleCharacters>();
    engine.Advance(0.25, 1.0 / 64.0);
    std::vector<int> shown{label.MaxVisibleCharacters()};
    for (int i = 0; i < 4; i++)
    {
        engine.Advance(0.4, 1.0 / 64.0);
        shown.push_back(label.MaxVisibleCharacters());
    }
    EXPECT_EQ(shown, (std::vector<int>{7, 8, 9, 10, 7}));
    object.SetActive(false);
    engine.Advance(1.0);
    EXPECT_EQ(label.MaxVisibleCharacters(), 7) << "stopped while switched off";
}

TEST(TextVisibleCharacters, CountsWhatThePlayerSees)
{
    EXPECT_EQ(Toolkit::TextVisibleCharacters::CharacterCount("<b>Fish</b>...", true), 7);
    EXPECT_EQ(Toolkit::TextVisibleCharacters::CharacterCount("<b>", false), 3);
    EXPECT_EQ(Toolkit::TextVisibleCharacters::CharacterCount("Caf\xC3\xA9", true), 4);
}

} // namespace
