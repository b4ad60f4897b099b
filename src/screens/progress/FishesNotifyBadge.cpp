/*
 * Keeps a dot in step with the fishes tab by recomputing its visibility whenever the tab reports a
 * change. The tab may not exist yet at start, so the badge retries once a frame, up to a limit,
 * before subscribing.
 */
#include "screens/progress/FishesNotifyBadge.h"

#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "screens/progress/FishesView.h"

namespace Screens::Progress {

namespace {
/// The screens list may be built after the HUD: the badge looks for the tab a few frames.
constexpr int kTries = 120;
} // namespace

void FishesNotifyBadge::Start()
{
    Refresh();
    Attach();
}

void FishesNotifyBadge::Attach()
{
    FishesView* view = FishesView::Current();
    if (view == nullptr)
    {
        // The first call and 120 retries make 121 looks at most; after that the dot stays hidden
        // unless Refresh is called from outside.
        if (_tries++ < kTries)
        {
            _retry = Platform::Engine::Current().GetScheduler().NextFrame([this]() { Attach(); }, this);
        }
        return;
    }
    _enableChange = view->OnEnableChange().Subscribe([this]() { Refresh(); });
    _affordableChange = view->OnLastAffordableImproveChange().Subscribe([this]() { Refresh(); });
    _hide = view->OnHide().Subscribe([this]() { Refresh(); });
    // Catches up with changes made before the subscriptions existed.
    Refresh();
}

void FishesNotifyBadge::Refresh()
{
    const FishesView* view = FishesView::Current();
    if (Platform::GameObject* badge = _badge.Get())
    {
        badge->SetActive(view != nullptr && view->HasNewAffordableImprovements());
    }
}

void FishesNotifyBadge::OnDestroy()
{
    Platform::Engine::Current().GetScheduler().Cancel(_retry);
    _enableChange.Reset();
    _affordableChange.Reset();
    _hide.Reset();
}

void FishesNotifyBadge::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _badge.Read(fields, "_badge");
}

} // namespace Screens::Progress
