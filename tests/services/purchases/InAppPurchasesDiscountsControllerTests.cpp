/*
 * Starts the game with discounts written as JSON configs and checks which one each product gets
 * and what is saved. A discount begins either when a module has initialised or within a date
 * range, and the order of the list in the settings decides between discounts that cover the same
 * product. Configs, settings and any earlier save file must be in place before Start. The tests
 * read the save file back from disk to see what a later start would find.
 */
#include "services/purchases/Discount.h"
#include "services/purchases/DiscountController.h"
#include "services/purchases/InAppPurchasesDiscountsController.h"
#include "services/purchases/PurchasesFixture.h"

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

using Services::Purchases::DiscountController;
using Services::Purchases::InAppPurchasesSaveData;

namespace {

/// A discount that begins as soon as the economy has initialised and lasts `seconds`.
std::string FlashDiscount(int seconds, bool define, const std::string& products, const std::string& module = "Economy")
{
    return R"({"type": "Discount", "fields": {"_activationMode": 2, "_defineCoveredProducts": )"
        + std::string(define ? "true" : "false") + R"(, "_coveredProducts": )" + products
        + R"(, "_beginCondition": {"type": "com.Orvanta.VantrelFramework.ModuleInitializedConditionConfig", "data": {"module": ")"
        + module
        + R"("}}, "_endTimer": {"type": "com.Orvanta.VantrelFramework.CountdownTimerConfig", "data": {"useRealTime": true, "countdownDuration": )"
        + std::to_string(seconds) + "}}}}";
}

/// A discount that runs between two offsets (seconds) from the start of the wall clock.
std::string SeasonDiscount(double from, double to, bool define, const std::string& products)
{
    // The range is placed around the fixture's fixed start time: offsets of -100 and 86400 give a
    // range that is already open and closes a day later.
    const double begin = Testing::PurchasesFixture::kStartTimestamp + from;
    const double end = Testing::PurchasesFixture::kStartTimestamp + to;
    return R"({"type": "Discount", "fields": {"_activationMode": 1, "_defineCoveredProducts": )"
        + std::string(define ? "true" : "false") + R"(, "_coveredProducts": )" + products
        + R"(, "_dateRangeCondition": {"type": "com.Orvanta.VantrelFramework.DateRangeConditionConfig", "data": {"beginDate": {"endTimestamp": )"
        + std::to_string(begin) + R"(}, "endDate": {"endTimestamp": )" + std::to_string(end) + "}}}}}";
}

// Decodes the file the game wrote, so the checks see what reached the disk and not what the module
// holds in memory.
InAppPurchasesSaveData ReadRecord(const Testing::PurchasesFixture& f)
{
    std::ifstream file(f.t.DataDir() / "InAppPurchases_2.gd", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    InAppPurchasesSaveData data;
    Framework::MsgPackDecode(std::span<const uint8_t>(bytes), data);
    return data;
}

// A product without a discount gives "none", so a failed comparison prints a readable word and no
// null pointer is followed.
std::string Key(const DiscountController* discount)
{
    return discount != nullptr ? discount->Model().Key() : "none";
}

} // namespace

TEST(InAppPurchasesDiscountsController, TheEarlierListedDiscountWinsAndHandsTheProductOnWhenItEnds)
{
    Testing::PurchasesFixture f;
    // Both discounts are active from the start and cover the same product; only their place in the
    // list separates them.
    f.extraSources["Flash"] = FlashDiscount(60, true, R"(["NoAdsDeal"])");
    f.extraSources["Season"] = SeasonDiscount(-100, 86400, true, R"(["NoAdsDeal"])");
    f.settings["_discounts"] = R"(["Flash", "Season"])";
    f.Start();
    auto& product = f.Product("NoAdsDeal");
    int changes = 0;
    // Subscribed after Start, so the change that gave the product its first discount is not
    // counted.
    auto subscription = product.OnCurrentDiscountChange().Subscribe([&](auto&) { changes++; });
    EXPECT_EQ(Key(product.Discount()), "Flash");
    EXPECT_EQ(product.CurrentProductId(), "tidemoor.noads.sale");
    EXPECT_EQ(f.Product("SmallPack").Discount(), nullptr) << "a product without discount data is never covered";

    // Only the condition-begun discount is saved, with its end.
    const InAppPurchasesSaveData saved = ReadRecord(f);
    ASSERT_TRUE(saved.activeDiscounts.has_value());
    ASSERT_EQ(saved.activeDiscounts->size(), 1u);
    EXPECT_EQ(saved.activeDiscounts->front().key, "Flash");
    // Saved ends are Unix seconds plus 2208988800, so the expected value needs the same offset.
    // The tolerance of one second leaves room for the frames that ran during the start.
    EXPECT_NEAR(saved.activeDiscounts->front().endTimestamp, f.t.Wall().UtcNowUnixSeconds() + 2208988800.0 + 60.0, 1.0);

    f.t.Advance(61.0, 0.5);
    EXPECT_EQ(Key(product.Discount()), "Season");
    // A single change means the product went straight from Flash to Season, without a moment in
    // between when it had no discount.
    EXPECT_EQ(changes, 1);
    // The list is still written when the last saved discount ends, but with no entries. Season is
    // running and is left out.
    EXPECT_TRUE(ReadRecord(f).activeDiscounts->empty());
}

TEST(InAppPurchasesDiscountsController, ADiscountOfEveryProductListedFirstLeavesNothingForTheNext)
{
    Testing::PurchasesFixture f;
    // With covered products not defined, the empty list means every product that has discount
    // data, not none.
    f.extraSources["All"] = SeasonDiscount(-100, 86400, false, "[]");
    f.extraSources["Named"] = FlashDiscount(60, true, R"(["NoAdsDeal"])");
    f.settings["_discounts"] = R"(["All", "Named"])";
    f.Start();
    EXPECT_EQ(Key(f.Product("NoAdsDeal").Discount()), "All");
    // Named still counts as a current discount although it has no product to act on.
    EXPECT_EQ(f.purchases->DiscountsController()->GetCurrentDiscounts().size(), 2u);
}

// The record is written by hand before Start, as if an earlier run had left it.
TEST(InAppPurchasesDiscountsController, ARestartRestoresARunningDiscountWithItsSavedEnd)
{
    Testing::PurchasesFixture f;
    // Its condition names a module that does not exist: only the saved end can make it run.
    f.extraSources["Flash"] = FlashDiscount(600, true, R"(["NoAdsDeal"])", "NoSuchModule");
    f.extraSources["Ended"] = SeasonDiscount(-1000, -10, true, R"(["NoAdsDeal"])");
    f.settings["_discounts"] = R"(["Flash", "Ended"])";
    InAppPurchasesSaveData data;
    const double now = f.t.Wall().UtcNowUnixSeconds() + 2208988800.0;
    // Flash has 30 seconds left, far less than the 600 in its config. Gone has no config in the
    // settings, so the start must also cope with a saved key it does not know.
    data.activeDiscounts = std::vector<Services::Purchases::DiscountData>{{"Flash", now + 30.0}, {"Gone", now + 30.0}};
    const auto bytes = Framework::MsgPackEncode(data);
    // The stream is a temporary and closes at the end of this statement, so the whole record is on
    // disk before Start reads it.
    std::ofstream(f.t.DataDir() / "InAppPurchases_2.gd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    f.Start();
    EXPECT_EQ(Key(f.Product("NoAdsDeal").Discount()), "Flash");
    // At 31 seconds the saved end has passed. Had the countdown begun afresh, Flash would still
    // have 569 seconds to run.
    f.t.Advance(31.0, 0.5);
    EXPECT_EQ(f.Product("NoAdsDeal").Discount(), nullptr) << "the date range ended while the game was closed";
    EXPECT_EQ(f.Product("NoAdsDeal").CurrentProductId(), "tidemoor.noads");
}

// Both conditions are met by the same module. Flash2 loses the product to Flash but is running all
// the same, so its end has to be saved too.
TEST(InAppPurchasesDiscountsController, TwoDiscountsMetAtStartBothBeginAndOneSaveRecordsBoth)
{
    Testing::PurchasesFixture f;
    f.extraSources["Flash"] = FlashDiscount(60, true, R"(["NoAdsDeal"])");
    f.extraSources["Flash2"] = FlashDiscount(120, true, R"(["NoAdsDeal"])");
    f.settings["_discounts"] = R"(["Flash", "Flash2"])";
    f.Start();
    const InAppPurchasesSaveData saved = ReadRecord(f);
    ASSERT_TRUE(saved.activeDiscounts.has_value());
    EXPECT_EQ(saved.activeDiscounts->size(), 2u);
}
