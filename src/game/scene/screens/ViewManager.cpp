#include "game/scene/screens/ViewManager.h"

#include "game/scene/hud/NoticePanel.h"
#include "game/scene/screens/ScreenBehaviour.h"
#include "game/state/GameStateManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiTestHooks.h"
#include "services/audio/GameAudioController.h"

#include <algorithm>
#include <array>

namespace Game {

namespace {
constexpr std::array<std::string_view, 26> kScreenNames{
    "Gameplay",
    "GeneratorInfo",
    "FishInfo",
    "Shop",
    "SpecialImprovements",
    "Fishes",
    "Prestige",
    "TemporaryBoost",
    "SpinWheel",
    "Objectives",
    "Expansions",
    "DailyReward",
    "Settings",
    "Settings_Cloud",
    "Settings_Language",
    "Settings_Notifications",
    "Settings_Credits",
    "Settings_Statistics",
    "RateUs",
    "Deal",
    "PiggyBank",
    "WatchVideoRewarded",
    "SpecialEvent_Exit",
    "SpecialEvent_Enter",
    "SpecialEvent_Finalization",
    "ConfirmTermsOfUse"};
} // namespace

std::string_view ViewManager::ScreenName(EScreen id)
{
    const auto index = static_cast<size_t>(id);
    return index < kScreenNames.size() ? kScreenNames[index] : std::string_view("Unknown");
}

std::optional<ViewManager::EScreen> ViewManager::ScreenByName(std::string_view name)
{
    for (size_t i = 0; i < kScreenNames.size(); i++)
    {
        if (kScreenNames[i] == name)
        {
            return static_cast<EScreen>(i);
        }
    }
    return std::nullopt;
}

std::string ViewManager::NameOf(const ScreenBehaviour& screen)
{
    if (screen._stackId >= 0)
    {
        return std::string(ScreenName(static_cast<EScreen>(screen._stackId)));
    }
    return screen.IsAlive() ? screen.GetGameObject().Name() : std::string("Gone");
}

void ViewManager::SetCurrentScreen(EScreen screen)
{
    if (screen == s_currentScreen)
    {
        return;
    }
    s_onScreenBeforeChange.Raise(screen);
    s_currentScreen = screen;
    NoticePanel::SetEnableNotices(CanShowNotices());
}

void ViewManager::Add(ScreenBehaviour& screen, EScreen id)
{
    screen._stackId = static_cast<int32_t>(id);
    s_currentScreens.push_back(&screen);
    SetCurrentScreen(id);
}

void ViewManager::Add(ScreenBehaviour& screen)
{
    screen._stackId = -1;
    s_currentScreens.push_back(&screen);
}

void ViewManager::Remove(ScreenBehaviour& screen)
{
    auto found = std::find(s_currentScreens.begin(), s_currentScreens.end(), &screen);
    if (found == s_currentScreens.end())
    {
        return;
    }
    s_currentScreens.erase(found);
    if (s_currentScreens.empty())
    {
        SetCurrentScreen(EScreen::Gameplay);
    }
}

void ViewManager::Forget(const ScreenBehaviour& screen)
{
    std::erase(s_currentScreens, &screen);
}

bool ViewManager::Back()
{
    if (s_currentScreens.empty())
    {
        return false;
    }
    if (GameStateManager::IsTutorialActive())
    {
        if (auto* audio = Services::Audio::GameAudioController::Instance())
        {
            audio->PlayWarningSound();
        }
        return true;
    }
    s_currentScreens.back()->Back();
    return true;
}

void ViewManager::HideUntil(const ScreenBehaviour* screen)
{
    // A screen's Hide takes it off the list while the walk runs, so the index is read afresh.
    size_t i = s_currentScreens.size();
    while (i > 0)
    {
        i = std::min(i, s_currentScreens.size());
        if (i == 0)
        {
            break;
        }
        ScreenBehaviour* current = s_currentScreens[i - 1];
        if (current == screen)
        {
            break;
        }
        current->Hide();
        i--;
    }
}

void ViewManager::HideUntil(const ScreenBehaviour* screen, EScreen id)
{
    HideUntil(screen);
    SetCurrentScreen(id);
}

void ViewManager::HideAll()
{
    HideUntil(nullptr);
    SetCurrentScreen(EScreen::Gameplay);
}

bool ViewManager::CanShowNotices(EScreen id)
{
    const auto value = static_cast<int32_t>(id);
    return value > 20 || (value < 19 && value != 8);
}

void ViewManager::ResetForTests()
{
    s_currentScreens.clear();
    s_currentScreen = EScreen::Gameplay;
    CameraLock::ReleaseAll();
    NoticePanel::SetEnableNotices(false);
}

void ViewManager::OnDestroy()
{
    s_currentScreens.clear();
    CameraLock::ReleaseAll();
}

void ViewManager::InstallDumpSource()
{
    Platform::UI::ScreenStackSource source;
    source.openScreens = [] {
        std::vector<std::string> names;
        for (const ScreenBehaviour* screen : s_currentScreens)
        {
            names.push_back(NameOf(*screen));
        }
        return names;
    };
    // A node sits on the nearest screen above it (open, or still closing), else on the game itself.
    source.screenOf = [](const Platform::GameObject& node) {
        for (const Platform::Transform* t = &node.GetTransform(); t != nullptr; t = t->Parent())
        {
            if (const auto* screen = t->GetGameObject().GetComponent<ScreenBehaviour>())
            {
                return NameOf(*screen);
            }
        }
        return std::string(ScreenName(EScreen::Gameplay));
    };
    Platform::UI::UiTestHooks::SetScreenStackSource(std::move(source));
}

} // namespace Game
