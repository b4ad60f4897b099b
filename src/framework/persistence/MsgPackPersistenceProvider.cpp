#include "framework/persistence/MsgPackPersistenceProvider.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/AtomicFile.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Framework {

namespace {
constexpr std::string_view kLogClass = "MsgPackPersistenceProvider";

/// Per save file: one write at a time, and the number of the newest write requested and
/// written, so that an older record never replaces a newer one.
struct FileState
{
    std::mutex writing;
    uint64_t requested = 0;
    uint64_t written = 0;
    /// An unreadable file that could not be set aside: it is never written over.
    bool keepOut = false;
    /// The record of the newest write asked for while it still waits for the worker, so that a
    /// read in the meantime sees it rather than the older file. Guarded by `s_filesMutex`.
    std::shared_ptr<const std::vector<uint8_t>> queued;
    uint64_t queuedSequence = 0;
    /// What the file holds as far as this process knows (the record last read from it or written
    /// to it) and which file that was, so that a write of the same bytes can be left out. Guarded
    /// by `writing`.
    std::shared_ptr<const std::vector<uint8_t>> known;

    struct stat knownFile
    { };
};

/// Whether `a` and `b` are the same file, unchanged in between (a replacement is another inode, a
/// rewrite in place another size or modification time).
bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
        && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

/// Notes that the file now holds `bytes`; forgets what it held when it cannot be inspected.
void Remember(FileState& state, const std::filesystem::path& filename, std::span<const uint8_t> bytes)
{
    if (::stat(filename.c_str(), &state.knownFile) != 0)
    {
        state.known.reset();
        return;
    }
    state.known = std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end());
}

/// Whether the file still holds exactly `bytes`, as this process last saw it.
bool Holds(const FileState& state, const std::filesystem::path& filename, std::span<const uint8_t> bytes)
{
    if (!state.known || state.known->size() != bytes.size()
        || !std::equal(bytes.begin(), bytes.end(), state.known->begin()))
    {
        return false;
    }

    struct stat now
    { };

    return ::stat(filename.c_str(), &now) == 0 && SameFile(now, state.knownFile);
}

std::mutex s_filesMutex;
std::map<std::string, std::shared_ptr<FileState>> s_files;

std::shared_ptr<FileState> StateOf(const std::filesystem::path& filename)
{
    std::lock_guard lock(s_filesMutex);
    auto& state = s_files[filename.lexically_normal().string()];
    if (!state)
    {
        state = std::make_shared<FileState>();
    }
    return state;
}

std::mutex s_hookMutex;
std::function<void(const std::filesystem::path&)> s_writtenHook;

void Written(const std::filesystem::path& filename)
{
    std::function<void(const std::filesystem::path&)> hook;
    {
        std::lock_guard lock(s_hookMutex);
        hook = s_writtenHook;
    }
    if (hook)
    {
        hook(filename);
    }
}

std::filesystem::path FolderOf(const std::filesystem::path& filename)
{
    return filename.has_parent_path() ? filename.parent_path() : std::filesystem::path(".");
}

std::filesystem::path JournalPath(const std::filesystem::path& folder)
{
    return folder / std::string(MsgPackPersistenceProvider::kJournalName);
}

constexpr char kJournalMagic[] = {'T', 'D', 'M', 'J', 1};
/// Every save file of the game fits in one group (a grant writes all pending records with it).
constexpr uint32_t kMaxJournalEntries = 64;
constexpr size_t kMaxJournalName = 255;

uint64_t Fnv1a(std::span<const uint8_t> bytes)
{
    uint64_t hash = 14695981039346656037ull;
    for (uint8_t b : bytes)
    {
        hash = (hash ^ b) * 1099511628211ull;
    }
    return hash;
}

void PutUnsigned(std::vector<uint8_t>& out, uint64_t value, size_t width)
{
    for (size_t i = 0; i < width; i++)
    {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

bool GetUnsigned(std::span<const uint8_t> bytes, size_t& at, size_t width, uint64_t& value)
{
    if (bytes.size() - at < width)
    {
        return false;
    }
    value = 0;
    for (size_t i = 0; i < width; i++)
    {
        value |= static_cast<uint64_t>(bytes[at + i]) << (8 * i);
    }
    at += width;
    return true;
}

/// A save file name of this folder: no folder part, nothing hidden, nothing but the characters
/// save file names are made of.
bool IsPlainSaveFileName(const std::string& name)
{
    if (name.size() < 4 || name.size() > kMaxJournalName || name.front() == '.'
        || name.compare(name.size() - 3, 3, ".gd") != 0)
    {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
            || c == '.';
    });
}

/// The standing journal of one folder: the records of the grouped files whose content the
/// folder's journal holds. Those files went into place without a flush of their own (the journal,
/// replayed after a crash, is their durable copy), so every later write of one of them goes
/// through the journal too, until the journal is settled: the files flushed, the journal removed.
struct FolderJournal
{
    std::mutex mutex;
    /// File name (no folder) to the record the journal holds for it. Guarded by `mutex`, which
    /// is always taken after the locks of the files.
    std::map<std::string, std::vector<uint8_t>> records;
    bool standing = false;
};

std::mutex s_journalsMutex;
std::map<std::string, std::shared_ptr<FolderJournal>> s_journals;

std::shared_ptr<FolderJournal> JournalOf(const std::filesystem::path& folder)
{
    std::lock_guard lock(s_journalsMutex);
    auto& journal = s_journals[folder.lexically_normal().string()];
    if (!journal)
    {
        journal = std::make_shared<FolderJournal>();
    }
    return journal;
}

/// A write whose file does not hold its record yet.
struct DueWrite
{
    const std::filesystem::path* filename = nullptr;
    std::span<const uint8_t> bytes;
    FileState* state = nullptr;
    uint64_t sequence = 0;
};

std::mutex s_recoveredMutex;
/// Per folder, the engine generation (plus one) that last read its journal.
std::map<std::string, uint64_t> s_recovered;

/// Settles the standing journals when a round of saves (a pause, a quit) ends.
void WatchRounds()
{
    static std::once_flag watching;
    std::call_once(
        watching, []() { Platform::AtomicFile::OnRoundEnd([]() { MsgPackPersistenceProvider::SettleJournals(); }); });
}

/// Flushes the files of the folder's standing journal and removes it; the journal's mutex is
/// held. A file that does not hold its record (its write failed after the journal) is written
/// first. False, with the journal left standing for the next start to replay, when a file
/// cannot be made durable.
bool SettleLocked(const std::filesystem::path& folder, FolderJournal& journal)
{
    if (!journal.standing)
    {
        return true;
    }
    std::error_code ec;
    if (std::filesystem::symlink_status(JournalPath(folder), ec).type() == std::filesystem::file_type::not_found)
    {
        // The folder or its journal was removed behind the game's back: nothing is left to settle.
        journal.records.clear();
        journal.standing = false;
        return true;
    }
    bool settled = true;
    for (const auto& [name, bytes] : journal.records)
    {
        const std::filesystem::path file = folder / name;
        std::vector<uint8_t> content;
        std::string error;
        const bool holds = Platform::AtomicFile::Read(file, MsgPackPersistenceProvider::kMaxFileBytes, content, error)
                == Platform::AtomicFile::EReadResult::Read
            && content == bytes;
        const bool durable = holds ? Platform::AtomicFile::FlushFile(file, error)
                                   : Platform::AtomicFile::Write(
                                       file,
                                       MsgPackPersistenceProvider::TemporaryPath(file),
                                       bytes,
                                       error,
                                       Platform::AtomicFile::EFolderFlush::Caller);
        if (!durable)
        {
            Log::Error(kLogClass, "Cannot settle {0}: {1}", file.string(), error);
            settled = false;
        }
    }
    if (!settled)
    {
        Log::Error(kLogClass, "The save journal of {0} stays; the next start completes its files", folder.string());
        return false;
    }
    // The renames are durable before the journal goes, and its removal before any of its files
    // is written without it.
    Platform::AtomicFile::FlushFolder(folder);
    ::unlink(JournalPath(folder).c_str());
    Platform::AtomicFile::FlushFolder(folder);
    journal.records.clear();
    journal.standing = false;
    return true;
}

/// Puts the due files in place: one file that no standing journal holds is replaced by itself;
/// otherwise the journal, with every record it holds and the new ones, is written and flushed
/// first, and then each file is renamed into place without a flush of its own. The folder's
/// journal mutex is held. False when a file was not written (logged).
bool PutInPlace(const std::filesystem::path& folder, FolderJournal& journal, std::span<const DueWrite> due)
{
    bool throughJournal = due.size() > 1;
    for (const DueWrite& write : due)
    {
        throughJournal =
            throughJournal || (journal.standing && journal.records.contains(write.filename->filename().string()));
    }
    std::string error;
    auto content = Platform::AtomicFile::EContentFlush::Now;
    auto flush = Platform::AtomicFile::EFolderFlush::Durable;
    if (throughJournal)
    {
        std::map<std::string, std::vector<uint8_t>> records = journal.records;
        for (const DueWrite& write : due)
        {
            records[write.filename->filename().string()].assign(write.bytes.begin(), write.bytes.end());
        }
        if (records.size() > kMaxJournalEntries && SettleLocked(folder, journal))
        {
            records.clear();
            for (const DueWrite& write : due)
            {
                records[write.filename->filename().string()].assign(write.bytes.begin(), write.bytes.end());
            }
        }
        if (records.size() > kMaxJournalEntries)
        {
            // A journal that the next start would refuse to replay must not be written.
            Log::Error(kLogClass, "Cannot save {0} files in one group", records.size());
            return false;
        }
        std::vector<SaveGroupEntry> entries;
        entries.reserve(records.size());
        for (const auto& [name, bytes] : records)
        {
            entries.push_back({folder / name, bytes});
        }
        const std::filesystem::path path = JournalPath(folder);
        std::filesystem::path prefix = path;
        prefix += std::string(MsgPackPersistenceProvider::kTemporarySuffix);
        // The journal must be durable before the first of its files is renamed.
        if (!Platform::AtomicFile::Write(
                path,
                prefix,
                MsgPackPersistenceProvider::EncodeJournal(entries),
                error,
                Platform::AtomicFile::EFolderFlush::Now))
        {
            Log::Error(kLogClass, "Cannot save {0}: {1}", path.string(), error);
            return false;
        }
        journal.records = std::move(records);
        journal.standing = true;
        WatchRounds();
        content = Platform::AtomicFile::EContentFlush::Journalled;
        flush = Platform::AtomicFile::EFolderFlush::Caller;
    }
    bool written = true;
    for (const DueWrite& write : due)
    {
        Log::Notice(kLogClass, "Saving data to {0}", write.filename->string());
        if (!Platform::AtomicFile::Write(
                *write.filename,
                MsgPackPersistenceProvider::TemporaryPath(*write.filename),
                write.bytes,
                error,
                flush,
                content))
        {
            // The record stays pending; behind a journal, the settle or the next start also puts
            // it in place.
            write.state->known.reset();
            Log::Error(kLogClass, "Cannot save {0}: {1}", write.filename->string(), error);
            written = false;
            continue;
        }
        Remember(*write.state, *write.filename, write.bytes);
        write.state->written = write.sequence;
        Written(*write.filename);
    }
    return written;
}

} // namespace

void MsgPackPersistenceProvider::SettleJournals()
{
    std::vector<std::pair<std::string, std::shared_ptr<FolderJournal>>> journals;
    {
        std::lock_guard lock(s_journalsMutex);
        journals.assign(s_journals.begin(), s_journals.end());
    }
    for (const auto& [folder, journal] : journals)
    {
        std::lock_guard lock(journal->mutex);
        SettleLocked(folder, *journal);
    }
}

void MsgPackPersistenceProvider::SetWrittenHook(std::function<void(const std::filesystem::path& filename)> hook)
{
    std::lock_guard lock(s_hookMutex);
    s_writtenHook = std::move(hook);
}

std::vector<uint8_t> MsgPackPersistenceProvider::EncodeJournal(std::span<const SaveGroupEntry> entries)
{
    std::vector<uint8_t> out(std::begin(kJournalMagic), std::end(kJournalMagic));
    PutUnsigned(out, entries.size(), 4);
    for (const SaveGroupEntry& entry : entries)
    {
        const std::string name = entry.filename.filename().string();
        PutUnsigned(out, name.size(), 2);
        out.insert(out.end(), name.begin(), name.end());
        PutUnsigned(out, entry.bytes.size(), 8);
        out.insert(out.end(), entry.bytes.begin(), entry.bytes.end());
    }
    PutUnsigned(out, Fnv1a(out), 8);
    return out;
}

std::optional<std::vector<SaveGroupEntry>>
MsgPackPersistenceProvider::DecodeJournal(std::span<const uint8_t> bytes, std::string& error)
{
    constexpr size_t kMagicSize = sizeof(kJournalMagic);
    if (bytes.size() < kMagicSize + 4 + 8 || std::memcmp(bytes.data(), kJournalMagic, kMagicSize) != 0)
    {
        error = "not a save journal";
        return std::nullopt;
    }
    const size_t body = bytes.size() - 8;
    size_t at = body;
    uint64_t checksum = 0;
    GetUnsigned(bytes, at, 8, checksum);
    if (checksum != Fnv1a(bytes.first(body)))
    {
        error = "the journal's checksum does not match";
        return std::nullopt;
    }
    const std::span<const uint8_t> content = bytes.first(body);
    at = kMagicSize;
    uint64_t count = 0;
    GetUnsigned(content, at, 4, count);
    if (count == 0 || count > kMaxJournalEntries)
    {
        error = "the journal holds " + std::to_string(count) + " files";
        return std::nullopt;
    }
    std::vector<SaveGroupEntry> entries;
    for (uint64_t i = 0; i < count; i++)
    {
        uint64_t nameSize = 0;
        if (!GetUnsigned(content, at, 2, nameSize) || content.size() - at < nameSize)
        {
            error = "the journal is cut short";
            return std::nullopt;
        }
        std::string name(reinterpret_cast<const char*>(content.data() + at), static_cast<size_t>(nameSize));
        at += static_cast<size_t>(nameSize);
        if (!IsPlainSaveFileName(name))
        {
            error = "the journal names a file that is not a save file of its folder";
            return std::nullopt;
        }
        uint64_t size = 0;
        if (!GetUnsigned(content, at, 8, size) || size > kMaxFileBytes || content.size() - at < size)
        {
            error = "the journal is cut short";
            return std::nullopt;
        }
        SaveGroupEntry entry;
        entry.filename = name;
        entry.bytes.assign(
            content.begin() + static_cast<std::ptrdiff_t>(at),
            content.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += static_cast<size_t>(size);
        entries.push_back(std::move(entry));
    }
    if (at != content.size())
    {
        error = "the journal has bytes after its files";
        return std::nullopt;
    }
    return entries;
}

void MsgPackPersistenceProvider::Recover(const std::filesystem::path& filename)
{
    const std::filesystem::path folder = FolderOf(filename);
    const uint64_t generation = Platform::Engine::HasCurrent() ? Platform::Engine::Current().Generation() + 1 : 1;
    std::lock_guard lock(s_recoveredMutex);
    uint64_t& seen = s_recovered[folder.lexically_normal().string()];
    if (seen == generation)
    {
        return;
    }
    seen = generation;
    {
        // Whatever journal an earlier engine of this process left is replayed from the disk below.
        auto standing = JournalOf(folder);
        std::lock_guard journalLock(standing->mutex);
        standing->records.clear();
        standing->standing = false;
    }
    const std::filesystem::path journal = JournalPath(folder);
    std::vector<uint8_t> bytes;
    std::string error;
    const auto read = Platform::AtomicFile::Read(journal, kMaxFileBytes, bytes, error);
    if (read == Platform::AtomicFile::EReadResult::Missing)
    {
        return;
    }
    std::optional<std::vector<SaveGroupEntry>> entries;
    if (read == Platform::AtomicFile::EReadResult::Read)
    {
        entries = DecodeJournal(bytes, error);
    }
    bool replayed = entries.has_value();
    if (entries)
    {
        for (SaveGroupEntry& entry : *entries)
        {
            const std::filesystem::path target = folder / entry.filename;
            auto state = StateOf(target);
            std::lock_guard fileLock(state->writing);
            if (state->keepOut)
            {
                continue;
            }
            std::string writeError;
            // Durable before the journal goes.
            if (!Platform::AtomicFile::Write(
                    target, TemporaryPath(target), entry.bytes, writeError, Platform::AtomicFile::EFolderFlush::Now))
            {
                state->known.reset();
                error = writeError;
                replayed = false;
                break;
            }
            Remember(*state, target, entry.bytes);
        }
    }
    if (replayed)
    {
        Log::Warn(kLogClass, "Completed the save that was cut off in {0}", folder.string());
        ::unlink(journal.c_str());
        Platform::AtomicFile::FlushFolder(folder);
        return;
    }
    // A journal that cannot be replayed whole must never be replayed later over newer files.
    Log::Error(kLogClass, "Cannot complete the save that was cut off in {0}: {1}", folder.string(), error);
    std::filesystem::path aside = journal;
    aside += std::string(kCorruptSuffix);
    std::string moveError;
    if (!Platform::AtomicFile::MoveAside(journal, aside, moveError))
    {
        Log::Error(kLogClass, moveError);
        ::unlink(journal.c_str());
    }
}

std::filesystem::path MsgPackPersistenceProvider::CorruptPath(const std::filesystem::path& filename)
{
    std::filesystem::path path = filename;
    path += std::string(kCorruptSuffix);
    return path;
}

std::filesystem::path MsgPackPersistenceProvider::TemporaryPath(const std::filesystem::path& filename)
{
    std::filesystem::path path = filename;
    path += std::string(kTemporarySuffix);
    return path;
}

ELoadStatus MsgPackPersistenceProvider::ReadBytes(const std::filesystem::path& filename, std::vector<uint8_t>& out)
{
    Setup();
    Recover(filename);
    Log::Notice(kLogClass, "Loading data from {0}", filename.string());
    auto state = StateOf(filename);
    {
        // The newest write asked for still waits on the worker: its record is what the file is
        // about to hold.
        std::lock_guard filesLock(s_filesMutex);
        if (state->queued && state->queuedSequence == state->requested)
        {
            out = *state->queued;
            Log::Notice(kLogClass, "Read the record still queued for writing");
            return ELoadStatus::Read;
        }
    }
    // A write of this file still running on the worker finishes first.
    std::lock_guard lock(state->writing);
    std::string error;
    switch (Platform::AtomicFile::Read(filename, kMaxFileBytes, out, error))
    {
        case Platform::AtomicFile::EReadResult::Missing:
            return ELoadStatus::Missing;
        case Platform::AtomicFile::EReadResult::Read:
            Log::Notice(kLogClass, "File found! Reading...");
            Remember(*state, filename, out);
            return ELoadStatus::Read;
        case Platform::AtomicFile::EReadResult::Failed:
            break;
    }
    Log::Error(kLogClass, error);
    return ELoadStatus::Unreadable;
}

void MsgPackPersistenceProvider::DropQueued(const std::filesystem::path& filename, uint64_t sequence)
{
    auto state = StateOf(filename);
    std::lock_guard lock(s_filesMutex);
    if (state->queuedSequence == sequence)
    {
        state->queued.reset();
        state->queuedSequence = 0;
    }
}

uint64_t MsgPackPersistenceProvider::NextSequence(
    const std::filesystem::path& filename, std::shared_ptr<const std::vector<uint8_t>> queued)
{
    auto state = StateOf(filename);
    std::lock_guard lock(s_filesMutex);
    const uint64_t sequence = ++state->requested;
    // A write done at once leaves no queued record newer than the file.
    state->queued = std::move(queued);
    state->queuedSequence = state->queued ? sequence : 0;
    return sequence;
}

bool MsgPackPersistenceProvider::WriteSequenced(
    const std::filesystem::path& filename, std::span<const uint8_t> bytes, uint64_t sequence)
{
    auto state = StateOf(filename);
    std::lock_guard lock(state->writing);
    if (state->written > sequence)
    {
        // A newer record of this file is already on the disk.
        return true;
    }
    if (state->keepOut)
    {
        Log::Error(kLogClass, "Cannot save {0}: the unreadable file there could not be set aside", filename.string());
        return false;
    }
    if (Holds(*state, filename, bytes))
    {
        // The file holds this record already: nothing to write, nothing to flush.
        state->written = sequence;
        return true;
    }
    std::error_code ignored;
    if (filename.has_parent_path())
    {
        std::filesystem::create_directories(filename.parent_path(), ignored);
    }
    const std::filesystem::path folder = FolderOf(filename);
    auto journal = JournalOf(folder);
    std::lock_guard journalLock(journal->mutex);
    const DueWrite write{&filename, bytes, state.get(), sequence};
    return PutInPlace(folder, *journal, std::span<const DueWrite>(&write, 1));
}

bool MsgPackPersistenceProvider::WriteGroupSequenced(
    std::vector<SaveGroupEntry> entries, const std::vector<uint64_t>& sequences)
{
    // Every file of the group is held for the whole group, always in the same order, so that
    // no other write of them can come between the journal and its removal.
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); i++)
    {
        order[i] = i;
    }
    std::vector<std::shared_ptr<FileState>> states;
    for (const SaveGroupEntry& entry : entries)
    {
        states.push_back(StateOf(entry.filename));
    }
    std::sort(order.begin(), order.end(), [&entries](size_t a, size_t b) {
        return entries[a].filename.lexically_normal() < entries[b].filename.lexically_normal();
    });
    std::vector<std::unique_lock<std::mutex>> locks;
    for (size_t i : order)
    {
        locks.emplace_back(states[i]->writing);
    }
    bool written = true;
    std::vector<size_t> due;
    for (size_t i = 0; i < entries.size(); i++)
    {
        if (states[i]->keepOut)
        {
            Log::Error(
                kLogClass,
                "Cannot save {0}: the unreadable file there could not be set aside",
                entries[i].filename.string());
            written = false;
        }
        else if (states[i]->written > sequences[i])
        {
            // A newer record already on the disk holds this state too.
        }
        else if (Holds(*states[i], entries[i].filename, entries[i].bytes))
        {
            // Unchanged since it was last written: the group's other files can go alone.
            states[i]->written = sequences[i];
        }
        else
        {
            due.push_back(i);
        }
    }
    if (due.empty())
    {
        return written;
    }
    const std::filesystem::path folder = FolderOf(entries[due.front()].filename);
    std::vector<DueWrite> writes;
    for (size_t i : due)
    {
        if (FolderOf(entries[i].filename).lexically_normal() != folder.lexically_normal())
        {
            Log::Error(kLogClass, "Cannot save {0} with files of another folder", entries[i].filename.string());
            return false;
        }
        writes.push_back({&entries[i].filename, entries[i].bytes, states[i].get(), sequences[i]});
    }
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    auto journal = JournalOf(folder);
    std::lock_guard journalLock(journal->mutex);
    return PutInPlace(folder, *journal, writes) && written;
}

bool MsgPackPersistenceProvider::WriteGroup(std::span<const SaveGroupEntry> entries)
{
    Setup();
    if (entries.empty())
    {
        return true;
    }
    Recover(entries.front().filename);
    std::vector<uint64_t> sequences;
    for (const SaveGroupEntry& entry : entries)
    {
        sequences.push_back(NextSequence(entry.filename));
    }
    return WriteGroupSequenced(std::vector<SaveGroupEntry>(entries.begin(), entries.end()), sequences);
}

void MsgPackPersistenceProvider::WriteGroupAsync(
    std::vector<SaveGroupEntry> entries, std::function<void(bool written)> onEnd)
{
    Setup();
    if (!entries.empty())
    {
        Recover(entries.front().filename);
    }
    std::vector<uint64_t> sequences;
    std::vector<std::filesystem::path> filenames;
    for (const SaveGroupEntry& entry : entries)
    {
        // Reads until the worker has written the group see its records.
        sequences.push_back(NextSequence(entry.filename, std::make_shared<const std::vector<uint8_t>>(entry.bytes)));
        filenames.push_back(entry.filename);
    }
    auto result = std::make_shared<bool>(false);
    Platform::Engine::Current().GetWorker().Post(
        [entries = std::move(entries), sequences, filenames = std::move(filenames), result]() mutable {
            *result = WriteGroupSequenced(std::move(entries), sequences);
            for (size_t i = 0; i < filenames.size(); i++)
            {
                DropQueued(filenames[i], sequences[i]);
            }
        },
        [result, onEnd = std::move(onEnd)]() {
            if (onEnd)
            {
                onEnd(*result);
            }
        });
}

bool MsgPackPersistenceProvider::WriteBytes(const std::filesystem::path& filename, std::span<const uint8_t> bytes)
{
    Setup();
    Recover(filename);
    return WriteSequenced(filename, bytes, NextSequence(filename));
}

void MsgPackPersistenceProvider::WriteBytesAsync(
    const std::filesystem::path& filename, std::vector<uint8_t> bytes, std::function<void(bool written)> onEnd)
{
    Setup();
    Recover(filename);
    // Numbered now, on the main thread, so that the order of requests decides which record wins.
    auto record = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    const uint64_t sequence = NextSequence(filename, record);
    auto result = std::make_shared<bool>(false);
    Platform::Engine::Current().GetWorker().Post(
        [filename, record, sequence, result]() {
            *result = WriteSequenced(filename, *record, sequence);
            DropQueued(filename, sequence);
        },
        [result, onEnd = std::move(onEnd)]() {
            if (onEnd)
            {
                onEnd(*result);
            }
        });
}

void MsgPackPersistenceProvider::Unreadable(const std::filesystem::path& filename, std::string_view reason)
{
    Log::Error(kLogClass, "Cannot read {0}: {1}", filename.string(), std::string(reason));
    auto state = StateOf(filename);
    std::lock_guard lock(state->writing);
    std::error_code ec;
    if (std::filesystem::symlink_status(filename, ec).type() == std::filesystem::file_type::not_found)
    {
        return;
    }
    std::string error;
    const std::filesystem::path aside = CorruptPath(filename);
    state->known.reset();
    if (Platform::AtomicFile::MoveAside(filename, aside, error))
    {
        Log::Warn(kLogClass, "Kept the unreadable save file as {0}; the game starts from a new record", aside.string());
    }
    else
    {
        state->keepOut = true;
        Log::Error(kLogClass, "{0}; the file is left alone and this feature is not saved in this session", error);
    }
}

void MsgPackPersistenceProvider::TrailingBytes(const std::filesystem::path& filename, size_t count)
{
    Log::Warn(kLogClass, "{0} has {1} bytes after its record; they are ignored", filename.string(), count);
}

} // namespace Framework
