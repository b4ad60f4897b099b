/*
 * Keeps one process-wide sender and wrapper factory, so that events can be sent without knowing
 * who handles them. SetSender replaces whatever was there, and SendEvent and GetParametersWrapper
 * work through the current pair.
 */
#include "services/analytics/GameAnalytics.h"

namespace Services::Analytics {

namespace {
struct Current
{
    const void* owner = nullptr;
    GameAnalytics::Sender sender;
    GameAnalytics::WrapperFactory factory;
};

Current& State()
{
    static Current s_current;
    return s_current;
}
} // namespace

void GameAnalytics::SetSender(const void* owner, Sender sender, WrapperFactory factory)
{
    State() = Current{owner, std::move(sender), std::move(factory)};
}

void GameAnalytics::ClearSender(const void* owner)
{
    // With A set and then B, a late ClearSender(A) finds owner B and leaves B's sender in place.
    if (State().owner == owner)
    {
        State() = Current{};
    }
}

bool GameAnalytics::HasSender()
{
    return static_cast<bool>(State().sender);
}

std::shared_ptr<IParametersWrapper> GameAnalytics::GetParametersWrapper()
{
    return State().factory ? State().factory() : nullptr;
}

bool GameAnalytics::SendEvent(const std::string& name, std::shared_ptr<IParametersWrapper> parameters)
{
    if (!State().sender)
    {
        return false;
    }
    // A copy: the sender may be replaced while it runs.
    const Sender sender = State().sender;
    sender(name, std::move(parameters));
    return true;
}

} // namespace Services::Analytics
