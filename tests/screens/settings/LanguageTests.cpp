/*
 * Covers the language choice in two ways. One test boots a headless game, taps through the
 * settings to the language panel, reads labels by their scene path, and boots again to see that
 * the choice was stored. The other tests start no game: they parse the term files under
 * TIDEMOOR_ASSETS_DIR, compare the placeholders and plural blocks of the French texts with the
 * English ones, and format one French text for several counts.
 */
#include "game/scene/screens/ScreenView.h"
#include "platform/app/Engine.h"
#include "platform/io/Preferences.h"
#include "platform/localisation/Localisation.h"
#include "platform/ui/UiTestHooks.h"
#include "support/HeadlessGame.h"

#include <fstream>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using Platform::UI::EClickResult;
using Platform::UI::UiTestHooks;

constexpr const char* kSettings = "Screens/SettingsView/Settings/Panel/";
constexpr const char* kLanguages = "Screens/SettingsLanguageView/SettingsLanguage/Panel/";

// A node that cannot be found gives a marker text instead of a failure, so a test can also expect
// a label to be absent, as the check after the restart does.
std::string Text(const std::string& path)
{
    const auto state = UiTestHooks::Read(path);
    return state.has_value() ? state->text : "(missing)";
}

bool Shown(const std::string& path)
{
    const auto state = UiTestHooks::Read(path);
    return state.has_value() && state->active;
}

// A failed ASSERT returns from this helper and not from the test that called it, so the test
// carries on after the failure is recorded.
void OpenLanguages(App::GameHost& host)
{
    ASSERT_EQ(UiTestHooks::Click("SettingsButton/SettingsLink"), EClickResult::Clicked);
    host.RunFor(0.6);
    ASSERT_EQ(UiTestHooks::Click(std::string(kSettings) + "Language"), EClickResult::Clicked);
    host.RunFor(0.6);
}

// The whole game: the language panel switches every label at once and the next start keeps it.
TEST(SettingsLanguageHeadless, AChoiceChangesTheLabelsAtOnceAndIsKept)
{
    Testing::HeadlessGame game;
    {
        // This host lives in the inner block so that it is destroyed before the second Boot, while
        // the game object outlives both runs.
        auto host = game.Boot();
        OpenLanguages(*host);
        EXPECT_TRUE(Shown(std::string(kLanguages) + "English/EnglishSelected"));
        EXPECT_TRUE(Shown(std::string(kLanguages) + "French/FrenchChoice"));
        EXPECT_EQ(Text(std::string(kSettings) + "Ribbon/Title"), "Settings");

        ASSERT_EQ(UiTestHooks::Click(std::string(kLanguages) + "French/FrenchChoice"), EClickResult::Clicked);
        EXPECT_EQ(host->GetEngine().GetLocalisation().CurrentLanguage(), "French");
        EXPECT_EQ(Text(std::string(kSettings) + "Ribbon/Title"), "Paramètres") << "the popup beneath follows at once";
        EXPECT_EQ(Text(std::string(kSettings) + "MusicLabel"), "Musique");
        EXPECT_EQ(Text(std::string(kLanguages) + "Ribbon/Title"), "Langue");
        EXPECT_TRUE(Shown(std::string(kLanguages) + "French/FrenchSelected"));
        EXPECT_TRUE(Shown(std::string(kLanguages) + "English/EnglishChoice"));

        // The language already chosen is stored again.
        auto& preferences = host->GetEngine().GetPreferences();
        // The first tap already stored "French". Without deleting the key, the check below would
        // pass on that old value even if tapping the selected language wrote nothing.
        preferences.DeleteKey("Language");
        ASSERT_EQ(UiTestHooks::Click(std::string(kLanguages) + "French/FrenchSelected"), EClickResult::Clicked);
        EXPECT_EQ(preferences.GetString("Language"), "French");
        Testing::HeadlessGame::Quit(*host);
    }
    auto host = game.Boot();
    EXPECT_EQ(host->GetEngine().GetLocalisation().CurrentLanguage(), "French");
    EXPECT_EQ(Text("Screens/SettingsView/Settings/Panel/Ribbon/Title"), "(missing)") << "closed after the restart";
    OpenLanguages(*host);
    EXPECT_EQ(Text(std::string(kSettings) + "Ribbon/Title"), "Paramètres");
}

// A file that is absent or malformed records a failure and yields an empty object, as does a
// document without "terms", so callers get something they can query.
nlohmann::json Terms(const char* language)
{
    std::ifstream in(std::string(TIDEMOOR_ASSETS_DIR) + "/localisation/" + language + ".json");
    // The last argument turns parse exceptions off; bad input comes back as a discarded value
    // instead.
    const auto document = nlohmann::json::parse(in, nullptr, false);
    EXPECT_FALSE(document.is_discarded()) << language;
    return document.is_object() ? document.value("terms", nlohmann::json::object()) : nlohmann::json::object();
}

// Collects the names that follow an opening brace and end at "}" or ",". "{VALUE} of {0, plural,
// ...}" gives "0" and "VALUE". Being a set, it ignores order and repetition, so a translation may
// move a value within the sentence.
std::set<std::string> Placeholders(const std::string& text)
{
    static const std::regex kPlaceholder(R"(\{([A-Z_0-9]+)[},])");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kPlaceholder); it != std::sregex_iterator(); ++it)
    {
        names.insert((*it)[1]);
    }
    return names;
}

// A translation that drops or misspells a value would show a raw "{VALUE}" or lose the number.
TEST(FrenchTexts, EveryTermKeepsTheValuesOfItsEnglishText)
{
    const auto english = Terms("English");
    const auto french = Terms("French");
    // With no French terms the loop would check nothing and the test would pass.
    ASSERT_FALSE(french.empty());
    for (const auto& [term, text] : french.items())
    {
        // This must come before english[term]: indexing a const JSON object with a key it lacks is
        // undefined.
        ASSERT_TRUE(english.contains(term)) << term << " is not a term of the game";
        ASSERT_TRUE(text.is_string()) << term;
        EXPECT_EQ(Placeholders(text.get<std::string>()), Placeholders(english[term].get<std::string>())) << term;
        // The name sets cannot tell "{0}" from "{0, plural, ...}", as both give "0", so the plural
        // block is compared separately.
        const bool plural = english[term].get<std::string>().find(", plural,") != std::string::npos;
        EXPECT_EQ(text.get<std::string>().find(", plural,") != std::string::npos, plural) << term;
    }
}

struct PluralCase
{
    const char* count;
    const char* expected;
};

// French uses the singular for 0 as well as for 1, so 0 gives "niveau" where English would take
// the plural; from 2 on the rows expect "niveaux".
TEST(FrenchTexts, CountsTakeTheFrenchForms)
{
    const auto french = Terms("French");
    const std::string text = french.value("Tooltip_GeneratorUpgrade_Action", "");
    for (const PluralCase& row :
         {PluralCase{"0", "Encore 0 niveau"},
          PluralCase{"1", "Encore 1 niveau"},
          PluralCase{"2", "Encore 2 niveaux"},
          PluralCase{"10", "Encore 10 niveaux"}})
    {
        EXPECT_EQ(Platform::Localisation::FormatText(text, {{"0", row.count}}, "French"), row.expected) << row.count;
    }
}

} // namespace
