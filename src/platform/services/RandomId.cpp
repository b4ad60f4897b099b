/*
 * Returns the identifier stored in a file, or makes a new one and tries to store it for the next
 * run. The caller gets an identifier even when the file cannot be written; that failure costs only
 * its persistence and is logged.
 */
#include "platform/services/RandomId.h"

#include "platform/core/LogSink.h"
#include "platform/io/AtomicFile.h"

#include <algorithm>
#include <random>
#include <vector>

namespace Platform {

namespace {
constexpr std::string_view kLogClass = "PlatformServices";
constexpr size_t kLength = 32;

// Accepts just the form NewId produces; upper-case digits count as damage.
bool IsId(const std::string& text)
{
    return text.size() == kLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string NewId()
{
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (size_t i = 0; i < kLength; i++)
    {
        id.push_back(kHex[device() % 16]);
    }
    return id;
}
} // namespace

std::string KeptRandomId(const std::filesystem::path& dataDir, std::string_view fileName, std::string_view what)
{
    if (dataDir.empty())
    {
        return NewId();
    }
    const auto file = dataDir / fileName;
    std::vector<uint8_t> bytes;
    std::string error;
    // A file that is missing or cannot be read leads to a new identifier without a warning here.
    if (AtomicFile::Read(file, 256, bytes, error) == AtomicFile::EReadResult::Read)
    {
        std::string text(bytes.begin(), bytes.end());
        // The stored text ends in a line break, so 32 digits plus "\r\n" are trimmed from 34
        // characters to 32 before the check.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        {
            text.pop_back();
        }
        if (IsId(text))
        {
            return text;
        }
        LogLine(ELogLevel::Warning, kLogClass, "The stored " + std::string(what) + " is damaged; a new one is made");
    }
    std::string id = NewId();
    const std::string text = id + "\n";
    const auto* data = reinterpret_cast<const uint8_t*>(text.data());
    auto temporary = file;
    temporary += ".tmp";
    if (!AtomicFile::Write(file, temporary, std::span<const uint8_t>(data, text.size()), error))
    {
        LogLine(ELogLevel::Warning, kLogClass, "Cannot keep the " + std::string(what) + ": " + error);
    }
    return id;
}

} // namespace Platform
