/*
 * Lists an event's mission sets as the save record left them, and implements the panels, styles
 * and set elements the list is made of. SpecialEventMissionsPreview::Setup builds a set element
 * per missions set and a panel per mission, skipping those whose template gives no usable
 * component. A panel gets its text and icons from SetMissionInfo and its state from SetLook, which
 * picks the visible parts, the text colours and the style. Setup leaves the scroll view disabled,
 * and SnapToCurrentElement enables it and glides to the element Setup remembered, so it has to be
 * called after Setup.
 */
#include "screens/specialevent/SpecialEventMissionsPreview.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/CurrencyReward.h"
#include "economy/generators/TimeJumpReward.h"
#include "engagement/badges/Badge.h"
#include "engagement/badges/BadgeReward.h"
#include "engagement/missions/MissionModel.h"
#include "engagement/missions/MissionsModule.h"
#include "engagement/missions/MissionsPersistenceManager.h"
#include "engagement/missions/MissionsProvider.h"
#include "engagement/missions/MissionsSettings.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/log/Log.h"
#include "framework/rewards/RandomHelper.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/SpecialFishRewards.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFields.h"
#include "screens/specialevent/SpecialEventCommon.h"
#include "toolkit/effects/Twinkle.h"

#include <algorithm>
#include <array>

namespace Screens::SpecialEvent {

namespace {
constexpr std::string_view kLogClass = "SpecialEventMissionsPreview";
// The order must match ELook's values: Deserialize fills _styles by the position in this array,
// and SetLook reads _styles by the numeric value of the look.
constexpr std::array<std::string_view, 4> kStyleFields{
    "_lockedStyle", "_activeStyle", "_takeRewardStyle", "_completedStyle"};

// A null transform is passed over, so a panel template may leave out the parts it does not use.
void SetActive(Platform::Transform* transform, bool active)
{
    if (transform != nullptr)
    {
        transform->GetGameObject().SetActive(active);
    }
}

template <typename T>
void SetActive(const Platform::ComponentRef<T>& ref, bool active)
{
    if (T* component = ref.Get())
    {
        component->GetGameObject().SetActive(active);
    }
}

// The goal texts colour their numbers; each look recolours them to read on its panel.
void Recolour(std::string& text, SpecialEventMissionPanel::ELook look)
{
    using ELook = SpecialEventMissionPanel::ELook;
    // The colour tags are matched as exact, case-sensitive text, so a goal text that writes
    // "#188d00" keeps its colour. Locked and TakeReward flatten all five colours to one, Active
    // changes a single colour, and Completed leaves the text alone.
    switch (look)
    {
        case ELook::Locked:
            for (std::string_view colour : {"#f94580", "#188D00", "#65DA00", "#00ADBC", "#00F1DB"})
            {
                ReplaceAll(text, colour, "#2D2D2D");
            }
            break;
        case ELook::Active:
            ReplaceAll(text, "#f94580", "#ffff24");
            break;
        case ELook::TakeReward:
            for (std::string_view colour : {"#f94580", "#188D00", "#65DA00", "#00ADBC", "#00F1DB"})
            {
                ReplaceAll(text, colour, "#ffff24");
            }
            break;
        case ELook::Completed:
            break;
    }
}

} // namespace

// Replaces in place, from left to right. The search resumes after the inserted text, so a
// replacement that contains the searched text is not matched again: "a" to "aa" turns "aba" into
// "aabaa" and stops.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // An empty search text is found at every position, and the loop below would never end.
    if (from.empty())
    {
        return;
    }
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    {
        text.replace(at, from.size(), to);
    }
}

// Falls back to the key when there is no description, so the caller always has something to
// display. A mission with key "Feed3" and no condition controller logs an error and gives
// "Mission_Feed3".
std::string MissionDescriptionOrKey(const Engagement::Missions::MissionModel& model)
{
    Framework::ICondition* condition = model.CompleteCondition();
    std::unique_ptr<Framework::IConditionController> controller =
        condition != nullptr ? condition->GetController() : nullptr;
    // Both strings are taken as own copies here because the controller is disposed before they are
    // used.
    std::string key = controller != nullptr ? controller->MissionDescriptionKey() : "Mission_" + model.Key();
    std::string description = controller != nullptr ? controller->MissionDescription() : std::string();
    if (controller != nullptr)
    {
        controller->Dispose();
    }
    if (description.empty())
    {
        Framework::Log::Error(kLogClass, "Failed trying to format description of mission: {0}", key);
        return key;
    }
    return description;
}

// An empty result means there is no icon to set. A null reward ends there too, since dynamic_cast
// of a null pointer gives null and each branch is passed over.
std::string RewardIconSprite(const Framework::IReward* reward)
{
    if (const auto* currency = dynamic_cast<const Economy::CurrencyReward*>(reward))
    {
        const Economy::CurrencyController* controller = currency->Currency();
        const Economy::CurrencyModel* model = controller != nullptr ? controller->Model() : nullptr;
        return model != nullptr ? model->Icon() : std::string();
    }
    if (dynamic_cast<const Economy::Generators::TimeJumpReward*>(reward) != nullptr)
    {
        return "TimeJumpIcon";
    }
    if (const auto* fish = dynamic_cast<const Game::SpecialFishReward*>(reward))
    {
        return fish->Fish() != nullptr ? fish->Fish()->Key() + "Icon" : std::string();
    }
    return {};
}

// ---- Styles ----------------------------------------------------------------------------------

void SpecialEventMissionPanelStyle::Deserialize(const Platform::FieldReader& fields)
{
    DataAsset::Deserialize(fields);
    Platform::UI::ReadColor(fields, "panelFillColor", panelFillColor);
    Platform::UI::ReadColor(fields, "panelStrokeColor", panelStrokeColor);
    Platform::UI::ReadColor(fields, "textColor", textColor);
    Platform::UI::ReadColor(fields, "sliderFillColor", sliderFillColor);
    Platform::UI::ReadColor(fields, "sliderBackgroundColor", sliderBackgroundColor);
    Platform::UI::ReadColor(fields, "iconFillColor", iconFillColor);
    Platform::UI::ReadColor(fields, "iconColor", iconColor);
    // The reward colour is optional: it is stored only when the field is present and readable.
    // Otherwise it stays unset, and ApplyStyle leaves the amount label's colour alone.
    if (Platform::Render::Color colour;
        fields.Has("rewardTextColor") && Platform::UI::ReadColor(fields, "rewardTextColor", colour))
    {
        rewardTextColor = colour;
    }
}

// ---- A mission panel -------------------------------------------------------------------------

void SpecialEventMissionPanel::SetMissionInfo(const Engagement::Missions::MissionModel& model)
{
    _rawDescription = MissionDescriptionOrKey(model);
    ShowDescription();
    // The condition's controller sets the mission icon itself, so it is created only when there is
    // an image to give it, and disposed straight after.
    if (Framework::ICondition* condition = model.CompleteCondition(); condition != nullptr && _iconImage.Get())
    {
        if (auto controller = condition->GetController())
        {
            controller->SetMissionIcon(*_iconImage.Get());
            controller->Dispose();
        }
    }
    const Framework::IReward* reward = model.Reward();
    if (Platform::UI::Image* icon = _rewardIcon.Get())
    {
        const std::string sprite = RewardIconSprite(reward);
        // With no sprite name the image keeps the sprite it already has.
        if (!sprite.empty())
        {
            icon->SetSprite(sprite);
        }
    }
    if (Platform::UI::Label* amount = _rewardAmount.Get())
    {
        const auto* currency = dynamic_cast<const Economy::CurrencyReward*>(reward);
        // Only currency rewards have an amount to print, so for other rewards the label is hidden
        // rather than left with old text.
        amount->GetGameObject().SetActive(currency != nullptr);
        if (currency != nullptr)
        {
            amount->SetText(Framework::BigNumbersHelper::FormatWithSuffix(currency->CurrencyValue(), false));
        }
    }
}

// The text shows the values as given while the bar is clamped: 30 of 120 fills 0.25, and 150 of
// 120 fills 1. A goal of zero or less counts as full, which also avoids dividing by zero.
void SpecialEventMissionPanel::SetProgress(double progress, double completeValue)
{
    if (Platform::UI::Label* text = _progressText.Get())
    {
        text->SetText(
            Framework::BigNumbersHelper::FormatWithSuffix(progress, false) + "/"
            + Framework::BigNumbersHelper::FormatWithSuffix(completeValue, false));
    }
    if (Platform::UI::Slider* slider = _progress.Get())
    {
        slider->SetValue(
            completeValue > 0.0 ? std::clamp(static_cast<float>(progress / completeValue), 0.0f, 1.0f) : 1.0f);
    }
}

// Applies a state to the whole panel. It reads _onTake as it is at this call, so the handler has
// to be set before the look for the take button to appear.
void SpecialEventMissionPanel::SetLook(ELook look)
{
    _look = look;
    // A waiting reward's button takes the bar's place; where nothing can take it (the preview) the
    // full bar stays.
    const bool takeable = look == ELook::TakeReward && _onTake;
    SetActive(_progress, look == ELook::Active || (look == ELook::TakeReward && !takeable));
    SetActive(_completed.Get(), look == ELook::Completed);
    SetActive(_takeReward.Get(), takeable);
    SetActive(_notifyIcon.Get(), takeable);
    // A completed panel shows its completed mark and no description.
    SetActive(_description, look != ELook::Completed);
    if (look == ELook::Completed)
    {
        if (Platform::UI::Slider* slider = _progress.Get())
        {
            slider->SetValue(1.0f);
        }
    }
    // Runs after _look is stored, because the recolouring depends on it.
    ShowDescription();
    ApplyStyle(_styles[static_cast<int>(look)].Get());
}

// Hands the mission to the handler at most once per waiting reward. The mission is cleared and the
// look changed before the handler runs, so a second tap, or a call made from inside the handler,
// stops at the check above.
void SpecialEventMissionPanel::TakeReward()
{
    Engagement::Missions::Mission* mission = _mission;
    if (mission == nullptr || !_onTake || _look != ELook::TakeReward)
    {
        return;
    }
    _mission = nullptr;
    SetLook(ELook::Completed);
    _onTake(*mission);
}

// Starts from the raw text each time, as recolouring overwrites the original colour codes. Text
// already flattened to "#2D2D2D" for Locked would have no "#f94580" left for Active to replace.
void SpecialEventMissionPanel::ShowDescription()
{
    _descriptionText = _rawDescription;
    Recolour(_descriptionText, _look);
    if (Platform::UI::Label* label = _description.Get())
    {
        label->SetText(_descriptionText);
    }
}

void SpecialEventMissionPanel::ApplyStyle(const SpecialEventMissionPanelStyle* style)
{
    // A look with no style asset keeps the colours the widgets already have, including those of
    // the previous look.
    if (style == nullptr)
    {
        return;
    }
    if (Platform::UI::Image* fill = _panelFill.Get())
    {
        fill->SetColor(style->panelFillColor);
    }
    if (Platform::UI::Label* label = _description.Get())
    {
        label->SetColor(style->textColor);
    }
    if (Platform::UI::Label* label = _progressText.Get())
    {
        label->SetColor(style->textColor);
    }
    if (Platform::UI::Label* label = _rewardAmount.Get(); label != nullptr && style->rewardTextColor.has_value())
    {
        label->SetColor(*style->rewardTextColor);
    }
    for (Platform::UI::Image* icon : {_iconImage.Get(), _rewardIcon.Get()})
    {
        if (icon != nullptr)
        {
            icon->SetColor(style->iconColor);
        }
    }
}

void SpecialEventMissionPanel::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _panelFill.Read(fields, "_panelFill");
    _iconImage.Read(fields, "_iconImage");
    _description.Read(fields, "_description");
    _progress.Read(fields, "_progress");
    _progressText.Read(fields, "_progressText");
    _completed.Read(fields, "_completed");
    _rewardIcon.Read(fields, "_rewardIcon");
    _rewardAmount.Read(fields, "_rewardAmount");
    _takeReward.Read(fields, "_takeReward");
    _notifyIcon.Read(fields, "_notifyIcon");
    // A style field that is absent or cannot be read leaves its slot as it was, and a null slot
    // makes ApplyStyle do nothing for that look.
    for (size_t i = 0; i < kStyleFields.size(); i++)
    {
        SpecialEventMissionPanelStyle* style = nullptr;
        if (fields.Has(kStyleFields[i]) && fields.ReadAsset(kStyleFields[i], style))
        {
            _styles[i] = style;
        }
    }
}

// ---- The preview -----------------------------------------------------------------------------

void SpecialEventMissionsPreview::Setup(Engagement::Missions::MissionsModule& missionsModule)
{
    Platform::Transform* content = _content.Get();
    Engagement::Missions::MissionsSettings* settings = missionsModule.Settings();
    if (_built || content == nullptr || settings == nullptr)
    {
        return;
    }
    // Marked only after the checks, so a call that found no content or settings can be repeated
    // later.
    _built = true;
    // The module does not run here: its file tells where the player left the event.
    Engagement::Missions::MissionsSaveData record;
    {
        Engagement::Missions::MissionsPersistenceManager reader(missionsModule, *settings);
        // The record is held outside this block, so the rows below can still use it after the
        // reader has been disposed.
        record = reader.Data();
        reader.Clear();
        reader.Dispose();
    }
    const int current = record.currentMissionsSetIndex;
    const std::vector<Engagement::Missions::MissionsProvider*> sets = settings->MissionsSets();
    Platform::GameObject* last = nullptr;
    for (size_t p = 0; p < sets.size(); p++)
    {
        Platform::GameObject* object = InstantiateTemplate(_setTemplate, *content);
        auto* set = object != nullptr ? object->GetComponent<SpecialEventPreviewSet>() : nullptr;
        if (set == nullptr || set->Missions() == nullptr)
        {
            continue;
        }
        // Remembered as the place to scroll to when no built element matches the saved index.
        last = object;
        const auto index = static_cast<int>(p);
        if (index == current)
        {
            _currentElement = object;
        }
        const auto* badge = dynamic_cast<const Engagement::Badges::BadgeReward*>(sets[p]->Reward());
        if (badge != nullptr && badge->GetBadge() != nullptr && set->BadgeIcon() != nullptr)
        {
            set->BadgeIcon()->SetSprite(badge->GetBadge()->Key() + "Icon");
        }
        set->SetBadgeWon(index < current);
        // Without recorded missions the current set has not been started, and its panels all come
        // out Locked.
        const bool played = record.currentMissions.has_value() && index == current;
        const std::vector<Engagement::Missions::MissionModel*>& models = sets[p]->Missions();
        for (size_t i = 0; i < models.size(); i++)
        {
            Platform::GameObject* row = InstantiateTemplate(_missionTemplate, *set->Missions());
            auto* panel = row != nullptr ? row->GetComponent<SpecialEventMissionPanel>() : nullptr;
            if (panel == nullptr)
            {
                continue;
            }
            const Engagement::Missions::MissionModel& model = *models[i];
            // The pointer comes from the local record, so it is used only within this pass and not
            // stored in the panel.
            const Engagement::Missions::MissionData* data =
                played ? record.GetCurrentMissionByKey(model.Key()) : nullptr;
            if (data != nullptr)
            {
                panel->SetMissionInfo(model);
                panel->SetProgress(data->progress, data->completeValue);
                // Reaching the goal exactly counts as done: 40 of 50 is Active, 50 of 50 is
                // TakeReward.
                panel->SetLook(
                    data->progress < data->completeValue ? SpecialEventMissionPanel::ELook::Active
                                                         : SpecialEventMissionPanel::ELook::TakeReward);
                continue;
            }
            // Reached by missions with no record of their own. In sets before the current one they
            // are finished; in later sets they are locked.
            bool completed = index < current;
            if (played)
            {
                const auto& indices = record.currentSetMissionsIndices;
                // In the current set, a mission placed before the first recorded index is taken as
                // finished. With a first index of 3, mission 2 is Completed and mission 5 is
                // Locked. A missing or empty index list means Locked, and the checks must precede
                // front(), which needs at least one entry.
                completed = indices.has_value() && !indices->empty() && static_cast<int>(i) < indices->front();
            }
            panel->SetMissionInfo(model);
            panel->SetLook(
                completed ? SpecialEventMissionPanel::ELook::Completed : SpecialEventMissionPanel::ELook::Locked);
        }
    }
    // This covers a saved index past the last set, when every set is finished, and a current set
    // whose element could not be built. If nothing was built it stays null, and
    // SnapToCurrentElement then has no target.
    if (_currentElement.Get() == nullptr)
    {
        _currentElement = last;
    }
    if (Platform::UI::ScrollView* scroll = _scroll.Get())
    {
        // The player cannot scroll before the list has glided to the current set.
        scroll->SetVerticalNormalizedPosition(1.0f);
        scroll->SetEnabled(false);
    }
}

void SpecialEventMissionsPreview::SnapToCurrentElement()
{
    Platform::UI::ScrollView* scroll = _scroll.Get();
    Platform::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
    Platform::GameObject* element = _currentElement.Get();
    if (content == nullptr)
    {
        return;
    }
    // Scrolling is given back before the target is checked, so the player can move the list even
    // when there is nothing to glide to.
    scroll->SetEnabled(true);
    const auto* target = element != nullptr ? element->GetTransform().AsRect() : nullptr;
    const auto* viewport = scroll->GetTransform().AsRect();
    if (target == nullptr || viewport == nullptr)
    {
        return;
    }
    // The rects are measured in root space, while the anchored position is in the content's own
    // units, hence the division by scale. A zero scale is replaced by 1 to keep the division
    // valid.
    const float scale = content->ScaleInRoot().y != 0.0f ? content->ScaleInRoot().y : 1.0f;
    // Distance from the content's top edge down to the element's top edge. With a scale of 0.5, a
    // content top at 800 and an element top at 500, this is 300 / 0.5 = 600.
    const float offset = (content->RectInRoot().YMax() - target->RectInRoot().YMax()) / scale;
    // The furthest the content can move before its lower end passes the viewport's. Content 2000
    // high in a viewport of 1500 leaves 500, so an offset of 600 is cut to 500. Content shorter
    // than the viewport gives 0, which also keeps the clamp's upper bound from falling below its
    // lower one.
    const float room = std::max(0.0f, content->GetRect().height - viewport->GetRect().height);
    Platform::Tween::DoAnchorPosY(*content, std::clamp(offset, 0.0f, room), kSnapDuration);
}

void SpecialEventMissionsPreview::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _scroll.Read(fields, "_scroll");
    _content.Read(fields, "_content");
    fields.Read("_setTemplate", _setTemplate);
    fields.Read("_missionTemplate", _missionTemplate);
}

void SpecialEventPreviewSet::SetBadgeWon(bool won)
{
    if (Platform::UI::LocalizedText* info = _rewardInfo.Get())
    {
        info->SetTerm(won ? "SpecialEventMissions_BadgeAchieved" : "SpecialEventMissions_BadgeInfo");
    }
}

// Plays the badge's flash and sparks, switches the set to its won text halfway, and calls back at
// the end. The callback may be empty.
void SpecialEventPreviewSet::AnimateSetComplete(std::function<void()> callback)
{
    // Finishes a flash still running from an earlier call, since _flash is given a new sequence
    // below.
    _flash.Complete();
    _flashCount++;
    for (const Platform::ObjectRef& ref : _sparks)
    {
        Platform::GameObject* spark = ref.Get();
        if (spark == nullptr)
        {
            continue;
        }
        if (Platform::RectTransform* rect = spark->GetTransform().AsRect())
        {
            const Platform::Vector2 at = rect->AnchoredPosition();
            // Each spark moves by a random step on both axes, measured from where it stands now.
            rect->SetAnchoredPosition(
                {at.x + Framework::RandomHelper::Range(-kSparkJitter, kSparkJitter),
                 at.y + Framework::RandomHelper::Range(-kSparkJitter, kSparkJitter)});
        }
        spark->SetActive(true);
    }
    Platform::UI::Image* flash = _badgeFlash.Get();
    auto& tweens = Platform::Engine::Current().GetTweens();
    _flash = tweens.CreateSequence(&GetGameObject());
    if (flash != nullptr)
    {
        // Made transparent before it is activated, so it does not appear for a moment at an
        // earlier alpha.
        flash->SetAlpha(0.0f);
        flash->GetGameObject().SetActive(true);
        _flash.Append(Platform::UI::DoFade(*flash, 1.0f, kFlashUp));
    }
    else
    {
        // With no flash image, pauses of the same length stand in for the fades, so the text
        // change and the callback come at the same times either way.
        _flash.AppendInterval(kFlashUp);
    }
    // The text changes when the flash is at full alpha, before the hold and the fade down.
    _flash.AppendCallback([this]() { SetBadgeWon(true); });
    _flash.AppendInterval(kFlashHold);
    if (flash != nullptr)
    {
        _flash.Append(Platform::UI::DoFade(*flash, 0.0f, kFlashDown));
    }
    else
    {
        _flash.AppendInterval(kFlashDown);
    }
    _flash.AppendInterval(kFlashRest);
    // Runs after the closing rest. The flash image is hidden and the sparks' shine stopped first,
    // so the callback finds the effect already wound down.
    _flash.OnComplete([this, callback = std::move(callback)]() {
        if (Platform::UI::Image* image = _badgeFlash.Get())
        {
            image->GetGameObject().SetActive(false);
        }
        for (const Platform::ObjectRef& ref : _sparks)
        {
            Platform::GameObject* spark = ref.Get();
            auto* shine = spark != nullptr ? spark->GetComponent<Toolkit::ShineEffect>() : nullptr;
            if (shine != nullptr)
            {
                shine->Stop(false);
            }
        }
        if (callback)
        {
            callback();
        }
    });
}

void SpecialEventPreviewSet::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _badgeIcon.Read(fields, "_badgeIcon");
    _missions.Read(fields, "_missions");
    _rewardInfo.Read(fields, "_rewardInfo");
    _badgeFlash.Read(fields, "_badgeFlash");
    (void)Platform::ReadRefs(fields, "_sparks", _sparks);
}

} // namespace Screens::SpecialEvent
