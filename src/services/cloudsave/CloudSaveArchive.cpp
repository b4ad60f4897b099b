/*
 * Turns the save files of a data folder into one zip and back again. Restoring goes in stages:
 * unpack into a staging folder, check each file there, write a journal of the names to move,
 * rename the files into place, then delete local save files the archive lacked. The journal marks
 * the point of no return: staged files without one are discarded at the next start, while a
 * journal makes the next start repeat the remaining moves. For that, CompletePendingRestore has to
 * run before the saves are read. Both paths share the checks and the move loop.
 */
#include "services/cloudsave/CloudSaveArchive.h"

#include "framework/log/Log.h"
#include "framework/persistence/MsgPack.h"
#include "framework/zip/Zip.h"
#include "platform/io/AtomicFile.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace Services::CloudSave {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLogClass = "CloudSaveArchive";
constexpr std::string_view kStagingFolder = ".restore";
constexpr std::string_view kJournal = ".restore-journal";
// Upper limit for one unpacked save file; Restore hands it to the read, and a file that cannot be
// read within it fails the whole restore.
constexpr uintmax_t kMaxSaveFileBytes = 64ull * 1024 * 1024;

// Lists the "*.gd" files directly in the folder, without descending. A folder that cannot be
// opened gives an empty list, not an error. Directory order is unspecified, so the result is
// sorted to make archive and journal order repeatable.
std::vector<fs::path> TopLevelSaveFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code code;
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code))
    {
        // is_regular_file follows links, so the extra is_symlink test is what keeps out a link to
        // a regular file.
        if (it->path().extension() == ".gd" && it->is_regular_file(code) && !it->is_symlink(code))
        {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

/// A save file name of the data folder itself: no folder part, nothing hidden, nothing but the
/// characters save file names are made of.
bool IsPlainSaveFileName(const std::string& name)
{
    // The shortest name accepted is one character plus the extension, such as "a.gd". Refusing a
    // leading dot also rules out names starting with "..".
    if (name.size() < 4 || name.size() > 255 || name.front() == '.' || name.compare(name.size() - 3, 3, ".gd") != 0)
    {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
            || c == '.';
    });
}

/// Nothing of a restore may lead out of the data folder: the staging folder must be a folder of
/// its own (or gone, every move done), and each file to move a plain file in it (or gone, moved).
bool StaysInside(const fs::path& dataDir, const std::vector<std::string>& names, std::string& error)
{
    const fs::path staging = dataDir / kStagingFolder;
    std::error_code code;
    // symlink_status looks at the entry itself, so a link to a folder reports as a link and is
    // refused below, where status would report a folder.
    const fs::file_type stagingType = fs::symlink_status(staging, code).type();
    if (stagingType == fs::file_type::not_found)
    {
        return true;
    }
    if (stagingType != fs::file_type::directory)
    {
        error = std::string(kStagingFolder) + " is not a folder of the data folder";
        return false;
    }
    for (const std::string& name : names)
    {
        if (!IsPlainSaveFileName(name))
        {
            error = "the restore names '" + name + "', which is not a save file of the data folder";
            return false;
        }
        const fs::file_type type = fs::symlink_status(staging / name, code).type();
        if (type != fs::file_type::not_found && type != fs::file_type::regular)
        {
            error = name + " in " + std::string(kStagingFolder) + " is not a plain file";
            return false;
        }
    }
    return true;
}

bool FinishMoves(const fs::path& dataDir, const std::vector<std::string>& names, std::string& error)
{
    if (!StaysInside(dataDir, names, error))
    {
        return false;
    }
    const fs::path staging = dataDir / kStagingFolder;
    for (const std::string& name : names)
    {
        std::error_code code;
        const fs::path from = staging / name;
        if (fs::symlink_status(from, code).type() == fs::file_type::not_found)
        {
            continue; // moved before a crash
        }
        fs::rename(from, dataDir / name, code);
        if (code)
        {
            error = "cannot move " + name + " into place: " + code.message();
            return false;
        }
    }
    std::error_code code;
    // Reached only when no move is left, so the journal has done its work. Errors of this cleanup
    // are ignored, as the files are already in place.
    fs::remove(dataDir / kJournal, code);
    fs::remove_all(staging, code);
    return true;
}

} // namespace

bool CloudSaveArchive::IsSaveRecord(std::span<const uint8_t> bytes)
{
    if (bytes.empty())
    {
        return false;
    }
    const uint8_t first = bytes[0];
    // The three MessagePack array forms: 0x90 to 0x9f carry the length in the low four bits, 0xdc
    // and 0xdd are followed by a 16-bit or 32-bit length.
    const bool isArray = (first & 0xf0) == 0x90 || first == 0xdc || first == 0xdd;
    if (!isArray)
    {
        return false;
    }
    Framework::MsgPackReader reader(bytes);
    // Skip walks over one whole value and AtEnd demands that nothing follows. The bytes 93 01 02
    // 03 pass as an array of three; with one more byte behind them they fail.
    return reader.Skip() && reader.Ok() && reader.AtEnd();
}

// Writes the archive to disk first and then reads it back into `out`. The archive's own extension
// is not ".gd", so it never packs itself.
bool CloudSaveArchive::Pack(const fs::path& dataDir, std::vector<uint8_t>& out, std::string& error)
{
    const fs::path archive = dataDir / kArchiveName;
    std::error_code code;
    fs::remove(archive, code);
    if (!Framework::Zip::Compress(archive, TopLevelSaveFiles(dataDir), error))
    {
        return false;
    }
    const auto result = Platform::AtomicFile::Read(archive, 256ull * 1024 * 1024, out, error);
    return result == Platform::AtomicFile::EReadResult::Read;
}

ERestoreResult CloudSaveArchive::Restore(std::span<const uint8_t> data, const fs::path& dataDir, std::string& error)
{
    const fs::path staging = dataDir / kStagingFolder;
    std::error_code code;
    // Leftovers of an earlier attempt must go first, or their "*.gd" files would be listed below
    // as if this archive had held them.
    fs::remove_all(staging, code);
    if (!Framework::Zip::Decompress(data, staging, error))
    {
        fs::remove_all(staging, code);
        return ERestoreResult::DamagedArchive;
    }
    const std::vector<fs::path> files = TopLevelSaveFiles(staging);
    if (files.empty())
    {
        error = "the archive holds no save files";
        fs::remove_all(staging, code);
        return ERestoreResult::NoSaveFiles;
    }
    std::vector<std::string> names;
    for (const fs::path& file : files)
    {
        std::vector<uint8_t> bytes;
        // The content is checked before the name, so one unreadable "*.gd" refuses the whole
        // restore, whereas a sound record with an unusual name is merely left out.
        if (Platform::AtomicFile::Read(file, kMaxSaveFileBytes, bytes, error) != Platform::AtomicFile::EReadResult::Read
            || !IsSaveRecord(bytes))
        {
            error = file.filename().string() + " is not a readable save record";
            fs::remove_all(staging, code);
            return ERestoreResult::UnreadableSaveFile;
        }
        if (!IsPlainSaveFileName(file.filename().string()))
        {
            Framework::Log::Warn(
                kLogClass,
                "The cloud copy's {0} is not a save file of this game; it is left out",
                file.filename().string());
            continue;
        }
        names.push_back(file.filename().string());
    }
    // Files were found, but each had a name that was left out. Going on would reach the deletion
    // at the end with an empty list and remove every local save file.
    if (names.empty())
    {
        error = "the archive holds no save files";
        fs::remove_all(staging, code);
        return ERestoreResult::NoSaveFiles;
    }

    // One name per line, for example "a.gd\nb.gd\n". The accepted names cannot contain a line
    // break, so CompletePendingRestore can split the text without escaping.
    std::string journal;
    for (const std::string& name : names)
    {
        journal += name + "\n";
    }
    // Must come after the last check and before the first rename: from here on a restart carries
    // the restore through instead of discarding it.
    if (!Platform::AtomicFile::Write(
            dataDir / kJournal,
            dataDir / (std::string(kJournal) + ".tmp"),
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(journal.data()), journal.size()),
            error))
    {
        fs::remove_all(staging, code);
        return ERestoreResult::WriteFailed;
    }
    if (!FinishMoves(dataDir, names, error))
    {
        return ERestoreResult::WriteFailed;
    }
    // The copy is the whole progress: a feature without a file in it was at its start there, so a
    // newer local file of it must not outlive the restore (a new player's copy holds no coins file).
    for (const fs::path& file : TopLevelSaveFiles(dataDir))
    {
        if (std::find(names.begin(), names.end(), file.filename().string()) == names.end())
        {
            fs::remove(file, code);
        }
    }
    Framework::Log::Notice(kLogClass, "Restored {0} save files from the cloud copy", names.size());
    return ERestoreResult::Restored;
}

void CloudSaveArchive::CompletePendingRestore(const fs::path& dataDir)
{
    std::vector<uint8_t> bytes;
    std::string error;
    // Anything but a successful read counts as having no journal, and then a staging folder is
    // thrown away.
    if (Platform::AtomicFile::Read(dataDir / kJournal, std::uintmax_t{1024} * 1024, bytes, error)
        != Platform::AtomicFile::EReadResult::Read)
    {
        std::error_code code;
        if (fs::exists(dataDir / kStagingFolder, code))
        {
            // Staged but never journalled: the restore had not begun to move anything.
            fs::remove_all(dataDir / kStagingFolder, code);
        }
        return;
    }
    std::vector<std::string> names;
    std::string line;
    for (uint8_t byte : bytes)
    {
        // A name is taken only when its line break is reached; empty lines are skipped.
        if (byte == '\n')
        {
            if (!line.empty())
            {
                names.push_back(line);
            }
            line.clear();
        }
        else
        {
            line.push_back(static_cast<char>(byte));
        }
    }
    if (!StaysInside(dataDir, names, error))
    {
        // A journal or staging folder that leads elsewhere was not written by a restore: the
        // save files stay as they are, and neither is ever followed. Only the link is removed,
        // never what it points at.
        Framework::Log::Error(
            kLogClass,
            "Refused to finish a restore of the save files: {0}; the save files are left as they are",
            error);
        std::error_code code;
        fs::remove(dataDir / kJournal, code);
        // A real staging folder is left alone here. With the journal gone, the next call discards
        // it as never journalled.
        if (fs::symlink_status(dataDir / kStagingFolder, code).type() == fs::file_type::symlink)
        {
            fs::remove(dataDir / kStagingFolder, code);
        }
        return;
    }
    if (FinishMoves(dataDir, names, error))
    {
        Framework::Log::Warn(kLogClass, "Finished a restore of the save files that was cut short");
    }
    else
    {
        Framework::Log::Error(kLogClass, "Cannot finish a restore of the save files: {0}", error);
    }
}

} // namespace Services::CloudSave
