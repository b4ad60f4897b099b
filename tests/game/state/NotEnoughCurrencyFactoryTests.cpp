/*
 * Checks which currency deal is offered for a given shortfall. The factory is configured through
 * Set, then asked for a deal, and the answer is compared by amount and by product address. A table
 * covers the three modes plus an invalid one, and a separate test covers the logged errors and the
 * cases in which rounding leaves a value unchanged.
 */
#include "game/state/NotEnoughCurrencyFactory.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace {

using Game::CurrencyDeal;
using Game::NotEnoughCurrencyFactory;
using Mode = NotEnoughCurrencyFactory::EFactoryMode;

/// Products stand for the store's: only their identity matters here.
struct Products
{
    Platform::DataAsset minimal;
    Platform::DataAsset small;
    Platform::DataAsset medium;
    Platform::DataAsset large;
};

// A function-local static gives the case table, built before the tests run, and the factory the
// same product addresses, which the pointer comparison depends on.
Products& Shelf()
{
    static Products products;
    return products;
}

struct DealCase
{
    std::string name;
    Mode mode;
    double missing;
    double amount;
    // Null stands for the empty deal, which has no product and an amount of 0.
    Platform::DataAsset* product;
};

void PrintTo(const DealCase& c, std::ostream* os)
{
    *os << c.name;
}

class NotEnoughCurrencyDeals : public testing::TestWithParam<DealCase>
{
protected:
    Testing::CapturingLogSink log;
};

// A threshold of 500 and selective deals of 80, 500 and 1200.
TEST_P(NotEnoughCurrencyDeals, SizesTheOfferToTheShortfall)
{
    const DealCase& c = GetParam();
    NotEnoughCurrencyFactory factory;
    // After the mode and the minimal product come the rounding switch, the rounding step of 100,
    // the threshold and the selective deals in ascending order.
    factory.Set(
        c.mode,
        &Shelf().minimal,
        true,
        100,
        500.0f,
        {CurrencyDeal(80.0, &Shelf().small),
         CurrencyDeal(500.0, &Shelf().medium),
         CurrencyDeal(1200.0, &Shelf().large)});

    const CurrencyDeal deal = factory.GetNotEnoughCurrencyDeal(c.missing);
    EXPECT_EQ(deal.CurrencyAmmount(), c.amount);
    EXPECT_EQ(deal.IapProduct(), c.product);
}

// The threshold is compared with the rounded amount: 480 is below 500, but it rounds up to 500 and
// so goes to the selective deals. Selective mode uses the raw value: 80 rounded to 100 would have
// skipped the 80 deal and returned 500.
INSTANTIATE_TEST_SUITE_P(
    Deals, NotEnoughCurrencyDeals,
    testing::ValuesIn(std::vector<DealCase>{
        {"MissingOneGetsTheMinimal100", Mode::MinimalDealWithThreshold, 1.0, 100.0, &Shelf().minimal},
        {"MissingExactly100StaysAt100", Mode::MinimalDealWithThreshold, 100.0, 100.0, &Shelf().minimal},
        {"Missing480RoundsTo500AndSearches", Mode::MinimalDealWithThreshold, 480.0, 500.0, &Shelf().medium},
        {"SelectiveTakesTheFirstLargeEnough", Mode::SelectiveDeal, 81.0, 500.0, &Shelf().medium},
        {"SelectiveDoesNotRound", Mode::SelectiveDeal, 80.0, 80.0, &Shelf().small},
        {"MinimalIgnoresTheThreshold", Mode::MinimalDeal, 4321.0, 4400.0, &Shelf().minimal},
        {"TooMuchGivesTheEmptyDeal", Mode::SelectiveDeal, 1201.0, 0.0, nullptr},
        {"UnknownModeGivesTheEmptyDeal", static_cast<Mode>(7), 10.0, 0.0, nullptr},
    }),
    [](const testing::TestParamInfo<DealCase>& row) { return row.param.name; });

TEST(NotEnoughCurrencyFactory, ErrorsAreLoggedAndRoundingByZeroIsRefused)
{
    Testing::CapturingLogSink log;
    NotEnoughCurrencyFactory factory;
    // The only deal offers 80, so a shortfall of 90 finds nothing large enough.
    factory.Set(Mode::SelectiveDeal, nullptr, true, 100, 500.0f, {CurrencyDeal(80.0, nullptr)});
    EXPECT_EQ(factory.GetNotEnoughCurrencyDeal(90.0), CurrencyDeal());
    EXPECT_TRUE(log.Contains("Currency value is too high: 90"));

    factory.Set(static_cast<Mode>(9), nullptr, true, 100, 500.0f, {});
    EXPECT_EQ(factory.GetNotEnoughCurrencyDeal(1.0), CurrencyDeal());
    EXPECT_TRUE(log.Contains("Factory Mode doesn't exist: 9"));

    // A step of 0 has no multiples to round to, so 42 comes back unchanged, as it does below with
    // rounding switched off.
    factory.Set(Mode::MinimalDeal, nullptr, true, 0, 500.0f, {});
    EXPECT_EQ(factory.GetRoundedValue(42.0), 42.0);
    factory.Set(Mode::MinimalDeal, nullptr, false, 100, 500.0f, {});
    EXPECT_EQ(factory.GetRoundedValue(42.0), 42.0);
}

} // namespace
