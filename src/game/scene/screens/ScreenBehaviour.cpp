/*
 * Drives a screen between shown and hidden, with the flag changed before any callback runs, so a
 * repeated call returns early; hiding finishes only when the animation calls back.
 */
#include "game/scene/screens/ScreenBehaviour.h"

#include "game/scene/screens/ViewManager.h"
#include "platform/scene/GameObject.h"

namespace Game {

ScreenBehaviour::~ScreenBehaviour()
{
    // The stack holds plain pointers, so a dying screen must leave it.
    ViewManager::Forget(*this);
}

bool Screen::Show()
{
    if (_isVisible || !CanShow())
    {
        return false;
    }
    _isVisible = true;
    GetGameObject().SetActive(true);
    OnOpen();
    _onShow.Raise();
    PlayShowAnimation();
    return true;
}

void Screen::Hide()
{
    if (!_isVisible)
    {
        return;
    }
    _isVisible = false;
    if (_owner != nullptr)
    {
        _owner->HideStart();
    }
    Platform::Ref<Screen> self(this);
    PlayHideAnimation([self]() {
        Screen* screen = self.Get();
        // Shown again while the animation ran: it stays open.
        if (screen == nullptr || screen->_isVisible)
        {
            return;
        }
        screen->GetGameObject().SetActive(false);
        screen->_onHide.Raise();
        // Told last, because the owner may release the screen in response.
        if (screen->_owner != nullptr)
        {
            screen->_owner->HideEnd();
        }
    });
}

} // namespace Game
