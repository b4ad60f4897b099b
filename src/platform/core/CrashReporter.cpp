/*
 * Catches fatal signals and leaves a small text report behind, using plain system calls. Install
 * and SetMetadata run in normal code and flatten the path and the metadata into fixed static
 * buffers; Handle later reads only those, so it allocates nothing. After the report is written,
 * the process still dies from the signal that stopped it.
 */
#include "platform/core/CrashReporter.h"

#include <array>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Platform::CrashReporter {

namespace {
// Everything the handler touches is prepared beforehand: a signal handler may only make
// async-signal-safe calls.
std::array<char, 4096> s_path{};
std::array<char, 8192> s_text{};
volatile size_t s_textLength = 0;
bool s_installed = false;

// A write may take fewer bytes than asked, so the loop goes on from where it stopped. An error or
// a zero result ends it, which leaves a shortened report instead of a handler that spins.
void WriteAll(int fd, const char* data, size_t length)
{
    while (length > 0)
    {
        ssize_t written = ::write(fd, data, length);
        if (written <= 0)
        {
            return;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
}

void Handle(int signal)
{
    // Never blocks on a pipe in the report's place, nor writes through a link.
    int fd = ::open(s_path.data(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0)
    {
        const char* name = "fatal signal\n";
        switch (signal)
        {
            case SIGSEGV:
                name = "signal SIGSEGV\n";
                break;
            case SIGABRT:
                name = "signal SIGABRT\n";
                break;
            case SIGFPE:
                name = "signal SIGFPE\n";
                break;
            case SIGBUS:
                name = "signal SIGBUS\n";
                break;
            case SIGILL:
                name = "signal SIGILL\n";
                break;
            default:
                break;
        }
        WriteAll(fd, name, std::strlen(name));
        WriteAll(fd, s_text.data(), s_textLength);
        ::close(fd);
    }
    // With the default action back in place, the raised signal ends the process instead of
    // entering Handle again.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
} // namespace

void Install(const std::filesystem::path& folder)
{
    std::string path = (folder / "crash-report.txt").string();
    // The array also holds the terminating zero, so a path of 4096 bytes is already too long;
    // nothing is installed or changed then.
    if (path.size() >= s_path.size())
    {
        return;
    }
    std::memcpy(s_path.data(), path.c_str(), path.size() + 1);
    // A repeated call only redirects the report, as the new path is already copied.
    if (s_installed)
    {
        return;
    }
    s_installed = true;
    for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL})
    {
        std::signal(signal, Handle);
    }
}

void SetMetadata(const std::map<std::string, std::string>& metadata)
{
    std::string text;
    for (const auto& [key, value] : metadata)
    {
        text += key + ": " + value + "\n";
    }
    // Text beyond 8192 bytes is cut, which loses the keys that sort last.
    size_t length = std::min(text.size(), s_text.size());
    s_textLength = 0;
    std::memcpy(s_text.data(), text.data(), length);
    s_textLength = length;
}

} // namespace Platform::CrashReporter
