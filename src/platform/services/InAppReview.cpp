/*
 * Plays both steps of a store review, each answered by a task on the next frame. A request hands
 * out a numbered ticket, and a launch with that ticket counts and logs the rating panel. Both
 * tasks hold a weak pointer to the service and stop before touching a member once it is gone.
 */
#include "platform/services/InAppReview.h"

#include "platform/core/LogSink.h"
#include "platform/services/IServiceHost.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace Platform {

namespace {
constexpr std::string_view kLogClass = "InAppReview";
}

InAppReview::InAppReview(const ServicesSwitches& switches)
    : _switches(switches)
    , _alive(std::make_shared<bool>(true))
{ }

InAppReview::~InAppReview() = default;

void InAppReview::RequestReviewFlow(std::function<void(int errorCode, ReviewTicket ticket)> answer)
{
    LogLine(ELogLevel::Notice, kLogClass, "A review of the game is requested");
    std::weak_ptr<bool> alive = _alive;
    ServiceHost().GetScheduler().NextFrame([this, alive, answer = std::move(answer)]() {
        // Without a callback nobody could receive the ticket, so no number is used up.
        if (alive.expired() || !answer)
        {
            return;
        }
        if (!_switches.network || _switches.review == EReviewAnswer::RequestFails)
        {
            answer(kRequestFailed, ReviewTicket{});
            return;
        }
        // Numbers start at 1, which keeps them apart from the id 0 of the default ticket sent with
        // a failed request.
        answer(kNoError, ReviewTicket{_nextTicket++});
    });
}

void InAppReview::LaunchReviewFlow(ReviewTicket ticket, std::function<void(int errorCode)> answer)
{
    std::weak_ptr<bool> alive = _alive;
    ServiceHost().GetScheduler().NextFrame([this, alive, ticket, answer = std::move(answer)]() {
        if (alive.expired())
        {
            return;
        }
        int error = kNoError;
        // Passing on the ticket of a failed request ends here, since its id is 0. The counter then
        // stays as it was.
        if (ticket.id <= 0 || _switches.review == EReviewAnswer::LaunchFails)
        {
            error = kLaunchFailed;
        }
        else
        {
            _reviewsShown++;
            LogLine(ELogLevel::Notice, kLogClass, "The player is shown the store's rating panel");
        }
        // The panel is counted and logged even when no one waits for the answer.
        if (answer)
        {
            answer(error);
        }
    });
}

const char* InAppReview::ErrorName(int errorCode)
{
    switch (errorCode)
    {
        case kNoError:
            return "NoError";
        case kRequestFailed:
            return "RequestFailed";
        case kLaunchFailed:
            return "LaunchFailed";
        default:
            return "Unknown";
    }
}

} // namespace Platform
