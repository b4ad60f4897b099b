/*
 * Pins the MessagePack layout of the purchases save record. Fields are stored by position without
 * names, so the tests compare exact bytes, read records that are shorter or longer than the
 * current one, and check that values return unchanged. A shared sample supplies a record with both
 * a deferred purchase and a discount.
 */
#include "services/purchases/InAppPurchasesSaveData.h"
#include "support/CorruptInputs.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Framework::RewardConfig;
using Services::Purchases::DeferredPurchaseData;
using Services::Purchases::DiscountData;
using Services::Purchases::InAppPurchasesSaveData;

namespace {

using Bytes = std::vector<uint8_t>;

// Fills each optional part of both entries, so a field lost in a round trip shows up. The half
// second in the timestamp is exact in a double, which allows comparison without a tolerance.
InAppPurchasesSaveData Sample()
{
    InAppPurchasesSaveData data;
    DeferredPurchaseData deferred;
    deferred.key = "SmallPack";
    deferred.reward = RewardConfig(std::string("T"), std::string("D"));
    deferred.scenes = std::vector<std::string>{"Main"};
    data.deferredPurchases = std::vector<DeferredPurchaseData>{deferred};
    data.activeDiscounts = std::vector<DiscountData>{DiscountData("Flash", 3976214430.5)};
    return data;
}

} // namespace

TEST(InAppPurchasesSaveData, IsWrittenAsPositionalArraysWithNilForNoDeferredPurchases)
{
    InAppPurchasesSaveData data;
    data.activeDiscounts = std::vector<DiscountData>{DiscountData("Flash", 3976214430.5)};
    // [nil, [["Flash", 3976214430.5]]]
    const Bytes golden{
        0x92, 0xc0, 0x91, 0x92, 0xa5, 'F', 'l', 'a', 's', 'h', 0xcb, 0x41, 0xed, 0xa0, 0x06, 0xf3, 0xd0, 0x00, 0x00};
    // The expected bytes are spelled out, not encoded, so a change to the layout fails here even
    // if encoder and decoder change together.
    EXPECT_EQ(Framework::MsgPackEncode(data), golden);

    InAppPurchasesSaveData deferred;
    deferred.deferredPurchases = std::vector<DeferredPurchaseData>{Sample().deferredPurchases->front()};
    // An absent scene list is still written, as nil. Leaving it out would shorten the array.
    deferred.deferredPurchases->front().scenes.reset();
    // [[["SmallPack", ["T", "D"], nil]], nil]
    const Bytes withDeferred{0x92, 0x91, 0x93, 0xa9, 'S',  'm', 'a',  'l', 'l',  'P',
                             'a',  'c',  'k',  0x92, 0xa1, 'T', 0xa1, 'D', 0xc0, 0xc0};
    EXPECT_EQ(Framework::MsgPackEncode(deferred), withDeferred);

    InAppPurchasesSaveData read;
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(withDeferred), read));
    EXPECT_EQ(read, deferred);
}

TEST(InAppPurchasesSaveData, RoundTripsAndKeepsGrantedTransactionsInAThirdElementOnlyWhileThereAreSome)
{
    InAppPurchasesSaveData data = Sample();
    // In MessagePack 0x92 starts an array of two elements and 0x93 one of three. The third appears
    // only once there are granted transactions, so records without them keep the two-element form.
    EXPECT_EQ(Framework::MsgPackEncode(data)[0], 0x92);
    data.grantedTransactions = {"LS-1", "LS-2"};
    const Bytes bytes = Framework::MsgPackEncode(data);
    EXPECT_EQ(bytes[0], 0x93);
    InAppPurchasesSaveData read;
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(bytes), read));
    EXPECT_EQ(read, data);
    EXPECT_EQ(read.GetDiscountByKey("Flash")->endTimestamp, 3976214430.5);
    // An unknown key gives a null pointer, so callers have to check before using the entry.
    EXPECT_EQ(read.GetDiscountByKey("Other"), nullptr);
}

TEST(InAppPurchasesSaveData, ReadsShorterAndLongerRecordsByPosition)
{
    // A record with nothing but its first element, and one with an element from a newer game.
    const Bytes shorter{0x91, 0xc0};
    // Decoding starts from a filled object on purpose: elements the record does not have must be
    // reset, not left at their old values.
    InAppPurchasesSaveData read = Sample();
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(shorter), read));
    EXPECT_EQ(read, InAppPurchasesSaveData{});

    // [[["K", ["T"]]], nil, [], 7]: a reward record of one element reads its type only.
    const Bytes longer{0x94, 0x91, 0x92, 0xa1, 'K', 0x91, 0xa1, 'T', 0xc0, 0x90, 0x07};
    size_t consumed = 0;
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(longer), read, nullptr, &consumed));
    // The unknown fourth element must be skipped and counted too, or a reader of following data
    // would continue in the wrong place.
    EXPECT_EQ(consumed, longer.size());
    ASSERT_TRUE(read.deferredPurchases.has_value());
    EXPECT_EQ(read.deferredPurchases->front().key, "K");
    EXPECT_EQ(read.deferredPurchases->front().reward, RewardConfig(std::string("T"), std::nullopt));
    EXPECT_FALSE(read.deferredPurchases->front().scenes.has_value());
}

TEST(InAppPurchasesSaveData, SurvivesDamagedFiles)
{
    InAppPurchasesSaveData data = Sample();
    // Adds the optional third element, so the damaged inputs are made from a record that has all
    // three.
    data.grantedTransactions = {"LS-1"};
    Testing::ExpectSurvivesCorruptInputs(data);
}
