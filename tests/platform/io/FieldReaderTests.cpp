/*
 * Checks how typed JSON fields are read into variables that already hold defaults. A parsed
 * document hands out a reader under a label, and each read either fills its target and answers
 * true or leaves the target as it was. Unusable values are logged under that label, and a tracked
 * reader can also list the members that were not read.
 */
#include "platform/io/FieldReader.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using Platform::JsonDocument;
using Testing::CapturingLogSink;

namespace {
// For texts that are expected to be valid; if one is not, the parser's message appears in the test
// failure.
JsonDocument Parse(std::string_view text)
{
    std::string error;
    auto document = JsonDocument::Parse(text, error);
    EXPECT_TRUE(document.has_value()) << error;
    return std::move(*document);
}
} // namespace

TEST(FieldReader, ReadsTypedFieldsAndKeepsDefaultsForMissingOnes)
{
    auto document = Parse(R"({"i": 3, "d": 2.5, "s": "x", "b": true, "list": [1, 2.5]})");
    auto reader = document.Root("test");
    int i = 0;
    double d = 0;
    std::string s;
    bool b = false;
    int missing = 7;
    std::vector<double> list;
    EXPECT_TRUE(reader.Read("i", i));
    EXPECT_TRUE(reader.Read("d", d));
    EXPECT_TRUE(reader.Read("s", s));
    EXPECT_TRUE(reader.Read("b", b));
    // The whole number 1 is accepted as a list element of type double and becomes 1.0.
    EXPECT_TRUE(reader.Read("list", list));
    EXPECT_FALSE(reader.Read("nope", missing));
    EXPECT_EQ(i, 3);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(s, "x");
    EXPECT_TRUE(b);
    EXPECT_EQ(missing, 7);
    EXPECT_EQ(list, (std::vector<double>{1.0, 2.5}));
}

struct BadFieldCase
{
    const char* name;
    // Holds either "v" or "f". The test reads both, and the absent one just keeps its starting
    // value.
    const char* json;
};

void PrintTo(const BadFieldCase& c, std::ostream* os)
{
    *os << c.name;
}

class FieldReaderBadInput : public testing::TestWithParam<BadFieldCase>
{ };

TEST_P(FieldReaderBadInput, LogsAnErrorAndKeepsTheValue)
{
    CapturingLogSink log;
    auto document = Parse(GetParam().json);
    auto reader = document.Root("asset");
    int value = 42;
    float f = 1.5f;
    reader.Read("v", value);
    reader.Read("f", f);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(f, 1.5f);
    EXPECT_TRUE(log.Contains("[ERROR][FieldReader] asset: field"));
}

// The limits are those of the target types: 4294967296 is 2^32, which would wrap to 0 if cut to 32
// bits, and 1e300 is far above the largest float, about 3.4e38. The string "12" is not converted,
// and 1.5 is not rounded.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldReaderBadInput,
    testing::Values(
        BadFieldCase{"StringForInt", R"({"v": "12"})"}, BadFieldCase{"HugeInt", R"({"v": 1e30})"},
        BadFieldCase{"IntOverflow", R"({"v": 4294967296})"}, BadFieldCase{"FractionForInt", R"({"v": 1.5})"},
        BadFieldCase{"FloatOutOfRange", R"({"f": 1e300})"}, BadFieldCase{"ObjectForInt", R"({"v": {}})"}),
    [](const testing::TestParamInfo<BadFieldCase>& p) { return std::string(p.param.name); });

TEST(FieldReader, MalformedDocumentIsRefused)
{
    std::string error;
    EXPECT_FALSE(JsonDocument::Parse("{\"a\": ", error).has_value());
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(JsonDocument::Parse("", error).has_value());
}

TEST(FieldReader, EnumsReadNamesAndNumbersAndRejectTheRest)
{
    CapturingLogSink log;
    auto document = Parse(R"({"byName": "Sliced", "byNumber": 2, "unknown": "Slice", "outside": 4, "float": 1.5})");
    auto reader = document.Root("test");
    // A name's position is its value: Simple is 0, Sliced 1 and Tiled 2. The number 4 therefore
    // lies outside the list.
    const auto names = {std::string_view("Simple"), std::string_view("Sliced"), std::string_view("Tiled")};
    int value = 0;
    EXPECT_TRUE(reader.ReadEnum("byName", value, names));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(reader.ReadEnum("byNumber", value, names));
    EXPECT_EQ(value, 2);
    for (const char* bad : {"unknown", "outside", "float"})
    {
        // Cleared for each case, so every bad value has to log the accepted names itself.
        log.Clear();
        EXPECT_FALSE(reader.ReadEnum(bad, value, names)) << bad;
        EXPECT_EQ(value, 2) << bad;
        EXPECT_TRUE(log.Contains("Simple, Sliced, Tiled")) << bad;
    }
}

TEST(FieldReader, ATrackedReaderReportsTheMembersNobodyRead)
{
    auto document = Parse(R"({"read": 1, "unread": 2, "whole": {"a": 1}, "list": [{"x": 1, "y": 2}, {"z": 3}],
        "text": {"kept": true}})");
    auto reader = document.Root("test").Tracked();
    int n = 0;
    reader.Read("read", n);
    reader.Read("whole", n); // a wrong type still counts as read: the error was reported then
    reader.Items("list")[0].Read("x", n);
    reader.Child("text").Dump();
    // Nested members are reported by path, and not in document order: "unread" stands before
    // "list" in the text. Dumping "text" counts as reading all of it, so "kept" is absent.
    EXPECT_EQ(reader.UnreadKeys(), (std::vector<std::string>{"list[0].y", "unread"}));
    // Without a record nothing is tracked.
    EXPECT_TRUE(document.Root("test").UnreadKeys().empty());
}
