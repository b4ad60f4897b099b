#include "screens/rewards/NoticePanel.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/CurrencyReward.h"
#include "economy/generators/TimeJumpReward.h"
#include "engagement/missions/Mission.h"
#include "engagement/missions/MissionModel.h"
#include "engagement/missions/MissionsController.h"
#include "engagement/missions/MissionsModule.h"
#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "framework/blocks/ICondition.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/SpecialFishRewards.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/RectMask.h"
#include "screens/rewards/SidePanelLinks.h"

namespace Screens::Rewards {

namespace {
void MarkParentLayout(Platform::Transform& panel)
{
    if (Platform::Transform* parent = panel.Parent())
    {
        if (auto* layout = parent->GetGameObject().GetComponent<Platform::UI::LayoutGroup>())
        {
            layout->MarkForRebuild();
        }
    }
}

void SetMask(Platform::Transform& panel, bool enabled)
{
    if (auto* mask = panel.GetGameObject().GetComponent<Platform::UI::RectMask>())
    {
        mask->SetEnabled(enabled);
    }
}
} // namespace

NoticePanel::~NoticePanel() = default;

void NoticePanel::SetEnableNotices(bool enabled)
{
    if (enabled == s_enableNotices)
    {
        return;
    }
    s_enableNotices = enabled;
    s_onEnableNoticesChange.Raise();
}

void NoticePanel::SetHeight(float height)
{
    if (auto* rect = dynamic_cast<Platform::RectTransform*>(_noticePanel.Get()))
    {
        rect->SetSizeDelta({rect->SizeDelta().x, height});
        MarkParentLayout(*rect);
    }
}

void NoticePanel::ShowPanel(std::function<void()> onComplete)
{
    _panelTweener.Kill();
    auto* rect = dynamic_cast<Platform::RectTransform*>(_noticePanel.Get());
    if (rect == nullptr)
    {
        return;
    }
    SetHeight(0.0f);
    rect->SetAsFirstSibling();
    SetMask(*rect, true);
    rect->GetGameObject().SetActive(true);
    s_onPanelShow.Raise(*this);
    Platform::Ref<NoticePanel> self(this);
    _panelTweener = Platform::Tween::DoFloat(
                        &rect->GetGameObject(),
                        [rect]() { return rect->SizeDelta().y; },
                        [self](float height) {
                            if (NoticePanel* notice = self.Get())
                            {
                                notice->SetHeight(height);
                            }
                        },
                        kHeight,
                        kAnimationDuration)
                        .OnComplete([rect, onComplete = std::move(onComplete)]() {
                            SetMask(*rect, false);
                            if (onComplete)
                            {
                                onComplete();
                            }
                        });
}

void NoticePanel::HidePanel()
{
    _panelTweener.Kill();
    auto* rect = dynamic_cast<Platform::RectTransform*>(_noticePanel.Get());
    if (rect == nullptr)
    {
        return;
    }
    SetMask(*rect, true);
    s_onPanelHide.Raise(*this);
    Platform::Ref<NoticePanel> self(this);
    _panelTweener = Platform::Tween::DoFloat(
                        &rect->GetGameObject(),
                        [rect]() { return rect->SizeDelta().y; },
                        [self](float height) {
                            if (NoticePanel* notice = self.Get())
                            {
                                notice->SetHeight(height);
                            }
                        },
                        0.0f,
                        kAnimationDuration)
                        .OnComplete([rect]() {
                            rect->GetGameObject().SetActive(false);
                            SetMask(*rect, false);
                        });
}

void NoticePanel::Show()
{
    if (_isVisible)
    {
        return;
    }
    _isVisible = true;
    ShowPanel([this]() {
        // The time counts from the end of the show; a later trigger does not extend it.
        _autoHide.Kill();
        _autoHide = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
        _autoHide.AppendInterval(kShownDuration).AppendCallback([this]() { AutoHide(); });
    });
}

void NoticePanel::Hide()
{
    if (!_isVisible)
    {
        return;
    }
    _isVisible = false;
    _autoHide.Kill();
    HidePanel();
}

void NoticePanel::AutoHide()
{
    if (!_isVisible)
    {
        return;
    }
    _onNotice.Raise(false);
    Hide();
}

void NoticePanel::ShowOrWait()
{
    if (s_enableNotices)
    {
        Show();
        return;
    }
    _waitForSwitch = s_onEnableNoticesChange.Subscribe([this]() {
        if (!s_enableNotices)
        {
            return;
        }
        _waitForSwitch.Reset();
        Show();
    });
}

void NoticePanel::Open(const std::function<void()>& open)
{
    if (!_isVisible)
    {
        return;
    }
    _onNotice.Raise(true);
    Game::ViewManager::HideAll();
    open();
    Hide();
}

void NoticePanel::OnDestroy()
{
    _panelTweener.Kill();
    _autoHide.Kill();
    _waitForSwitch.Reset();
}

void NoticePanel::Deserialize(const Platform::FieldReader& fields)
{
    _noticePanel.Read(fields, "_noticePanel");
}

const char* MissionNoticePanel::TermFor(bool completed, double progress, double completeValue)
{
    if (completed)
    {
        return "Mission_Notice_Completed";
    }
    const auto ratio = static_cast<float>(completeValue != 0.0 ? progress / completeValue : 0.0);
    if (ratio >= 0.75f)
    {
        return "Mission_Notice_Progress75";
    }
    if (ratio >= 0.5f)
    {
        return "Mission_Notice_Progress50";
    }
    return "Mission_Notice_Progress01";
}

void MissionNoticePanel::Start()
{
    Engagement::Missions::MissionsModule* module = _missionsModule.Get();
    if (module == nullptr)
    {
        return;
    }
    if (module->IsInitialized())
    {
        Listen();
        return;
    }
    _initialize = module->OnInitialize().Subscribe([this]() {
        _initialize.Reset();
        Listen();
    });
}

void MissionNoticePanel::Listen()
{
    Engagement::Missions::MissionsModule* module = _missionsModule.Get();
    if (module == nullptr || module->Controller() == nullptr)
    {
        return;
    }
    _progress = module->Controller()->OnMissionProgress().Subscribe([this](Engagement::Missions::Mission& mission) {
        Setup(mission);
        ShowOrWait();
    });
}

void MissionNoticePanel::Setup(Engagement::Missions::Mission& mission)
{
    const Engagement::Missions::MissionModel* model = mission.Model();
    Platform::UI::Image* icon = _missionIcon.Get();
    Framework::IReward* reward = model != nullptr ? model->Reward() : nullptr;
    if (icon != nullptr)
    {
        if (const auto* currency = dynamic_cast<const Economy::CurrencyReward*>(reward))
        {
            const Economy::CurrencyController* controller = currency->Currency();
            if (const Economy::CurrencyModel* currencyModel = controller != nullptr ? controller->Model() : nullptr)
            {
                icon->SetSprite(currencyModel->Icon());
            }
        }
        else if (dynamic_cast<const Economy::Generators::TimeJumpReward*>(reward) != nullptr)
        {
            icon->SetSprite("TimeJumpIcon");
        }
        else if (const auto* fish = dynamic_cast<const Game::SpecialFishReward*>(reward);
                 fish != nullptr && fish->Fish() != nullptr)
        {
            icon->SetSprite(fish->Fish()->IconKey());
        }
    }
    Framework::IConditionController* condition = mission.CompleteConditionController();
    if (Platform::UI::LocalizedText* text = _missionTextLocalize.Get(); text != nullptr && condition != nullptr)
    {
        text->SetTerm(TermFor(condition->Check(), condition->Progress(), condition->CompleteValue()));
    }
}

void MissionNoticePanel::OnDestroy()
{
    _initialize.Reset();
    _progress.Reset();
    NoticePanel::OnDestroy();
}

void MissionNoticePanel::Deserialize(const Platform::FieldReader& fields)
{
    NoticePanel::Deserialize(fields);
    Engagement::Missions::MissionsModule* module = nullptr;
    if (fields.Has("_missionsModule") && fields.ReadAsset("_missionsModule", module))
    {
        _missionsModule = module;
    }
    _missionIcon.Read(fields, "_missionIcon");
    _missionTextLocalize.Read(fields, "_missionTextLocalize");
}

void SpinWheelNoticePanel::Start()
{
    if (SpinWheelSidePanelLink* link = _spinWheelLink.Get())
    {
        _unlock = link->OnUnlock().Subscribe([this](bool isNew) {
            Init();
            if (isNew)
            {
                ShowOrWait();
            }
        });
        // A link that has no condition is open from the start.
        if (link->IsUnlocked())
        {
            Init();
        }
    }
}

void SpinWheelNoticePanel::Init()
{
    Engagement::RewardedActions::TimerActionRewardedModule* module = _spinWheelModule.Get();
    if (module == nullptr || module->Controller() == nullptr)
    {
        return;
    }
    _refresh = module->Controller()->OnTimerRefresh().Subscribe([this]() { ShowOrWait(); });
}

void SpinWheelNoticePanel::GoToSpinWheel()
{
    const std::string view = _view;
    Open([view]() {
        if (Game::ScreenView* wheel = Game::ScreenView::Find(view))
        {
            wheel->Show();
        }
    });
}

void SpinWheelNoticePanel::OnDestroy()
{
    _unlock.Reset();
    _refresh.Reset();
    NoticePanel::OnDestroy();
}

void SpinWheelNoticePanel::Deserialize(const Platform::FieldReader& fields)
{
    NoticePanel::Deserialize(fields);
    _spinWheelLink.Read(fields, "_spinWheelLink");
    Engagement::RewardedActions::TimerActionRewardedModule* module = nullptr;
    if (fields.Has("_spinWheelModule") && fields.ReadAsset("_spinWheelModule", module))
    {
        _spinWheelModule = module;
    }
    fields.Read("_view", _view);
}

void NoticeBackground::Start()
{
    // A new scene starts with notices held back until its screen stack first changes.
    NoticePanel::SetEnableNotices(false);
    if (Platform::Transform* strip = _backgroundPanel.Get())
    {
        strip->GetGameObject().SetActive(false);
    }
    _shown = NoticePanel::OnPanelShow().Subscribe([this](NoticePanel&) {
        if (_countNotices++ == 0)
        {
            Show();
        }
    });
    _hidden = NoticePanel::OnPanelHide().Subscribe([this](NoticePanel&) {
        if (_countNotices > 0 && _countNotices-- == 1)
        {
            Hide();
        }
    });
    _screenChange = Game::ViewManager::OnScreenBeforeChange().Subscribe([](Game::ViewManager::EScreen screen) {
        NoticePanel::SetEnableNotices(Game::ViewManager::CanShowNotices(screen));
    });
}

void NoticeBackground::Show()
{
    _currentTween.Kill();
    Platform::Transform* strip = _backgroundPanel.Get();
    if (strip == nullptr)
    {
        return;
    }
    strip->SetLocalScale({1.0f, 0.0f, 1.0f});
    strip->GetGameObject().SetActive(true);
    _currentTween = Platform::Tween::DoScale(*strip, {1.0f, 1.0f, 1.0f}, NoticePanel::kAnimationDuration);
}

void NoticeBackground::Hide()
{
    _currentTween.Kill();
    Platform::Transform* strip = _backgroundPanel.Get();
    if (strip == nullptr)
    {
        return;
    }
    _currentTween =
        Platform::Tween::DoScale(*strip, {1.0f, 0.0f, 1.0f}, NoticePanel::kAnimationDuration).OnComplete([strip]() {
            strip->GetGameObject().SetActive(false);
        });
}

void NoticeBackground::OnDestroy()
{
    _currentTween.Kill();
    _shown.Reset();
    _hidden.Reset();
    _screenChange.Reset();
}

void NoticeBackground::Deserialize(const Platform::FieldReader& fields)
{
    _backgroundPanel.Read(fields, "_backgroundPanel");
}

} // namespace Screens::Rewards
