/*
 * Decides whether the HUD is uncovered and, if not, runs a callback once when the covering screen
 * or popup hides. An open screen is looked at before the offline-earnings popup, and a single
 * subscription serves either wait.
 */
#include "screens/tutorial/FreeScreenWait.h"

#include "game/scene/screens/IOfflineRewardView.h"
#include "game/scene/screens/ScreenBehaviour.h"
#include "game/scene/screens/ViewManager.h"

namespace Screens::Tutorial {

bool FreeScreenWait::IsFree()
{
    const std::vector<Game::ScreenBehaviour*>& screens = Game::ViewManager::CurrentScreens();
    if (!screens.empty() && screens.front() != nullptr)
    {
        return false;
    }
    const Game::IOfflineRewardView* offline = Game::IOfflineRewardView::Current();
    return offline == nullptr || !offline->WillBeShow();
}

bool FreeScreenWait::WaitUnlessFree(std::function<void()> then)
{
    // A new call replaces an earlier wait, whose callback then never runs.
    Cancel();
    // This closure holds `this`, so the waiter must stay at its address while waiting; `keep`
    // outlives the closure if Cancel destroys it.
    auto done = [this, then = std::move(then)]() {
        // The subscription is dropped before `then`, which may wait again.
        auto keep = then;
        Cancel();
        keep();
    };
    const std::vector<Game::ScreenBehaviour*>& screens = Game::ViewManager::CurrentScreens();
    if (!screens.empty() && screens.front() != nullptr)
    {
        _openScreen = screens.front();
        _hide = screens.front()->OnHide().Subscribe(std::move(done));
        return false;
    }
    if (Game::IOfflineRewardView* offline = Game::IOfflineRewardView::Current();
        offline != nullptr && offline->WillBeShow())
    {
        _hide = offline->OnPopupHidden().Subscribe(std::move(done));
        return false;
    }
    return true;
}

void FreeScreenWait::Cancel()
{
    _hide.Reset();
    _openScreen = nullptr;
}

} // namespace Screens::Tutorial
