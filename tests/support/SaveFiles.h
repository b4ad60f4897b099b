#pragma once

#include "framework/persistence/MsgPack.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Testing {

/// The record saved in `file`; the test fails when the file does not decode.
template <class Record>
Record ReadRecord(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    Record record{};
    EXPECT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(bytes), record)) << file;
    return record;
}

/// Leaves `record` in `file`, as an earlier run of the game would have.
template <class Record>
void WriteRecord(const std::filesystem::path& file, const Record& record)
{
    const std::vector<uint8_t> bytes = Framework::MsgPackEncode(record);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// The bytes of a hex text file ("92 cb 41 ...").
inline std::vector<uint8_t> ReadHexFile(const std::string& path)
{
    std::ifstream file(path);
    std::vector<uint8_t> bytes;
    std::string word;
    while (file >> word)
    {
        bytes.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
    }
    return bytes;
}

/// Copies every save file (".gd") of one data folder into another, as the next run finds them.
inline void CopySaves(const std::filesystem::path& from, const std::filesystem::path& to)
{
    for (const auto& entry : std::filesystem::directory_iterator(from))
    {
        if (entry.path().extension() == ".gd")
        {
            std::filesystem::copy_file(
                entry.path(), to / entry.path().filename(), std::filesystem::copy_options::overwrite_existing);
        }
    }
}

} // namespace Testing
