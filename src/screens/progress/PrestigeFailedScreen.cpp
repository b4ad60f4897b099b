/*
 * Offers one way out of a failed prestige, chosen by the flag that Setup stores: a close button
 * when nothing was changed, a retry button when the move was made. Retry serves both cases,
 * because the back key calls it too. Setup has to run before the popup is used, or the flag keeps
 * its default and Retry merely closes.
 */
#include "screens/progress/PrestigeFailedScreen.h"

#include "game/scene/screens/ScreenView.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LocalizedText.h"
#include "screens/progress/MapScreen.h"

namespace Screens::Progress {

void PrestigeFailedScreen::Setup(const std::string& reasonTerm, bool prestiged)
{
    _prestiged = prestiged;
    if (Platform::UI::LocalizedText* info = _infoText.Get())
    {
        info->SetTerm(reasonTerm);
    }
    // A move made but not saved can only go forwards.
    if (Platform::GameObject* retry = _retryButton.Get())
    {
        retry->SetActive(prestiged);
    }
    if (Platform::GameObject* close = _closeButton.Get())
    {
        close->SetActive(!prestiged);
    }
}

void PrestigeFailedScreen::Retry()
{
    if (!_prestiged)
    {
        // Reached by the back key when there is no move to write again.
        Hide();
        return;
    }
    Game::ScreenView* map = Game::ScreenView::Find(_mapView);
    MapScreen* screen = map != nullptr ? map->ScreenAs<MapScreen>() : nullptr;
    // The popup goes away even if no map screen was found to retry on.
    Hide();
    if (screen != nullptr)
    {
        screen->RetryWrite();
    }
}

void PrestigeFailedScreen::Deserialize(const Platform::FieldReader& fields)
{
    Popup::Deserialize(fields);
    _infoText.Read(fields, "_infoText");
    _retryButton.Read(fields, "_retryButton");
    _closeButton.Read(fields, "_closeButton");
    fields.Read("_mapView", _mapView);
}

} // namespace Screens::Progress
