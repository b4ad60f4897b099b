/*
 * Shows a temporary boost in two places, a HUD panel and a popup that offers videos for more boost
 * time. Both views read the state from the boost module's controller, redraw when it announces a
 * change, and join the per-frame update only while a boost runs, to count the time down. The
 * panel's button opens the popup, which builds its fixed parts once, refreshes its live parts at
 * each opening and offers a video after the opening delay. A rewarded video leads to a reward
 * taken from the video module's controller, and then to the next offer. Both views drop their
 * subscriptions and pending work when destroyed, since those callbacks capture the view itself.
 */
#include "screens/offers/TemporaryBoostScreens.h"

#include "economy/boost/TemporaryBoostController.h"
#include "economy/boost/TemporaryBoostModule.h"
#include "economy/boost/TemporaryBoostReward.h"
#include "economy/boost/TemporaryBoostsSettings.h"
#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/log/Log.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Slider.h"
#include "screens/store/WatchVideoButton.h"

#include <cmath>

namespace Screens::Offers {

namespace {
constexpr std::string_view kLogClass = "TemporaryBoost";

// Leaves `out` as it was when the key is absent or the asset can't be read as a T, so callers must
// still expect an empty reference.
template <typename T>
void ReadModule(const Platform::FieldReader& fields, std::string_view key, Platform::Ref<T>& out)
{
    T* module = nullptr;
    if (fields.Has(key) && fields.ReadAsset(key, module))
    {
        out = module;
    }
}

// Accepts null, so a template may leave out any of the optional objects without a check at each
// call.
void SetShown(Platform::Transform* transform, bool shown)
{
    if (transform != nullptr)
    {
        transform->GetGameObject().SetActive(shown);
    }
}

// The cast gives null when the module has no reward or one of another type. Setup then treats the
// reward's length as zero, which means no gauge marks and "0" hours.
const Economy::Boost::TemporaryBoostReward*
BoostReward(const Engagement::RewardedActions::TimerActionRewardedModule* module)
{
    return module != nullptr ? dynamic_cast<const Economy::Boost::TemporaryBoostReward*>(module->Settings().Reward())
                             : nullptr;
}
} // namespace

// The negated comparison also catches NaN, which would slip past a plain `remaining <= 0.0` and
// reach the formatter.
std::string BoostTimeText(double remaining)
{
    if (!(remaining > 0.0))
    {
        return "0s.";
    }
    return Framework::BigNumbersHelper::FormatAsTime(remaining, true, "s", "m", "h", "d");
}

// Counts the whole rewards that fit and takes one off, since marks stand only between parts. A
// longest boost of 14400 with rewards of 3600 gives 4 parts and 3 marks; 10000 with 3600 truncates
// 2.78 to 2 parts and 1 mark. Zero, negative or NaN lengths give none, and so does a quotient that
// overflows to infinity.
int BoostGaugeSeparators(float maxDuration, float rewardDuration)
{
    if (!(rewardDuration > 0.0f) || !(maxDuration > 0.0f) || !std::isfinite(maxDuration / rewardDuration))
    {
        return 0;
    }
    // A gauge of absurd length still gets a bounded number of marks.
    const float parts = std::min(std::trunc(maxDuration / rewardDuration), 64.0f);
    // The cap of 64 parts above keeps this cast within int and the result at 63 or less. The outer
    // max turns the -1 of a reward longer than the whole gauge into 0.
    return std::max(static_cast<int>(parts) - 1, 0);
}

// ---- The HUD panel ----------------------------------------------------------------------------

TemporaryBoostView::TemporaryBoostView() = default;

TemporaryBoostView::~TemporaryBoostView() = default;

// Looked up at each use and never stored, so every caller has to handle null, whether the module
// or its controller is absent.
Economy::Boost::TemporaryBoostController* TemporaryBoostView::Controller() const
{
    const Economy::Boost::TemporaryBoostModule* module = _temporaryBoostModule.Get();
    return module != nullptr ? module->Controller() : nullptr;
}

// Keeps the panel hidden until the video module is ready, then runs Init. Without a video module
// there is nothing to wait for, so Init runs at once and the panel can still show a boost.
void TemporaryBoostView::Start()
{
    SetShown(_temporaryBoostPanel.Get(), false);
    Engagement::RewardedActions::TimerActionRewardedModule* videos = _temporaryBoostVideoRewardedModule.Get();
    if (videos == nullptr || videos->IsInitialized())
    {
        Init();
        return;
    }
    _initialize = videos->OnInitialize().Subscribe([this]() {
        _initialize.Reset();
        Init();
    });
}

// Without a controller the panel stays hidden, as Start left it. Otherwise the current state is
// drawn first and the subscription handles later changes, so a boost already running shows without
// waiting for an event.
void TemporaryBoostView::Init()
{
    Economy::Boost::TemporaryBoostController* controller = Controller();
    if (controller == nullptr)
    {
        Framework::Log::Warn(kLogClass, "No boost to show on the HUD");
        return;
    }
    SetShown(_temporaryBoostPanel.Get(), true);
    ApplyState();
    _boostChange = controller->OnActiveBoostChange().Subscribe([this]() { ApplyState(); });
}

// Brings the whole panel in line with the controller. It can be repeated at will, because it sets
// each part from the current state and doesn't toggle anything. A missing controller counts as no
// boost.
void TemporaryBoostView::ApplyState()
{
    const Economy::Boost::TemporaryBoostController* controller = Controller();
    const bool active = controller != nullptr && controller->IsBoostActive();
    SetShown(_activeEffects.Get(), active);
    SetShown(_temporaryBoostActivePanel.Get(), active);
    SetShown(_temporaryBoostInactivePanel.Get(), !active);
    SetUpdating(active);
    // Writes the time at once, so the panel doesn't appear with an old text until the next
    // per-frame update.
    if (active)
    {
        OnUpdate();
    }
}

void TemporaryBoostView::SetUpdating(bool updating)
{
    _listing.Set(*this, updating);
}

// Only rewrites the time. The change to the idle look comes from the controller's change event
// through ApplyState, not from the time reaching zero here.
void TemporaryBoostView::OnUpdate()
{
    const Economy::Boost::TemporaryBoostController* controller = Controller();
    if (Platform::UI::Label* text = _timeBoostText.Get(); text != nullptr && controller != nullptr)
    {
        text->SetText(BoostTimeText(controller->RemainingTime()));
    }
}

// Finds the popup by its template name at each tap. If the scene has none, the tap only logs an
// error.
void TemporaryBoostView::ShowTemporaryBoostVideoRewardedScreen()
{
    if (Game::ScreenView* view = Game::ScreenView::Find(_popup))
    {
        view->Show();
        return;
    }
    Framework::Log::Error(kLogClass, "No boost popup \"{0}\" in the scene", _popup);
}

// The update listing and both subscriptions lead back to this view, so they have to end before it
// goes away.
void TemporaryBoostView::OnDestroy()
{
    SetUpdating(false);
    _initialize.Reset();
    _boostChange.Reset();
}

void TemporaryBoostView::Deserialize(const Platform::FieldReader& fields)
{
    Toolkit::UiBehaviour::Deserialize(fields);
    ReadModule(fields, "_temporaryBoostModule", _temporaryBoostModule);
    ReadModule(fields, "_temporaryBoostVideoRewardedModule", _temporaryBoostVideoRewardedModule);
    _activeEffects.Read(fields, "_activeEffects");
    _temporaryBoostPanel.Read(fields, "_temporaryBoostPanel");
    _temporaryBoostActivePanel.Read(fields, "_temporaryBoostActivePanel");
    _temporaryBoostInactivePanel.Read(fields, "_temporaryBoostInactivePanel");
    _timeBoostText.Read(fields, "_timeBoostText");
    fields.Read("_popup", _popup);
}

// ---- The popup --------------------------------------------------------------------------------

TemporaryBoostVideoRewardedScreen::TemporaryBoostVideoRewardedScreen() = default;

TemporaryBoostVideoRewardedScreen::~TemporaryBoostVideoRewardedScreen() = default;

Economy::Boost::TemporaryBoostController* TemporaryBoostVideoRewardedScreen::Controller() const
{
    const Economy::Boost::TemporaryBoostModule* module = _temporaryBoostModule.Get();
    return module != nullptr ? module->Controller() : nullptr;
}

// Returns 0 without a module. Setup relies on that to draw no marks and to fall back to a slider
// range of its own.
float TemporaryBoostVideoRewardedScreen::MaxDuration() const
{
    const Economy::Boost::TemporaryBoostModule* module = _temporaryBoostModule.Get();
    return module != nullptr ? module->Settings().MaxDuration() : 0.0f;
}

// Setup must come before ApplyBoostValues, because a full gauge is drawn from the slider's
// maximum, which Setup sets. The flag lets Setup run only once, as a second run would add another
// set of marks to the slider.
void TemporaryBoostVideoRewardedScreen::OnOpen()
{
    if (!_setUp)
    {
        _setUp = true;
        Setup();
    }
    ApplyBoostValues();
    if (Store::WatchVideoButton* watch = _watchVideoButton.Get())
    {
        // Keeps the button off during the opening delay; OfferVideo makes the offer afterwards.
        watch->SetEnabled(false);
    }
    // The video is offered once the popup has opened.
    _offer.Kill();
    // The previous sequence is killed first, so reopening the popup quickly can't leave two
    // delayed offers pending.
    _offer = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    _offer.AppendInterval(OpenDuration()).AppendCallback([this]() { OfferVideo(); });
}

// Fills in what stays the same for the popup's life: the multiplier, one reward's length, the
// gauge's marks and its range. It also subscribes to boost changes.
void TemporaryBoostVideoRewardedScreen::Setup()
{
    if (Store::WatchVideoButton* watch = _watchVideoButton.Get())
    {
        watch->Setup(nullptr);
    }
    const Economy::Boost::TemporaryBoostController* controller = Controller();
    const Economy::Boost::TemporaryBoostReward* reward = BoostReward(_temporaryBoostVideoRewardedModule.Get());
    const Economy::Boost::TemporaryBoostModule* module = _temporaryBoostModule.Get();
    // The controller's multiplier wins over the one in the settings, and 1 remains when neither is
    // there, so the text reads "x1".
    float multiplier = 1.0f;
    if (controller != nullptr)
    {
        multiplier = controller->PowerMultiplier();
    }
    else if (module != nullptr)
    {
        multiplier = module->Settings().PowerMultiplier();
    }
    if (Platform::UI::Label* text = _pictureMultiplierText.Get())
    {
        text->SetText("x" + Framework::BigNumbersHelper::FormatNumber(multiplier, "F0"));
    }
    if (Platform::UI::LocalizedText* info = _infoTextLocalizationParams.Get())
    {
        info->SetParameter("MULTIPLIER", Framework::BigNumbersHelper::FormatNumber(multiplier, "F0"));
        info->SetParameter(
            "HOURS",
            Framework::BigNumbersHelper::FormatNumber(
                reward != nullptr ? static_cast<double>(reward->Duration()) / 3600.0 : 0.0, "F0"));
    }
    Platform::UI::Slider* slider = _timeLeftSlider.Get();
    const float maxDuration = MaxDuration();
    // Without a boost reward the length is 0, which gives no marks, so the loop below doesn't run.
    const int marks = BoostGaugeSeparators(maxDuration, reward != nullptr ? reward->Duration() : 0.0f);
    auto& engine = Platform::Engine::Current();
    const auto* mark = _sliderSeparatorTemplate.empty()
        ? nullptr
        : engine.GetResources().Load<Platform::SceneLayout>(_sliderSeparatorTemplate);
    if (mark != nullptr && slider != nullptr && GetGameObject().Scene() != nullptr)
    {
        for (int i = 1; i <= marks; ++i)
        {
            for (Platform::GameObject* object :
                 engine.GetScenes().Instantiate(*mark, *GetGameObject().Scene(), &slider->GetTransform()))
            {
                if (auto* rect = dynamic_cast<Platform::RectTransform*>(&object->GetTransform()))
                {
                    // Spreads the marks evenly across the slider: 3 marks stand at 0.25, 0.5 and
                    // 0.75. Only the horizontal anchors change, and the vertical ones stay as the
                    // template has them.
                    const float x = static_cast<float>(i) / static_cast<float>(marks + 1);
                    rect->SetAnchors({x, rect->AnchorMin().y}, {x, rect->AnchorMax().y});
                }
            }
        }
    }
    if (slider != nullptr)
    {
        slider->SetMinValue(0.0f);
        // The fallback of 1 keeps the range from being empty when no longest boost is known.
        slider->SetMaxValue(maxDuration > 0.0f ? maxDuration : 1.0f);
    }
    if (Economy::Boost::TemporaryBoostController* boost = Controller())
    {
        _boostChange = boost->OnActiveBoostChange().Subscribe([this]() { ApplyBoostValues(); });
    }
}

// Switches between the running and the idle look, at each opening and at each boost change. The
// idle branch also stops the per-frame update, hides the full mark and empties the gauge, since
// the last boost may have left them set.
void TemporaryBoostVideoRewardedScreen::ApplyBoostValues()
{
    const Economy::Boost::TemporaryBoostController* controller = Controller();
    const bool active = controller != nullptr && controller->IsBoostActive();
    if (Platform::UI::Label* disabled = _timeLeftDisabledText.Get())
    {
        disabled->GetGameObject().SetActive(!active);
    }
    if (Platform::UI::Label* text = _timeLeftText.Get())
    {
        text->GetGameObject().SetActive(active);
    }
    if (Platform::UI::Image* picture = _picture.Get())
    {
        picture->SetSprite(active ? _activeSprite : _inactiveSprite);
    }
    if (!active)
    {
        SetUpdating(false);
        SetShown(_timeLeftFull.Get(), false);
        if (Platform::UI::Slider* slider = _timeLeftSlider.Get())
        {
            slider->SetValueWithoutNotify(0.0f);
        }
        return;
    }
    // `active` is true only with a controller, so the pointer needs no check here.
    ApplyRemaining(controller->RemainingTime());
    SetUpdating(true);
}

// Draws the time left as text and gauge. With a longest boost of 14400, 3600 left puts the slider
// at 3600, while 15000 counts as full and puts it at its maximum. The text still shows the whole
// time left, and a negative time is drawn as 0.
void TemporaryBoostVideoRewardedScreen::ApplyRemaining(double remaining)
{
    if (Platform::UI::Label* text = _timeLeftText.Get())
    {
        text->SetText(BoostTimeText(remaining));
    }
    // A boost topped up while the popup is open fills the gauge too.
    const bool full = remaining >= static_cast<double>(MaxDuration());
    SetShown(_timeLeftFull.Get(), full);
    if (Platform::UI::Slider* slider = _timeLeftSlider.Get())
    {
        slider->SetValueWithoutNotify(full ? slider->MaxValue() : static_cast<float>(std::max(remaining, 0.0)));
    }
}

void TemporaryBoostVideoRewardedScreen::OnUpdate()
{
    if (const Economy::Boost::TemporaryBoostController* controller = Controller())
    {
        ApplyRemaining(controller->RemainingTime());
    }
}

// Reached through delayed callbacks, so the popup may have closed in the meantime; then nothing is
// offered until it opens again.
void TemporaryBoostVideoRewardedScreen::OfferVideo()
{
    if (!IsVisible())
    {
        return;
    }
    if (Store::WatchVideoButton* watch = _watchVideoButton.Get())
    {
        // The ad may end after this screen is gone, so the callback holds a Ref and looks the
        // screen up again instead of capturing `this`.
        Platform::Ref<TemporaryBoostVideoRewardedScreen> self(this);
        watch->OfferRewardedAd(_adKey, [self](bool rewarded) {
            if (TemporaryBoostVideoRewardedScreen* screen = self.Get())
            {
                screen->AdEndCallback(rewarded);
            }
        });
    }
}

// A video that ends without a reward stops here: nothing is granted and no new offer is made from
// this path.
void TemporaryBoostVideoRewardedScreen::AdEndCallback(bool rewarded)
{
    if (!rewarded)
    {
        return;
    }
    // The reward is granted once per rewarded video, a moment after it ends.
    _reward = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    _reward.AppendInterval(kRewardDelay).AppendCallback([this]() {
        Engagement::RewardedActions::TimerActionRewardedModule* videos = _temporaryBoostVideoRewardedModule.Get();
        if (videos != nullptr && videos->Controller() != nullptr)
        {
            // The returned controller is only checked for null and is released at the end of this
            // block. A missing reward is logged, and the flow goes on.
            std::unique_ptr<Framework::IRewardController> taken = videos->Controller()->TakeReward(true, 1.0f);
            if (taken == nullptr)
            {
                Framework::Log::Error(kLogClass, "The boost video has no reward to give");
            }
        }
        // Runs even when no reward could be taken, so a failed grant doesn't end the chain of
        // offers.
        OfferVideo();
    });
}

void TemporaryBoostVideoRewardedScreen::SetUpdating(bool updating)
{
    _listing.Set(*this, updating);
}

// The listing, the subscription and both sequences call back into this screen, so they are ended
// before the base class tears the popup down.
void TemporaryBoostVideoRewardedScreen::OnDestroy()
{
    SetUpdating(false);
    _boostChange.Reset();
    _offer.Kill();
    _reward.Kill();
    Game::Popup::OnDestroy();
}

void TemporaryBoostVideoRewardedScreen::Deserialize(const Platform::FieldReader& fields)
{
    Game::Popup::Deserialize(fields);
    ReadModule(fields, "_temporaryBoostModule", _temporaryBoostModule);
    ReadModule(fields, "_temporaryBoostVideoRewardedModule", _temporaryBoostVideoRewardedModule);
    _picture.Read(fields, "_picture");
    _pictureMultiplierText.Read(fields, "_pictureMultiplierText");
    _infoTextLocalizationParams.Read(fields, "_infoTextLocalizationParams");
    _watchVideoButton.Read(fields, "_watchVideoButton");
    _timeLeftSlider.Read(fields, "_timeLeftSlider");
    _timeLeftFull.Read(fields, "_timeLeftFull");
    _timeLeftText.Read(fields, "_timeLeftText");
    _timeLeftDisabledText.Read(fields, "_timeLeftDisabledText");
    fields.Read("_sliderSeparatorTemplate", _sliderSeparatorTemplate);
    fields.Read("_activeSprite", _activeSprite);
    fields.Read("_inactiveSprite", _inactiveSprite);
    fields.Read("_adKey", _adKey);
}

} // namespace Screens::Offers
