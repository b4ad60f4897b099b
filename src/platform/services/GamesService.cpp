#include "platform/services/GamesService.h"

#include "platform/app/Engine.h"
#include "platform/core/LogSink.h"
#include "platform/io/AtomicFile.h"

#include <cstdlib>

namespace Platform {

namespace {
constexpr std::string_view kLogClass = "GamesService";
constexpr const char* kPlayerFile = "games-player.txt";

/// The desktop user's name, kept to letters, digits and a few marks.
std::string LocalUserName()
{
    const char* user = std::getenv("USER");
    std::string name;
    for (const char* c = user != nullptr ? user : ""; *c != '\0' && name.size() < 32; c++)
    {
        const char ch = *c;
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '_')
        {
            name.push_back(ch);
        }
    }
    return name.empty() ? std::string("player") : name;
}
} // namespace

GamesService::GamesService(const ServicesSwitches& switches, std::filesystem::path dataDir)
    : _switches(switches)
    , _dataDir(std::move(dataDir))
{ }

void GamesService::EnableDebugLog()
{
    _debugLog = true;
    LogLine(ELogLevel::Notice, kLogClass, "Debug log on");
}

void GamesService::Authenticate(std::function<void(ESignInStatus)> answer, const Object* owner)
{
    LogLine(ELogLevel::Notice, kLogClass, "Signing in the local player");
    Engine::Current().GetScheduler().Delay(
        _switches.signInDelay,
        [this, answer = std::move(answer)]() {
            ESignInStatus status = ESignInStatus::Success;
            if (!_switches.network || _switches.signIn == ESignInAnswer::Error)
            {
                status = ESignInStatus::InternalError;
            }
            else if (_switches.signIn == ESignInAnswer::Refuse)
            {
                status = ESignInStatus::Canceled;
            }
            if (status == ESignInStatus::Success)
            {
                _authenticated = true;
                _playerName = LocalUserName();
                if (!_dataDir.empty())
                {
                    const std::string text = _playerName + "\n";
                    std::string error;
                    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
                    if (!AtomicFile::Write(
                            _dataDir / kPlayerFile,
                            _dataDir / "games-player.txt.tmp",
                            std::span<const uint8_t>(bytes, text.size()),
                            error))
                    {
                        LogLine(ELogLevel::Warning, kLogClass, "Cannot remember the player: " + error);
                    }
                }
                LogLine(ELogLevel::Notice, kLogClass, "Signed in as " + _playerName);
            }
            else
            {
                LogLine(ELogLevel::Notice, kLogClass, std::string("Sign-in ended: ") + StatusName(status));
            }
            if (answer)
            {
                answer(status);
            }
        },
        owner,
        ETimeKind::Real);
}

const char* GamesService::StatusName(ESignInStatus status)
{
    switch (status)
    {
        case ESignInStatus::Success:
            return "Success";
        case ESignInStatus::InternalError:
            return "InternalError";
        case ESignInStatus::Canceled:
            return "Canceled";
    }
    return "Unknown";
}

} // namespace Platform
