#pragma once

#include "game/scene/screens/Popup.h"
#include "platform/core/Event.h"
#include "platform/scene/ComponentRef.h"

#include <string>
#include <string_view>

namespace Framework {
class IServiceConnection;
enum class EConnectState : int;
} // namespace Framework

namespace Engagement::Leaderboards {
class LeaderboardModel;
}

namespace Platform::UI {
class Button;
class LocalizedText;
} // namespace Platform::UI

namespace Screens::Settings {

/// The settings popup: music and sound switches, the games-service sign-in with the leaderboard
/// and the cloud copy (both only while signed in), the support mail, the version line, and the
/// sub-panels for the cloud copy, the language, the notifications and the credits. A sub-panel
/// opens over the popup, which stays on the stack beneath it without its close button; closing the
/// sub-panel in any way gives the close button back, and closing the popup closes the sub-panel
/// first. Fields: "_musicOn", "_musicOff", "_soundOn", "_soundOff", "_connected",
/// "_disconnected", "_cloudButton", "_rankingButton" (button objects; of each on/off pair one
/// shows), "_closeButton" (object), "_versionText" (a localised label with "{0}" and "{1}"),
/// "_gamesService" (the games-service connection asset), "_leaderboardsModule" (module key),
/// "_defaultLeaderboard" (leaderboard asset), "_cloudPanel", "_languagePanel",
/// "_notificationsPanel", "_creditsPanel" (the sub-panels' templates). Template:
/// `assets/screens/settings/Settings.json`. Main thread only.
class SettingsScreen final : public Game::Popup
{
public:
    SettingsScreen();
    ~SettingsScreen() override;
    SettingsScreen(const SettingsScreen&) = delete;
    SettingsScreen& operator=(const SettingsScreen&) = delete;

    void SetMusicOn();
    void SetMusicOff();
    void SetSoundOn();
    void SetSoundOff();
    /// Asks the games service to sign in; the buttons follow its state changes.
    void GameServicesConnect();
    void GameServicesDisconnect();
    void ShowRanking();
    /// Opens the support mail draft.
    void Support();
    /// The warning sound, for controls that are not available.
    void SettingsWarning();
    void ShowNotificationsSettings();
    void ShowLanguageSettings();
    void ShowCloudSettings();
    void ShowCredits();

    /// Follows another games-service connection from now on (the template names the game's).
    void SetGamesService(Framework::IServiceConnection* connection);

    /// The sub-panel open over the popup, or null.
    Game::ScreenBehaviour* CurrentPanel() const { return _currentPanel.Get(); }

    /// Closes the open sub-panel first, then the popup.
    void Hide() override;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;
    void OnDestroy() override;

private:
    void ShowPanel(std::string_view assetKey);
    void CurrentPanel_OnHide();
    void GameServices_OnConnectStateChange(Framework::EConnectState state);
    void FollowConnection();
    void ShowConnection(bool connected);
    void ShowAudioSwitches();
    static void ShowPair(Platform::Transform* on, Platform::Transform* off, bool isOn);
    static void SetEnabled(Platform::Transform* button, bool enabled);

    Platform::ComponentRef<Platform::Transform> _musicOn;
    Platform::ComponentRef<Platform::Transform> _musicOff;
    Platform::ComponentRef<Platform::Transform> _soundOn;
    Platform::ComponentRef<Platform::Transform> _soundOff;
    Platform::ComponentRef<Platform::Transform> _connected;
    Platform::ComponentRef<Platform::Transform> _disconnected;
    Platform::ComponentRef<Platform::Transform> _cloudButton;
    Platform::ComponentRef<Platform::Transform> _rankingButton;
    Platform::ComponentRef<Platform::Transform> _closeButton;
    Platform::ComponentRef<Platform::UI::LocalizedText> _versionText;
    Framework::IServiceConnection* _gamesService = nullptr;
    Engagement::Leaderboards::LeaderboardModel* _defaultLeaderboard = nullptr;
    std::string _leaderboardsModule = "Leaderboards";
    std::string _cloudPanel = "SettingsCloud";
    std::string _languagePanel = "SettingsLanguage";
    std::string _notificationsPanel = "SettingsNotifications";
    std::string _creditsPanel = "SettingsCredits";
    Platform::Ref<Game::ScreenBehaviour> _currentPanel;
    Platform::Subscription _currentPanelHide;
    Platform::Subscription _connectionChange;
};

} // namespace Screens::Settings
