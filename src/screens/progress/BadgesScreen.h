#pragma once

#include "game/scene/screens/Popup.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"
#include "platform/tween/Tween.h"

#include <string>
#include <vector>

namespace Economy {
class CurrencyController;
}

namespace Engagement::Badges {
class Badge;
class BadgesGroup;
class BadgesModule;
} // namespace Engagement::Badges

namespace Game {
class CurrencyText;
}

namespace Platform::UI {
class Button;
class Image;
class LocalizedText;
} // namespace Platform::UI

namespace Screens::Progress {

class BadgesScreen;

/// The scene's side of the badge screens, beside their screen view: the badges module and the
/// reward paid the first time a new badge is looked at. Fields: "_badgesModule" (module key),
/// "_viewRewardCurrency" (currency key), "_viewRewardAmmount". Main thread only.
class BadgesView final : public Platform::Component
{
public:
    static BadgesView* Current() { return s_current; }

    Engagement::Badges::BadgesModule* BadgesModule() const;
    Economy::CurrencyController* ViewRewardCurrency() const;

    int ViewRewardAmmount() const { return _viewRewardAmmount; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string _badgesModule = "Badges";
    std::string _viewRewardCurrency = "Pearls";
    int _viewRewardAmmount = 5;

    static inline BadgesView* s_current = nullptr;
};

/// One group in the badge screen's list: its picture and name and a dot while it holds badges
/// not seen yet. Fields: "_iconImage", "_nameText", "_notifyIcon" (the dot's object). Its button
/// binds "BadgesGroupPanel.ShowGroup". Main thread only.
class BadgesGroupPanel final : public Platform::Component
{
public:
    void Setup(BadgesScreen& screen, Engagement::Badges::BadgesGroup& group);
    void ShowGroup();

    int Notifies() const { return _badgesNotifies; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    Platform::ComponentRef<Platform::UI::Image> _iconImage;
    Platform::ComponentRef<Platform::UI::LocalizedText> _nameText;
    Platform::ObjectRef _notifyIcon;
    Platform::Ref<BadgesScreen> _screen;
    Engagement::Badges::BadgesGroup* _badgesGroup = nullptr;
    int _badgesNotifies = 0;
    std::vector<Platform::Subscription> _valueChanges;
};

/// One badge on its group's board, placed as the badge says; a locked badge is a black shape
/// that cannot be opened, a new one carries a dot. Fields: "_iconImage", "_showButton" (binds
/// "BadgePanel.ShowBadgeInfo"), "_notifyIcon". Main thread only.
class BadgePanel final : public Platform::Component
{
public:
    void Setup(BadgesScreen& screen, Engagement::Badges::Badge& badge);
    /// Looks at the badge: the first look at a new one marks it seen, saves, and pays the view
    /// reward once; then the detail opens.
    void ShowBadgeInfo();

    Engagement::Badges::Badge* Badge() const { return _badge; }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    Platform::ComponentRef<Platform::UI::Image> _iconImage;
    Platform::ComponentRef<Platform::UI::Button> _showButton;
    Platform::ObjectRef _notifyIcon;
    Platform::Ref<BadgesScreen> _screen;
    Engagement::Badges::Badge* _badge = nullptr;
};

/// The open group's board. Fields: "_titleText", "_badgesPanelsContainer", "_badgePanelTemplate"
/// (template key). Its close button binds "BadgesGroupWidget.Hide". Main thread only.
class BadgesGroupWidget final : public Platform::Component
{
public:
    void Show(BadgesScreen& screen, Engagement::Badges::BadgesGroup& group);
    void Hide();

    std::vector<BadgePanel*> Panels() const;

    Platform::Sink<> OnHide() { return Platform::Sink<>(_onHide); }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    Platform::ComponentRef<Platform::UI::LocalizedText> _titleText;
    Platform::ComponentRef<Platform::Transform> _badgesPanelsContainer;
    std::string _badgePanelTemplate = "BadgePanel";
    Platform::Event<> _onHide;
};

/// The detail of one badge over its board: large picture, name, description and the day it was
/// won ("DATE"). Fields: "_overlay", "_badgeIcon", "_descriptionPanel", "_nameText",
/// "_descriptionText", "_ownedDateText". Its close binds "BadgeInfoWidget.Hide". Main thread only.
class BadgeInfoWidget final : public Platform::Component
{
public:
    void Show(Engagement::Badges::Badge& badge);
    void Hide();

    bool IsVisible() const { return _isVisible; }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    Platform::ComponentRef<Platform::UI::Image> _overlay;
    Platform::ComponentRef<Platform::UI::Image> _badgeIcon;
    Platform::ComponentRef<Platform::Transform> _descriptionPanel;
    Platform::ComponentRef<Platform::UI::LocalizedText> _nameText;
    Platform::ComponentRef<Platform::UI::LocalizedText> _descriptionText;
    Platform::ComponentRef<Platform::UI::LocalizedText> _ownedDateText;
    bool _isVisible = false;
    Platform::Tween::Sequence _motion;
};

/// The badge screens, opened from the prestige map: the list of badge groups padded with
/// coming-soon panels to full rows (at least twelve panels, always at least one coming soon),
/// the open group's board and a badge's detail. Fields: "_rewardCurrencyText",
/// "_badgesGroupPanel" (the list's object), "_badgesGroupContainer",
/// "_badgesGroupPanelTemplate", "_comingSoonBadgesGroupPanelTemplate" (template keys),
/// "_badgesGroupWidget", "_badgeInfoWidget", "_groupColumns", "_groupCell" (the list's grid).
/// Template: `assets/screens/progress/Badges.json`. Main thread only.
class BadgesScreen final : public Game::Popup
{
public:
    static constexpr int kMinimumPanels = 12;

    /// The coming-soon panels after `groups` groups.
    static int ComingSoonPanels(int groups);

    BadgesView* Context() const { return BadgesView::Current(); }

    void ShowBadgesGroup(Engagement::Badges::BadgesGroup& group);
    void ShowBadgeInfo(Engagement::Badges::Badge& badge);

    std::vector<BadgesGroupPanel*> GroupPanels() const;

    int ComingSoonCount() const { return _comingSoon; }

    BadgesGroupWidget* GroupWidget() const { return _badgesGroupWidget.Get(); }

    BadgeInfoWidget* InfoWidget() const { return _badgeInfoWidget.Get(); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;

private:
    void Place(Platform::Transform& panel, int index) const;

    Platform::ComponentRef<Game::CurrencyText> _rewardCurrencyText;
    Platform::ObjectRef _badgesGroupPanel;
    Platform::ComponentRef<Platform::Transform> _badgesGroupContainer;
    std::string _badgesGroupPanelTemplate = "BadgesGroupPanel";
    std::string _comingSoonBadgesGroupPanelTemplate = "BadgesComingSoonPanel";
    Platform::ComponentRef<BadgesGroupWidget> _badgesGroupWidget;
    Platform::ComponentRef<BadgeInfoWidget> _badgeInfoWidget;
    int _groupColumns = 3;
    Platform::Vector2 _groupCell{300.0f, 320.0f};
    int _comingSoon = 0;
    bool _built = false;
    Platform::Subscription _groupHide;
};

} // namespace Screens::Progress
