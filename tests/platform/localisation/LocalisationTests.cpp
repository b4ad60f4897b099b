/*
 * Checks the formatting of texts and the lookup of translated terms. FormatText is tested alone
 * with tables of cases, for placeholders and then for plural forms. The later tests build a
 * Localisation over a folder of JSON tables: a term is looked up in the current language, then in
 * English, and finally shown as its own key, and the result goes through the same formatting. The
 * chosen language is kept in the preferences, so a second Localisation on the same preferences
 * starts with it. The last test reads the game's own texts.
 */
#include "platform/io/Preferences.h"
#include "platform/localisation/Localisation.h"
#include "support/TestEngine.h"

#include <fstream>
#include <optional>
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
    // Outlives the Localisation objects a test builds, which is how a language stored by one
    // reaches the next.
    Platform::Preferences preferences{{}};
    Testing::CapturingLogSink log;

    Fixture()
    {
        // The nested group is addressed with a slash, as TankLevel/IncomeMultiplier. The French
        // table below has only Coins_Name, so the other English terms exercise the fallback.
        Write("English.json", R"({"language": "English", "terms": {"Coins_Name": "Coins",
            "Reward": "You won {AMOUNT} {0}!", "TankLevel": {"IncomeMultiplier": "x{MULTIPLIER} income"}}})");
        Write("French.json", R"({"language": "French", "terms": {"Coins_Name": "Pièces"}})");
    }

    // The temporary stream is closed at the end of the statement, so the file is complete before
    // anything reads it.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(dir.Path() / name) << text; }
};

struct FormatCase
{
    const char* name;
    const char* text;
    // Names mapped to values. Positional placeholders work the same way, with "0" and "1" as the
    // names.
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

// Doubled braces give literal ones, so "{{0}} {0}" with 0 = a becomes "{0} a". Values are put in
// once and not scanned again: A = "{B}" stays "{B}" even though B has a value. A placeholder that
// is unknown or never closed is left as written, so a mistake stays visible in the text.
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

struct PluralCase
{
    const char* name;
    // Selects the rule that maps a count to a form; the forms themselves come from the text.
    const char* language;
    const char* text;
    Parameters parameters;
    const char* expected;
};

void PrintTo(const PluralCase& c, std::ostream* out)
{
    *out << c.name;
}

class LocalisationPlural : public testing::TestWithParam<PluralCase>
{ };

TEST_P(LocalisationPlural, PicksTheFormForTheCount)
{
    EXPECT_EQ(FormatText(GetParam().text, GetParam().parameters, GetParam().language), GetParam().expected);
}

// The # stands for the count as it was passed in, so 1.5 gives "Watch 1.5 videos" and even "many"
// gives "Watch many videos".
constexpr const char* kVideos = "Watch {0, plural, one {# video} other {# videos}}";
// Has all four Polish forms, so a wrong choice shows up as a different ending.
constexpr const char* kPolish = "{N, plural, one {# film} few {# filmy} many {# filmów} other {# filmu}}";

// Polish looks at the last digits: 3 and 22 take few, but 12 takes many although it also ends in
// 2. Russian 21 ends in 1 and takes one, and French counts 0 as one where English takes other. An
// exact =0 is preferred to any of these. A # inside a tag is part of the tag, so the colour code
// survives while the # after it becomes 4. A choice that cannot be resolved stays as written.
INSTANTIATE_TEST_SUITE_P(
    Texts, LocalisationPlural,
    testing::ValuesIn(std::vector<PluralCase>{
        {"EnglishOne", "English", kVideos, {{"0", "1"}}, "Watch 1 video"},
        {"EnglishMany", "English", kVideos, {{"0", "5"}}, "Watch 5 videos"},
        {"EnglishZero", "English", kVideos, {{"0", "0"}}, "Watch 0 videos"},
        {"EnglishFraction", "English", kVideos, {{"0", "1.5"}}, "Watch 1.5 videos"},
        {"NotANumberTakesOther", "English", kVideos, {{"0", "many"}}, "Watch many videos"},
        {"FrenchZeroIsOne", "French", "{0, plural, one {# vidéo} other {# vidéos}}", {{"0", "0"}}, "0 vidéo"},
        {"PolishFew", "Polish", kPolish, {{"N", "3"}}, "3 filmy"},
        {"PolishMany", "Polish", kPolish, {{"N", "12"}}, "12 filmów"},
        {"PolishTwentyTwoIsFew", "Polish", kPolish, {{"N", "22"}}, "22 filmy"},
        {"RussianTwentyOneIsOne",
         "Russian",
         "{0, plural, one {один} few {два} many {пять} other {?}}",
         {{"0", "21"}},
         "один"},
        {"ExactMatchWins",
         "English",
         "{0, plural, =0 {No videos} one {# video} other {# videos}}",
         {{"0", "0"}},
         "No videos"},
        {"OtherParametersInsideAForm",
         "English",
         "{0, plural, one {# tank for {PRICE}} other {# tanks for {PRICE}}}",
         {{"0", "2"}, {"PRICE", "50"}},
         "2 tanks for 50"},
        {"HashInsideATagIsAColour",
         "English",
         "{0, plural, other {<color=#FF8800>#</color> fish}}",
         {{"0", "4"}},
         "<color=#FF8800>4</color> fish"},
        {"MissingParameterStays", "English", kVideos, {}, kVideos},
        {"UnclosedChoiceStays",
         "English",
         "Watch {0, plural, one {# video",
         {{"0", "1"}},
         "Watch {0, plural, one {# video"},
        {"NoFormForTheCountStays", "English", "{0, plural, one {# video}}", {{"0", "2"}}, "{0, plural, one {# video}}"},
        {"CommaWithoutPluralStays", "English", "{0, select, a {x}}", {{"0", "a"}}, "{0, select, a {x}}"},
    }),
    [](const testing::TestParamInfo<PluralCase>& row) { return std::string(row.param.name); });

TEST(Localisation, TranslationsChooseThePluralFormOfTheCurrentLanguage)
{
    Fixture f;
    Localisation texts(f.dir.Path(), &f.preferences);
    // SetTerm acts on the current language, which is why the French text is set only after the
    // switch.
    texts.SetTerm("WatchVideos", kVideos);
    EXPECT_EQ(texts.Translate("WatchVideos", {{"0", "1"}}), "Watch 1 video");
    ASSERT_TRUE(texts.SetLanguage("French"));
    texts.SetTerm("WatchVideos", "Regarder {0, plural, one {# vidéo} other {# vidéos}}");
    // Zero takes the one form in French; under the English rule this would read "0 vidéos".
    EXPECT_EQ(texts.Translate("WatchVideos", {{"0", "0"}}), "Regarder 0 vidéo");
}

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
    // Two lookups of the same missing key give one log line, so a text drawn every frame would not
    // flood the log.
    EXPECT_EQ(f.log.Count("Shop/Title"), 1u);
    // TryTranslate answers with nothing where Translate shows the key, so a caller can tell that
    // the term is missing.
    EXPECT_FALSE(texts.TryTranslate("Shop/Title").has_value());
}

TEST(Localisation, ATermMissingInFrenchShowsTheEnglishTextAndWarnsOncePerTerm)
{
    Fixture f;
    Localisation texts(f.dir.Path(), &f.preferences);
    ASSERT_TRUE(texts.SetLanguage("French"));
    EXPECT_EQ(texts.Translate("Coins_Name"), "Pièces");
    // Parameters and categories work on the English text as on a French one.
    EXPECT_EQ(texts.Translate("Reward", {{"AMOUNT", "5"}, {"0", "perles"}}), "You won 5 perles!");
    // With no parameters given, the placeholders stay in the text.
    EXPECT_EQ(texts.Translate("Reward"), "You won {AMOUNT} {0}!");
    EXPECT_EQ(texts.Translate("TankLevel/IncomeMultiplier"), "x{MULTIPLIER} income");
    EXPECT_EQ(texts.TryTranslate("Reward"), std::optional<std::string>("You won {AMOUNT} {0}!"));
    // A term English lacks too still shows its key.
    EXPECT_EQ(texts.Translate("Shop/Title"), "Shop/Title");
    EXPECT_EQ(texts.Translate("Shop/Title"), "Shop/Title");
    // Translate was called twice and TryTranslate once for this term, yet the fallback warned a
    // single time. The search includes the quotes, so it matches the whole key only.
    EXPECT_EQ(f.log.Count("\"Reward\""), 1u);
    EXPECT_EQ(f.log.Count("\"TankLevel/IncomeMultiplier\""), 1u);
    EXPECT_EQ(f.log.Count("\"Shop/Title\""), 1u);
    EXPECT_EQ(f.log.Count("\"Coins_Name\""), 0u);
    // Back in English the text is English's own: no further warning.
    ASSERT_TRUE(texts.SetLanguage("English"));
    EXPECT_EQ(texts.Translate("Reward"), "You won {AMOUNT} {0}!");
    EXPECT_EQ(f.log.Count("\"Reward\""), 1u);
}

TEST(Localisation, ChangingLanguageStoresItAndRaisesTheEventOnce)
{
    Fixture f;
    // Declared outside the block because the handler writes to it and it is read after the
    // Localisation is gone.
    std::vector<std::string> changes;
    {
        Localisation texts(f.dir.Path(), &f.preferences);
        auto subscription = texts.OnLanguageChange().Subscribe([&](const std::string& language) {
            // Handlers already read the new language's texts.
            changes.push_back(language + ":" + texts.Translate("Coins_Name"));
        });
        EXPECT_TRUE(texts.SetLanguage("French"));
        // Choosing the current language again, a language without a table or a name with path
        // parts answers false, changes nothing and raises no event.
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
    // A stored name is only accepted if it is one of the known languages; this one is not, so the
    // start falls back to English.
    f.preferences.SetString("Language", "../../etc/passwd");
    // The file's presence is enough to make Broken a language that can be chosen, but its table
    // loads with no terms.
    f.Write("Broken.json", "{\"terms\": [1, 2");
    // Entries are judged one by one: the number under "A" is logged and dropped while "B" still
    // loads. English has no "A" either, so its key is shown.
    f.Write("Wrong.json", R"({"terms": {"A": 5, "B": "fine"}})");
    Localisation texts(f.dir.Path(), &f.preferences);
    EXPECT_EQ(texts.CurrentLanguage(), "English");
    EXPECT_TRUE(texts.SetLanguage("Broken"));
    EXPECT_EQ(texts.TermCount(), 0u);
    // A language whose table cannot be read shows English rather than keys.
    EXPECT_EQ(texts.Translate("Coins_Name"), "Coins");
    EXPECT_TRUE(texts.SetLanguage("Wrong"));
    EXPECT_EQ(texts.Translate("B"), "fine");
    EXPECT_EQ(texts.Translate("A"), "A");
    EXPECT_TRUE(f.log.Contains("Broken.json"));
    EXPECT_TRUE(f.log.Contains("\"A\" should be a text"));
}

TEST(Localisation, TheGameShipsEnglishTextsForTheEconomy)
{
    // Uses the game's own assets folder instead of the Fixture's tables, so renaming or removing
    // one of these terms, or changing its English text, fails here.
    Testing::TestEngine::Options options;
    options.assetsDir = TIDEMOOR_ASSETS_DIR;
    Testing::TestEngine t(options);
    auto& texts = t.Engine().GetLocalisation();
    EXPECT_EQ(texts.CurrentLanguage(), "English");
    EXPECT_EQ(texts.Translate("Coins_Name"), "Coins");
    EXPECT_EQ(texts.Translate("Generator_Guppies_Name"), "Guppy Tank");
}

} // namespace
