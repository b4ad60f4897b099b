#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

/// Hands deep links from a second start of the game to the one already running on the same data
/// folder, through the Unix socket "deeplink.sock" in it. Only the same user may connect (the
/// socket is 0600 and every sender's user is checked), reads are bounded in size and time, and
/// only links of the game's own scheme pass. Main thread only.
class DeepLinkChannel final
{
public:
    static constexpr std::string_view kScheme = "tidemoor-idle://";
    static constexpr size_t kMaxUrlLength = 2048;
    static constexpr const char* kSocketName = "deeplink.sock";
    /// How long a sender may take to send its link, and a sender waits for the answer.
    static constexpr std::chrono::milliseconds kTimeout{2000};
    static constexpr size_t kMaxPendingSenders = 8;

    /// Listens on the folder's socket; logs why when it cannot (another game listens there, the
    /// path is too long, a file that is not a socket is in the way).
    explicit DeepLinkChannel(const std::filesystem::path& dataDir);
    ~DeepLinkChannel();
    DeepLinkChannel(const DeepLinkChannel&) = delete;
    DeepLinkChannel& operator=(const DeepLinkChannel&) = delete;

    bool IsListening() const { return _listenFd >= 0; }

    /// Takes what waiting senders have sent, without blocking; answers the accepted links.
    std::vector<std::string> Poll();

    /// A link of the game's scheme, of bounded length, of printable ASCII only.
    static bool IsAcceptable(std::string_view url);

    enum class ESendResult : int
    {
        Delivered = 0,
        /// No game listens on that folder.
        NoGame = 1,
        /// A game listens but did not take the link.
        Refused = 2,
    };

    /// From a second process: hands `url` to the game running on `dataDir`; `error` says why not.
    static ESendResult Send(const std::filesystem::path& dataDir, std::string_view url, std::string& error);

private:
    struct Sender
    {
        int fd = -1;
        std::string buffer;
        std::chrono::steady_clock::time_point deadline;
    };

    void Accept();
    /// True when the sender is done (its link, if any, is in `links`).
    bool Read(Sender& sender, std::vector<std::string>& links);

    std::filesystem::path _path;
    int _listenFd = -1;
    std::vector<Sender> _senders;
};

} // namespace Platform
