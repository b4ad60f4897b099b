#include "platform/io/Preferences.h"
#include "platform/localisation/Localisation.h"
#include "support/TestEngine.h"

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Platform::Localisation::FormatText;
using Platform::Localisation::Localisation;
using Platform::Localisation::Parameters;

namespace {

/// A localisation folder with an English and a French table.
struct Fixture
{
    Testing::TempDir dir;
    Platform::Preferences preferences{{}};
    Testing::CapturingLogSink log;

    Fixture()
    {
        Write("English.json", R"({"language": "English", "terms": {"Coins_Name": "Coins",
            "Reward": "You won {AMOUNT} {0}!", "TankLevel": {"IncomeMultiplier": "x{MULTIPLIER} income"}}})");
        Write("French.json", R"({"language": "French", "terms": {"Coins_Name": "Pièces"}})");
    }

    void Write(const std::string& name, const std::string& text) const { std::ofstream(dir.Path() / name) << text; }
};

struct FormatCase
{
    const char* name;
    const char* text;
    Parameters parameters;
    const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* out)
{
    *out << c.name;
}

class LocalisationFormat : public testing::TestWithParam<FormatCase>
{ };

TEST_P(LocalisationFormat, SubstitutesParameters)
{
    EXPECT_EQ(FormatText(GetParam().text, GetParam().parameters), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LocalisationFormat,
    testing::ValuesIn(std::vector<FormatCase>{
        {"Named", "Reward: {REWARD}", {{"REWARD", "50"}}, "Reward: 50"},
        {"Positional", "Earn {0} coins in {1}", {{"0", "10"}, {"1", "5m"}}, "Earn 10 coins in 5m"},
        {"Repeated", "{A}{A}", {{"A", "x"}}, "xx"},
        {"FormatAfterColonIsIgnored", "x{0:0}", {{"0", "3"}}, "x3"},
        {"UnknownStays", "{MISSING} {0}", {{"0", "a"}}, "{MISSING} a"},
        {"EscapedBraces", "{{0}} {0}", {{"0", "a"}}, "{0} a"},
        {"Unclosed", "value {0", {{"0", "a"}}, "value {0"},
        {"ValuesAreNotSubstitutedAgain", "{A}", {{"A", "{B}"}, {"B", "no"}}, "{B}"},
    }),
    [](const testing::TestParamInfo<FormatCase>& row) { return std::string(row.param.name); });

TEST(Localisation, TranslatesTermsAndCategories)
{
    Fixture f;
    Localisation texts(f.dir.Path(), &f.preferences);
    EXPECT_EQ(texts.CurrentLanguage(), "English");
    EXPECT_EQ(texts.Translate("Coins_Name"), "Coins");
    EXPECT_EQ(texts.Translate("TankLevel/IncomeMultiplier", {{"MULTIPLIER", "2"}}), "x2 income");
    EXPECT_EQ(texts.Translate("Reward", {{"AMOUNT", "5"}, {"0", "pearls"}}), "You won 5 pearls!");
    EXPECT_EQ(texts.Languages(), (std::vector<std::string>{"English", "French"}));
}

TEST(Localisation, AMissingTermShowsItsKeyAndWarnsOnce)
{
    Fixture f;
    Localisation texts(f.dir.Path(), &f.preferences);
    EXPECT_EQ(texts.Translate("Shop/Title"), "Shop/Title");
    EXPECT_EQ(texts.Translate("Shop/Title"), "Shop/Title");
    EXPECT_EQ(f.log.Count("Shop/Title"), 1u);
    EXPECT_FALSE(texts.TryTranslate("Shop/Title").has_value());
}

TEST(Localisation, ChangingLanguageStoresItAndRaisesTheEventOnce)
{
    Fixture f;
    std::vector<std::string> changes;
    {
        Localisation texts(f.dir.Path(), &f.preferences);
        auto subscription = texts.OnLanguageChange().Subscribe([&](const std::string& language) {
            // Handlers already read the new language's texts.
            changes.push_back(language + ":" + texts.Translate("Coins_Name"));
        });
        EXPECT_TRUE(texts.SetLanguage("French"));
        EXPECT_FALSE(texts.SetLanguage("French"));
        EXPECT_FALSE(texts.SetLanguage("Klingon"));
        EXPECT_FALSE(texts.SetLanguage("../English"));
        EXPECT_EQ(texts.CurrentLanguage(), "French");
    }
    EXPECT_EQ(changes, std::vector<std::string>{"French:Pièces"});
    EXPECT_EQ(f.preferences.GetString("Language"), "French");
    // The next start reads the stored language.
    Localisation again(f.dir.Path(), &f.preferences);
    EXPECT_EQ(again.Translate("Coins_Name"), "Pièces");
}

TEST(Localisation, BadFilesAndStoredLanguagesFallBack)
{
    Fixture f;
    f.preferences.SetString("Language", "../../etc/passwd");
    f.Write("Broken.json", "{\"terms\": [1, 2");
    f.Write("Wrong.json", R"({"terms": {"A": 5, "B": "fine"}})");
    Localisation texts(f.dir.Path(), &f.preferences);
    EXPECT_EQ(texts.CurrentLanguage(), "English");
    EXPECT_TRUE(texts.SetLanguage("Broken"));
    EXPECT_EQ(texts.TermCount(), 0u);
    EXPECT_EQ(texts.Translate("Coins_Name"), "Coins_Name");
    EXPECT_TRUE(texts.SetLanguage("Wrong"));
    EXPECT_EQ(texts.Translate("B"), "fine");
    EXPECT_EQ(texts.Translate("A"), "A");
    EXPECT_TRUE(f.log.Contains("Broken.json"));
    EXPECT_TRUE(f.log.Contains("\"A\" should be a text"));
}

TEST(Localisation, TheGameShipsEnglishTextsForTheEconomy)
{
    Testing::TestEngine::Options options;
    options.assetsDir = TIDEMOOR_ASSETS_DIR;
    Testing::TestEngine t(options);
    auto& texts = t.Engine().GetLocalisation();
    EXPECT_EQ(texts.CurrentLanguage(), "English");
    EXPECT_EQ(texts.Translate("Coins_Name"), "Coins");
    EXPECT_EQ(texts.Translate("Generator_Guppies_Name"), "Guppy Tank");
}

} // namespace
