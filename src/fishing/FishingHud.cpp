/*
 * Connects two parts of the fishing HUD to the trip's controller, which both reach through the
 * module asset. The catch counter waits until the module is initialized, then follows the
 * controller's state changes and added rewards, sliding its panel in on Fishing and out on End.
 * The start prompt works in the other direction: its label hops while it is enabled, and a touch
 * hides it and asks the controller to launch the hook.
 */
#include "fishing/FishingHud.h"

#include "fishing/FishingGameModule.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Label.h"

#include <string>

namespace Fishing {

namespace {
using EState = FishingGameController::EState;
namespace Tw = Platform::Tween;

// Leaves `out` untouched when the field cannot be read as a T, so the reference stays null and the
// checks at each use deal with it.
template <typename T>
void ReadModule(const Platform::FieldReader& fields, std::string_view key, Platform::Ref<T>& out)
{
    T* module = nullptr;
    if (fields.ReadAsset(key, module))
    {
        out = module;
    }
}

// Answers null both for a missing object and for one whose transform is not a RectTransform, so
// callers need one check only.
Platform::RectTransform* RectOf(Platform::GameObject* object)
{
    return object != nullptr ? dynamic_cast<Platform::RectTransform*>(&object->GetTransform()) : nullptr;
}
} // namespace

void HookedText::Deserialize(const Platform::FieldReader& fields)
{
    Toolkit::UiBehaviour::Deserialize(fields);
    ReadModule(fields, "_fishingGame", _fishingGame);
    _hookedPanel.Read(fields, "_hookedPanel");
    _hookedText.Read(fields, "_hookedText");
}

void HookedText::Awake()
{
    // This comes before the early returns below, so the panel is parked and switched off even when
    // no module is set.
    if (Platform::RectTransform* panel = RectOf(_hookedPanel.Get()))
    {
        panel->SetAnchoredPosition({kHiddenX, panel->AnchoredPosition().y});
        panel->GetGameObject().SetActive(false);
    }
    FishingGameModule* module = _fishingGame.Get();
    if (module == nullptr)
    {
        return;
    }
    if (module->IsInitialized())
    {
        Initialize();
        return;
    }
    // The handler ends its own subscription before it initializes, so a repeated signal cannot
    // subscribe to the controller twice.
    _initialize = module->OnInitialize().Subscribe([this]() {
        _initialize = {};
        Initialize();
    });
}

void HookedText::Initialize()
{
    FishingGameModule* module = _fishingGame.Get();
    if (module == nullptr || module->Controller() == nullptr)
    {
        return;
    }
    _stateChange = module->Controller()->OnStateChange().Subscribe([this](EState state) { StateChanged(state); });
    _rewardAdd = module->Controller()->OnRewardAdd().Subscribe([this](Framework::IRewardController&) { ShowCount(); });
}

// Builds the text from the controller's list instead of keeping a count, so extra calls do no
// harm; one catch with a limit of three reads "1/3".
void HookedText::ShowCount()
{
    const FishingGameModule* module = _fishingGame.Get();
    Platform::UI::Label* label = _hookedText.Get();
    if (module == nullptr || module->Controller() == nullptr || label == nullptr)
    {
        return;
    }
    const FishingGameController& trip = *module->Controller();
    label->SetText(std::to_string(trip.Rewards().size()) + "/" + std::to_string(trip.MaxRewards()));
}

void HookedText::StateChanged(EState state)
{
    Platform::RectTransform* panel = RectOf(_hookedPanel.Get());
    if (panel == nullptr)
    {
        return;
    }
    if (state == EState::Fishing)
    {
        // The text is written before the panel is switched on, so the panel does not appear with
        // an outdated count.
        ShowCount();
        panel->GetGameObject().SetActive(true);
        _slide.Kill();
        _slide = Tw::DoAnchorPosX(*panel, kShownX, 0.2);
    }
    else if (state == EState::End)
    {
        _slide.Kill();
        // The panel may be destroyed during the 0.2 seconds of the slide, so the handler checks a
        // Ref instead of keeping the pointer. Switching off waits for completion, or the slide
        // would not be seen.
        Platform::Ref<Platform::GameObject> object(&panel->GetGameObject());
        _slide = Tw::DoAnchorPosX(*panel, kHiddenX, 0.2);
        _slide.OnComplete([object]() {
            if (Platform::GameObject* alive = object.Get())
            {
                alive->SetActive(false);
            }
        });
    }
}

// These handlers capture `this` and must not outlive it.
void HookedText::OnDestroy()
{
    _initialize = {};
    _stateChange = {};
    _rewardAdd = {};
}

// --- Start prompt ---

void TouchToStart::Deserialize(const Platform::FieldReader& fields)
{
    Toolkit::UiBehaviour::Deserialize(fields);
    _touchToStart.Read(fields, "_touchToStart");
    _touchToStartText.Read(fields, "_touchToStartText");
    ReadModule(fields, "_fishingGameModule", _fishingGameModule);
}

void TouchToStart::OnEnable()
{
    // The label hops up and settles back, again and again, to draw the eye.
    Platform::RectTransform* text = RectOf(_touchToStartText.Get());
    if (text == nullptr)
    {
        return;
    }
    _tween.Kill();
    const float y = text->AnchoredPosition().y;
    Tw::Sequence hop = Platform::Engine::Current().GetTweens().CreateSequence(&text->GetGameObject());
    hop.Append(Tw::DoAnchorPosY(*text, y + 24.0f, 0.2));
    hop.Append(Tw::DoAnchorPosY(*text, y, 0.3).SetEase(Tw::EEase::OutBack));
    // One round takes 0.2 + 0.3 + 0.6 = 1.1 seconds and repeats without end, so OnDisable has to
    // kill it.
    hop.AppendInterval(0.6);
    hop.SetLoops(-1);
    _tween = hop;
}

void TouchToStart::OnDisable()
{
    _tween.Kill();
}

void TouchToStart::Launch()
{
    if (Platform::GameObject* panel = _touchToStart.Get())
    {
        panel->SetActive(false);
    }
    FishingGameModule* module = _fishingGameModule.Get();
    if (module != nullptr && module->Controller() != nullptr)
    {
        module->Controller()->LaunchHook();
    }
}

} // namespace Fishing
