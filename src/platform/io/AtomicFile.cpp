#include "platform/io/AtomicFile.h"

#include "platform/core/LogSink.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform::AtomicFile {

namespace {
std::string Reason(const std::string& what, const std::filesystem::path& path, int error)
{
    return what + " " + path.string() + ": " + std::strerror(error);
}

/// Closes a descriptor when it goes out of scope.
class FileHandle final
{
public:
    explicit FileHandle(int fd)
        : _fd(fd)
    { }

    ~FileHandle() { Close(); }

    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int Get() const { return _fd; }

    bool IsOpen() const { return _fd >= 0; }

    /// Answers 0, or the error of the close.
    int Close()
    {
        if (_fd < 0)
        {
            return 0;
        }
        const int result = ::close(_fd);
        _fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int _fd;
};

constexpr size_t kRandomEnding = 6;

std::atomic<uint64_t> s_fileSyncs{0};
std::atomic<uint64_t> s_folderSyncs{0};
std::atomic<uint64_t> s_renames{0};

/// The open save rounds and the folders whose flush waits for the last of them to end.
std::mutex s_roundMutex;
int s_openRounds = 0;
std::set<std::string> s_unflushedFolders;

/// The writes that wait for the end of the open round: per file, the newest bytes asked for.
struct LatestWrite
{
    std::filesystem::path temporaryPrefix;
    std::vector<uint8_t> bytes;
};

std::map<std::filesystem::path, LatestWrite> s_latestWrites;

/// What runs when the last open round ends. Guarded by `s_roundMutex`; called without it.
std::vector<std::function<void()>> s_roundEndHooks;

/// Flushes `folder` now, or notes it for the end of the open round.
void FlushOrDefer(const std::filesystem::path& folder)
{
    {
        std::lock_guard lock(s_roundMutex);
        if (s_openRounds > 0)
        {
            s_unflushedFolders.insert(folder.string());
            return;
        }
    }
    FlushFolder(folder);
}

/// The prefixes whose stale temporaries are gone. At namespace scope, so that they outlive
/// whatever writes a last file while the process exits.
std::mutex s_cleanedMutex;
std::set<std::string> s_cleaned;

/// Removes the temporaries an earlier run left behind when it was killed mid-write; once per
/// prefix and process, before its first write.
void RemoveStaleTemporaries(const std::filesystem::path& temporaryPrefix)
{
    {
        std::lock_guard lock(s_cleanedMutex);
        if (!s_cleaned.insert(temporaryPrefix.lexically_normal().string()).second)
        {
            return;
        }
    }
    const std::filesystem::path folder =
        temporaryPrefix.has_parent_path() ? temporaryPrefix.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string name = it->path().filename().string();
        if (IsTemporaryOf(temporaryPrefix, name)
            && it->symlink_status(ec).type() == std::filesystem::file_type::regular)
        {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}
} // namespace

bool IsTemporaryOf(const std::filesystem::path& temporaryPrefix, const std::string& name)
{
    const std::string prefix = temporaryPrefix.filename().string() + ".";
    if (name.size() != prefix.size() + kRandomEnding || name.compare(0, prefix.size(), prefix) != 0)
    {
        return false;
    }
    for (size_t i = prefix.size(); i < name.size(); i++)
    {
        const char c = name[i];
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!allowed)
        {
            return false;
        }
    }
    return true;
}

EReadResult
Read(const std::filesystem::path& path, uintmax_t maxBytes, std::vector<uint8_t>& out, std::string& error, ELinks links)
{
    out.clear();
    // Non-blocking: opening a named pipe would otherwise wait for a writer for ever. Regular
    // files ignore the flag.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (links == ELinks::Refuse ? O_NOFOLLOW : 0);
    FileHandle file(::open(path.c_str(), flags));
    if (!file.IsOpen())
    {
        if (errno == ENOENT)
        {
            return EReadResult::Missing;
        }
        if (errno == ELOOP && links == ELinks::Refuse)
        {
            error = path.string() + " is a symbolic link, not a file";
            return EReadResult::Failed;
        }
        error = Reason("cannot open", path, errno);
        return EReadResult::Failed;
    }

    struct stat info
    { };

    if (::fstat(file.Get(), &info) != 0)
    {
        error = Reason("cannot inspect", path, errno);
        return EReadResult::Failed;
    }
    if (!S_ISREG(info.st_mode))
    {
        error = path.string() + " is not a file";
        return EReadResult::Failed;
    }
    if (info.st_size < 0 || static_cast<uintmax_t>(info.st_size) > maxBytes)
    {
        error = path.string() + " is too large (" + std::to_string(info.st_size) + " bytes)";
        return EReadResult::Failed;
    }
    out.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < out.size())
    {
        const ssize_t got = ::read(file.Get(), out.data() + done, out.size() - done);
        if (got < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            error = Reason("cannot read", path, errno);
            out.clear();
            return EReadResult::Failed;
        }
        if (got == 0)
        {
            // The file shrank while we read it: keep what is there.
            out.resize(done);
            break;
        }
        done += static_cast<size_t>(got);
    }
    return EReadResult::Read;
}

bool Write(
    const std::filesystem::path& path, const std::filesystem::path& temporaryPrefix, std::span<const uint8_t> bytes,
    std::string& error, EFolderFlush flush, EContentFlush content)
{
    RemoveStaleTemporaries(temporaryPrefix);
    // A name of our own, created exclusively: whatever holds a fixed name (a folder, a link, a
    // pipe) can neither block the save nor receive its bytes.
    std::string name = temporaryPrefix.string() + "." + std::string(kRandomEnding, 'X');
    std::filesystem::path temporary;
    {
        FileHandle file(::mkostemp(name.data(), O_CLOEXEC));
        if (!file.IsOpen())
        {
            error = Reason("cannot create", temporaryPrefix.string() + ".*", errno);
            return false;
        }
        temporary = name;
        // Readable as the save files always were (mkostemp makes them private).
        ::fchmod(file.Get(), 0644);
        size_t done = 0;
        while (done < bytes.size())
        {
            const ssize_t put = ::write(file.Get(), bytes.data() + done, bytes.size() - done);
            if (put < 0)
            {
                if (errno == EINTR)
                {
                    continue;
                }
                error = Reason("cannot write", temporary, errno);
                file.Close();
                ::unlink(temporary.c_str());
                return false;
            }
            done += static_cast<size_t>(put);
        }
        // The content must be on the disk before the rename makes it the file's content (unless a
        // journal that a crash replays holds it already).
        bool flushed = true;
        if (content == EContentFlush::Now)
        {
            s_fileSyncs.fetch_add(1, std::memory_order_relaxed);
            flushed = ::fsync(file.Get()) == 0;
        }
        if (!flushed)
        {
            error = Reason("cannot flush", temporary, errno);
            file.Close();
            ::unlink(temporary.c_str());
            return false;
        }
        if (const int closeError = file.Close(); closeError != 0)
        {
            error = Reason("cannot close", temporary, closeError);
            ::unlink(temporary.c_str());
            return false;
        }
    }
    s_renames.fetch_add(1, std::memory_order_relaxed);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
    {
        error = Reason("cannot replace", path, errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here leaves a complete file either way.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (flush == EFolderFlush::Durable)
    {
        FlushOrDefer(folder);
    }
    else if (flush == EFolderFlush::Now)
    {
        FlushFolder(folder);
    }
    return true;
}

bool FlushFile(const std::filesystem::path& path, std::string& error)
{
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
    if (!file.IsOpen())
    {
        error = Reason("cannot open", path, errno);
        return false;
    }

    struct stat info
    { };

    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
    {
        error = path.string() + " is not a file";
        return false;
    }
    s_fileSyncs.fetch_add(1, std::memory_order_relaxed);
    if (::fsync(file.Get()) != 0)
    {
        error = Reason("cannot flush", path, errno);
        return false;
    }
    return true;
}

void FlushFolderAtRoundEnd(const std::filesystem::path& folder)
{
    FlushOrDefer(folder);
}

void OnRoundEnd(std::function<void()> hook)
{
    std::lock_guard lock(s_roundMutex);
    s_roundEndHooks.push_back(std::move(hook));
}

void FlushFolder(const std::filesystem::path& folder)
{
    FileHandle directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.IsOpen())
    {
        s_folderSyncs.fetch_add(1, std::memory_order_relaxed);
        ::fsync(directory.Get());
    }
}

SaveRound::SaveRound()
{
    std::lock_guard lock(s_roundMutex);
    s_openRounds++;
}

bool WriteLatest(
    const std::filesystem::path& path, const std::filesystem::path& temporaryPrefix, std::span<const uint8_t> bytes,
    std::string& error)
{
    {
        std::lock_guard lock(s_roundMutex);
        if (s_openRounds > 0)
        {
            s_latestWrites[path] = LatestWrite{temporaryPrefix, std::vector<uint8_t>(bytes.begin(), bytes.end())};
            return true;
        }
    }
    return Write(path, temporaryPrefix, bytes, error);
}

SaveRound::~SaveRound()
{
    std::set<std::string> folders;
    bool hooksRan = false;
    for (;;)
    {
        std::map<std::filesystem::path, LatestWrite> writes;
        std::vector<std::function<void()>> hooks;
        {
            std::lock_guard lock(s_roundMutex);
            if (s_openRounds > 1)
            {
                s_openRounds--;
                return;
            }
            writes.swap(s_latestWrites);
            if (writes.empty() && !hooksRan)
            {
                hooks = s_roundEndHooks;
            }
            else if (writes.empty())
            {
                s_openRounds--;
                folders.swap(s_unflushedFolders);
                break;
            }
        }
        if (writes.empty())
        {
            // Still inside the round: what the hooks write or flush joins the flushes below.
            hooksRan = true;
            for (const auto& hook : hooks)
            {
                hook();
            }
            continue;
        }
        // Still inside the round: these writes leave their folders to the flush below.
        for (const auto& [path, write] : writes)
        {
            std::string error;
            if (!Write(path, write.temporaryPrefix, write.bytes, error))
            {
                LogLine(ELogLevel::Warning, "AtomicFile", "Cannot write " + path.filename().string() + ": " + error);
            }
        }
    }
    for (const std::string& folder : folders)
    {
        FlushFolder(folder);
    }
}

SyncCounts Counts()
{
    SyncCounts counts;
    counts.files = s_fileSyncs.load(std::memory_order_relaxed);
    counts.folders = s_folderSyncs.load(std::memory_order_relaxed);
    counts.renames = s_renames.load(std::memory_order_relaxed);
    return counts;
}

bool MoveAside(const std::filesystem::path& path, const std::filesystem::path& aside, std::string& error)
{
    if (::rename(path.c_str(), aside.c_str()) == 0)
    {
        return true;
    }
    const int firstError = errno;
    if (firstError == ENOENT)
    {
        error = Reason("cannot move aside", path, firstError);
        return false;
    }
    // Something the rename cannot replace holds the name (a folder, say): try the next names.
    for (int i = 1; i <= 9; i++)
    {
        std::filesystem::path other = aside;
        other += "." + std::to_string(i);
        if (::rename(path.c_str(), other.c_str()) == 0)
        {
            return true;
        }
    }
    error = Reason("cannot move aside", path, firstError);
    return false;
}

} // namespace Platform::AtomicFile
