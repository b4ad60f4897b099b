/*
 * Checks the conversions from spent coins to prestige currency and back, which undo each other,
 * and the records that carry their parameters. The Calc helper passes a fixed prestige count first
 * and the amount second, the order the equations expect. Unusable input gives 0, so that a NaN or
 * an infinity does not reach later sums.
 */
#include "economy/prestige/PrestigeEquations.h"
#include "framework/config/ConfigRecords.h"
#include "framework/config/ConfigTypeRegistry.h"
#include "platform/io/FieldReader.h"

#include <array>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace Economy::Prestige;

namespace {

double Calc(const Framework::IEquation& equation, double amount)
{
    const std::array<double, 2> vars{4.0, amount};
    return equation.Calc(vars);
}

// b = 3e8, d = 100, e = 10, m = 2: prestige currency = 100 × sqrt(spent ÷ 3e8).
constexpr PrestigeConversionParameters kGame{3e8f, 100.0f, 10.0f, 2.0f};

} // namespace

TEST(PrestigeEquations, ConvertSpendingToPrestigeCurrencyAndBack)
{
    Exchange2PrestigeCurrencyEquation toPrestige(kGame);
    Prestige2ExchangeCurrencyEquation toExchange(kGame);
    EXPECT_DOUBLE_EQ(Calc(toPrestige, 3e8), 100.0);
    // Four times the base amount has the root 2, so 100 × 2 = 200: doubling the currency takes
    // four times the spending.
    EXPECT_DOUBLE_EQ(Calc(toPrestige, 12e8), 200.0);
    EXPECT_DOUBLE_EQ(Calc(toExchange, 100.0), 3e8);
    for (double spent : {1.0, 12345.0, 7.5e9})
    {
        // The tolerance grows with the amount, since rounding errors do too: 7.5e9 may be off by
        // 0.0075.
        EXPECT_NEAR(Calc(toExchange, Calc(toPrestige, spent)), spent, spent * 1e-12);
    }
    const std::array<double, 1> onlyCount{4.0};
    EXPECT_EQ(toPrestige.Calc(onlyCount), 0.0) << "the amount is the second variable";
}

TEST(PrestigeEquations, NothingSpentOrUnusableAmountsGiveZero)
{
    Exchange2PrestigeCurrencyEquation toPrestige(kGame);
    Prestige2ExchangeCurrencyEquation toExchange(kGame);
    for (double amount : {0.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity()})
    {
        EXPECT_EQ(Calc(toPrestige, amount), 0.0) << amount;
        EXPECT_EQ(Calc(toExchange, amount), 0.0) << amount;
    }
    Exchange2PrestigeCurrencyEquation broken({0.0f, 100.0f, 10.0f, 0.0f});
    EXPECT_EQ(Calc(broken, 50.0), 0.0) << "a zero base or exponent gives no number, and so 0";
}

TEST(PrestigeEquations, RecordsCarryTheFourParameters)
{
    // The record names its class as text, so the type has to be registered before ReadEquation can
    // create it.
    Framework::ConfigTypeRegistry::Instance().Register<Prestige2ExchangeCurrencyEquationConfig>();
    std::string error;
    auto document = Platform::JsonDocument::Parse(
        R"({"type": "com.Orvanta.VantrelFramework.Prestige2ExchangeCurrencyEquationConfig",
            "data": {"baseMultiplier": 300000000, "divisorValue": 100, "expValue": 10, "expMultiplier": 2}})",
        error);
    ASSERT_TRUE(document) << error;
    auto equation = Framework::ConfigRecords::ReadEquation(document->Root("record"));
    ASSERT_NE(equation, nullptr);
    EXPECT_DOUBLE_EQ(Calc(*equation, 100.0), 3e8);
    auto config = equation->GetConfig();
    auto& typed = dynamic_cast<Prestige2ExchangeCurrencyEquationConfig&>(*config);
    // A float holds 300000000 exactly, so plain equality works here and the conversions above can
    // expect exact results.
    EXPECT_EQ(typed.baseMultiplier, 3e8f);
    EXPECT_EQ(typed.expMultiplier, 2.0f);
    EXPECT_NE(
        dynamic_cast<Exchange2PrestigeCurrencyEquation*>(Exchange2PrestigeCurrencyEquationConfig{}.Get().get()),
        nullptr);
}
