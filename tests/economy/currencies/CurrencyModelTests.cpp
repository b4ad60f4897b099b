/*
 * Checks how a currency is shown: its amounts, its colours and the keys built from its name. It
 * works on the model alone, without an economy behind it.
 */
#include "economy/currencies/CurrencyModel.h"
#include "support/TestEngine.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

using Economy::Color;
using Economy::CurrencyModel;

namespace {
struct FormatCase
{
    const char* name;
    // An icon prefix is left out by SmartFormat() but still written by FormatCurrency().
    bool prefixIsIcon;
    bool showDecimals;
    double value;
    // SmartFormat() shortens values from this one upwards, the limit included: 1500 with a limit
    // of 1500 gives $1.50K, with 10000 it gives $1500. FormatCurrency() takes no such limit.
    double minValueForSuffix;
    const char* smart;
    const char* currency;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.name;
}

class CurrencyModelFormat : public testing::TestWithParam<FormatCase>
{ };
} // namespace

TEST_P(CurrencyModelFormat, PutsThePrefixInFrontUnlessSmartFormatShowsAnIcon)
{
    const FormatCase& c = GetParam();
    CurrencyModel model;
    model.SetPrefix("$", c.prefixIsIcon);
    model.SetShowDecimals(c.showDecimals);
    EXPECT_EQ(model.SmartFormat(c.value, c.minValueForSuffix), c.smart);
    EXPECT_EQ(model.FormatCurrency(c.value), c.currency);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CurrencyModelFormat,
    testing::Values(
        FormatCase{"AtTheThresholdIsSuffixed", false, false, 1500, 1500, "$1.50K", "$1.50K"},
        FormatCase{"BelowTheThresholdIsPlain", false, false, 1500, 10000, "$1500", "$1.50K"},
        FormatCase{"PlainWithDecimals", false, true, 12.5, 100, "$12.50", "$12.50"},
        FormatCase{"IconPrefixIsDroppedOnlyBySmartFormat", true, false, 7, 100, "7", "$7"}),
    [](const testing::TestParamInfo<FormatCase>& p) { return std::string(p.param.name); });

TEST(CurrencyModel, ColourStringsAreSixUpperCaseDigits)
{
    CurrencyModel model;
    EXPECT_EQ(model.LightColorString(), "FFFFFF");
    EXPECT_EQ(model.DarkColorString(), "000000");
    // Components are scaled to 255 and rounded: 0.5 gives 127.5 and so 80 in hex, 0.1 gives 25.5
    // and so 1A. The fourth component leaves no trace in the string.
    model.SetColors(Color{1.0f, 0.5f, 0.0f, 0.2f}, Color{0.1f, 0.2f, 0.3f, 1.0f});
    EXPECT_EQ(model.LightColorString(), "FF8000");
    EXPECT_EQ(model.DarkColorString(), "1A334D");
}

TEST(CurrencyModel, ViewKeyAndTermsFollowTheOverride)
{
    Testing::TestEngine t;
    CurrencyModel model;
    model.SetName("Coins");
    EXPECT_EQ(model.ViewKey(), "Coins");
    // This test adds no terms, so the key itself comes back.
    EXPECT_EQ(model.Name(), "Coins_Name");
    EXPECT_EQ(model.LargeIconAddress(), "CoinsIcon_Large");
    // The override replaces the name in the derived keys too, not just in ViewKey().
    model.SetViewKey(true, "Gold");
    EXPECT_EQ(model.ViewKey(), "Gold");
    EXPECT_EQ(model.Name(), "Gold_Name");
}
