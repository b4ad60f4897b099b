/*
 * Draws a reward ladder as a row of day panels and lets the player take the current day's reward,
 * plain or doubled after an advert. On the first opening the screen gives the panels their
 * indexes; a panel asks the screen for its reward and for the ladder, then draws itself as
 * claimed, claimable or still to come. Both claim paths meet in TakeReward, which pays through the
 * ladder, asks for a save, marks the matching panel and passes the result to the reward popup. The
 * ladder decides whether anything is paid, while the _claiming flag turns away further claims once
 * one has begun.
 */
#include "screens/rewards/DailyRewardScreen.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/CurrencyReward.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomyPersistenceManager.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/TimeJumpReward.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardController.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardModule.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardSettings.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/log/Log.h"
#include "framework/rewards/FrameworkRewards.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/SpecialFishRewards.h"
#include "game/scene/screens/IAdView.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "screens/offers/FishInfoScreen.h"
#include "screens/store/RewardScreen.h"
#include "screens/store/WatchVideoButton.h"
#include "toolkit/buttons/StyledButton.h"
#include "toolkit/effects/Twinkle.h"

#include <sstream>
#include <typeinfo>

namespace Screens::Rewards {

namespace {
constexpr std::string_view kLogClass = "DailyReward";

// Leaves `out` as it was when the key is absent or the asset cannot be read, so code that uses the
// reference has to allow for an empty one.
template <typename T>
void ReadModule(const Platform::FieldReader& fields, std::string_view key, Platform::Ref<T>& out)
{
    T* module = nullptr;
    if (fields.Has(key) && fields.ReadAsset(key, module))
    {
        out = module;
    }
}

// Switches the whole game object that holds the component, which is why plain transforms can serve
// as panels here. A null component is skipped, so callers can pass an unset link as it is.
template <typename T>
void SetShown(T* component, bool shown)
{
    if (component != nullptr)
    {
        component->GetGameObject().SetActive(shown);
    }
}

void SetColor(Platform::UI::Image* image, Platform::Render::Color color)
{
    if (image != nullptr)
    {
        image->SetColor(color);
    }
}

/// A number as C# writes a double by default: no trailing zeros, no thousands marks.
std::string PlainNumber(double value)
{
    std::ostringstream text;
    // Fifteen significant digits hide binary rounding: 250.0 gives "250" and 0.1 + 0.2 gives
    // "0.3". From 1e15 up the stream changes to exponent form, "1e+15".
    text.precision(15);
    text << value;
    return text.str();
}
} // namespace

// Claimed and claimable days share this background and the stroke below; among the colours, just
// the one of _dayPanelImage tells them apart.
const Platform::Render::Color DayPanel::ActiveBackgroundColor = Platform::Render::Color::FromBytes(0x76, 0xA0, 0x25);
const Platform::Render::Color DayPanel::ActiveStrokeColor = Platform::Render::Color::FromBytes(0x05, 0x8B, 0x00);
const Platform::Render::Color DayPanel::ActiveDayColor = Platform::Render::Color::FromBytes(0xF9, 0x45, 0x80);
const Platform::Render::Color DayPanel::ClaimedDayColor = Platform::Render::Color::FromBytes(0x65, 0xDA, 0x00);

// The order matters: SetReward reaches the ladder through _screen, and SetState reads _rewardIndex
// as well as the _fishReward and _fishInfoWorks that SetReward leaves behind. Indexes start at 0
// and days at 1, so index 4 is shown as day 5.
void DayPanel::Setup(DailyRewardScreen& screen, int rewardIndex)
{
    _screen = &screen;
    _rewardIndex = rewardIndex;
    const bool isFish = SetReward(screen.GetReward(rewardIndex));
    SetState(rewardIndex + 1, isFish);
}

// Tries the reward's concrete types in turn and fills the images and text for the one that
// matches. The result tells whether the day belongs to a fish, not whether the fish is drawn. Null
// and unknown types are logged and leave the panel's pictures as they were.
bool DayPanel::SetReward(Framework::IReward* reward)
{
    if (reward == nullptr)
    {
        Framework::Log::Error(kLogClass, "Reward is null");
        return false;
    }
    if (dynamic_cast<const Economy::CurrencyReward*>(reward) != nullptr)
    {
        SetCurrencyReward(*reward);
        return false;
    }
    if (const auto* timeJump = dynamic_cast<const Economy::Generators::TimeJumpReward*>(reward))
    {
        SetTimeJumpReward(static_cast<double>(timeJump->Time()));
        return false;
    }
    if (const auto* fish = dynamic_cast<const Game::SpecialFishReward*>(reward))
    {
        const Engagement::DailyRewards::TimerActionProgresiveRewardController* ladder =
            _screen.Get() != nullptr ? _screen->Ladder() : nullptr;
        // With no ladder the day is treated as first cycle. Cycle 0 draws the fish; cycle 1 goes
        // on to the alternative, and so does a fish reward that has no model.
        const bool firstCycle = ladder == nullptr || ladder->CurrentCycle() <= 0;
        if (firstCycle && fish->Fish() != nullptr)
        {
            SetSpecialFishReward(*fish->Fish());
            _fishInfoWorks = true;
            return true;
        }
        // Later cycles pay the alternative; the day still counts as the fish's day.
        SetReward(fish->AlternativeRewardIfOwned());
        // The nested call's own result is dropped: a currency alternative returns false, yet this
        // day must still return true so that SetState shows the fish button's panel, here with the
        // button inert.
        _fishInfoWorks = false;
        return true;
    }
    if (auto* selective = dynamic_cast<Framework::SelectiveReward*>(reward))
    {
        // The chosen reward is reached through this controller, so the controller stays in a local
        // until the nested call has finished drawing. If it is not a selective one, null is passed
        // on, which gets logged and counts as no fish.
        std::unique_ptr<Framework::IRewardController> controller = selective->GetController();
        auto* chooser = dynamic_cast<Framework::SelectiveRewardController*>(controller.get());
        return SetReward(chooser != nullptr ? chooser->SelectedReward() : nullptr);
    }
    Framework::Log::Error(kLogClass, "Reward type '{0}' is not valid", typeid(*reward).name());
    return false;
}

void DayPanel::SetCurrencyReward(const Framework::IReward& reward)
{
    // A cast to a reference throws std::bad_cast on a mismatch, so the caller must have tested the
    // type first, as SetReward does.
    const auto& currency = dynamic_cast<const Economy::CurrencyReward&>(reward);
    const Economy::CurrencyController* controller = currency.Currency();
    const Economy::CurrencyModel* model = controller != nullptr ? controller->Model() : nullptr;
    // Without a controller or model the image keeps its present sprite, but the amount below is
    // still written, since it comes from the reward itself.
    if (Platform::UI::Image* image = _rewardImage.Get(); image != nullptr && model != nullptr)
    {
        image->SetSprite(model->Icon());
    }
    if (Platform::UI::Label* amount = _rewardAmmountText.Get())
    {
        amount->SetText(PlainNumber(currency.CurrencyValue()));
    }
    SetFishInfoEnabled(false);
}

void DayPanel::SetTimeJumpReward(double seconds)
{
    if (Platform::UI::Image* image = _rewardImage.Get())
    {
        image->SetSprite("TimeJumpIcon");
    }
    if (Platform::UI::Label* amount = _rewardAmmountText.Get())
    {
        amount->SetText(Framework::BigNumbersHelper::FormatAsTime(seconds, true, "s", "m", "h", "d"));
    }
    SetFishInfoEnabled(false);
}

void DayPanel::SetSpecialFishReward(const Game::SpecialFishModel& fish)
{
    // A plain pointer that the panel does not own, so the model has to outlive its use here. While
    // it is set, ShowAmount keeps the amount hidden and ShowFishInfo has a fish to open.
    _fishReward = &fish;
    SetShown(_rewardImage.Get(), false);
    SetShown(_rewardAmmountText.Get(), false);
    if (Platform::UI::Image* image = _fishRewardImage.Get())
    {
        image->SetSprite(fish.IconKey());
        SetShown(image, true);
    }
    if (Platform::UI::Image* flag = _fishRewardFlagImage.Get())
    {
        if (const Economy::Generators::GeneratorModel* generator = fish.Generator())
        {
            // The sprite name is the generator's key with a suffix: a key "Reef" would ask for
            // "ReefIcon".
            flag->SetSprite(generator->Key() + "Icon");
        }
        SetShown(flag, true);
    }
}

void DayPanel::SetFishInfoEnabled(bool enabled)
{
    if (Platform::UI::Button* button = _fishInfoButton.Get())
    {
        button->SetInteractable(enabled);
    }
}

// Day 7 shows its amount (7 % 5 is 2) and day 10 hides it. A fish day that pays its alternative
// has no _fishReward, so it follows the same rule as the others.
void DayPanel::ShowAmount(int day)
{
    // Every fifth day shows its reward as the day's picture, without an amount.
    SetShown(_rewardAmmountText.Get(), _fishReward == nullptr && day % 5 != 0);
}

// Compares the panel's index with the ladder's current one. With current at 3 and a reward ready,
// indexes 0 to 2 (days 1 to 3) are claimed, index 3 is claimable and index 4 is to come; if the
// reward is not ready yet, index 3 is drawn as to come as well.
void DayPanel::SetState(int day, bool isFish)
{
    if (Platform::UI::Label* text = _dayText.Get())
    {
        text->SetText(std::to_string(day));
    }
    const Engagement::DailyRewards::TimerActionProgresiveRewardController* ladder =
        _screen.Get() != nullptr ? _screen->Ladder() : nullptr;
    // Without a ladder nothing lies below index 0 and nothing can be taken, so the panels are
    // drawn as days to come.
    const int current = ladder != nullptr ? ladder->CurrentRewardIndex() : 0;
    const bool canTake = ladder != nullptr && ladder->CanTakeReward();
    // All three start hidden, so the branches below need only switch on what their state shows.
    SetShown(_haloPanel.Get(), false);
    SetShown(_claimedTickPanel.Get(), false);
    SetShown(_fishInfoButtonPanel.Get(), false);
    if (_rewardIndex < current)
    {
        ShowAmount(day);
        SetShown(_claimedTickPanel.Get(), true);
        SetColor(_backgroundImage.Get(), ActiveBackgroundColor);
        SetColor(_strokeImage.Get(), ActiveStrokeColor);
        SetColor(_dayPanelImage.Get(), ClaimedDayColor);
        SetFishInfoEnabled(false);
        return;
    }
    SetShine(false, false);
    if (_rewardIndex == current && canTake)
    {
        // Today's reward sparkles: the fish on a fish day, else the reward's icon.
        SetShine(!isFish, isFish);
        SetColor(_dayPanelImage.Get(), ActiveDayColor);
        SetColor(_backgroundImage.Get(), ActiveBackgroundColor);
        SetColor(_strokeImage.Get(), ActiveStrokeColor);
        SetShown(_haloPanel.Get(), true);
        if (isFish)
        {
            SetShown(_fishInfoButtonPanel.Get(), true);
            SetFishInfoEnabled(_fishInfoWorks);
        }
        else
        {
            SetFishInfoEnabled(false);
        }
        return;
    }
    // What is left is a day to come, or the current one while it cannot be taken. It gets no halo
    // or shine, but its fish can already be looked up.
    if (isFish)
    {
        SetShown(_fishInfoButtonPanel.Get(), true);
        SetFishInfoEnabled(_fishInfoWorks);
    }
}

void DayPanel::SetShine(bool reward, bool fish)
{
    if (Toolkit::ShineEffect* shine = _rewardShine.Get())
    {
        shine->SetEnabled(reward);
    }
    if (Toolkit::ShineEffect* shine = _fishRewardShine.Get())
    {
        shine->SetEnabled(fish);
    }
}

// Moves a claimable panel to the claimed look without asking the ladder again. Background and
// stroke are left alone because a panel drawn as claimable already has the colours a claimed one
// uses.
void DayPanel::Claim()
{
    SetShown(_haloPanel.Get(), false);
    SetShine(false, false);
    SetColor(_dayPanelImage.Get(), ClaimedDayColor);
    ShowAmount(_rewardIndex + 1);
    SetShown(_fishInfoButtonPanel.Get(), false);
    SetShown(_claimedTickPanel.Get(), true);
}

void DayPanel::ShowFishInfo()
{
    // Both conditions are needed: the pointer gives the popup its fish, and the flag is false when
    // the day was last filled with the alternative reward.
    if (_fishReward != nullptr && _fishInfoWorks)
    {
        Offers::FishInfoScreen::Show(*_fishReward);
    }
}

void DayPanel::Deserialize(const Platform::FieldReader& fields)
{
    _dayPanelImage.Read(fields, "_dayPanelImage");
    _dayText.Read(fields, "_dayText");
    _backgroundImage.Read(fields, "_backgroundImage");
    _strokeImage.Read(fields, "_strokeImage");
    _rewardImage.Read(fields, "_rewardImage");
    _rewardAmmountText.Read(fields, "_rewardAmmountText");
    _fishRewardImage.Read(fields, "_fishRewardImage");
    _fishRewardFlagImage.Read(fields, "_fishRewardFlagImage");
    if (fields.Has("_fishInfoButton"))
    {
        _fishInfoButton.Read(fields, "_fishInfoButton");
    }
    if (fields.Has("_fishInfoButtonPanel"))
    {
        _fishInfoButtonPanel.Read(fields, "_fishInfoButtonPanel");
    }
    _haloPanel.Read(fields, "_haloPanel");
    _claimedTickPanel.Read(fields, "_claimedTickPanel");
    if (fields.Has("_rewardShine"))
    {
        _rewardShine.Read(fields, "_rewardShine");
    }
    if (fields.Has("_fishRewardShine"))
    {
        _fishRewardShine.Read(fields, "_fishRewardShine");
    }
}

DailyRewardScreen::DailyRewardScreen() = default;

void DailyRewardScreen::PlayShowAnimation()
{
    Game::Popup::PlayShowAnimation();
    auto* rect = dynamic_cast<Platform::RectTransform*>(_characterImage.Get());
    if (rect == nullptr)
    {
        return;
    }
    // The character comes up from just below the screen to where the calendar has it stand.
    if (!_characterRestY.has_value())
    {
        // Read once and kept, because after a hide the character stands at kCharacterDropY;
        // reading it again on the next show would take that dropped position for the resting one.
        _characterRestY = rect->AnchoredPosition().y;
    }
    // An earlier tween must stop first, or it would go on writing the same y while the new one
    // runs.
    _characterTween.Kill();
    // Starts one full height below the rest position: a rest y of 100 and a height of 400 start it
    // at -300.
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, *_characterRestY - rect->SizeDelta().y});
    _characterTween = Platform::Tween::DoAnchorPosY(*rect, *_characterRestY, kCharacterDuration)
                          .SetEase(Platform::Tween::EEase::OutBack);
}

void DailyRewardScreen::PlayHideAnimation(std::function<void()> done)
{
    if (auto* rect = dynamic_cast<Platform::RectTransform*>(_characterImage.Get()))
    {
        _characterTween.Kill();
        _characterTween = Platform::Tween::DoAnchorPosY(*rect, kCharacterDropY, kCharacterDuration)
                              .SetEase(Platform::Tween::EEase::InBack);
    }
    // The callback goes to the base popup alone, so the end of the hide is reported by the base
    // animation and does not wait for the character's tween.
    Game::Popup::PlayHideAnimation(std::move(done));
}

DailyRewardScreen::~DailyRewardScreen() = default;

Engagement::DailyRewards::TimerActionProgresiveRewardController* DailyRewardScreen::Ladder() const
{
    Engagement::DailyRewards::TimerActionProgresiveRewardModule* module = _dailyRewardModule.Get();
    return module != nullptr ? module->Controller() : nullptr;
}

int DailyRewardScreen::RewardsCount() const
{
    const Engagement::DailyRewards::TimerActionProgresiveRewardModule* module = _dailyRewardModule.Get();
    return module != nullptr ? static_cast<int>(module->Settings().Rewards().size()) : 0;
}

// Gives null for a missing module or an index outside the list: with 7 rewards, 0 to 6 are valid
// and 7 is not. The settings keep ownership, so callers must not delete the result.
Framework::IReward* DailyRewardScreen::GetReward(int index) const
{
    const Engagement::DailyRewards::TimerActionProgresiveRewardModule* module = _dailyRewardModule.Get();
    if (module == nullptr || index < 0 || index >= RewardsCount())
    {
        return nullptr;
    }
    return module->Settings().Rewards()[static_cast<size_t>(index)].get();
}

void DailyRewardScreen::OnOpen()
{
    // Panels, press handler and advert offer are set up on the first opening; the check on the
    // doubled claim below runs on each one.
    if (!_setUp)
    {
        _setUp = true;
        Setup();
    }
    const Engagement::DailyRewards::TimerActionProgresiveRewardController* ladder = Ladder();
    Framework::IReward* today = GetReward(ladder != nullptr ? ladder->CurrentRewardIndex() : 0);
    // Made just to ask whether the reward can be multiplied; nothing is taken through it, and it
    // is dropped when the method returns. With no reward for today it stays null and the doubled
    // claim is hidden.
    const std::unique_ptr<Framework::IRewardController> probe = today != nullptr ? today->GetController() : nullptr;
    if (Store::WatchVideoButton* watch = _watchVideoClaimRewardButton.Get())
    {
        // A reward that cannot be doubled has no doubled claim; the advert stays on offer.
        watch->GetGameObject().SetActive(probe != nullptr && probe->CanBeMultiplied());
    }
}

void DailyRewardScreen::Setup()
{
    const int count = RewardsCount();
    for (size_t i = 0; i < _dayPanels.size(); ++i)
    {
        DayPanel* panel = _dayPanels[i].Get();
        if (panel == nullptr)
        {
            continue;
        }
        // A panel's place in the list is its reward index. With 10 panels and 7 rewards, panels 7
        // to 9 are hidden; rewards beyond the last panel are simply not drawn.
        if (static_cast<int>(i) < count)
        {
            panel->Setup(*this, static_cast<int>(i));
        }
        else
        {
            panel->GetGameObject().SetActive(false);
        }
    }
    if (Store::WatchVideoButton* watch = _watchVideoClaimRewardButton.Get())
    {
        watch->Setup(Game::IAdView::Current());
        _videoPressed = watch->OnPress().Subscribe([this]() { VideoClaim(); });
        // The press handler may capture `this` because OnDestroy drops its subscription. The
        // advert's callback has no such handle to drop, so it holds a reference and checks that
        // the screen is still there.
        Platform::Ref<DailyRewardScreen> self(this);
        watch->OfferRewardedAd(_adKey, [self](bool rewarded) {
            if (DailyRewardScreen* screen = self.Get())
            {
                screen->VideoClaimCallback(rewarded);
            }
        });
    }
}

void DailyRewardScreen::SetClaimButtonsEnabled(bool enabled)
{
    if (Toolkit::StyledButton* claim = _claimRewardButton.Get())
    {
        claim->SetButtonEnabled(enabled);
    }
    // The watch-video button switches itself off while its advert runs and on again after a
    // failed one; only a claim under way keeps it off.
    if (!enabled)
    {
        if (Store::WatchVideoButton* watch = _watchVideoClaimRewardButton.Get())
        {
            watch->SetEnabled(false);
        }
    }
}

void DailyRewardScreen::Claim()
{
    if (_claiming || !IsVisible())
    {
        return;
    }
    // The buttons go off before the reward is taken, so they are already inert when the reward
    // popup comes up.
    SetClaimButtonsEnabled(false);
    TakeReward(1);
}

// Does not set _claiming, since nothing has been taken yet: the advert may still fail, and
// VideoClaimCallback then turns the plain claim on again.
void DailyRewardScreen::VideoClaim()
{
    if (Toolkit::StyledButton* claim = _claimRewardButton.Get())
    {
        claim->SetButtonEnabled(false);
    }
}

// Without a reward the plain claim comes back, unless a claim has begun in the meantime. With one,
// the claim goes on doubled, but a claim already under way wins and the advert's result is
// ignored.
void DailyRewardScreen::VideoClaimCallback(bool rewarded)
{
    if (!rewarded)
    {
        if (!_claiming)
        {
            SetClaimButtonsEnabled(true);
        }
        return;
    }
    if (_claiming)
    {
        return;
    }
    SetClaimButtonsEnabled(false);
    TakeReward(2);
}

void DailyRewardScreen::TakeReward(int multiplier)
{
    Engagement::DailyRewards::TimerActionProgresiveRewardController* ladder = Ladder();
    // One claim a day: a second tap, a late advert or a reward already taken elsewhere pays nothing.
    if (ladder == nullptr || !ladder->CanTakeReward())
    {
        Framework::Log::Warn(kLogClass, "No daily reward to take now");
        return;
    }
    // Set before the ladder pays, so a claim that arrives during the steps below is turned away by
    // Claim or VideoClaimCallback.
    _claiming = true;
    // Read before taking, so the right panel is ticked even if taking moves the ladder on to its
    // next index.
    const int index = ladder->CurrentRewardIndex();
    std::unique_ptr<Framework::IRewardController> taken = ladder->TakeReward(multiplier);
    if (const Economy::EconomyModule* economy = _economyModule.Get();
        economy != nullptr && economy->Persistence() != nullptr)
    {
        // Asked for straight after the ladder has paid, before the reward popup is shown, so the
        // save does not depend on how the player leaves that popup.
        economy->Persistence()->SaveAsync();
    }
    for (const auto& link : _dayPanels)
    {
        if (DayPanel* panel = link.Get(); panel != nullptr && panel->RewardIndex() == index)
        {
            panel->Claim();
        }
    }
    Store::RewardView* rewards = Store::RewardView::Find();
    // With nothing to show or no popup to show it in, no hide event would come to close the
    // calendar, so it closes at once.
    if (taken == nullptr || rewards == nullptr)
    {
        Hide();
        return;
    }
    Platform::Ref<DailyRewardScreen> self(this);
    // Subscribed before Show so that the popup's closing cannot be missed. The handler drops its
    // own subscription first, so a later hide of the same popup for another reward does not reach
    // this screen.
    _rewardHide = rewards->OnHide().Subscribe([self]() {
        if (DailyRewardScreen* screen = self.Get())
        {
            screen->_rewardHide.Reset();
            screen->Hide();
        }
    });
    // Ownership passes to the shared pointer given to the popup; `taken` is empty after this line.
    rewards->Show(std::shared_ptr<Framework::IRewardController>(std::move(taken)));
}

void DailyRewardScreen::OnDestroy()
{
    // The press handler holds a raw `this`, so its subscription must end before the screen is
    // gone.
    _videoPressed.Reset();
    _rewardHide.Reset();
    Game::Popup::OnDestroy();
}

void DailyRewardScreen::Deserialize(const Platform::FieldReader& fields)
{
    Game::Popup::Deserialize(fields);
    ReadModule(fields, "_dailyRewardModule", _dailyRewardModule);
    ReadModule(fields, "_economyModule", _economyModule);
    // The order of the links matters: Setup uses a panel's position as its reward index.
    Game::ReadComponentLinks(fields, "_dayPanels", _dayPanels);
    _claimRewardButton.Read(fields, "_claimRewardButton");
    _watchVideoClaimRewardButton.Read(fields, "_watchVideoClaimRewardButton");
    fields.Read("_adKey", _adKey);
    _characterImage.Read(fields, "_characterImage");
}

} // namespace Screens::Rewards
