/*
 * Presents a reward, or the parts of a multiple reward one after another, and then sends the
 * granted currency flying to its counter. SetReward dresses the picture and text by the
 * controller's type, ShowReward spins them in and then allows the claim, and Next moves to the
 * following part or on to the feedback. The parts are walked twice with the same
 * _currentRewardIndex, once to present them and once for the feedback, after which the popup
 * hides. _motion drives the overlay and halo, _iconMotion the picture between claims. RewardView
 * guards the entry and hands the reward over once the screen exists.
 */
#include "screens/store/RewardScreen.h"

#include "economy/boost/TemporaryBoostReward.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/CurrencyReward.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/TimeJumpReward.h"
#include "engagement/badges/Badge.h"
#include "engagement/badges/BadgeReward.h"
#include "engagement/piggybank/PiggyBankController.h"
#include "engagement/piggybank/PiggyBankLevel.h"
#include "engagement/piggybank/PiggyBankLevelReward.h"
#include "engagement/piggybank/PiggyBankModule.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/log/Log.h"
#include "framework/rewards/FrameworkRewards.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/SpecialFishRewards.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/state/RemoveAdsReward.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/Scenes.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/GraphicTweens.h"
#include "screens/store/RewardLook.h"
#include "screens/store/UiPoint.h"
#include "services/audio/GameAudioController.h"

#include <algorithm>

namespace Screens::Store {

namespace {
using RewardLook::kHaloAlpha;
using RewardLook::kOverlayAlpha;
using RewardLook::kSpinDegrees;
using RewardLook::ToRender;
// How long the old picture takes to shrink before the next part is dressed.
constexpr double kNextPartDuration = 0.2;
constexpr double kSmartSuffixFrom = 10000.0;

std::string Translate(std::string_view term)
{
    return Platform::Engine::Current().GetLocalisation().Translate(term);
}

/// The large icon when the game has one, else the plain one.
std::string LargeOrPlain(const std::string& large, const std::string& plain)
{
    return Platform::Engine::Current().GetResources().Exists(large) ? large : plain;
}

void SetActive(Platform::Component* component, bool active)
{
    if (component != nullptr)
    {
        component->GetGameObject().SetActive(active);
    }
}
} // namespace

const Platform::Render::Color RewardScreen::BadgesColor = Platform::Render::Color::FromBytes(0x69, 0x1C, 0x67);
const Platform::Render::Color RewardScreen::NoAdsColor = Platform::Render::Color::FromBytes(0x69, 0x1C, 0x67);

// The panel follows its text between two limits: a very short text still gets the minimum width,
// and past the maximum the panel stops growing.
float RewardScreen::PanelWidth(float textWidth)
{
    return std::clamp(textWidth + kPanelPadding, REWARD_PANEL_SIZE_MIN, REWARD_PANEL_SIZE_MAX);
}

// The button's interactable state is the only record of whether a claim is allowed. With no button
// nothing is claimable, and Next then does nothing.
bool RewardScreen::IsClaimable() const
{
    const Platform::UI::Button* trigger = _claimRewardTrigger.Get();
    return trigger != nullptr && trigger->Interactable();
}

void RewardScreen::EnableClaim(bool enabled)
{
    if (Platform::UI::Button* trigger = _claimRewardTrigger.Get())
    {
        trigger->SetInteractable(enabled);
    }
}

// The shared pointer keeps the reward alive while it is presented; the parts list holds only raw
// pointers taken from it. Clearing the list matters when a single reward follows a multiple one,
// because a non-empty list makes Next and the feedback walk parts. SetReward fills it again when
// needed.
void RewardScreen::Setup(std::shared_ptr<Framework::IRewardController> rewardController)
{
    _rewardController = std::move(rewardController);
    _multipleRewardsControllers.clear();
    _currentRewardIndex = 0;
    SetReward(_rewardController.get());
}

// Paints first and measures afterwards, since the preferred width has to be that of the new text.
// If the label cannot be measured, the panel keeps its present width.
void RewardScreen::SetText(const std::string& text, Platform::Render::Color color)
{
    Platform::UI::Label* label = _rewardText.Get();
    RewardLook::PaintText(label, _rewardStroke.Get(), text, color);
    Platform::RectTransform* panel = _rewardPanel.Get();
    if (label == nullptr || panel == nullptr)
    {
        return;
    }
    Platform::Vector2 preferred{0.0f, 0.0f};
    if (!label->PreferredSize(preferred))
    {
        return;
    }
    // Only the width follows the text; the height is kept.
    panel->SetSizeDelta({PanelWidth(preferred.x), panel->SizeDelta().y});
}

void RewardScreen::SetIcon(const std::string& sprite)
{
    if (Platform::UI::Image* icon = _rewardIcon.Get())
    {
        icon->SetSprite(sprite);
    }
}

// Dresses the popup for one reward without starting any animation. Wrapper kinds call this again
// with what they contain, so the type checks below deal with a concrete reward. The reset at the
// top runs for null too, which leaves the picture invisible and the claim off.
void RewardScreen::SetReward(Framework::IRewardController* rewardController)
{
    if (Platform::RectTransform* icon = _rewardIconTransform.Get())
    {
        // The starting pose for ShowReward, which grows the picture to 1 and spins it from
        // rotation 0.
        icon->SetLocalScale({0.0f, 0.0f, 1.0f});
        icon->SetLocalRotation(0.0f);
    }
    if (Platform::UI::Image* icon = _rewardIcon.Get())
    {
        // Black, so that ShowReward can brighten the picture from a silhouette to its own colours.
        icon->SetColor(Platform::Render::Color::FromBytes(0, 0, 0));
    }
    // Stays off until ShowReward's animation completes, so a part cannot be claimed before it has
    // been seen.
    EnableClaim(false);
    if (rewardController == nullptr)
    {
        return;
    }
    if (auto* multiple = dynamic_cast<Framework::MultipleRewardsController*>(rewardController))
    {
        // Collects the parts and dresses only the first; Next dresses the others when their turn
        // comes. An empty multiple reward leaves the list empty and the popup undressed.
        _currentRewardIndex = 0;
        _multipleRewardsControllers.clear();
        for (const auto& part : multiple->RewardControllers())
        {
            _multipleRewardsControllers.push_back(part.get());
        }
        if (!_multipleRewardsControllers.empty())
        {
            SetReward(_multipleRewardsControllers.front());
        }
        return;
    }
    if (auto* selective = dynamic_cast<Framework::SelectiveRewardController*>(rewardController))
    {
        // What is presented is the reward the selection settled on. If there is none, the null
        // check above ends the call.
        SetReward(selective->SelectedRewardController());
        return;
    }
    if (auto* currency = dynamic_cast<Economy::CurrencyRewardController*>(rewardController))
    {
        const Economy::CurrencyController* controller = currency->Currency();
        const Economy::CurrencyModel* model = controller != nullptr ? controller->Model() : nullptr;
        if (model == nullptr)
        {
            return;
        }
        // For a view key "Gold" whose large icon is not among the resources, the sprite is
        // "GoldIcon".
        SetIcon(LargeOrPlain(model->LargeIconAddress(), model->ViewKey() + "Icon"));
        SetText("+" + model->SmartFormat(currency->CurrencyValue(), kSmartSuffixFrom), ToRender(model->DarkColor()));
        return;
    }
    // A time jump is presented as the currency it yields, not as a length of time, so it borrows
    // the icon and colour of the generators' collect currency.
    if (auto* timeJump = dynamic_cast<Economy::Generators::TimeJumpRewardController*>(rewardController))
    {
        Economy::Generators::GeneratorsModule* generators = timeJump->Reward().GetGeneratorsModule();
        const Economy::CurrencyController* collect = generators != nullptr ? generators->CollectCurrency() : nullptr;
        const Economy::CurrencyModel* model = collect != nullptr ? collect->Model() : nullptr;
        if (model == nullptr)
        {
            return;
        }
        SetIcon(LargeOrPlain(model->LargeIconAddress(), model->ViewKey() + "Icon"));
        SetText("+" + model->FormatCurrency(timeJump->RewardValue()), ToRender(model->DarkColor()));
        return;
    }
    if (auto* boost = dynamic_cast<Economy::Boost::TemporaryBoostRewardController*>(rewardController))
    {
        // This icon name is fixed and, unlike the currency icons, is not checked for a plain
        // fallback.
        SetIcon("TemporaryBoostIcon_Large");
        SetText(
            Translate("TemporaryBoost_Title") + " "
                + Framework::BigNumbersHelper::FormatAsTime(boost->Reward().Duration(), true, "s", "m", "h", "d"),
            GenericColor);
        return;
    }
    if (auto* fish = dynamic_cast<Game::SpecialFishRewardController*>(rewardController))
    {
        if (const Game::SpecialFishModel* model = fish->Reward().Fish())
        {
            SetIcon(model->LargeIconKey());
            // The fish's name in the player's language, not its asset's name.
            SetText(Translate(model->NameTerm()), GenericColor);
        }
        return;
    }
    if (auto* piggy = dynamic_cast<Engagement::PiggyBank::PiggyBankLevelRewardController*>(rewardController))
    {
        const Engagement::PiggyBank::PiggyBankLevel* level = piggy->GetPiggyBankLevel();
        Engagement::PiggyBank::PiggyBankModule* module = piggy->Reward().GetPiggyBankModule();
        if (level != nullptr)
        {
            SetIcon(level->Key() + "Icon_Large");
        }
        // Level indices count from 0 and the text from 1. The controller's own numbering is
        // preferred; without a controller, index 2 is shown as level 3.
        const int number = module != nullptr && module->Controller() != nullptr
            ? module->Controller()->GetLevelNumber(piggy->Reward().LevelIndex())
            : piggy->Reward().LevelIndex() + 1;
        SetText(
            Platform::Engine::Current().GetLocalisation().Translate(
                "PiggyBank_LevelReached", {{"0", std::to_string(number)}}),
            GenericColor);
        return;
    }
    if (auto* badge = dynamic_cast<Engagement::Badges::BadgeRewardController*>(rewardController))
    {
        if (const Engagement::Badges::Badge* model = badge->Reward().GetBadge())
        {
            SetIcon(model->Key() + "Icon_Large");
            SetText(model->Name(), BadgesColor);
        }
        return;
    }
    // The type alone decides the picture and text here; nothing is read from the controller.
    if (dynamic_cast<Game::RemoveAdsRewardController*>(rewardController) != nullptr)
    {
        SetIcon("NoAdsIcon_Large");
        SetText(Translate("Deal_NoAds_Name"), NoAdsColor);
        return;
    }
    // Random, progressive and pack rewards are not presented here; no caller passes them.
    Framework::Log::Warn("RewardScreen", "A reward of a kind the popup does not present was given to it");
}

// Starts two animations side by side: _motion fades in the backdrop while ShowReward runs the
// picture on _iconMotion. The reward must already be dressed, because only SetReward puts the
// picture in its starting pose.
void RewardScreen::PlayShowAnimation()
{
    _motion.Kill();
    _motion = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    _motion.AppendInterval(kFadeDuration);
    if (Platform::UI::Graphic* overlay = _overlayImage.Get())
    {
        // Alpha 0 goes in before the object is switched on, so the overlay does not flash at its
        // former opacity before the fade; the halo is treated the same way.
        overlay->SetColor(Platform::Render::Color::FromBytes(0x0B, 0x3C, 0x5D, 0));
        SetActive(overlay, true);
        _motion.Insert(0.0, Platform::UI::DoFade(*overlay, kOverlayAlpha, kFadeDuration));
    }
    if (Platform::UI::Graphic* halo = _haloImage.Get())
    {
        halo->SetColor(Platform::Render::Color::FromBytes(255, 255, 255, 0));
        SetActive(halo, true);
        _motion.Insert(0.0, Platform::UI::DoFade(*halo, kHaloAlpha, kFadeDuration));
    }
    if (Platform::RectTransform* panel = _rewardPanel.Get())
    {
        // Keeps the text back until the picture has finished spinning.
        panel->GetGameObject().SetActive(false);
    }
    ShowReward();
}

// Runs once for each part, sound included, and expects SetReward to have been called just before:
// it animates only towards the final scale, turn and colour.
void RewardScreen::ShowReward()
{
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlaySpecialRewardSound();
    }
    _iconMotion.Kill();
    _iconMotion = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    // Sets the length of the sequence, so the claim is still enabled on time when the picture is
    // missing.
    _iconMotion.AppendInterval(kSpinDuration);
    if (Platform::RectTransform* icon = _rewardIconTransform.Get())
    {
        _iconMotion.Insert(0.0, Platform::Tween::DoScale(*icon, 1.0f, kSpinDuration));
        // 5760 degrees is 16 times 360, so the picture ends upright. Beyond360 is needed for the
        // full path: taken the shortest way, a turn that ends where it began would show no
        // movement.
        _iconMotion.Insert(
            0.0,
            Platform::Tween::DoRotate(*icon, kSpinDegrees, kSpinDuration, Platform::Tween::ERotateMode::Beyond360));
    }
    if (Platform::UI::Image* image = _rewardIcon.Get())
    {
        _iconMotion.Insert(
            0.0,
            Platform::UI::DoColor(*image, Platform::Render::Color::White(), kSpinDuration)
                .SetEase(Platform::Tween::EEase::Linear));
    }
    // The text panel and the claim arrive together, and only here is the claim enabled.
    _iconMotion.OnComplete([this]() {
        if (Platform::RectTransform* panel = _rewardPanel.Get())
        {
            panel->GetGameObject().SetActive(true);
        }
        EnableClaim(true);
    });
}

// Ignored while a part is still animating, because the claim is off then.
void RewardScreen::Next()
{
    if (!IsVisible() || !IsClaimable())
    {
        return;
    }
    // Switched off at once, so a second tap on the same part cannot skip the one after it.
    EnableClaim(false);
    if (Platform::RectTransform* panel = _rewardPanel.Get())
    {
        panel->GetGameObject().SetActive(false);
    }
    // With three parts the index goes from 0 to 1 and then to 2; on the third claim 2 + 1 is not
    // below 3, and the feedback starts.
    if (!_multipleRewardsControllers.empty() && _currentRewardIndex + 1 < _multipleRewardsControllers.size())
    {
        _currentRewardIndex++;
        _iconMotion.Kill();
        _iconMotion = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
        if (Platform::RectTransform* icon = _rewardIconTransform.Get())
        {
            _iconMotion.Append(
                Platform::Tween::DoScale(*icon, 0.0f, kNextPartDuration).SetEase(Platform::Tween::EEase::InBack));
        }
        else
        {
            // Keeps the same pause before the next part when there is no picture to shrink.
            _iconMotion.AppendInterval(kNextPartDuration);
        }
        // The next part is dressed only after the old picture has shrunk away, since SetReward
        // changes the sprite at once. The index cannot move in the meantime, because Next refuses
        // while the claim is off.
        _iconMotion.OnComplete([this]() {
            SetReward(_multipleRewardsControllers[_currentRewardIndex]);
            ShowReward();
        });
        return;
    }
    ShowRewardFeedback();
}

// Ends the presentation: both running animations are stopped, the backdrop begins to fade, and the
// feedback starts in the same call without waiting for that fade.
void RewardScreen::ShowRewardFeedback()
{
    EnableClaim(false);
    _motion.Kill();
    _iconMotion.Kill();
    _motion = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    _motion.AppendInterval(kFadeDuration);
    Platform::UI::Graphic* overlay = _overlayImage.Get();
    Platform::UI::Graphic* halo = _haloImage.Get();
    if (overlay != nullptr)
    {
        _motion.Insert(0.0, Platform::UI::DoFade(*overlay, 0.0f, kFadeDuration));
    }
    if (halo != nullptr)
    {
        _motion.Insert(0.0, Platform::UI::DoFade(*halo, 0.0f, kFadeDuration));
    }
    if (Platform::RectTransform* icon = _rewardIconTransform.Get())
    {
        _motion.Insert(
            0.0, Platform::Tween::DoScale(*icon, 0.0f, kFadeDuration).SetEase(Platform::Tween::EEase::InBack));
    }
    _motion.OnComplete([this]() {
        SetActive(_overlayImage.Get(), false);
        SetActive(_haloImage.Get(), false);
    });
    if (!_multipleRewardsControllers.empty())
    {
        // The presentation left the index on the last part, so it goes back to the first for the
        // second walk.
        _currentRewardIndex = 0;
        Feedback(_multipleRewardsControllers.front());
        return;
    }
    Feedback(_rewardController.get());
}

// Sends currency from the picture to its counter where the reward has one, then goes on through
// NextFeedback. Other kinds, and null, have nothing to fly and just move on.
void RewardScreen::Feedback(Framework::IRewardController* rewardController)
{
    if (auto* selective = dynamic_cast<Framework::SelectiveRewardController*>(rewardController))
    {
        Feedback(selective->SelectedRewardController());
        // Returning matters: the inner call has already gone on to NextFeedback, and falling
        // through would advance the walk a second time.
        return;
    }
    // The flight starts at the picture's place on screen, or at the origin when there is no
    // picture.
    const Platform::Vector3 from = _rewardIconTransform.Get() != nullptr
        ? UiWorldPosition(_rewardIconTransform->GetGameObject())
        : Platform::Vector3{};
    if (auto* currency = dynamic_cast<Economy::CurrencyRewardController*>(rewardController))
    {
        if (Game::CurrencyView* counter = Game::CurrencyView::Of(currency->Currency()))
        {
            // The coins carry what the take granted: the reward's amount times its multiplier.
            counter->CurrencyExplossion(currency->CurrencyValue(), from);
        }
    }
    else if (auto* timeJump = dynamic_cast<Economy::Generators::TimeJumpRewardController*>(rewardController))
    {
        Economy::Generators::GeneratorsModule* generators = timeJump->Reward().GetGeneratorsModule();
        // Of is given null when there are no generators; without a counter the flight is skipped
        // and the walk continues.
        if (Game::CurrencyView* counter =
                Game::CurrencyView::Of(generators != nullptr ? generators->CollectCurrency() : nullptr))
        {
            counter->CurrencyExplossion(timeJump->RewardValue(), from);
        }
    }
    NextFeedback();
}

// Calls Feedback for the next part, which calls back here, so all the parts are handled within one
// call and Hide is reached once, at the end. A single reward has an empty list and hides straight
// away.
void RewardScreen::NextFeedback()
{
    if (!_multipleRewardsControllers.empty() && _currentRewardIndex + 1 < _multipleRewardsControllers.size())
    {
        _currentRewardIndex++;
        Feedback(_multipleRewardsControllers[_currentRewardIndex]);
        return;
    }
    Hide();
}

// Calls done when the backdrop has gone. If the overlay is missing or already inactive there is
// nothing to fade, and done runs before this method returns.
void RewardScreen::PlayHideAnimation(std::function<void()> done)
{
    Platform::UI::Graphic* overlay = _overlayImage.Get();
    if (overlay == nullptr || !overlay->GetGameObject().ActiveSelf())
    {
        done();
        return;
    }
    // The sequence may still hold the fade from ShowRewardFeedback. This one replaces it, which is
    // why its completion switches off the overlay and halo itself.
    _motion.Kill();
    _motion = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    _motion.AppendInterval(kFadeDuration);
    _motion.Insert(0.0, Platform::UI::DoFade(*overlay, 0.0f, kFadeDuration));
    if (Platform::UI::Graphic* halo = _haloImage.Get())
    {
        _motion.Insert(0.0, Platform::UI::DoFade(*halo, 0.0f, kFadeDuration));
    }
    // The objects go off before done is called, so whatever follows finds the backdrop already
    // inactive.
    _motion.OnComplete([this, done = std::move(done)]() {
        SetActive(_overlayImage.Get(), false);
        SetActive(_haloImage.Get(), false);
        done();
    });
}

// The picture is linked twice: its transform for scale and rotation, its image for sprite and
// colour.
void RewardScreen::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _overlayImage.Read(fields, "_overlayImage");
    _haloImage.Read(fields, "_haloImage");
    _rewardPanel.Read(fields, "_rewardPanel");
    _rewardStroke.Read(fields, "_rewardStroke");
    _rewardText.Read(fields, "_rewardText");
    _rewardIconTransform.Read(fields, "_rewardIconTransform");
    _rewardIcon.Read(fields, "_rewardIcon");
    _claimRewardTrigger.Read(fields, "_claimRewardTrigger");
}

void RewardView::Show(std::shared_ptr<Framework::IRewardController> rewardController)
{
    if (IsVisible())
    {
        // One reward at a time: callers bundle several into one multiple reward.
        Framework::Log::Warn("RewardView", "A reward was given while another one is presented; it is not shown");
        return;
    }
    // Registered before ShowScreen asks for the screen. The lambda holds its own reference to the
    // reward, which keeps it alive until Setup takes a copy.
    ExecuteWhenScreenIsCreate([this, rewardController = std::move(rewardController)]() {
        if (RewardScreen* screen = Screen())
        {
            screen->Setup(rewardController);
        }
    });
    ShowScreen(std::nullopt);
}

// Searches the loaded scenes in order and returns the first view on a live object, or null when
// there is none. It can visit every object of every scene, so a caller that needs the view often
// should keep the result in mind of its cost.
RewardView* RewardView::Find()
{
    for (Platform::LoadedScene* scene : Platform::Engine::Current().AllScenes())
    {
        for (const auto& object : scene->Objects())
        {
            // Objects that are no longer alive are passed over without being asked for the
            // component.
            if (auto* view = object->IsAlive() ? object->GetComponent<RewardView>() : nullptr)
            {
                return view;
            }
        }
    }
    return nullptr;
}

} // namespace Screens::Store
