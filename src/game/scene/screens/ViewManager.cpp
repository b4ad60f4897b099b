#include "game/scene/screens/ViewManager.h"

#include "game/scene/hud/NoticePanel.h"
#include "game/scene/screens/ScreenBehaviour.h"
#include "game/state/GameStateManager.h"
#include "platform/app/Engine.h"
#include "services/audio/GameAudioController.h"
#include "toolkit/cameras/VerticalDraggableCamera.h"

#include <algorithm>

namespace Game {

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
    s_currentScreens.push_back(&screen);
    SetCurrentScreen(id);
}

void ViewManager::Add(ScreenBehaviour& screen)
{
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

void ViewManager::LockCamera()
{
    SetCameraLocked(true);
}

void ViewManager::ReleaseCameraLock()
{
    SetCameraLocked(!s_currentScreens.empty());
}

void ViewManager::SetCameraLocked(bool locked)
{
    if (locked == s_cameraLocked)
    {
        return;
    }
    s_cameraLocked = locked;
    if (Platform::Engine::HasCurrent())
    {
        if (auto* camera = Platform::Engine::Current().FindObjectOfType<Toolkit::VerticalDraggableCamera>())
        {
            camera->SetMovementLocked(locked);
        }
    }
    s_onCameraLockChange.Raise(locked);
}

void ViewManager::ResetForTests()
{
    s_currentScreens.clear();
    s_currentScreen = EScreen::Gameplay;
    s_cameraLocked = false;
    NoticePanel::SetEnableNotices(false);
}

void ViewManager::OnDestroy()
{
    s_currentScreens.clear();
    SetCameraLocked(false);
}

} // namespace Game
