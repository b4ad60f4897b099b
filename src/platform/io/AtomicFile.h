#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Platform {

/// Whole-file reads and crash-safe replacement of files in the data folder. Any thread.
namespace AtomicFile {

enum class EReadResult : int
{
    Missing = 0,
    Read = 1,
    Failed = 2,
};

enum class ELinks : int
{
    /// A symbolic link in the place of the file is not the file (the data folder's own files).
    Refuse = 0,
    /// A symbolic link is followed (files the player names, the game's data).
    Follow = 1,
};

/// Reads a whole regular file of at most `maxBytes`; a larger file fails (nothing is allocated
/// for it). The open never blocks: a named pipe, a device, a folder or (unless `links` says
/// otherwise) a symbolic link in the file's place fails with an error instead.
EReadResult Read(
    const std::filesystem::path& path, uintmax_t maxBytes, std::vector<uint8_t>& out, std::string& error,
    ELinks links = ELinks::Refuse);

/// When the rename of a `Write` is made durable (the folder flushed).
enum class EFolderFlush : int
{
    /// Before `Write` answers; while a `SaveRound` is open, when the round ends.
    Durable = 0,
    /// Before `Write` answers, even in a round: later writes rely on this one being durable first.
    Now = 1,
    /// Not at all: the caller flushes the folder itself (`FlushFolder`), once for several files.
    Caller = 2,
};

/// Whether a `Write` flushes the new content itself before the rename.
enum class EContentFlush : int
{
    Now = 0,
    /// Not at all: the bytes are durable elsewhere already (a journal that is replayed after a
    /// crash), and the caller flushes the file (`FlushFile`) before that copy goes.
    Journalled = 1,
};

/// Replaces `path` with `bytes`: writes a new temporary file beside it, named `temporaryPrefix`
/// plus a random ending and created exclusively (so nothing else, a folder or another file, can
/// hold that name), flushes it to the disk (as `content` says), renames it over `path` and
/// flushes the folder (as `flush` says). A crash at any moment leaves the old or the new content
/// at `path`; the temporaries a crash leaves behind are removed by the next write of the same
/// file in a later run. On failure the old file is untouched and `error` says why.
bool Write(
    const std::filesystem::path& path, const std::filesystem::path& temporaryPrefix, std::span<const uint8_t> bytes,
    std::string& error, EFolderFlush flush = EFolderFlush::Durable, EContentFlush content = EContentFlush::Now);

/// Flushes the content of the regular file at `path` to the disk; false (with `error`) when it
/// cannot be opened or flushed.
bool FlushFile(const std::filesystem::path& path, std::string& error);

/// `Write` for a file that is rewritten whole many times in a burst (a schedule, a list): while a
/// `SaveRound` is open the write waits for the round's end, and only the last bytes asked for a
/// path are written then (a failure is logged). Answers false only for a failed write made at once.
bool WriteLatest(
    const std::filesystem::path& path, const std::filesystem::path& temporaryPrefix, std::span<const uint8_t> bytes,
    std::string& error);

/// Makes the renames and removals done in `folder` durable, at once.
void FlushFolder(const std::filesystem::path& folder);

/// A round of writes that are made durable together: while one is open (on any thread), each
/// `Write` flushes its own file but leaves the folder to the round, and the last open round to
/// end runs the round-end hooks (`OnRoundEnd`) and then flushes every folder written meanwhile
/// once. A crash in the round leaves every file old or new, as ever; only their renames become
/// durable together. Open one around a burst of saves (a pause, a quit) and keep it short.
class SaveRound final
{
public:
    SaveRound();
    ~SaveRound();

    SaveRound(const SaveRound&) = delete;
    SaveRound& operator=(const SaveRound&) = delete;
};

/// Adds `hook`, called when the last open round ends, before its folders are flushed (a folder
/// the hook writes in or flushes with `FlushFolderAtRoundEnd` is flushed with them). For the
/// whole process; on the thread that ends the round.
void OnRoundEnd(std::function<void()> hook);

/// Flushes `folder` with the other folders of the open round when it ends; at once outside a
/// round.
void FlushFolderAtRoundEnd(const std::filesystem::path& folder);

/// What this process has asked of the disk so far; tests and measurements read the difference.
struct SyncCounts
{
    /// fsyncs of files.
    uint64_t files = 0;
    /// fsyncs of folders.
    uint64_t folders = 0;
    uint64_t renames = 0;

    uint64_t Syncs() const { return files + folders; }
};

SyncCounts Counts();

/// Whether `name` (a file name, no folder) is a temporary of a write made with `temporaryPrefix`.
bool IsTemporaryOf(const std::filesystem::path& temporaryPrefix, const std::string& name);

/// Moves whatever stands at `path` (a file, a pipe, a folder...) aside to `aside`, replacing an
/// older file there. When `aside` cannot take it (a folder holds the name, say), the first free
/// name of `aside.1` .. `aside.9` is used. False (with `error`) when nothing could be moved: the
/// caller must then leave `path` alone.
bool MoveAside(const std::filesystem::path& path, const std::filesystem::path& aside, std::string& error);

} // namespace AtomicFile

} // namespace Platform
