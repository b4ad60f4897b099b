/*
 * Runs an endless down-and-up scroll on the ScrollView of its own object. Awake looks the view up,
 * Start shows the top and puts off building the tween sequence until the next frame, and OnDestroy
 * kills that sequence. Without a view nothing is scheduled.
 */
#include "toolkit/scroll/ScrollAutoMove.h"

#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/ScrollView.h"

namespace Toolkit {

void ScrollAutoMove::Awake()
{
    _scrollRect = GetGameObject().GetComponent<Platform::UI::ScrollView>();
}

void ScrollAutoMove::Start()
{
    Platform::UI::ScrollView* scroll = _scrollRect.Get();
    if (scroll == nullptr)
    {
        return;
    }
    scroll->SetVerticalNormalizedPosition(1.0f);
    // The content may only get its size in the next frame: show the top again then.
    Platform::Engine::Current().GetScheduler().NextFrame(
        [this]() {
            Platform::UI::ScrollView* view = _scrollRect.Get();
            if (view == nullptr)
            {
                return;
            }
            view->SetVerticalNormalizedPosition(1.0f);
            // Both accessors hold this reference instead of the raw pointer, so a step that runs
            // after the view is gone reads 0 and writes nothing.
            Platform::Ref<Platform::UI::ScrollView> target(view);
            auto get = [target]() {
                return target ? target->VerticalNormalizedPosition() : 0.0f;
            };
            auto set = [target](float value) {
                if (auto* alive = target.Get())
                {
                    alive->SetVerticalNormalizedPosition(value);
                }
            };
            _loop = Platform::Tween::TweenEngine::Current().CreateSequence(this);
            _loop.Append(
                Platform::Tween::DoFloat(view, get, set, 0.0f, 2.0).SetEase(Platform::Tween::EEase::InOutSine));
            // Ends at 1, where the first tween began, so the loop restarts without a jump.
            _loop.Append(
                Platform::Tween::DoFloat(view, get, set, 1.0f, 2.0).SetEase(Platform::Tween::EEase::InOutSine));
            _loop.SetLoops(-1);
        },
        this);
}

void ScrollAutoMove::OnDestroy()
{
    _loop.Kill();
}

} // namespace Toolkit
