#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Testing {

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
