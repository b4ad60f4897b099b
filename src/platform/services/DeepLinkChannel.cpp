/*
 * Hands a deep link from a second start of the game to the running one, over a Unix socket in the
 * data folder. In the running game the constructor claims the socket, and `Poll` accepts senders,
 * collects their bytes across calls and returns the links that are complete and acceptable. In the
 * second start `Send` connects, writes the link, closes its writing half to mark the end and waits
 * for a one-byte answer. The senders' sockets are non-blocking on the game's side, so a slow
 * sender is kept for a later `Poll`.
 */
#include "platform/services/DeepLinkChannel.h"

#include "platform/core/LogSink.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Platform {

namespace {
constexpr std::string_view kLogClass = "DeepLinkChannel";

bool MakeAddress(const std::filesystem::path& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    // The terminating zero must fit as well, so a path exactly as long as the array is refused.
    if (text.size() >= sizeof(address.sun_path))
    {
        return false;
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

void Warn(const std::string& message)
{
    LogLine(ELogLevel::Warning, kLogClass, message);
}

/// Writes all of `data` within the deadline.
bool WriteAll(int fd, std::string_view data, std::chrono::steady_clock::time_point deadline)
{
    while (!data.empty())
    {
        // Worked out anew each round, so that many partial writes share one deadline. Less than a
        // whole millisecond left counts as none.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
        {
            return false;
        }
        pollfd entry{fd, POLLOUT, 0};
        if (::poll(&entry, 1, static_cast<int>(left.count())) <= 0)
        {
            return false;
        }
        // Without this flag, writing to a peer that has closed would raise SIGPIPE, which ends the
        // process by default.
        const ssize_t written = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (written < 0)
        {
            if (errno == EINTR || errno == EAGAIN)
            {
                continue;
            }
            return false;
        }
        // A send may take just part of the data; the rest goes out in the next round.
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}
} // namespace

bool DeepLinkChannel::IsAcceptable(std::string_view url)
{
    if (url.size() > kMaxUrlLength || url.substr(0, kScheme.size()) != kScheme)
    {
        return false;
    }
    // Lets through printable ASCII without the space; control characters, line ends and bytes of
    // non-ASCII text are refused.
    for (char c : url)
    {
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e)
        {
            return false;
        }
    }
    return true;
}

DeepLinkChannel::DeepLinkChannel(const std::filesystem::path& dataDir)
    : _path(dataDir / kSocketName)
{
    sockaddr_un address{};
    if (!MakeAddress(_path, address))
    {
        Warn("The data folder's path is too long for the deep-link socket; links from a second start are not taken");
        return;
    }

    struct stat info
    { };

    // Looks at the entry itself without following a symbolic link, so a link at this path does not
    // pass as a socket.
    if (::lstat(_path.c_str(), &info) == 0)
    {
        if (!S_ISSOCK(info.st_mode) || info.st_uid != ::geteuid())
        {
            Warn(_path.string() + " is in the way of the deep-link socket; links from a second start are not taken");
            return;
        }
        // A socket left by a game that ended without cleaning up answers no connection.
        const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A successful connection means a game is listening there. Otherwise the file is a
        // leftover and is removed below, because binding to an existing path fails.
        const bool live =
            probe >= 0 && ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        if (probe >= 0)
        {
            ::close(probe);
        }
        if (live)
        {
            Warn("Another game runs on this data folder; links from a second start go to it");
            return;
        }
        ::unlink(_path.c_str());
    }
    _listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (_listenFd < 0)
    {
        Warn(std::string("Cannot make the deep-link socket: ") + std::strerror(errno));
        return;
    }
    // Created with no access for others at all; the sender's user is still checked on accept.
    const mode_t previous = ::umask(0177);
    // Binding creates the socket file, so the mask must be in force here. It applies to the whole
    // process and is put back straight afterwards.
    const int bound = ::bind(_listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    ::umask(previous);
    if (bound != 0 || ::chmod(_path.c_str(), 0600) != 0 || ::listen(_listenFd, 8) != 0)
    {
        Warn(std::string("Cannot listen on the deep-link socket: ") + std::strerror(errno));
        ::close(_listenFd);
        // Marks the channel as not listening: `Poll` then returns nothing, and the destructor
        // leaves the path alone.
        _listenFd = -1;
        return;
    }
    LogLine(ELogLevel::Notice, kLogClass, "Listening for deep links on " + _path.string());
}

// Senders still waiting are closed without an answer. The socket file is removed only by a channel
// that listens, so one that gave way to another running game does not delete that game's socket.
DeepLinkChannel::~DeepLinkChannel()
{
    for (auto& sender : _senders)
    {
        ::close(sender.fd);
    }
    if (_listenFd >= 0)
    {
        ::close(_listenFd);
        ::unlink(_path.c_str());
    }
}

void DeepLinkChannel::Accept()
{
    // The game asks every frame: a failed accept costs the kernel a socket made and thrown
    // away, where asking whether anybody knocks costs a look at the queue.
    pollfd listening{_listenFd, POLLIN, 0};
    // A timeout of 0 makes this a look without waiting.
    if (::poll(&listening, 1, 0) <= 0 || (listening.revents & POLLIN) == 0)
    {
        return;
    }
    // Once the limit is reached, further connections stay in the kernel's queue until a later
    // `Poll` has room.
    while (_senders.size() < kMaxPendingSenders)
    {
        const int fd = ::accept4(_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
        {
            return;
        }
        ucred credentials{};
        socklen_t length = sizeof(credentials);
        // The kernel supplies these credentials, so the sender cannot simply claim another user.
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || credentials.uid != ::geteuid())
        {
            Warn("A deep link from another user is refused");
            ::close(fd);
            continue;
        }
        // The time allowed runs from the accept, not from the last byte received.
        _senders.push_back(Sender{fd, {}, std::chrono::steady_clock::now() + kTimeout});
    }
}

// Returns true when the sender is finished, whether its link was taken or not, and `Poll` must
// close it. False means more may come, and the bytes so far stay in `sender.buffer`.
bool DeepLinkChannel::Read(Sender& sender, std::vector<std::string>& links)
{
    char chunk[512];
    while (true)
    {
        const ssize_t got = ::recv(sender.fd, chunk, sizeof(chunk), 0);
        if (got > 0)
        {
            sender.buffer.append(chunk, static_cast<size_t>(got));
            // The extra character leaves room for a closing line end. A link that is one too long
            // without it is caught by `IsAcceptable` instead.
            if (sender.buffer.size() > kMaxUrlLength + 1)
            {
                Warn("A deep link longer than " + std::to_string(kMaxUrlLength) + " characters is refused");
                WriteAll(sender.fd, "0", std::chrono::steady_clock::now());
                return true;
            }
            continue;
        }
        // The sender has closed its writing half, which is what marks the link as complete; a line
        // end alone does not.
        if (got == 0)
        {
            break;
        }
        if (errno == EINTR)
        {
            continue;
        }
        // Nothing to read at the moment. The deadline is checked just here, so bytes that have
        // already arrived are read first.
        if (errno == EAGAIN || errno == EWOULDBLOCK)
        {
            if (std::chrono::steady_clock::now() > sender.deadline)
            {
                Warn("A deep-link sender took too long and is dropped");
                return true;
            }
            return false;
        }
        return true;
    }
    std::string url = sender.buffer;
    // One closing line end is dropped, since `IsAcceptable` would refuse it as a control
    // character.
    if (!url.empty() && url.back() == '\n')
    {
        url.pop_back();
    }
    const bool accepted = IsAcceptable(url);
    if (!accepted)
    {
        Warn("A deep link that is not of the game's scheme is refused");
    }
    else
    {
        links.push_back(std::move(url));
    }
    // The wait is kept short because this runs inside the game's frame. An accepted link is
    // already in `links`, so it counts even if the answer cannot be delivered.
    WriteAll(sender.fd, accepted ? "1" : "0", std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
    return true;
}

std::vector<std::string> DeepLinkChannel::Poll()
{
    std::vector<std::string> links;
    if (_listenFd < 0)
    {
        return links;
    }
    Accept();
    // Erasing moves the next sender to index `i`, so the index advances only past a sender that is
    // kept.
    for (size_t i = 0; i < _senders.size();)
    {
        if (Read(_senders[i], links))
        {
            ::close(_senders[i].fd);
            _senders.erase(_senders.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else
        {
            i++;
        }
    }
    return links;
}

// Failures up to and including the connection give `NoGame`; from then on a game was reached, and
// failures give `Refused`.
DeepLinkChannel::ESendResult
DeepLinkChannel::Send(const std::filesystem::path& dataDir, std::string_view url, std::string& error)
{
    sockaddr_un address{};
    if (!MakeAddress(dataDir / kSocketName, address))
    {
        error = "the data folder's path is too long";
        return ESendResult::NoGame;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        error = std::strerror(errno);
        return ESendResult::NoGame;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
    {
        error = "no game is running on that data folder";
        ::close(fd);
        return ESendResult::NoGame;
    }
    // One deadline covers both writing the link and waiting for the answer.
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    // The shutdown lets `Read` see the end of the link; without it the game would keep waiting for
    // more until its own deadline.
    if (!WriteAll(fd, url, deadline) || ::shutdown(fd, SHUT_WR) != 0)
    {
        error = "the running game did not take the link";
        ::close(fd);
        return ESendResult::Refused;
    }
    // Stays 0 if no byte arrives, which counts as not delivered below.
    char answer = 0;
    while (true)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd entry{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0)
        {
            error = "the running game did not answer";
            break;
        }
        const ssize_t got = ::recv(fd, &answer, 1, 0);
        if (got < 0 && errno == EINTR)
        {
            continue;
        }
        if (got != 1)
        {
            error = "the running game did not answer";
        }
        break;
    }
    ::close(fd);
    if (answer == '1')
    {
        return ESendResult::Delivered;
    }
    // A reason set in the loop is kept. The caller should pass an empty `error`, since older text
    // in it would stand in place of this message.
    if (error.empty())
    {
        error = "the running game refused the link";
    }
    return ESendResult::Refused;
}

} // namespace Platform
