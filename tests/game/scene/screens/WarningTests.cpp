#include "app/GameTypes.h"
#include "game/scene/screens/Warning.h"
#include "platform/ui/Label.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace {

class WarningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& engine = t.Engine();
        App::RegisterGameTypes(engine);
        auto& panel = engine.CreateGameObject("Warning", nullptr, true);
        label = &engine.CreateGameObject("Text", nullptr, true).AddComponent<Platform::UI::Label>();
        label->GetTransform().SetParent(&panel.GetTransform());
        warning = &panel.AddComponent<Game::Warning>();
        warning->SetWarningText(label);
        panel.SetActive(false);
    }

    float Height() const { return warning->GetTransform().LocalPosition().y; }

    Testing::TestEngine t;
    Platform::UI::Label* label = nullptr;
    Game::Warning* warning = nullptr;
};

} // namespace

TEST_F(WarningTest, RisesStaysAndSinksBack)
{
    warning->Show("Locked");
    EXPECT_TRUE(warning->GetGameObject().ActiveSelf());
    EXPECT_EQ(label->Text(), "Locked");
    t.Advance(0.2);
    EXPECT_FLOAT_EQ(Height(), 180.0f);

    // A second text while visible shows at once, without a second rise or a longer stay.
    warning->Show("Still locked");
    EXPECT_EQ(label->Text(), "Still locked");
    t.Advance(0.9); // 1.1 s in
    EXPECT_FLOAT_EQ(Height(), 180.0f);
    EXPECT_TRUE(warning->IsVisible());

    t.Advance(0.35); // 1.45 s: the hide began at 1.2 s and took 0.15 s
    EXPECT_FLOAT_EQ(Height(), 0.0f);
    EXPECT_FALSE(warning->IsVisible());
    EXPECT_FALSE(warning->GetGameObject().ActiveSelf());

    warning->Show(); // a new show rises again
    t.Advance(0.2);
    EXPECT_FLOAT_EQ(Height(), 180.0f);
}
