#include "framework/persistence/MsgPackPersistenceProvider.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/AtomicFile.h"

#include <map>
#include <memory>
#include <mutex>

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
};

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
} // namespace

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
    Log::Notice(kLogClass, "Loading data from {0}", filename.string());
    // A write of this file still running on the worker finishes first.
    auto state = StateOf(filename);
    std::lock_guard lock(state->writing);
    std::string error;
    switch (Platform::AtomicFile::Read(filename, kMaxFileBytes, out, error))
    {
        case Platform::AtomicFile::EReadResult::Missing:
            return ELoadStatus::Missing;
        case Platform::AtomicFile::EReadResult::Read:
            Log::Notice(kLogClass, "File found! Reading...");
            return ELoadStatus::Read;
        case Platform::AtomicFile::EReadResult::Failed:
            break;
    }
    Log::Error(kLogClass, error);
    return ELoadStatus::Unreadable;
}

uint64_t MsgPackPersistenceProvider::NextSequence(const std::filesystem::path& filename)
{
    auto state = StateOf(filename);
    std::lock_guard lock(s_filesMutex);
    return ++state->requested;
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
    Log::Notice(kLogClass, "Saving data to {0}", filename.string());
    std::string error;
    std::error_code ignored;
    if (filename.has_parent_path())
    {
        std::filesystem::create_directories(filename.parent_path(), ignored);
    }
    if (!Platform::AtomicFile::Write(filename, TemporaryPath(filename), bytes, error))
    {
        Log::Error(kLogClass, "Cannot save {0}: {1}", filename.string(), error);
        return false;
    }
    state->written = sequence;
    return true;
}

bool MsgPackPersistenceProvider::WriteBytes(const std::filesystem::path& filename, std::span<const uint8_t> bytes)
{
    Setup();
    return WriteSequenced(filename, bytes, NextSequence(filename));
}

void MsgPackPersistenceProvider::WriteBytesAsync(
    const std::filesystem::path& filename, std::vector<uint8_t> bytes, std::function<void(bool written)> onEnd)
{
    Setup();
    // Numbered now, on the main thread, so that the order of requests decides which record wins.
    const uint64_t sequence = NextSequence(filename);
    auto result = std::make_shared<bool>(false);
    Platform::Engine::Current().GetWorker().Post(
        [filename, bytes = std::move(bytes), sequence, result]() {
            *result = WriteSequenced(filename, bytes, sequence);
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
