/*
 * Pins down the economy's save format and what loading and saving make of good, partial and
 * damaged files. The first tests encode and decode the record alone, against literal bytes and
 * arrays of unexpected length. The fixture tests that need an earlier save write it before Start,
 * so that the starting module finds it, then compare the controllers' values with what is written
 * back. The rest cover the ways a save comes about: a direct call, a pause, a stop and an
 * asynchronous request.
 */
#include "EconomyFixture.h"
#include "economy/currencies/EconomyPersistenceManager.h"
#include "economy/currencies/EconomySaveData.h"
#include "support/CorruptInputs.h"

#include <fstream>
#include <iterator>
#include <limits>

#include <gtest/gtest.h>

using Economy::CurrencyData;
using Economy::EconomySaveData;
using Framework::MsgPackDecode;
using Framework::MsgPackEncode;
using Framework::MsgPackWriter;

namespace {
// The null entry sits between two real ones, so a round trip that dropped it or shifted its
// neighbours would be noticed.
EconomySaveData Sample()
{
    EconomySaveData data;
    data.SetCurrencies(EconomySaveData::CurrencyList{
        CurrencyData(std::string("Coins"), 10.0), std::nullopt, CurrencyData(std::string("Old"), 3.5)});
    return data;
}

EconomySaveData ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EconomySaveData data;
    EXPECT_TRUE(MsgPackDecode(std::span<const uint8_t>(bytes), data));
    return data;
}

// Gives -1 for a missing entry, so that an absent key can't be mistaken for a stored amount of
// zero.
double Amount(const EconomySaveData& data, std::string_view key)
{
    const CurrencyData* entry = data.GetCurrencyDataByKey(key);
    return entry != nullptr ? entry->Ammount() : -1.0;
}
} // namespace

TEST(EconomySaveData, KeepsItsByteLayout)
{
    // Literal bytes catch a change of field order or number encoding that a plain round trip would
    // miss, because encoder and decoder would still agree with each other. Such a change would
    // make existing save files unreadable.
    const std::vector<uint8_t> golden{0x91, 0x93,                                                                //
                                      0x92, 0xa5, 'C', 'o', 'i', 'n',  's',  0xcb, 0x40, 0x24, 0, 0, 0, 0, 0, 0, //
                                      0xc0,                                                                      //
                                      0x92, 0xa3, 'O', 'l', 'd', 0xcb, 0x40, 0x0c, 0,    0,    0, 0, 0, 0};
    EXPECT_EQ(MsgPackEncode(Sample()), golden);
    EconomySaveData decoded;
    ASSERT_TRUE(MsgPackDecode(std::span<const uint8_t>(golden), decoded));
    EXPECT_EQ(decoded, Sample());
    EXPECT_EQ(MsgPackEncode(EconomySaveData{}), std::vector<uint8_t>({0x91, 0xc0}));
}

TEST(EconomySaveData, ReadsShorterAndLongerArraysByPosition)
{
    MsgPackWriter w;
    w.ArrayHeader(3); // a record with two unknown trailing elements
    w.ArrayHeader(2);
    w.ArrayHeader(1); // an entry without its amount
    w.String("Coins");
    w.ArrayHeader(4); // an entry with two extra elements
    w.String("Pearls");
    w.Double(2.5);
    w.Int(7);
    w.String("extra");
    w.Nil();
    w.Bool(true);
    EconomySaveData data;
    ASSERT_TRUE(MsgPackDecode(std::span<const uint8_t>(w.Bytes()), data));
    // A missing amount reads as 0. The amount of Pearls is right only if the short entry before it
    // consumed just its own single element.
    EXPECT_EQ(Amount(data, "Coins"), 0.0);
    EXPECT_EQ(Amount(data, "Pearls"), 2.5);

    // A nil record and an empty array both decode successfully and leave the list unset, which is
    // not the same as an empty list.
    const std::vector<uint8_t> nilRecord{0xc0};
    const std::vector<uint8_t> emptyRecord{0x90};
    for (const auto& bytes : {nilRecord, emptyRecord})
    {
        EconomySaveData empty;
        ASSERT_TRUE(MsgPackDecode(std::span<const uint8_t>(bytes), empty));
        EXPECT_FALSE(empty.Currencies().has_value());
    }
}

TEST(EconomySaveData, SurvivesCorruptInputs)
{
    Testing::ExpectSurvivesCorruptInputs(Sample());
}

namespace {
class EconomySaveTest : public testing::Test, public Testing::EconomyFixture
{
protected:
    EconomySaveTest()
        : EconomyFixture(true)
    { }
};
} // namespace

TEST_F(EconomySaveTest, NewCurrencyStartsFreshAndIsAppendedWhileUnknownEntriesSurvive)
{
    // Old belongs to no currency of the module, and Tickets, which the module has, is absent from
    // the file.
    EconomySaveData previous;
    previous.SetCurrencies(EconomySaveData::CurrencyList{
        CurrencyData(std::string("Old"), 3.5),
        CurrencyData(std::string("Coins"), 40.0),
        CurrencyData(std::string("Pearls"), 1.0)});
    WriteSaveFile(MsgPackEncode(previous));
    Start();
    EXPECT_EQ(coins->Value(), 40.0);
    EXPECT_EQ(pearls->Value(), 1.0);
    EXPECT_EQ(tickets->Value(), 3.0);

    // No frame runs between the change and the save, yet the file must hold 40 + 2 = 42: saving
    // takes the pending amount too. Entries from the file keep their places, so Tickets lands at
    // index 3, after the three old ones.
    coins->Add(2);
    ASSERT_TRUE(economy->Persistence()->Save());
    const EconomySaveData saved = ReadFile(SaveFile());
    ASSERT_TRUE(saved.Currencies().has_value());
    ASSERT_EQ(saved.Currencies()->size(), 4U);
    EXPECT_EQ(saved.Currencies()->at(0), CurrencyData(std::string("Old"), 3.5));
    EXPECT_EQ(saved.Currencies()->at(1), CurrencyData(std::string("Coins"), 42.0));
    EXPECT_EQ(saved.Currencies()->at(3), CurrencyData(std::string("Tickets"), 3.0));

    // A second save, after set-up dropped the record, still keeps the unknown entry.
    economy->Persistence()->Clear();
    ASSERT_TRUE(economy->Persistence()->Save());
    EXPECT_EQ(ReadFile(SaveFile()).Currencies()->at(0), CurrencyData(std::string("Old"), 3.5));
}

// Amounts no game writes: a negative or non-finite amount of a known currency loads as its
// starting value; unknown entries stay, but never with an amount that is not a number, and a
// repeated key keeps only its first entry.
TEST_F(EconomySaveTest, DamagedAmountsAndRepeatedKeysAreNeverWrittenBack)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EconomySaveData previous;
    // The amount -1e-300 shows that the refusal of negatives has no tolerance around zero. The
    // second Old entry holds a usable 7, but the first one wins although it is not a number, so
    // order decides and not validity.
    previous.SetCurrencies(EconomySaveData::CurrencyList{
        CurrencyData(std::string("Coins"), -500.0),
        CurrencyData(std::string("Pearls"), -1e-300),
        CurrencyData(std::string("Tickets"), inf),
        CurrencyData(std::string("Old"), nan),
        CurrencyData(std::string("Coins"), nan),
        CurrencyData(std::string("Old"), 7.0),
        CurrencyData(std::nullopt, -inf)});
    WriteSaveFile(MsgPackEncode(previous));
    // Created before Start, so that it catches what is logged while the file is loaded.
    Testing::CapturingLogSink log;
    Start();
    EXPECT_EQ(coins->Value(), 10.0);
    EXPECT_EQ(pearls->Value(), 5.0);
    EXPECT_EQ(tickets->Value(), 3.0);
    EXPECT_TRUE(log.Contains("is negative"));

    ASSERT_TRUE(economy->Persistence()->Save());
    const EconomySaveData saved = ReadFile(SaveFile());
    ASSERT_TRUE(saved.Currencies().has_value());
    // Seven entries go in and five come out: the repeats of Coins and Old are gone. Coins, Pearls
    // and Tickets are written with their starting values, while Old and the entry without a key
    // stay with their amounts replaced by 0.
    EXPECT_EQ(
        *saved.Currencies(),
        (EconomySaveData::CurrencyList{
            CurrencyData(std::string("Coins"), 10.0),
            CurrencyData(std::string("Pearls"), 5.0),
            CurrencyData(std::string("Tickets"), 3.0),
            CurrencyData(std::string("Old"), 0.0),
            CurrencyData(std::nullopt, 0.0)}));
}

TEST_F(EconomySaveTest, CorruptFileStartsFromStartingValuesAndIsKeptAside)
{
    WriteSaveFile({0x91, 0xdd, 0xff, 0xff, 0xff, 0xff});
    Testing::CapturingLogSink log;
    Start();
    EXPECT_EQ(coins->Value(), 10.0);
    // The damaged file is kept under the save's name with .corrupt added, where a later write to
    // the usual path leaves it alone.
    EXPECT_TRUE(std::filesystem::exists(SaveFile().string() + ".corrupt"));
}

TEST_F(EconomySaveTest, PauseWritesTheFileEvenWhenNothingChanged)
{
    Start();
    // Starting alone writes nothing, so the file found after the pause can only come from the
    // pause.
    ASSERT_FALSE(std::filesystem::exists(SaveFile()));
    t.Engine().GetApplication().NotifyPause(true);
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));
    EXPECT_EQ(Amount(ReadFile(SaveFile()), "Pearls"), 5.0);
}

TEST_F(EconomySaveTest, LockedSavingIsRefusedAndStopSavesTheWorkingValues)
{
    Start();
    // The lock belongs to the modules manager, and the persistence manager obeys it: Save returns
    // false and creates no file.
    manager.SetLockSaveGame(true);
    EXPECT_FALSE(economy->Persistence()->Save());
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    manager.SetLockSaveGame(false);
    coins->Add(5); // not yet published: stop publishes it before saving
    // 10 + 5 = 15 reaches the file without a frame in between. Stop also drops the persistence
    // manager, so a pointer obtained earlier must not be used after it.
    economy->Stop();
    EXPECT_EQ(Amount(ReadFile(SaveFile()), "Coins"), 15.0);
    EXPECT_EQ(economy->Persistence(), nullptr);
}

TEST_F(EconomySaveTest, AsynchronousSaveWaitsForTheLateUpdateAndCallsBackOnce)
{
    Start();
    int calls = 0;
    bool result = false;
    coins->Add(1);
    // The callback writes to locals by reference, so they have to outlive the request; the test
    // keeps stepping until it has been called.
    economy->Persistence()->SaveAsync([&](bool written) {
        calls++;
        result = written;
    });
    EXPECT_EQ(calls, 0);
    t.StepUntil([&] { return calls > 0; }, 10);
    // One more frame after the callback would reveal a second call.
    t.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(result);
    EXPECT_EQ(Amount(ReadFile(SaveFile()), "Coins"), 11.0);
}
