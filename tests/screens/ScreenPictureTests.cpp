#include "game/fishes/SpecialFishModel.h"
#include "game/state/ShopSettings.h"
#include "game/state/TimeJump.h"
#include "platform/localisation/Localisation.h"
#include "platform/render/Color.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Transform.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "screens/offers/FishInfoScreen.h"
#include "screens/offers/OfflineRewardScreen.h"
#include "screens/offers/OfflineRewardView.h"
#include "screens/offers/PromotionScreens.h"
#include "support/ScreenFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

/// One look of one screen: the screen's template, opened over the HUD, and its stored picture.
struct PictureRow
{
    const char* picture;
    const char* assetKey;
    /// Hands the screen what it shows before it opens (none: the template as it is).
    void (*prepare)(Testing::ScreenFixture&) = nullptr;
    /// Seconds run after the opening motion, for a screen whose look settles later.
    double settle = 0.0;
};

/// An hour and a half away, its earnings counted up.
void PrepareOfflineReward(Testing::ScreenFixture& screens)
{
    Game::ScreenView* view = screens.ViewOf("OfflineReward");
    ASSERT_NE(view, nullptr);
    auto* context = view->GetGameObject().GetComponent<Screens::Offers::OfflineRewardView>();
    ASSERT_NE(context, nullptr);
    view->Show<Screens::Offers::OfflineRewardScreen>([context](Screens::Offers::OfflineRewardScreen& popup) {
        popup.Setup(*context);
        popup.Setup(5400.0, 123456.0);
    });
}

/// A legendary fish, in its rarity's colours.
void PrepareFishInfo(Testing::ScreenFixture& screens)
{
    Game::ScreenView* view = screens.ViewOf("FishInfo");
    ASSERT_NE(view, nullptr);
    auto* whale = screens.Engine().GetResources().Load<Game::SpecialFishModel>("CrownWhale");
    ASSERT_NE(whale, nullptr);
    view->Show<Screens::Offers::FishInfoScreen>(
        [whale](Screens::Offers::FishInfoScreen& popup) { popup.Setup(*whale); });
}

/// The HUD's time-jump offer on the shop's hour jump.
void PrepareTimeJumpOffer(Testing::ScreenFixture& screens)
{
    Game::ScreenView* view = screens.ViewOf("TimeJumpOffer");
    ASSERT_NE(view, nullptr);
    auto* settings = screens.Engine().GetResources().Load<Game::ShopSettings>("ShopSettings");
    ASSERT_NE(settings, nullptr);
    Game::TimeJump* jump = settings->GetTimeJumpByKey("TimeJump1h");
    ASSERT_NE(jump, nullptr);
    view->Show<Screens::Offers::PromoteTimeJumpScreen>(
        [jump](Screens::Offers::PromoteTimeJumpScreen& popup) { popup.Setup(*jump, false, 1.0f); });
}

/// The settings of one device, whatever machine draws them.
void PrepareSettings(Testing::ScreenFixture& screens)
{
    screens.Engine().GetApplication().SetDevice({"Tidemoor Tester", "Linux", "Reef CPU", "1.0.0"});
}

/// The settings in the second language the game ships.
void PrepareFrench(Testing::ScreenFixture& screens)
{
    PrepareSettings(screens);
    ASSERT_TRUE(screens.Engine().GetLocalisation().SetLanguage("French"));
}

void PrintTo(const PictureRow& row, std::ostream* os)
{
    *os << row.picture;
}

class ScreenPicture : public ::testing::TestWithParam<PictureRow>
{ };

TEST_P(ScreenPicture, LooksAsStored)
{
    Testing::ScreenFixture screens;
    if (GetParam().prepare != nullptr)
    {
        GetParam().prepare(screens);
    }
    const auto hooks = screens.Open(GetParam().assetKey);
    ASSERT_TRUE(hooks.IsOpen());
    screens.Advance(GetParam().settle);
    EXPECT_TRUE(
        Testing::MatchesStoredPicture(screens.Draw(), Testing::ScreenFixture::StoredPictures(), GetParam().picture));
    // A misspelt field or binding of the template is logged while it builds.
    const auto problems = screens.Problems();
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// A tap around these popups closes them; the overlay that takes the tap keeps the dark sea
// colour of every other popup instead of the button's own tint.
TEST(PopupOverlay, AnOverlayThatTakesTheTapStaysTheHouseDimmer)
{
    const auto dimmer = Platform::Render::Color::ParseHex("#0B3C5D").value();
    for (const PictureRow& row :
         {PictureRow{"", "TemporaryBoostPopup"},
          PictureRow{"", "FishInfo", &PrepareFishInfo},
          PictureRow{"", "GeneratorInfo"},
          PictureRow{"", "Settings", &PrepareSettings}})
    {
        SCOPED_TRACE(row.assetKey);
        Testing::ScreenFixture screens;
        if (row.prepare != nullptr)
        {
            row.prepare(screens);
        }
        const auto popup = screens.Open(row.assetKey);
        ASSERT_TRUE(popup.IsOpen());
        Platform::GameObject* overlay = popup.Find("Overlay");
        ASSERT_NE(overlay, nullptr);
        const auto* image = overlay->GetComponent<Platform::UI::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Color().r, dimmer.r);
        EXPECT_EQ(image->Color().g, dimmer.g);
        EXPECT_EQ(image->Color().b, dimmer.b);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenPicture,
    ::testing::Values(
        // Add a row for each new screen (or each look of one that matters).
        PictureRow{"ExitConfirmation", "ExitConfirmation"}, PictureRow{"TankLevel", "TankLevel"},
        PictureRow{"TermsOfUse", "TermsOfUse"}, PictureRow{"RateUs", "RateUsPopup"},
        PictureRow{"OfflineReward", "OfflineReward", &PrepareOfflineReward, 1.2},
        PictureRow{"TemporaryBoost", "TemporaryBoostPopup"}, PictureRow{"Shop", "ShopScreen"},
        PictureRow{"NoHardCurrency", "NoHardCurrency"}, PictureRow{"PiggyBank", "PiggyBankPopup"},
        PictureRow{"WeekendDeal", "WeekendDealScreen"}, PictureRow{"FishInfo", "FishInfo", &PrepareFishInfo},
        PictureRow{"SpinWheel", "SpinWheelPopup"}, PictureRow{"DailyReward", "DailyRewardPopup"},
        PictureRow{"TimeJumpOffer", "TimeJumpOffer", &PrepareTimeJumpOffer},
        PictureRow{"SpecialEventNotice", "SpecialEventNotice"},
        PictureRow{"SpecialEventEnter", "SpecialEventEnter", nullptr, 0.5},
        PictureRow{"SpecialEventEnd", "SpecialEventEnd", nullptr, 0.5},
        PictureRow{"Settings", "Settings", &PrepareSettings}, PictureRow{"SettingsCloud", "SettingsCloud"},
        PictureRow{"SettingsFrench", "Settings", &PrepareFrench}, PictureRow{"FishingGameEnter", "FishingGameEnter"}));

} // namespace

namespace {

/// The template keys of every view in the screens list.
std::vector<std::string> ListedScreens()
{
    std::vector<std::string> keys;
    std::ifstream list(std::filesystem::path(TIDEMOOR_ASSETS_DIR) / "screens" / "Screens.json");
    const std::string text((std::istreambuf_iterator<char>(list)), std::istreambuf_iterator<char>());
    const std::string marker = "\"_assetKey\": \"";
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
    {
        const size_t start = at + marker.size();
        keys.push_back(text.substr(start, text.find('"', start) - start));
    }
    return keys;
}

// A title longer than its ribbon (French ones often are) shrinks to one line rather than
// breaking over the ribbon's edges.
TEST(PopupTitle, EveryRibbonTitleKeepsToOneLineInEitherLanguage)
{
    const std::vector<std::string> keys = ListedScreens();
    ASSERT_GT(keys.size(), 20u);
    for (const char* language : {"English", "French"})
    {
        for (const std::string& key : keys)
        {
            Testing::ScreenFixture screens;
            if (std::string_view(language) != "English")
            {
                ASSERT_TRUE(screens.Engine().GetLocalisation().SetLanguage(language));
            }
            const auto popup = screens.Open(key);
            Platform::GameObject* title = popup.IsOpen() ? popup.Find("Panel/Ribbon/Title") : nullptr;
            auto* label = title != nullptr ? title->GetComponent<Platform::UI::Label>() : nullptr;
            if (label == nullptr)
            {
                continue;
            }
            const Platform::Rect rect = title->GetTransform().AsRect()->RectInRoot();
            const auto& shown = label->LayoutFor(screens.Engine().GetFonts(), 1.0f, rect.width, rect.height);
            EXPECT_EQ(shown.LineCount(), 1) << language << " " << key << ": " << shown.PlainText();
        }
    }
}

} // namespace

namespace {

// Names written into a ribbon by code (a fish, a time jump) shrink to one line as titles do.
TEST(PopupTitle, ALongNameOnARibbonKeepsToOneLine)
{
    struct NameRow
    {
        const char* assetKey;
        void (*prepare)(Testing::ScreenFixture&);
        const char* name;
    };

    for (const NameRow& row :
         {NameRow{"FishInfo", &PrepareFishInfo, "Poisson-clown tacheté"},
          NameRow{"ConfirmPurchase", nullptr, "Une journée de revenu"}})
    {
        Testing::ScreenFixture screens;
        if (row.prepare != nullptr)
        {
            row.prepare(screens);
        }
        const auto popup = screens.Open(row.assetKey);
        Platform::GameObject* name = popup.IsOpen() ? popup.Find("Panel/Ribbon/Name") : nullptr;
        auto* label = name != nullptr ? name->GetComponent<Platform::UI::Label>() : nullptr;
        ASSERT_NE(label, nullptr) << row.assetKey;
        label->SetText(row.name);
        const Platform::Rect rect = name->GetTransform().AsRect()->RectInRoot();
        const auto& shown = label->LayoutFor(screens.Engine().GetFonts(), 1.0f, rect.width, rect.height);
        EXPECT_EQ(shown.LineCount(), 1) << row.assetKey;
    }
}

} // namespace

namespace {

// Every text a listed screen shows as it opens fits its place in either language: a French
// line that is longer than its English one shrinks rather than running out of its button.
TEST(PopupText, EveryLabelOfAScreenFitsItsPlaceInEitherLanguage)
{
    for (const char* language : {"English", "French"})
    {
        for (const std::string& key : ListedScreens())
        {
            Testing::ScreenFixture screens;
            if (std::string_view(language) != "English")
            {
                ASSERT_TRUE(screens.Engine().GetLocalisation().SetLanguage(language));
            }
            const auto popup = screens.Open(key);
            Platform::GameObject* root = popup.IsOpen() ? popup.Find("") : nullptr;
            if (root == nullptr)
            {
                continue;
            }
            std::vector<Platform::Transform*> open{&root->GetTransform()};
            while (!open.empty())
            {
                Platform::Transform* node = open.back();
                open.pop_back();
                for (Platform::Transform* child : node->Children())
                {
                    open.push_back(child);
                }
                auto* label = node->GetGameObject().GetComponent<Platform::UI::Label>();
                if (label == nullptr || label->Text().empty() || !node->GetGameObject().ActiveInHierarchy()
                    || node->AsRect() == nullptr)
                {
                    continue;
                }
                const Platform::Rect rect = node->AsRect()->RectInRoot();
                const auto& shown = label->LayoutFor(screens.Engine().GetFonts(), 1.0f, rect.width, rect.height);
                // A few pixels of a glyph's descent past the rectangle do not show.
                EXPECT_LE(shown.height, rect.height + 4.0f)
                    << language << " " << key << " " << node->GetGameObject().Name() << ": " << shown.PlainText();
                EXPECT_LE(shown.width, rect.width + 4.0f)
                    << language << " " << key << " " << node->GetGameObject().Name() << ": " << shown.PlainText();
            }
        }
    }
}

} // namespace
