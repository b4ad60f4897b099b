/*
 * Counts sessions, waits for a show condition and runs the store review, keeping the outcome as a
 * state. Init starts the condition once enough sessions have passed, and its completion raises the
 * can-show event. The popup's side then reports back through AddDisplay, SetState or RateUs, each
 * of which leads to a save request. Review answers arrive later, so their callbacks check a shared
 * life token before they touch the object.
 */
#include "engagement/rateus/RateUsController.h"

#include "engagement/rateus/RateUsModule.h"
#include "engagement/rateus/RateUsPersistenceManager.h"
#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/services/InAppReview.h"
#include "platform/services/PlatformServices.h"

#include <algorithm>
#include <limits>

namespace Engagement::RateUs {

namespace {
constexpr std::string_view kLogClass = "RateUsController";
} // namespace

RateUsController::RateUsController(RateUsModule& context)
    : _context(context)
    , _alive(std::make_shared<bool>(true))
{
    if (RateUsPersistenceManager* persistence = _context.Persistence())
    {
        const RateUsSaveData& record = persistence->Data();
        // The enum has a fixed int32 type, so a number without a name is kept as it is. IsFinal
        // still judges it by value: 85 is final, 40 is not.
        _rateState = static_cast<ERateState>(record.rateState);
        // A damaged count must not keep the prompt away for ever, nor bring it back at once.
        _sessionsWithoutPopUp = std::max(record.sessionsWithoutPopUp, 0);
        _timesDisplayed = std::max(record.timesDisplayed, 0);
    }
}

RateUsController::~RateUsController()
{
    Dispose();
}

void RateUsController::SaveAsync()
{
    if (RateUsPersistenceManager* persistence = _context.Persistence())
    {
        persistence->SaveAsync();
    }
}

void RateUsController::Init()
{
    if (IsFinal(_rateState))
    {
        return;
    }
    const RateUsSettings& settings = _context.Settings();
    // The count is compared before this session is added. With 3 needed and a count of 0, the
    // fourth Init is the first to start the condition. A condition already running is left alone,
    // so it is not started twice.
    if (_sessionsWithoutPopUp >= settings.SessionsWithoutPopupNeeded() && !_showConditionController)
    {
        if (Framework::ICondition* condition = settings.ShowCondition())
        {
            _showConditionController = condition->GetController();
        }
        if (_showConditionController)
        {
            // Subscribed before Start, so a condition that completes at once is not missed.
            _showConditionSubscription = _showConditionController->OnComplete().Subscribe(
                [this](Framework::IConditionController&) { ShowConditionCompleted(); });
            _showConditionController->Start();
        }
        else
        {
            Framework::Log::Warn(kLogClass, "{0} has no show condition; the prompt never shows", _context.Key());
        }
    }
    // Lowered before adding, so a count at the largest int stays there instead of overflowing.
    _sessionsWithoutPopUp = std::min(_sessionsWithoutPopUp, std::numeric_limits<int>::max() - 1) + 1;
    SaveAsync();
}

void RateUsController::ShowConditionCompleted()
{
    if (!Platform::PlatformServices::Current().Switches().network)
    {
        // Offline: the store cannot be reached now; a later completion is handled again.
        if (_showConditionController)
        {
            _showConditionController->Reset();
        }
        return;
    }
    // The controller raising this event must outlive its own handler.
    std::shared_ptr<Framework::IConditionController> done(std::move(_showConditionController));
    // The move above has emptied the member, so IsWaitingToShow is already false when the event's
    // listeners run.
    _showConditionSubscription.Reset();
    Platform::Engine::Current().GetScheduler().NextFrame([done]() { done->Dispose(); });
    SaveAsync();
    _onCanShow.Raise();
}

void RateUsController::AddDisplay()
{
    _sessionsWithoutPopUp = 0;
    _timesDisplayed = std::min(_timesDisplayed, std::numeric_limits<int>::max() - 1) + 1;
    const int maxDisplays = _context.Settings().MaxDisplays();
    // A limit of 0 or less means no limit. With a limit of 3, the third display sets the final
    // state. Below the limit only New changes, so Later stays Later.
    if (maxDisplays > 0 && _timesDisplayed >= maxDisplays)
    {
        _rateState = ERateState::DontShowAnymore;
    }
    else if (_rateState == ERateState::New)
    {
        _rateState = ERateState::Active;
    }
    SaveAsync();
}

void RateUsController::SetState(ERateState state)
{
    _rateState = state;
    SaveAsync();
}

void RateUsController::RateUs()
{
    // One review runs at a time. The flag is cleared in Rated, which both success and failure
    // reach.
    if (_reviewRunning)
    {
        return;
    }
    _reviewRunning = true;
    std::weak_ptr<bool> alive = _alive;
    Platform::PlatformServices::Current().Review().RequestReviewFlow([this,
                                                                      alive](int error, Platform::ReviewTicket ticket) {
        if (alive.expired())
        {
            return;
        }
        if (error != Platform::InAppReview::kNoError)
        {
            Failed(std::string("Error requesting info for in-app review: ") + Platform::InAppReview::ErrorName(error));
            return;
        }
        // Launching is a second asynchronous step, so its callback checks the token again.
        Platform::PlatformServices::Current().Review().LaunchReviewFlow(ticket, [this, alive](int launchError) {
            if (alive.expired())
            {
                return;
            }
            if (launchError != Platform::InAppReview::kNoError)
            {
                Failed(std::string("Error showing in-app review: ") + Platform::InAppReview::ErrorName(launchError));
                return;
            }
            Rated();
        });
    });
}

void RateUsController::Failed(const std::string& message)
{
    Framework::Log::Event(kLogClass, "{0}", message);
    const std::string& url = _context.Settings().AndroidRateUsUrl();
    if (url.empty())
    {
        Framework::Log::Warn(kLogClass, "No store page to open");
    }
    else if (_urlOpener)
    {
        _urlOpener(url);
    }
    else if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetApplication().OpenUrl(url);
    }
    Rated();
}

void RateUsController::Rated()
{
    _reviewRunning = false;
    _rateState = ERateState::Rated;
    SaveAsync();
}

void RateUsController::Dispose()
{
    // Unsubscribed first, so disposing of the condition cannot lead back into
    // ShowConditionCompleted. The destructor calls this too, so a second run must do no harm.
    _showConditionSubscription.Reset();
    if (_showConditionController)
    {
        _showConditionController->Dispose();
        _showConditionController.reset();
    }
    _onCanShow.Clear();
    // Callbacks hold only weak pointers, so replacing the token destroys the old one and reviews
    // still pending return without effect.
    _alive = std::make_shared<bool>(true);
}

} // namespace Engagement::RateUs
