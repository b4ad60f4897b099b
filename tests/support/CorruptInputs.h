#pragma once

#include "framework/persistence/MsgPack.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Testing {

/// One damaged save file made from a good one.
struct CorruptInput
{
    std::string name;
    std::vector<uint8_t> bytes;
    /// A strict prefix of a record can never be a complete record.
    bool mustFail = false;
};

/// Damaged variants of `good`: empty, truncated at every byte, every byte replaced by values of
/// other types, length headers claiming gigabytes spliced in, random bit flips, deep nesting.
inline std::vector<CorruptInput> MakeCorruptInputs(const std::vector<uint8_t>& good)
{
    std::vector<CorruptInput> cases;
    cases.push_back({"Empty", {}, true});
    // Bounded so that large records stay quick: every byte of the first 2 KiB, then a sample.
    std::vector<size_t> positions;
    for (size_t i = 0; i < good.size(); i++)
    {
        if (i < 2048 || i % 97 == 0 || i + 8 > good.size())
        {
            positions.push_back(i);
        }
    }
    for (size_t at : positions)
    {
        cases.push_back(
            {"TruncatedAt" + std::to_string(at),
             std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(at)),
             true});
    }
    // Other types in every position: nil, true, "", an int, a lone float64 tag, an invalid UTF-8
    // byte (also a negative fixint), the never-used tag and a 15-element array.
    const uint8_t replacements[] = {0xc0, 0xc3, 0xa0, 0x7f, 0xcb, 0xff, 0xc1, 0x9f};
    for (size_t at : positions)
    {
        for (uint8_t replacement : replacements)
        {
            if (good[at] == replacement)
            {
                continue;
            }
            std::vector<uint8_t> bytes = good;
            bytes[at] = replacement;
            cases.push_back({"Byte" + std::to_string(at) + "Is" + std::to_string(replacement), std::move(bytes)});
        }
    }
    // Headers that claim far more than the file holds, and numbers at their limits.
    const std::vector<std::vector<uint8_t>> headers{
        {0xdd, 0xff, 0xff, 0xff, 0xff},                         // array of 4 billion
        {0xdf, 0xff, 0xff, 0xff, 0xff},                         // map of 4 billion
        {0xdb, 0xff, 0xff, 0xff, 0xff},                         // str of 4 GiB
        {0xc6, 0xff, 0xff, 0xff, 0xff},                         // bin of 4 GiB
        {0xc9, 0xff, 0xff, 0xff, 0xff, 0x01},                   // ext of 4 GiB
        {0xcf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, // uint64 max
        {0xd3, 0x80, 0, 0, 0, 0, 0, 0, 0},                      // int64 min
        {0xcb, 0x7f, 0xf8, 0, 0, 0, 0, 0, 0},                   // NaN
        {0xcb, 0x7f, 0xef, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, // double max
    };
    for (size_t at : positions)
    {
        for (size_t h = 0; h < headers.size(); h++)
        {
            std::vector<uint8_t> bytes = good;
            const size_t end = std::min(bytes.size(), at + 1);
            bytes.erase(
                bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(end));
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), headers[h].begin(), headers[h].end());
            cases.push_back({"Header" + std::to_string(h) + "At" + std::to_string(at), std::move(bytes)});
        }
    }
    std::mt19937 random(20260101u);
    for (int i = 0; i < 300 && !good.empty(); i++)
    {
        std::vector<uint8_t> bytes = good;
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int f = 0; f < flips; f++)
        {
            bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
        }
        cases.push_back({"BitFlips" + std::to_string(i), std::move(bytes)});
    }
    cases.push_back({"DeepNesting", std::vector<uint8_t>(100000, 0x91), false});
    cases.push_back({"GarbageText", {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'}, false});
    return cases;
}

/// Feeds a save record's formatter every damaged variant of `sample`'s bytes. None may crash,
/// hang or allocate beyond the input (run under the sanitizer build to see memory faults);
/// every truncated file must be refused; bytes after a complete record leave it readable; a
/// variant that happens to decode must encode again.
template <Framework::HasMsgPackFormatter T>
void ExpectSurvivesCorruptInputs(const T& sample)
{
    const std::vector<uint8_t> good = Framework::MsgPackEncode(sample);
    {
        T decoded{};
        ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(good), decoded)) << "the good record must decode";
    }
    for (const CorruptInput& input : MakeCorruptInputs(good))
    {
        SCOPED_TRACE(input.name);
        T decoded{};
        std::string error;
        const bool ok = Framework::MsgPackDecode(std::span<const uint8_t>(input.bytes), decoded, &error);
        if (input.mustFail)
        {
            EXPECT_FALSE(ok);
            EXPECT_FALSE(error.empty());
        }
        if (ok)
        {
            (void)Framework::MsgPackEncode(decoded);
        }
    }
    std::vector<uint8_t> trailing = good;
    trailing.insert(trailing.end(), {0xc0, 0x01, 0xff, 0xdd});
    T decoded{};
    size_t consumed = 0;
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(trailing), decoded, nullptr, &consumed));
    EXPECT_EQ(consumed, good.size());
    if constexpr (std::equality_comparable<T>)
    {
        EXPECT_TRUE(decoded == sample) << "bytes after the record changed it";
    }
}

} // namespace Testing
