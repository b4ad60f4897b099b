/*
 * Pins down the MessagePack layer below the save files, from single values up to whole records.
 * Tables of cases fix the exact bytes the writer gives and the integers the reader accepts. The
 * reader tests then feed it wrong, cut off or lying data and check that it refuses without
 * touching the caller's value. The last part runs complete records through MsgPackEncode and
 * MsgPackDecode and compares them with fixed bytes, so a change of the stored format fails here.
 */
#include "framework/persistence/MsgPack.h"
#include "framework/persistence/PersistenceFakes.h"
#include "framework/persistence/RewardConfigFormatter.h"
#include "support/CorruptInputs.h"
#include "support/SaveFiles.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

using Framework::MsgPackDecode;
using Framework::MsgPackEncode;
using Framework::MsgPackReader;
using Framework::MsgPackWriter;
using Framework::RewardConfig;
using Testing::SampleEntry;
using Testing::SampleSaveData;

namespace {

using Bytes = std::vector<uint8_t>;

// Must stay in step with the hex file it is compared with. The fractions are exact in binary, the
// note holds a two-byte UTF-8 character, and total needs 64 bits, so several encodings are covered
// at once.
SampleSaveData GoldenSample()
{
    SampleSaveData sample;
    sample.saveTimestamp = 3976214400.25;
    sample.multiplier = 1.5f;
    sample.total = 1234567890123;
    sample.note = "Caf\xc3\xa9";
    sample.entries = {{"Tank", 12.5, 3, true}, {"Reef", -0.75, -40, false}};
    sample.reward = RewardConfig(std::string("Sample.Reward"), std::string("{\"amount\":5}"));
    return sample;
}

struct EncodeCase
{
    std::string name;
    std::function<void(MsgPackWriter&)> write;
    Bytes bytes;
};

void PrintTo(const EncodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class MsgPackWriterEncodes : public testing::TestWithParam<EncodeCase>
{ };

} // namespace

TEST_P(MsgPackWriterEncodes, InTheSmallestForm)
{
    MsgPackWriter writer;
    GetParam().write(writer);
    EXPECT_EQ(writer.Bytes(), GetParam().bytes);
}

// The numbers sit at the edges where a longer form begins: 127 fits one byte and 128 needs two,
// -32 fits one and -33 needs two. Strings change form at 32 and 256 bytes, arrays and maps at 16
// elements. Values from zero up take the unsigned forms even through Int, and bytes after the tag
// are big-endian, so 0x1234 gives 0xcd, 0x12, 0x34.
INSTANTIATE_TEST_SUITE_P(
    Cases, MsgPackWriterEncodes,
    testing::Values(
        EncodeCase{"PositiveFixint", [](MsgPackWriter& w) { w.Int(127); }, {0x7f}},
        EncodeCase{"Uint8", [](MsgPackWriter& w) { w.Int(128); }, {0xcc, 0x80}},
        EncodeCase{"Uint16", [](MsgPackWriter& w) { w.UInt(0x1234); }, {0xcd, 0x12, 0x34}},
        EncodeCase{"Uint32", [](MsgPackWriter& w) { w.UInt(0x10000); }, {0xce, 0, 1, 0, 0}},
        EncodeCase{"Uint64", [](MsgPackWriter& w) { w.UInt(0x100000000ull); }, {0xcf, 0, 0, 0, 1, 0, 0, 0, 0}},
        EncodeCase{"NegativeFixint", [](MsgPackWriter& w) { w.Int(-32); }, {0xe0}},
        EncodeCase{"Int8", [](MsgPackWriter& w) { w.Int(-33); }, {0xd0, 0xdf}},
        EncodeCase{"Int16", [](MsgPackWriter& w) { w.Int(-129); }, {0xd1, 0xff, 0x7f}},
        EncodeCase{"Int32", [](MsgPackWriter& w) { w.Int(-32769); }, {0xd2, 0xff, 0xff, 0x7f, 0xff}},
        EncodeCase{
            "Int64",
            [](MsgPackWriter& w) { w.Int(std::numeric_limits<int64_t>::min()); },
            {0xd3, 0x80, 0, 0, 0, 0, 0, 0, 0}},
        EncodeCase{"Float32", [](MsgPackWriter& w) { w.Float(1.0f); }, {0xca, 0x3f, 0x80, 0, 0}},
        EncodeCase{"Float64", [](MsgPackWriter& w) { w.Double(-2.0); }, {0xcb, 0xc0, 0, 0, 0, 0, 0, 0, 0}},
        EncodeCase{
            "NilAndBools",
            [](MsgPackWriter& w) {
                w.Nil();
                w.Bool(false);
                w.Bool(true);
            },
            {0xc0, 0xc2, 0xc3}},
        EncodeCase{"FixStr", [](MsgPackWriter& w) { w.String("ab"); }, {0xa2, 'a', 'b'}},
        EncodeCase{
            "Str8",
            [](MsgPackWriter& w) { w.String(std::string(32, 'x')); },
            [] {
                Bytes b{0xd9, 32};
                b.insert(b.end(), 32, 'x');
                return b;
            }()},
        EncodeCase{
            "Str16",
            [](MsgPackWriter& w) { w.String(std::string(256, 'x')); },
            [] {
                Bytes b{0xda, 1, 0};
                b.insert(b.end(), 256, 'x');
                return b;
            }()},
        EncodeCase{"AbsentStr", [](MsgPackWriter& w) { w.String(std::optional<std::string>()); }, {0xc0}},
        EncodeCase{
            "FixArrayAndArray16",
            [](MsgPackWriter& w) {
                // Only headers are written, with no elements after them: 15 still fits into the
                // tag byte, while 16 needs a separate 16-bit count.
                w.ArrayHeader(15);
                w.ArrayHeader(16);
            },
            {0x9f, 0xdc, 0, 16}},
        EncodeCase{"Array32", [](MsgPackWriter& w) { w.ArrayHeader(0x10000); }, {0xdd, 0, 1, 0, 0}},
        EncodeCase{
            "FixMapAndMap16",
            [](MsgPackWriter& w) {
                w.MapHeader(1);
                w.MapHeader(16);
            },
            {0x81, 0xde, 0, 16}}),
    [](const testing::TestParamInfo<EncodeCase>& p) { return p.param.name; });

namespace {

// One encoded value and which of three integer types may receive it. The value is compared for the
// signed types only, and only where the read is expected to succeed.
struct IntegerCase
{
    std::string name;
    Bytes bytes;
    bool int32Ok;
    bool uint32Ok;
    bool int64Ok;
    int64_t value;
};

void PrintTo(const IntegerCase& c, std::ostream* os)
{
    *os << c.name;
}

class MsgPackReaderIntegers : public testing::TestWithParam<IntegerCase>
{ };

} // namespace

TEST_P(MsgPackReaderIntegers, AreRangeCheckedWhateverTheirEncoding)
{
    const IntegerCase& c = GetParam();
    {
        MsgPackReader reader(c.bytes);
        // No case in the table holds 7, so finding it afterwards proves that a refused read wrote
        // nothing.
        int32_t value = 7;
        EXPECT_EQ(reader.Read(value), c.int32Ok);
        if (c.int32Ok)
        {
            EXPECT_EQ(value, c.value);
        }
        else
        {
            EXPECT_EQ(value, 7) << "a refused read keeps the value";
            EXPECT_FALSE(reader.Ok());
        }
    }
    {
        MsgPackReader reader(c.bytes);
        uint32_t value = 0;
        EXPECT_EQ(reader.Read(value), c.uint32Ok);
    }
    {
        MsgPackReader reader(c.bytes);
        int64_t value = 0;
        EXPECT_EQ(reader.Read(value), c.int64Ok);
        if (c.int64Ok)
        {
            EXPECT_EQ(value, c.value);
        }
    }
}

// The value decides, not the width of its encoding: 9 stored in nine bytes fits all three types,
// while 4294967295 fits uint32 and int64 but not int32. Uint64Max fits none of them. A float is
// refused even though 1.0 is a whole number, and so is a string that holds a digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, MsgPackReaderIntegers,
    testing::Values(
        IntegerCase{"Fixint", {0x05}, true, true, true, 5},
        IntegerCase{"NegativeFixint", {0xff}, true, false, true, -1},
        IntegerCase{"SmallValueInWideEncoding", {0xcf, 0, 0, 0, 0, 0, 0, 0, 9}, true, true, true, 9},
        IntegerCase{"Uint32Max", {0xce, 0xff, 0xff, 0xff, 0xff}, false, true, true, 4294967295LL},
        IntegerCase{"Int32Min", {0xd2, 0x80, 0, 0, 0}, true, false, true, std::numeric_limits<int32_t>::min()},
        IntegerCase{
            "BelowInt32", {0xd3, 0xff, 0xff, 0xff, 0xff, 0x7f, 0xff, 0xff, 0xff}, false, false, true, -2147483649LL},
        IntegerCase{"Uint64Max", {0xcf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, false, false, false, 0},
        IntegerCase{"Truncated", {0xcd, 0x01}, false, false, false, 0},
        IntegerCase{"Float", {0xca, 0x3f, 0x80, 0, 0}, false, false, false, 0},
        IntegerCase{"String", {0xa1, '1'}, false, false, false, 0}),
    [](const testing::TestParamInfo<IntegerCase>& p) { return p.param.name; });

TEST(MsgPackReader, ReadsFloatsFromAnyNumberButRefusesOutOfRange)
{
    MsgPackWriter writer;
    writer.Double(1e300);
    writer.Double(0.5);
    writer.Int(-3);
    writer.Double(std::numeric_limits<double>::quiet_NaN());
    const Bytes bytes = writer.Take();

    MsgPackReader asDouble(bytes);
    double d = 0.0;
    EXPECT_TRUE(asDouble.Read(d));
    EXPECT_EQ(d, 1e300);

    MsgPackReader asFloat(bytes);
    float f = 0.0f;
    EXPECT_FALSE(asFloat.Read(f)) << "1e300 does not fit a float";

    // A new reader is needed because the refused read leaves the last one failed. The first double
    // takes a tag and eight bytes, so the second value starts at offset 9.
    MsgPackReader rest(std::span<const uint8_t>(bytes).subspan(9));
    EXPECT_TRUE(rest.Read(f));
    EXPECT_EQ(f, 0.5f);
    EXPECT_TRUE(rest.Read(f));
    EXPECT_EQ(f, -3.0f);
    EXPECT_TRUE(rest.Read(f));
    // NaN must pass the range check although it compares false with every limit; it is not equal
    // to itself either, hence isnan.
    EXPECT_TRUE(std::isnan(f));
}

TEST(MsgPackReader, RefusesInvalidUtf8)
{
    const std::vector<Bytes> invalid{
        {0xa2, 0xc0, 0x80},             // overlong NUL
        {0xa3, 0xed, 0xa0, 0x80},       // surrogate
        {0xa4, 0xf4, 0x90, 0x80, 0x80}, // above U+10FFFF
        {0xa2, 0xe2, 0x82},             // cut sequence
        {0xa1, 0xff},
    };
    for (const Bytes& bytes : invalid)
    {
        MsgPackReader reader(bytes);
        std::string text = "kept";
        EXPECT_FALSE(reader.Read(text));
        EXPECT_EQ(text, "kept");
    }
    // Seven bytes make three characters of one, two and four bytes, so the check must accept
    // longer sequences that are correct.
    const Bytes valid{0xa7, 'e', 0xc3, 0xa9, 0xf0, 0x9f, 0x90, 0x9f};
    MsgPackReader reader(valid);
    std::string text;
    EXPECT_TRUE(reader.Read(text));
    EXPECT_EQ(text, "e\xc3\xa9\xf0\x9f\x90\x9f");
}

TEST(MsgPackReader, RefusesCountsTheDataCannotHoldBeforeReadingOn)
{
    // An element takes at least one byte, so a count can be checked against the bytes that are
    // left. The map shows that pairs count twice: two pairs need at least four bytes and only
    // three follow. The other two claim 4294967295 elements or characters with one byte behind
    // them.
    const std::vector<Bytes> lies{
        {0xdd, 0xff, 0xff, 0xff, 0xff, 0xc0},
        {0xdf, 0x00, 0x00, 0x00, 0x02, 0x01, 0x02, 0x03},
        {0xdb, 0xff, 0xff, 0xff, 0xff, 'a'},
    };
    for (const Bytes& bytes : lies)
    {
        MsgPackReader reader(bytes);
        size_t count = 0;
        std::string text;
        const bool ok = bytes[0] == 0xdd ? reader.ArrayHeader(count)
            : bytes[0] == 0xdf           ? reader.MapHeader(count)
                                         : reader.Read(text);
        EXPECT_FALSE(ok);
        EXPECT_NE(reader.Error().find("longer than the data"), std::string::npos) << reader.Error();
        // Skip needs the same check, on a fresh reader because the first one has already failed.
        MsgPackReader skipping(bytes);
        EXPECT_FALSE(skipping.Skip());
    }
}

TEST(MsgPackReader, FailuresAreSticky)
{
    const Bytes bytes{0xa1, 'x', 0x01};
    MsgPackReader reader(bytes);
    int32_t value = 0;
    EXPECT_FALSE(reader.Read(value));
    std::string text;
    EXPECT_FALSE(reader.Read(text)) << "a good value after a failure is not read";
    EXPECT_FALSE(reader.Ok());
}

TEST(MsgPackReader, SkipsWholeNestedValuesWithinTheDepthLimit)
{
    MsgPackWriter writer;
    writer.MapHeader(2);
    writer.String("a");
    writer.ArrayHeader(3);
    writer.Int(-1000);
    writer.Double(2.0);
    writer.Nil();
    writer.Int(1);
    writer.String(std::string(300, 'z'));
    Bytes bytes = writer.Take();
    // After the map come a fixext 4, an ext 8 and a bin 8 value, then 0x2a. Reading 42 at the end
    // proves that each skip stopped exactly at the end of its value.
    bytes.insert(bytes.end(), {0xd6, 0x01, 1, 2, 3, 4, 0xc7, 0x02, 0x05, 9, 9, 0xc4, 0x01, 0x00, 0x2a});
    MsgPackReader reader(bytes);
    EXPECT_TRUE(reader.Skip()); // the map, with its array and long string
    EXPECT_TRUE(reader.Skip()); // fixext 4
    EXPECT_TRUE(reader.Skip()); // ext 8
    EXPECT_TRUE(reader.Skip()); // bin 8
    int32_t last = 0;
    EXPECT_TRUE(reader.Read(last));
    EXPECT_EQ(last, 42);
    EXPECT_TRUE(reader.AtEnd());

    // One-element arrays inside one another, one level more than allowed, around a nil. Leaving
    // out the first byte gives exactly kMaxDepth levels, which must pass; the full data must fail.
    Bytes nested(MsgPackReader::kMaxDepth + 1, 0x91);
    nested.push_back(0xc0);
    MsgPackReader shallowEnough(std::span<const uint8_t>(nested).subspan(1));
    EXPECT_TRUE(shallowEnough.Skip());
    MsgPackReader tooDeep(nested);
    EXPECT_FALSE(tooDeep.Skip());
}

TEST(SampleSaveData, MatchesTheGoldenBytes)
{
    const Bytes golden = Testing::ReadHexFile(TIDEMOOR_TESTDATA_DIR "/persistence/testdata/SampleSaveData.hex");
    // Without this check a missing or empty hex file would show up only as a confusing mismatch of
    // bytes.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(MsgPackEncode(GoldenSample()), golden);
    SampleSaveData read;
    ASSERT_TRUE(MsgPackDecode(std::span<const uint8_t>(golden), read));
    EXPECT_EQ(read, GoldenSample());
}

TEST(SampleSaveData, RoundTripsEveryFieldAtItsLimits)
{
    SampleSaveData record;
    record.saveTimestamp = std::numeric_limits<double>::max();
    record.multiplier = std::numeric_limits<float>::lowest();
    record.total = std::numeric_limits<int64_t>::min();
    // Longer than 65535 bytes, so the string needs a 32-bit length. The 40 entries likewise
    // outgrow the one-byte array header, and their integers reach -39000, beyond 16 bits.
    record.note = std::string(70000, 'n');
    for (int i = 0; i < 40; i++)
    {
        record.entries.push_back({"entry" + std::to_string(i), i * 0.1, -i * 1000, i % 2 == 0});
    }
    const Bytes bytes = MsgPackEncode(record);
    SampleSaveData read;
    ASSERT_TRUE(MsgPackDecode(std::span<const uint8_t>(bytes), read));
    EXPECT_EQ(read, record);
}

TEST(SampleSaveData, SurvivesCorruptInputs)
{
    Testing::ExpectSurvivesCorruptInputs(GoldenSample());
}

TEST(RewardConfigFormatter, WritesATwoElementArrayOfStrings)
{
    const RewardConfig reward(std::string("T"), std::string("{}"));
    const Bytes expected{0x92, 0xa1, 'T', 0xa2, '{', '}'};
    EXPECT_EQ(MsgPackEncode(reward), expected);
}

TEST(RewardConfigFormatter, WritesAbsentStringsAsNil)
{
    const Bytes expected{0x92, 0xc0, 0xc0};
    EXPECT_EQ(MsgPackEncode(RewardConfig{}), expected);
    // Starts with both strings set, so the test also shows that nil clears old values.
    RewardConfig read(std::string("x"), std::string("y"));
    ASSERT_TRUE(MsgPackDecode(std::span<const uint8_t>(expected), read));
    EXPECT_EQ(read, RewardConfig{});
}

TEST(RewardConfigFormatter, ReadsByPositionWhateverTheLength)
{
    RewardConfig read(std::string("x"), std::nullopt);
    const Bytes nil{0xc0};
    ASSERT_TRUE(MsgPackDecode(std::span<const uint8_t>(nil), read));
    EXPECT_EQ(read, RewardConfig{});

    // Three elements, the last a nested array, and then a 0x07 that belongs to whatever follows.
    // The third element must be skipped as a whole, so 8 of the 9 bytes are consumed.
    const Bytes longer{0x93, 0xa1, 'T', 0xa1, 'D', 0x92, 0x01, 0x02, 0x07};
    size_t consumed = 0;
    ASSERT_TRUE(MsgPackDecode(std::span<const uint8_t>(longer), read, nullptr, &consumed));
    EXPECT_EQ(read, RewardConfig(std::string("T"), std::string("D")));
    EXPECT_EQ(consumed, longer.size() - 1);

    // A one-element array reads its type only; an empty one reads as a new record.
    const Bytes one{0x91, 0xa1, 'T', 0x07};
    // Set again so that the missing second element has to clear "y" and cannot just leave it
    // there.
    read = RewardConfig(std::string("x"), std::string("y"));
    ASSERT_TRUE(MsgPackDecode(std::span<const uint8_t>(one), read, nullptr, &consumed));
    EXPECT_EQ(read, RewardConfig(std::string("T"), std::nullopt));
    EXPECT_EQ(consumed, one.size() - 1);
    const Bytes empty{0x90};
    ASSERT_TRUE(MsgPackDecode(std::span<const uint8_t>(empty), read));
    EXPECT_EQ(read, RewardConfig{});
}

TEST(RewardConfigFormatter, SurvivesCorruptInputs)
{
    Testing::ExpectSurvivesCorruptInputs(RewardConfig(std::string("Sample.Reward"), std::string("{\"a\":1}")));
}

TEST(MsgPackFormatter, IsKnownOnlyForRegisteredRecordTypes)
{
    struct Unregistered
    { };

    // Checked by the compiler, so a type that gains or loses its formatter stops the build and not
    // just this test.
    static_assert(Framework::HasMsgPackFormatter<RewardConfig>);
    static_assert(Framework::HasMsgPackFormatter<std::vector<SampleEntry>>);
    static_assert(!Framework::HasMsgPackFormatter<Unregistered>);
    static_assert(!Framework::HasMsgPackFormatter<Framework::ConditionConfig>);
}
