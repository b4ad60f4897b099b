/*
 * Unpacks an in-memory ZIP into a folder and packs loose files into a new archive. Decompress
 * checks the entry count, resolves the real path of the folder, then takes the entries one by one:
 * name check, real parent check, read within the remaining byte budget, write. A doubtful entry is
 * skipped and the loop goes on, while a read or write failure ends the run.
 */
#include "framework/zip/Zip.h"

#include "framework/log/Log.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/ZipArchive.h"

#include <system_error>

namespace Framework {

namespace {

constexpr std::string_view kLogClass = "Zip";

// Compares whole path components, not characters, so /data/out2 is not inside /data/out although
// the text starts the same. A path equal to the root counts as inside. Both paths must already be
// canonical, since links and dot steps are not resolved here.
bool IsInside(const std::filesystem::path& root, const std::filesystem::path& candidate)
{
    auto rootIt = root.begin();
    auto it = candidate.begin();
    for (; rootIt != root.end(); ++rootIt, ++it)
    {
        if (it == candidate.end() || *it != *rootIt)
        {
            return false;
        }
    }
    return true;
}

} // namespace

bool Zip::IsSafeEntryName(std::string_view name)
{
    // Joining an absolute name to a path with operator/ would drop the root, so a leading slash is
    // refused.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos
        || name.find('\0') != std::string_view::npos)
    {
        return false;
    }
    if (name.size() >= 2 && name[1] == ':')
    {
        return false;
    }
    size_t start = 0;
    while (start <= name.size())
    {
        // Without the min, the last component would give npos, and npos + 1 wraps to 0 and
        // restarts the scan. Only a whole ".." component is refused: "a/../b" fails, "a..b"
        // passes.
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..")
        {
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool Zip::Compress(
    const std::filesystem::path& filename, const std::vector<std::filesystem::path>& files, std::string& error)
{
    std::vector<Platform::ZipSource> sources;
    sources.reserve(files.size());
    for (const auto& file : files)
    {
        sources.push_back({file, file.filename().string()});
    }
    return Platform::WriteZipArchive(filename, sources, error);
}

bool Zip::Decompress(
    std::span<const uint8_t> data, const std::filesystem::path& folder, std::string& error, const ZipLimits& limits)
{
    auto reader = Platform::ZipReader::Open(data, error);
    if (!reader)
    {
        return false;
    }
    const auto& entries = reader->Entries();
    if (entries.size() > limits.maxEntries)
    {
        error = "the archive holds " + std::to_string(entries.size()) + " entries, more than "
            + std::to_string(limits.maxEntries);
        return false;
    }

    std::error_code code;
    std::filesystem::create_directories(folder, code);
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder, code);
    if (code)
    {
        error = "cannot open the folder " + folder.string() + ": " + code.message();
        return false;
    }

    uint64_t written = 0;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const Platform::ZipEntryInfo& entry = entries[i];
        if (!IsSafeEntryName(entry.name) || entry.isSymlink)
        {
            Log::Warn(kLogClass, "Skipped the archive entry \"{0}\": it would not stay in the folder", entry.name);
            continue;
        }
        const std::filesystem::path target = (root / entry.name).lexically_normal();
        if (entry.isDirectory)
        {
            std::filesystem::create_directories(target, code);
            continue;
        }
        std::filesystem::create_directories(target.parent_path(), code);
        // A folder of the path that is a link to elsewhere would carry the file out of the folder.
        const std::filesystem::path realParent = std::filesystem::weakly_canonical(target.parent_path(), code);
        if (code || !IsInside(root, realParent))
        {
            Log::Warn(kLogClass, "Skipped the archive entry \"{0}\": its folder leads out of the target", entry.name);
            continue;
        }
        // The total allowance shrinks with each file. With the default limits and 100 MiB written,
        // 28 MiB is left, so that is the budget instead of the 64 MiB per entry.
        const uint64_t budget = std::min(limits.maxEntryBytes, limits.maxTotalBytes - written);
        if (!reader->ReadEntry(i, budget, bytes, error))
        {
            return false;
        }
        written += bytes.size();
        // Builds on the resolved parent, so the path written is the one just checked. For a.txt
        // the temporary is .a.txt.unzip beside it.
        const std::filesystem::path finalPath = realParent / target.filename();
        const std::filesystem::path temporary = realParent / ("." + target.filename().string() + ".unzip");
        if (!Platform::AtomicFile::Write(finalPath, temporary, bytes, error))
        {
            return false;
        }
    }
    return true;
}

} // namespace Framework
