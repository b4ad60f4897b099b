#pragma once

#include "framework/blocks/ICondition.h"
#include "platform/core/Event.h"

#include <functional>
#include <memory>
#include <string>

namespace Engagement::RateUs {

class RateUsModule;

/// Decides when the rate-us popup may show, keeps the player's answer and runs the store's
/// in-app review. Main thread only.
class RateUsController final
{
public:
    /// The player's answer so far; 80 and above: never ask again.
    enum class ERateState : int32_t
    {
        New = 0,
        Active = 10,
        Later = 30,
        Dislike = 80,
        Rated = 90,
        DontShowAnymore = 99,
    };

    /// Reads the state, the sessions and the displays from the module's record.
    explicit RateUsController(RateUsModule& context);
    ~RateUsController();
    RateUsController(const RateUsController&) = delete;
    RateUsController& operator=(const RateUsController&) = delete;

    /// Counts one session; once enough have passed without the prompt it starts the show
    /// condition. Nothing in a final state.
    void Init();
    /// The popup was shown.
    void AddDisplay();
    /// Stores the popup's answer (Later, Dislike) and saves.
    void SetState(ERateState state);
    /// Runs the in-app review; when it fails the store page opens instead. The state becomes
    /// Rated in every case.
    void RateUs();
    void Dispose();

    ERateState RateState() const { return _rateState; }

    int SessionsWithoutPopUp() const { return _sessionsWithoutPopUp; }

    int TimesDisplayed() const { return _timesDisplayed; }

    /// The show condition is running.
    bool IsWaitingToShow() const { return _showConditionController != nullptr; }

    /// Raised when the popup may show now.
    Platform::Sink<> OnCanShow() { return Platform::Sink<>(_onCanShow); }

    /// Replaces how addresses are opened (the application's opener by default).
    void SetUrlOpener(std::function<bool(const std::string&)> opener) { _urlOpener = std::move(opener); }

    static bool IsFinal(ERateState state) { return static_cast<int32_t>(state) >= 80; }

private:
    void ShowConditionCompleted();
    void Failed(const std::string& message);
    void Rated();
    void SaveAsync();

    RateUsModule& _context;
    std::unique_ptr<Framework::IConditionController> _showConditionController;
    Platform::Subscription _showConditionSubscription;
    ERateState _rateState = ERateState::New;
    int _sessionsWithoutPopUp = 0;
    int _timesDisplayed = 0;
    bool _reviewRunning = false;
    Platform::Event<> _onCanShow;
    std::function<bool(const std::string&)> _urlOpener;
    std::shared_ptr<bool> _alive;
};

} // namespace Engagement::RateUs
