#include "platform/io/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
} // namespace

EReadResult Read(const std::filesystem::path& path, uintmax_t maxBytes, std::vector<uint8_t>& out, std::string& error)
{
    out.clear();
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen())
    {
        if (errno == ENOENT)
        {
            return EReadResult::Missing;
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
    const std::filesystem::path& path, const std::filesystem::path& temporary, std::span<const uint8_t> bytes,
    std::string& error)
{
    {
        FileHandle file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (!file.IsOpen())
        {
            error = Reason("cannot create", temporary, errno);
            return false;
        }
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
        // The content must be on the disk before the rename makes it the file's content.
        if (::fsync(file.Get()) != 0)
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
    if (::rename(temporary.c_str(), path.c_str()) != 0)
    {
        error = Reason("cannot replace", path, errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here leaves a complete file either way.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    FileHandle directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.IsOpen())
    {
        ::fsync(directory.Get());
    }
    return true;
}

bool MoveAside(const std::filesystem::path& path, const std::filesystem::path& aside, std::string& error)
{
    if (::rename(path.c_str(), aside.c_str()) != 0)
    {
        error = Reason("cannot move aside", path, errno);
        return false;
    }
    return true;
}

} // namespace Platform::AtomicFile
