#include "TowerFixture.h"
#include "economy/generators/Generator.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "game/scene/tower/ClosedGeneratorPanel.h"
#include "game/scene/tower/GeneratorPanel.h"
#include "game/scene/tower/OpenedGeneratorPanel.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

using Game::OpenedGeneratorPanel;

namespace {

TEST(OpenedGeneratorPanel, MilestoneBarReadsFullOneLevelBeforeTheMilestone)
{
    struct Case
    {
        uint32_t level, last, next;
        float fraction;
    };

    for (const Case& c : std::vector<Case>{
             {10, 10, 25, 0.0f},
             {17, 10, 25, 0.5f},
             {23, 10, 25, 13.0f / 14.0f},
             {24, 10, 25, -1.0f},
             {25, 10, 25, -1.0f},
             {1, 0, 10, 1.0f / 9.0f}})
    {
        EXPECT_FLOAT_EQ(OpenedGeneratorPanel::MilestoneFraction(c.level, c.last, c.next), c.fraction)
            << c.level << " between " << c.last << " and " << c.next;
    }
}

class OpenedPanelHeadless : public Testing::TowerFixture
{
protected:
    void SetUp() override
    {
        TowerFixture::SetUp();
        SetCoins(10.0);
        ASSERT_NE(Closed(0), nullptr);
        Closed(0)->Purchase();
        ASSERT_TRUE(WaitForPanel(0));
        ASSERT_NE(Opened(0), nullptr);
    }
};

TEST_F(OpenedPanelHeadless, MilestoneBarFollowsTheLevel)
{
    Generator(0).SetLevel(10);
    EXPECT_FLOAT_EQ(Opened(0)->LevelSlider()->NormalizedValue(), 0.0f);
    EXPECT_FALSE(Opened(0)->LevelSliderCompleted());
    Generator(0).SetLevel(17);
    EXPECT_FLOAT_EQ(Opened(0)->LevelSlider()->NormalizedValue(), 0.5f);
    Generator(0).SetLevel(24);
    EXPECT_TRUE(Opened(0)->LevelSliderCompleted());
    EXPECT_FLOAT_EQ(Opened(0)->LevelSlider()->NormalizedValue(), 1.0f);
}

TEST_F(OpenedPanelHeadless, CollectingPaysTheBatchAndShowsItsAmount)
{
    SetCoins(100.0);
    Generator(0).MultiplyPower(1500.0 / Generator(0).Power());
    Generator(0).Store();
    ASSERT_DOUBLE_EQ(Generator(0).CurrencyStored(), 1500.0);
    Opened(0)->Collect();
    EXPECT_EQ(Opened(0)->SoftCurrencyFormatted(), "1.50K");
    Advance(0.05);
    EXPECT_DOUBLE_EQ(Coins(), 1600.0);
    EXPECT_EQ(Framework::BigNumbersHelper::FormatWithSuffix(Coins(), false), "1.60K");
    // Nothing waits now: another tap does nothing.
    Opened(0)->Collect();
    Advance(0.05);
    EXPECT_DOUBLE_EQ(Coins(), 1600.0);
}

TEST_F(OpenedPanelHeadless, ASecondMilestoneWithinTwoSecondsPlaysNoEffect)
{
    Generator(0).SetLevel(10);
    EXPECT_EQ(Opened(0)->LevelMultiplierEffectsPlayed(), 1);
    EXPECT_TRUE(Opened(0)->LevelMultiplierEffectActive());
    Advance(1.0);
    Generator(0).SetLevel(25);
    EXPECT_EQ(Opened(0)->LevelMultiplierEffectsPlayed(), 1);
    Advance(1.1);
    EXPECT_FALSE(Opened(0)->LevelMultiplierEffectActive());
    Generator(0).SetLevel(50);
    EXPECT_EQ(Opened(0)->LevelMultiplierEffectsPlayed(), 2);
}

} // namespace
