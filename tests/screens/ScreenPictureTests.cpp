#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

namespace {

/// One look of one screen: the screen's template, opened over the HUD, and its stored picture.
struct PictureRow
{
    const char* picture;
    const char* assetKey;
};

void PrintTo(const PictureRow& row, std::ostream* os)
{
    *os << row.picture;
}

class ScreenPicture : public ::testing::TestWithParam<PictureRow>
{ };

TEST_P(ScreenPicture, LooksAsStored)
{
    Testing::ScreenFixture screens;
    const auto hooks = screens.Open(GetParam().assetKey);
    ASSERT_TRUE(hooks.IsOpen());
    EXPECT_TRUE(
        Testing::MatchesStoredPicture(screens.Draw(), Testing::ScreenFixture::StoredPictures(), GetParam().picture));
    // A misspelt field or binding of the template is logged while it builds.
    const auto problems = screens.Problems();
    EXPECT_TRUE(problems.empty()) << problems.front();
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenPicture,
    ::testing::Values(
        // Add a row for each new screen (or each look of one that matters).
        PictureRow{"ExitConfirmation", "ExitConfirmation"}, PictureRow{"TankLevel", "TankLevel"},
        PictureRow{"TermsOfUse", "TermsOfUse"}, PictureRow{"RateUs", "RateUsPopup"}));

} // namespace
