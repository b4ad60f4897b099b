/*
 * Drives the mission popup and writes the mission texts that the HUD button uses too. ShowMission
 * binds a mission to the popup, which then follows its progress and completion and closes when the
 * mission is paid elsewhere or leaves the current list. Opening marks the mission as viewed, which
 * the HUD button listens for. Claiming goes through an interstitial when an advert view exists and
 * pays only in its callback. The mission is held by raw pointer, so Forget has to drop it and its
 * subscriptions before it is paid or replaced.
 */
#include "screens/rewards/MissionScreen.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/CurrencyReward.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/TimeJumpReward.h"
#include "engagement/missions/Mission.h"
#include "engagement/missions/MissionModel.h"
#include "engagement/missions/MissionsController.h"
#include "engagement/missions/MissionsModule.h"
#include "framework/blocks/ICondition.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/log/Log.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/IAdView.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Slider.h"
#include "screens/store/UiPoint.h"
#include "services/audio/GameAudioController.h"
#include "toolkit/buttons/StyledButton.h"

#include <algorithm>

namespace Screens::Rewards {

namespace {
constexpr std::string_view kLogClass = "MissionScreen";

template <typename T>
void SetShown(T* component, bool shown)
{
    if (component != nullptr)
    {
        component->GetGameObject().SetActive(shown);
    }
}
} // namespace

// Gives the description text, or the key when the text is unusable: empty, still holding its
// placeholder, or equal to the key. With key "collect", the text "Collect {0}" gives "collect",
// while "Collect 50" is returned as it is. A null condition gives an empty string.
std::string MissionDescriptionText(const Framework::IConditionController* condition)
{
    if (condition == nullptr)
    {
        Framework::Log::Error(kLogClass, "A mission without a condition has no description");
        return {};
    }
    std::string key = condition->MissionDescriptionKey();
    std::string text = condition->MissionDescription();
    // A text still holding a placeholder was not filled: the term says more than a broken line.
    if (text.empty() || text.find("{0}") != std::string::npos || (!key.empty() && text == key))
    {
        Framework::Log::Error(kLogClass, "The mission description '{0}' could not be written", key);
        return key;
    }
    return text;
}

// Turns a reward into a formatted amount and a colour. A time jump is written in the generators'
// collect currency, with the value the reward itself reports. A null reward, another kind of
// reward or a missing model gives an empty result, and callers put in their own colour.
MissionRewardText RewardTextOf(Framework::IReward* reward)
{
    const Economy::CurrencyModel* model = nullptr;
    double value = 0.0;
    if (const auto* currency = dynamic_cast<const Economy::CurrencyReward*>(reward))
    {
        const Economy::CurrencyController* controller = currency->Currency();
        model = controller != nullptr ? controller->Model() : nullptr;
        value = currency->CurrencyValue();
    }
    else if (const auto* timeJump = dynamic_cast<const Economy::Generators::TimeJumpReward*>(reward))
    {
        const Economy::Generators::GeneratorsModule* generators = timeJump->GetGeneratorsModule();
        const Economy::CurrencyController* collect = generators != nullptr ? generators->CollectCurrency() : nullptr;
        model = collect != nullptr ? collect->Model() : nullptr;
        value = timeJump->GetReward();
    }
    if (model == nullptr)
    {
        return {};
    }
    return {model->FormatCurrency(value), model->DarkColorString()};
}

MissionScreen::MissionScreen() = default;

MissionScreen::~MissionScreen() = default;

bool MissionScreen::ShowMission(Engagement::Missions::Mission& mission)
{
    Game::ScreenView* view = Game::ScreenView::Find(kAssetKey);
    if (view == nullptr)
    {
        Framework::Log::Error(kLogClass, "No mission popup in the scene");
        return false;
    }
    view->Show<MissionScreen>([&mission](MissionScreen& screen) { screen.SetMission(mission); });
    // The mission is read back from the popup, so the result is true only if its screen now holds
    // this very mission.
    const auto* screen = view->ScreenAs<MissionScreen>();
    return screen != nullptr && screen->CurrentMission() == &mission;
}

void MissionScreen::SetMission(Engagement::Missions::Mission& mission)
{
    // Showing the same mission again keeps the subscriptions; OnOpen refreshes the values.
    if (_mission == &mission)
    {
        return;
    }
    Forget();
    _mission = &mission;
    SetChallengeValues();
    _progress = mission.OnProgress().Subscribe([this](Engagement::Missions::Mission& changed) {
        // SetProgressValues would hide the full bar and switch the claim button off, so a progress
        // event from a finished mission is passed over.
        if (!changed.Completed())
        {
            SetProgressValues();
        }
    });
    _complete = mission.OnComplete().Subscribe([this](Engagement::Missions::Mission&) { SetCompleteValues(); });
    if (Engagement::Missions::MissionsModule* module = _missionsModule.Get();
        module != nullptr && module->Controller() != nullptr)
    {
        // A mission paid elsewhere goes away: the popup lets go of it and closes.
        _setChange =
            module->Controller()->OnMissionProviderChange().Subscribe([this](Engagement::Missions::MissionsProvider*) {
                const Engagement::Missions::MissionsModule* missions = _missionsModule.Get();
                const auto& current = missions->Controller()->CurrentMissions();
                if (std::none_of(current.begin(), current.end(), [this](const auto& m) { return m.get() == _mission; }))
                {
                    Forget();
                    Hide();
                }
            });
        _missionGone = module->Controller()->OnTakeMissionReward().Subscribe(
            [this](Engagement::Missions::Mission& taken, Framework::IRewardController*) {
                // Other missions' payments are ignored. The popup's own claim does not come
                // through here, as EndTakeReward calls Forget before paying.
                if (&taken == _mission)
                {
                    Forget();
                    Hide();
                }
            });
    }
}

// Unbinds the popup from its mission. The widgets keep their last values and _claiming is left
// alone, so the popup does not change its look while it closes.
void MissionScreen::Forget()
{
    _progress.Reset();
    _complete.Reset();
    _missionGone.Reset();
    _setChange.Reset();
    _mission = nullptr;
}

void MissionScreen::SetChallengeValues()
{
    Engagement::Missions::Mission* mission = _mission;
    const Engagement::Missions::MissionModel* model = mission != nullptr ? mission->Model() : nullptr;
    // Without a model the widgets keep what they showed before.
    if (model == nullptr)
    {
        return;
    }
    if (Platform::UI::Label* title = _titleText.Get())
    {
        title->SetText(model->Title());
    }
    if (Platform::UI::Image* character = _characterImage.Get())
    {
        model->SetCharacter(*character);
    }
    const Framework::IConditionController* condition = mission->CompleteConditionController();
    if (Platform::UI::Image* icon = _iconImage.Get(); icon != nullptr && condition != nullptr)
    {
        condition->SetMissionIcon(*icon);
    }
    if (Platform::UI::Label* description = _descriptionText.Get())
    {
        description->SetText(MissionDescriptionText(condition));
    }
    if (Platform::UI::LocalizedText* text = _rewardTextLocalization.Get())
    {
        const MissionRewardText reward = RewardTextOf(model->Reward());
        text->SetParameter("REWARD", reward.value);
        text->SetParameter("REWARD_COLOR", reward.color.empty() ? std::string("2B4C6F") : reward.color);
    }
    if (mission->Completed())
    {
        SetCompleteValues();
    }
    else
    {
        SetProgressValues();
    }
}

void MissionScreen::SetProgressValues()
{
    const Framework::IConditionController* condition =
        _mission != nullptr ? _mission->CompleteConditionController() : nullptr;
    const double progress = condition != nullptr ? condition->Progress() : 0.0;
    const double goal = condition != nullptr ? condition->CompleteValue() : 0.0;
    if (Platform::UI::Label* text = _progressText.Get())
    {
        text->SetText(
            Framework::BigNumbersHelper::FormatWithSuffix(progress) + "/"
            + Framework::BigNumbersHelper::FormatWithSuffix(goal));
    }
    if (Platform::UI::Slider* slider = _progressSlider.Get())
    {
        // The bar shows the share of the goal, not the raw count, so its top is set to 1 before
        // the value. Setting it without notice keeps slider listeners out of a plain refresh.
        slider->SetMaxValue(1.0f);
        slider->SetValueWithoutNotify(Framework::BigNumbersHelper::GetProgress(progress, goal));
        SetShown(slider, true);
    }
    SetShown(_progressSliderFull.Get(), false);
    if (Toolkit::StyledButton* claim = _claimRewardButton.Get())
    {
        claim->SetButtonEnabled(false);
    }
}

void MissionScreen::SetCompleteValues()
{
    SetShown(_progressSlider.Get(), false);
    SetShown(_progressSliderFull.Get(), true);
    if (Toolkit::StyledButton* claim = _claimRewardButton.Get())
    {
        // A completion event or refresh during a claim must not make the button pressable again.
        claim->SetButtonEnabled(!_claiming);
    }
}

void MissionScreen::OnOpen()
{
    // The flag stays set after a payment, through the closing; a new opening is where the popup
    // can be claimed from again.
    _claiming = false;
    if (_mission != nullptr)
    {
        SetChallengeValues();
        // Seen only once it is on screen.
        if (!_mission->Viewed())
        {
            _mission->View();
        }
    }
    // OnOpen runs at each opening, but the hide event needs one subscription, which lasts until
    // OnDestroy.
    if (!_hideFollowed)
    {
        _hideFollowed = true;
        _hidden = OnHide().Subscribe([]() { s_onAnyHide.Raise(); });
    }
    s_onAnyShow.Raise();
}

// Starts the claim. It needs a completed mission on a visible popup and no claim in progress;
// _claiming then blocks a second press until the advert's callback pays. Without an advert view
// the reward is paid at once.
void MissionScreen::TakeReward()
{
    if (_claiming || _mission == nullptr || !_mission->Completed() || !IsVisible())
    {
        return;
    }
    _claiming = true;
    if (Toolkit::StyledButton* claim = _claimRewardButton.Get())
    {
        claim->SetButtonEnabled(false);
    }
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlayMissionCompleteSound();
    }
    Game::IAdView* adverts = Game::IAdView::Current();
    if (adverts == nullptr)
    {
        EndTakeReward();
        return;
    }
    // The popup may be gone by the time the advert ends, so the callback looks it up again instead
    // of using this.
    Platform::Ref<MissionScreen> self(this);
    adverts->TryShowInterstitial(_adKey, [self]() {
        if (MissionScreen* screen = self.Get())
        {
            screen->EndTakeReward();
        }
    });
}

void MissionScreen::EndTakeReward()
{
    Engagement::Missions::Mission* mission = _mission;
    Engagement::Missions::MissionsModule* module = _missionsModule.Get();
    // The mission can be dropped by its events while the advert runs; there is then nothing to pay
    // and the popup only closes.
    if (mission == nullptr || module == nullptr || module->Controller() == nullptr)
    {
        Hide();
        return;
    }
    // Let go of the mission first: paying it retires it.
    Forget();
    std::unique_ptr<Framework::IRewardController> paid = module->Controller()->TakeMissionReward(*mission);
    const Platform::UI::LocalizedText* text = _rewardTextLocalization.Get();
    // Start point of the counter's effect: the reward text if there is one, otherwise the popup
    // itself. It is taken before Hide, while both are still in place.
    const Platform::Vector3 from =
        text != nullptr ? Store::UiWorldPosition(text->GetGameObject()) : GetGameObject().GetTransform().Position();
    // The effect follows the kind of reward paid: a currency reward goes to its own counter, a
    // time jump to the collect currency's, with the value its controller reports. For another
    // kind, or no payment, both casts give null and the popup just closes.
    if (auto* currency = dynamic_cast<Economy::CurrencyRewardController*>(paid.get()))
    {
        if (Game::CurrencyView* counter = Game::CurrencyView::Of(currency->Currency()))
        {
            counter->CurrencyExplossion(currency->Reward().CurrencyValue(), from);
        }
    }
    else if (auto* timeJump = dynamic_cast<Economy::Generators::TimeJumpRewardController*>(paid.get()))
    {
        Economy::Generators::GeneratorsModule* generators = timeJump->Reward().GetGeneratorsModule();
        if (Game::CurrencyView* counter =
                Game::CurrencyView::Of(generators != nullptr ? generators->CollectCurrency() : nullptr))
        {
            counter->CurrencyExplossion(timeJump->RewardValue(), from);
        }
    }
    Hide();
}

void MissionScreen::OnDestroy()
{
    // The mission's subscriptions capture this, so they are dropped before the base class clears
    // up.
    Forget();
    _hidden.Reset();
    Game::Popup::OnDestroy();
}

void MissionScreen::Deserialize(const Platform::FieldReader& fields)
{
    Game::Popup::Deserialize(fields);
    Engagement::Missions::MissionsModule* module = nullptr;
    if (fields.Has("_missionsModule") && fields.ReadAsset("_missionsModule", module))
    {
        _missionsModule = module;
    }
    _characterImage.Read(fields, "_characterImage");
    _titleText.Read(fields, "_titleText");
    _iconImage.Read(fields, "_iconImage");
    _descriptionText.Read(fields, "_descriptionText");
    _progressSlider.Read(fields, "_progressSlider");
    _progressText.Read(fields, "_progressText");
    _progressSliderFull.Read(fields, "_progressSliderFull");
    _claimRewardButton.Read(fields, "_claimRewardButton");
    _rewardTextLocalization.Read(fields, "_rewardTextLocalization");
    fields.Read("_adKey", _adKey);
}

} // namespace Screens::Rewards
