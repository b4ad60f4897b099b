/*
 * Drives the badge screens from a list of groups, through one group's board, to the detail of a
 * single badge. BadgesScreen builds the list when it first opens; a tap on a BadgesGroupPanel goes
 * back to the screen, which hides the list and has BadgesGroupWidget fill its board with one
 * BadgePanel per badge. A tap on a BadgePanel settles the first-look reward, then asks the screen
 * to open BadgeInfoWidget. The badge's value is the state they share: it decides the dots, the
 * black shapes and the reward. BadgesView, found through its static pointer, supplies the module
 * and the currency, so it has to be awake before the screen opens.
 */
#include "screens/progress/BadgesScreen.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "engagement/badges/Badge.h"
#include "engagement/badges/BadgesController.h"
#include "engagement/badges/BadgesGroup.h"
#include "engagement/badges/BadgesModule.h"
#include "engagement/badges/BadgesSettings.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/modules/ModulesManager.h"
#include "framework/timers/TimeHelper.h"
#include "game/scene/hud/CurrencyText.h"
#include "game/scene/hud/CurrencyView.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/LocalizedText.h"
#include "services/audio/GameAudioController.h"

#include <array>
#include <cstdio>

namespace Screens::Progress {

namespace {
/// The badges' and groups' pictures are sprites named after them.
constexpr const char* kLargeIconSuffix = "Icon_Large";

// Without an audio controller the panel opens silently; sound is not a condition for any step
// here.
void PlayOpen()
{
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlayPanelOpenSound();
    }
}

void PlayClose()
{
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlayPanelCloseSound();
    }
}

// Gives the two numbers under `key`, or an empty vector when the field is absent or has another
// length, so callers test for empty and then index 0 and 1 freely. [300, 320] comes back as it is,
// [300] comes back empty.
std::vector<float> ReadPair(const Platform::FieldReader& fields, std::string_view key)
{
    std::vector<float> pair;
    return fields.Read(key, pair) && pair.size() == 2 ? pair : std::vector<float>{};
}
} // namespace

// The view ---------------------------------------------------------------------------------

Engagement::Badges::BadgesModule* BadgesView::BadgesModule() const
{
    // Looked up by key at each call and not cached. The cast turns both a missing module and one
    // of another type into null, which callers have to check.
    return dynamic_cast<Engagement::Badges::BadgesModule*>(Framework::ModulesManager::Get(_badgesModule));
}

// Null when the economy module is not there; callers then skip the reward.
Economy::CurrencyController* BadgesView::ViewRewardCurrency() const
{
    auto* economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get("Economy"));
    return economy != nullptr ? economy->GetCurrency(_viewRewardCurrency) : nullptr;
}

void BadgesView::Awake()
{
    // The latest view to wake becomes the current one and replaces any earlier view.
    s_current = this;
}

void BadgesView::OnDestroy()
{
    // An older view may be destroyed after a newer one has woken. The check keeps it from clearing
    // the pointer that now belongs to the newer view.
    if (s_current == this)
    {
        s_current = nullptr;
    }
}

void BadgesView::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.Read("_badgesModule", _badgesModule);
    fields.Read("_viewRewardCurrency", _viewRewardCurrency);
    fields.Read("_viewRewardAmmount", _viewRewardAmmount);
}

// A group in the list ----------------------------------------------------------------------

void BadgesGroupPanel::Setup(BadgesScreen& screen, Engagement::Badges::BadgesGroup& group)
{
    // Both the screen reference and the group pointer are kept for ShowGroup, which runs later
    // from the button. The group is a plain pointer, so it must outlive this panel.
    _screen = &screen;
    _badgesGroup = &group;
    GetGameObject().SetName(group.Key());
    if (Platform::UI::LocalizedText* name = _nameText.Get())
    {
        name->SetTerm(group.NameTerm());
    }
    if (Platform::UI::Image* icon = _iconImage.Get())
    {
        icon->SetSprite(group.Key() + kLargeIconSuffix);
    }
    // The count and the subscriptions start afresh together. If old subscriptions survived a
    // second Setup, one badge could lower the count twice.
    _badgesNotifies = 0;
    _valueChanges.clear();
    for (Engagement::Badges::Badge* badge : group.Badges())
    {
        // Badges that are new at this moment are counted and watched; locked and already seen ones
        // are passed over. A badge won after Setup therefore does not raise this panel's count.
        if (badge == nullptr || badge->Value() != Engagement::Badges::Badge::BADGE_STATE_OWNED_NEW)
        {
            continue;
        }
        _badgesNotifies++;
        _valueChanges.push_back(badge->OnValueChange().Subscribe([this](Engagement::Badges::Badge&, int previous) {
            // The handler gets the value the badge had before the change. Leaving the new state is
            // what counts as being seen, whatever the next value is; other changes leave the count
            // alone.
            if (previous != Engagement::Badges::Badge::BADGE_STATE_OWNED_NEW)
            {
                return;
            }
            // With two new badges the count goes 2, 1, 0: the dot stays on after the first is seen
            // and goes off after the second.
            _badgesNotifies--;
            if (Platform::GameObject* dot = _notifyIcon.Get())
            {
                dot->SetActive(_badgesNotifies > 0);
            }
        }));
    }
    if (Platform::GameObject* dot = _notifyIcon.Get())
    {
        // Set in both directions, so a dot left on in the template goes off for a group with
        // nothing new.
        dot->SetActive(_badgesNotifies > 0);
    }
}

void BadgesGroupPanel::ShowGroup()
{
    // A tap before Setup, or after the screen is gone, does nothing.
    if (BadgesScreen* screen = _screen.Get(); screen != nullptr && _badgesGroup != nullptr)
    {
        screen->ShowBadgesGroup(*_badgesGroup);
    }
}

void BadgesGroupPanel::OnDestroy()
{
    // The handlers hold a plain pointer to this panel, so they must be dropped before it goes; the
    // badges live on without it.
    _valueChanges.clear();
}

void BadgesGroupPanel::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _iconImage.Read(fields, "_iconImage");
    _nameText.Read(fields, "_nameText");
    _notifyIcon.Read(fields, "_notifyIcon");
}

// A badge on the board ---------------------------------------------------------------------

void BadgePanel::Setup(BadgesScreen& screen, Engagement::Badges::Badge& badge)
{
    // Panels are made anew each time the board opens, so Setup applies the locked look without
    // having to undo one from an earlier badge.
    _screen = &screen;
    _badge = &badge;
    // Each badge's panel is named after it, so that taps and dumps can tell them apart.
    GetGameObject().SetName(badge.Key());
    Platform::UI::Image* icon = _iconImage.Get();
    if (icon != nullptr)
    {
        icon->SetSprite(badge.Key() + kLargeIconSuffix);
    }
    const Engagement::Badges::UiTransformInfo& place = badge.PanelTransformInfo();
    if (auto* rect = GetGameObject().GetTransform().AsRect())
    {
        rect->SetAnchoredPosition({place.position[0], place.position[1]});
        // The badge's size is used when both sides are positive. With 120 by 0, for example, the
        // panel keeps the size its template gave it.
        if (place.size[0] > 0.0f && place.size[1] > 0.0f)
        {
            rect->SetSizeDelta({place.size[0], place.size[1]});
        }
    }
    if (Platform::GameObject* dot = _notifyIcon.Get())
    {
        if (auto* rect = dot->GetTransform().AsRect())
        {
            // The dot has a place of its own in the badge's layout data, separate from the panel's
            // position.
            rect->SetAnchoredPosition({place.noticePosition[0], place.noticePosition[1]});
        }
        dot->SetActive(badge.Value() == Engagement::Badges::Badge::BADGE_STATE_OWNED_NEW);
    }
    if (icon != nullptr)
    {
        // The rotation goes to the picture's object and not to the panel's, so the panel itself
        // stays unturned.
        icon->GetGameObject().GetTransform().SetLocalRotation(place.rotation);
    }
    if (badge.Value() == Engagement::Badges::Badge::BADGE_STATE_LOCK)
    {
        if (icon != nullptr)
        {
            // Black at full alpha keeps the sprite's outline and hides its drawing.
            icon->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
        }
        if (Platform::UI::Button* button = _showButton.Get())
        {
            button->SetInteractable(false);
        }
    }
}

void BadgePanel::ShowBadgeInfo()
{
    BadgesScreen* screen = _screen.Get();
    BadgesView* view = screen != nullptr ? screen->Context() : nullptr;
    // Ownership is checked here as well as through the button's state in Setup, so a call that
    // does not come from a tap cannot open a locked badge or collect its reward.
    if (_badge == nullptr || view == nullptr || !_badge->Owned())
    {
        return;
    }
    // The reward hangs on the new state. Once the badge has been written as owned, later looks
    // skip this block and go straight to the detail.
    if (_badge->Value() == Engagement::Badges::Badge::BADGE_STATE_OWNED_NEW)
    {
        Engagement::Badges::BadgesModule* module = view->BadgesModule();
        // The change out of the new state is also what BadgesGroupPanel's handlers wait for to
        // lower their count in the list.
        if (module != nullptr && module->Controller() != nullptr)
        {
            // The badge is written as seen at once; the reward's currency is written at once too,
            // so a kill right after the look keeps both or neither was paid twice.
            module->Controller()->SetValue(*_badge, Engagement::Badges::Badge::BADGE_STATE_OWNED);
        }
        Economy::CurrencyController* currency = view->ViewRewardCurrency();
        const auto amount = static_cast<double>(view->ViewRewardAmmount());
        // A reward of zero or less, or a currency that was not found, pays nothing; the dot is
        // still cleared and the detail still opens.
        if (currency != nullptr && amount > 0.0)
        {
            currency->Add(amount);
            (void)currency->RequestSave(Economy::ESaveTiming::Now);
            Platform::GameObject* dot = _notifyIcon.Get();
            // The balance has already been raised above, with or without a counter on screen. The
            // effect starts at the dot, or at the panel's own position when the scene has no dot.
            if (Game::CurrencyView* counter = Game::CurrencyView::Of(currency))
            {
                counter->CurrencyExplossion(
                    amount,
                    dot != nullptr ? dot->GetTransform().Position() : GetGameObject().GetTransform().Position());
            }
        }
        if (Platform::GameObject* dot = _notifyIcon.Get())
        {
            dot->SetActive(false);
        }
    }
    screen->ShowBadgeInfo(*_badge);
}

void BadgePanel::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _iconImage.Read(fields, "_iconImage");
    _showButton.Read(fields, "_showButton");
    _notifyIcon.Read(fields, "_notifyIcon");
}

// The open group ---------------------------------------------------------------------------

void BadgesGroupWidget::Show(BadgesScreen& screen, Engagement::Badges::BadgesGroup& group)
{
    // Adds panels to whatever the container already holds; Hide is what empties it. Calling Show
    // twice without a Hide between them would put a second set of badges on the board.
    if (Platform::UI::LocalizedText* title = _titleText.Get())
    {
        title->SetTerm(group.NameTerm());
    }
    if (Platform::Transform* container = _badgesPanelsContainer.Get())
    {
        // The callback holds the screen through a reference it can test, so a panel that arrives
        // after the screen is gone is not set up. The badge is a plain pointer and must still be
        // alive by then.
        Platform::Ref<BadgesScreen> owner(&screen);
        for (Engagement::Badges::Badge* badge : group.Badges())
        {
            if (badge == nullptr)
            {
                continue;
            }
            Framework::AssetsHelper::Instantiate<BadgePanel>(
                _badgePanelTemplate, *container, [owner, badge](BadgePanel* panel) {
                    if (panel != nullptr && owner.Get() != nullptr)
                    {
                        panel->Setup(*owner.Get(), *badge);
                    }
                });
        }
    }
    PlayOpen();
    GetGameObject().SetActive(true);
}

// Empties the board before raising the event, so whoever listens finds no panels left.
// BadgesScreen relies on that event to bring the list back.
void BadgesGroupWidget::Hide()
{
    GetGameObject().SetActive(false);
    // Panels returns a separate vector, so taking children out of the container here does not
    // disturb the loop.
    for (BadgePanel* panel : Panels())
    {
        // Leaving the parent takes effect at once, while the engine may still hold the object as
        // pending destruction. A board opened again straight away thus starts with an empty
        // container.
        panel->GetGameObject().GetTransform().SetParent(nullptr);
        Platform::Engine::Current().Destroy(panel->GetGameObject());
    }
    PlayClose();
    _onHide.Raise();
}

std::vector<BadgePanel*> BadgesGroupWidget::Panels() const
{
    std::vector<BadgePanel*> panels;
    if (const Platform::Transform* container = _badgesPanelsContainer.Get())
    {
        for (Platform::Transform* child : container->Children())
        {
            // Children without a BadgePanel, and those already waiting to be destroyed, are left
            // out.
            if (auto* panel = child->GetGameObject().GetComponent<BadgePanel>();
                panel != nullptr && !child->GetGameObject().IsPendingDestroy())
            {
                panels.push_back(panel);
            }
        }
    }
    return panels;
}

void BadgesGroupWidget::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _titleText.Read(fields, "_titleText");
    _badgesPanelsContainer.Read(fields, "_badgesPanelsContainer");
    fields.Read("_badgePanelTemplate", _badgePanelTemplate);
}

// A badge's detail -------------------------------------------------------------------------

void BadgeInfoWidget::Show(Engagement::Badges::Badge& badge)
{
    // The picture and texts are filled in before the visibility check, so a call while the detail
    // is open swaps the badge without replaying the opening.
    if (Platform::UI::Image* icon = _badgeIcon.Get())
    {
        icon->SetSprite(badge.Key() + kLargeIconSuffix);
    }
    if (Platform::UI::LocalizedText* name = _nameText.Get())
    {
        name->SetTerm(badge.NameTerm());
    }
    if (Platform::UI::LocalizedText* description = _descriptionText.Get())
    {
        description->SetTerm(badge.DescriptionTerm());
    }
    if (Platform::UI::LocalizedText* date = _ownedDateText.Get())
    {
        // Year 2024, month 3, day 7 gives "2024-03-07": ten characters and the terminator, which
        // fit in the sixteen of the buffer. The padding with zeros keeps the width the same for
        // any four-digit year.
        const Framework::DateTime owned = Framework::TimeHelper::GetDateTime(badge.OwnedTimestamp());
        std::array<char, 16> text{};
        (void)std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", owned.Year(), owned.Month(), owned.Day());
        date->SetParameter("DATE", text.data());
    }
    if (_isVisible)
    {
        return;
    }
    _isVisible = true;
    GetGameObject().SetActive(true);
    // A closing motion may still be running, and its last step switches this object off. Killing
    // it first keeps that step from hiding the detail just opened.
    _motion.Kill();
    _motion = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    if (Platform::UI::Image* overlay = _overlay.Get())
    {
        Platform::Render::Color color = overlay->Color();
        // Starting values are set by hand before each tween, since an interrupted motion can leave
        // the overlay, panel or picture half way.
        color.a = 0.0f;
        overlay->SetColor(color);
        _motion.Join(Platform::UI::DoFade(*overlay, 0.6f, 0.3));
    }
    if (Platform::Transform* panel = _descriptionPanel.Get())
    {
        // Height alone starts at zero, so the panel unfolds vertically at full width.
        panel->SetLocalScale({1.0f, 0.0f, 1.0f});
        _motion.Join(Platform::Tween::DoScale(*panel, 1.0f, 0.3));
    }
    if (Platform::UI::Image* icon = _badgeIcon.Get())
    {
        icon->GetGameObject().GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
        Platform::Tween::Tween pop = Platform::Tween::DoScale(icon->GetGameObject().GetTransform(), 1.0f, 0.3);
        // OutBack runs a little past full size before settling, which gives the picture its pop.
        pop.SetEase(Platform::Tween::EEase::OutBack);
        _motion.Join(pop);
    }
}

void BadgeInfoWidget::Hide()
{
    // A second close while the first is still fading changes nothing, so the motion is not
    // restarted.
    if (!_isVisible)
    {
        return;
    }
    // Cleared when closing starts, not when it ends, so a Show during the fade is treated as a
    // fresh opening.
    _isVisible = false;
    _motion.Kill();
    _motion = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    if (Platform::UI::Image* overlay = _overlay.Get())
    {
        _motion.Join(Platform::UI::DoFade(*overlay, 0.0f, 0.2));
    }
    if (Platform::Transform* panel = _descriptionPanel.Get())
    {
        _motion.Join(Platform::Tween::DoScale(*panel, Platform::Vector3{1.0f, 0.0f, 1.0f}, 0.2));
    }
    if (Platform::UI::Image* icon = _badgeIcon.Get())
    {
        _motion.Join(Platform::Tween::DoScale(icon->GetGameObject().GetTransform(), 0.0f, 0.2));
    }
    // The object is switched off after the joined 0.2-second tweens; doing it sooner would cut the
    // fade short.
    _motion.AppendCallback([this]() { GetGameObject().SetActive(false); });
}

void BadgeInfoWidget::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _overlay.Read(fields, "_overlay");
    _badgeIcon.Read(fields, "_badgeIcon");
    _descriptionPanel.Read(fields, "_descriptionPanel");
    _nameText.Read(fields, "_nameText");
    _descriptionText.Read(fields, "_descriptionText");
    _ownedDateText.Read(fields, "_ownedDateText");
}

// The screen -------------------------------------------------------------------------------

int BadgesScreen::ComingSoonPanels(int groups)
{
    // Tops the list up to twelve panels and leaves at least one placeholder. With 8 groups it
    // gives 4, with 11 it gives 1, and from 12 on it stays at 1.
    return groups <= kMinimumPanels - 1 ? kMinimumPanels - groups : 1;
}

void BadgesScreen::OnOpen()
{
    BadgesView* view = Context();
    if (Game::CurrencyText* text = _rewardCurrencyText.Get(); text != nullptr && view != nullptr)
    {
        // Bound on each open, ahead of the check below, while the list is built a single time.
        text->Init(Game::CurrencyView::Of(view->ViewRewardCurrency()));
    }
    if (_built)
    {
        return;
    }
    _built = true;
    Engagement::Badges::BadgesModule* module = view != nullptr ? view->BadgesModule() : nullptr;
    Platform::Transform* container = _badgesGroupContainer.Get();
    if (module == nullptr || container == nullptr)
    {
        return;
    }
    // A group of groups is listed as its groups: the list shows groups of badges.
    std::vector<Engagement::Badges::BadgesGroup*> groups;
    for (Engagement::Badges::BadgesGroup* group : module->Settings().Groups())
    {
        if (group == nullptr)
        {
            continue;
        }
        // One level is opened up: inner groups take the place of their parent, and any groups
        // inside those are not looked at.
        const std::vector<Engagement::Badges::BadgesGroup*> inner = group->Groups();
        if (inner.empty())
        {
            groups.push_back(group);
        }
        else
        {
            groups.insert(groups.end(), inner.begin(), inner.end());
        }
    }
    int index = 0;
    for (Engagement::Badges::BadgesGroup* group : groups)
    {
        if (group == nullptr)
        {
            continue;
        }
        // The place is fixed before the template is requested, so it does not depend on when the
        // callback runs. Null groups take no number and leave no gap in the grid.
        const int at = index++;
        Framework::AssetsHelper::Instantiate<BadgesGroupPanel>(
            _badgesGroupPanelTemplate, *container, [this, group, at](BadgesGroupPanel* panel) {
                if (panel != nullptr)
                {
                    panel->Setup(*this, *group);
                    Place(panel->GetGameObject().GetTransform(), at);
                }
            });
    }
    // `index` now holds the number of groups really listed, so placeholders follow on directly: 8
    // groups fill places 0 to 7 and four placeholders take 8 to 11.
    _comingSoon = ComingSoonPanels(index);
    for (int k = 0; k < _comingSoon; k++)
    {
        const int at = index + k;
        Framework::AssetsHelper::Instantiate<Platform::RectTransform>(
            _comingSoonBadgesGroupPanelTemplate, *container, [this, at](Platform::RectTransform* panel) {
                if (panel != nullptr)
                {
                    Place(*panel, at);
                }
            });
    }
}

// Fills rows from left to right and centres them on the container's anchor. With 3 columns and
// cells of 300 by 320, `left` is -300; index 4 falls in column 1, row 1, and lands at x 0, y -160
// - 320 = -480. The column check also guards the division.
void BadgesScreen::Place(Platform::Transform& panel, int index) const
{
    auto* rect = panel.AsRect();
    if (rect == nullptr || _groupColumns <= 0)
    {
        return;
    }
    const int column = index % _groupColumns;
    const int row = index / _groupColumns;
    const float left = -static_cast<float>(_groupColumns - 1) * 0.5f * _groupCell.x;
    rect->SetAnchoredPosition(
        {left + static_cast<float>(column) * _groupCell.x,
         -_groupCell.y * 0.5f - static_cast<float>(row) * _groupCell.y});
}

std::vector<BadgesGroupPanel*> BadgesScreen::GroupPanels() const
{
    std::vector<BadgesGroupPanel*> panels;
    if (const Platform::Transform* container = _badgesGroupContainer.Get())
    {
        for (Platform::Transform* child : container->Children())
        {
            // Placeholders share this container; a child counts here if it carries a
            // BadgesGroupPanel.
            if (auto* panel = child->GetGameObject().GetComponent<BadgesGroupPanel>())
            {
                panels.push_back(panel);
            }
        }
    }
    return panels;
}

void BadgesScreen::ShowBadgesGroup(Engagement::Badges::BadgesGroup& group)
{
    // Checked before the list is hidden: without a board to open, hiding the list would leave the
    // player with an empty screen.
    BadgesGroupWidget* widget = _badgesGroupWidget.Get();
    if (widget == nullptr)
    {
        return;
    }
    if (Platform::GameObject* list = _badgesGroupPanel.Get())
    {
        list->SetActive(false);
    }
    _groupHide = widget->OnHide().Subscribe([this]() {
        _groupHide.Reset();
        if (Platform::GameObject* list = _badgesGroupPanel.Get())
        {
            list->SetActive(true);
        }
    });
    widget->Show(*this, group);
}

void BadgesScreen::ShowBadgeInfo(Engagement::Badges::Badge& badge)
{
    if (BadgeInfoWidget* info = _badgeInfoWidget.Get())
    {
        info->Show(badge);
    }
}

void BadgesScreen::Deserialize(const Platform::FieldReader& fields)
{
    Popup::Deserialize(fields);
    _rewardCurrencyText.Read(fields, "_rewardCurrencyText");
    _badgesGroupPanel.Read(fields, "_badgesGroupPanel");
    _badgesGroupContainer.Read(fields, "_badgesGroupContainer");
    fields.Read("_badgesGroupPanelTemplate", _badgesGroupPanelTemplate);
    fields.Read("_comingSoonBadgesGroupPanelTemplate", _comingSoonBadgesGroupPanelTemplate);
    _badgesGroupWidget.Read(fields, "_badgesGroupWidget");
    _badgeInfoWidget.Read(fields, "_badgeInfoWidget");
    fields.Read("_groupColumns", _groupColumns);
    // A missing or malformed pair leaves the default cell size in place.
    if (const std::vector<float> cell = ReadPair(fields, "_groupCell"); !cell.empty())
    {
        _groupCell = {cell[0], cell[1]};
    }
}

} // namespace Screens::Progress
