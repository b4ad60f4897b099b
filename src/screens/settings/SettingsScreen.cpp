/*
 * Runs the settings popup: audio switches, games-service state, leaderboard, support mail and the
 * sub-panels opened over it. The audio switches are redrawn from the audio controller after each
 * press, while the connection buttons follow the service's state event through ShowConnection.
 * ShowPanel opens a sub-panel through its view and, once its screen exists, records it in
 * _currentPanel, hides the close button and listens for the panel's hide event.
 * CurrentPanel_OnHide undoes that. Closing the popup drops the listener before it hides the panel,
 * so the order of steps in Hide matters.
 */
#include "screens/settings/SettingsScreen.h"

#include "engagement/leaderboards/LeaderboardsModule.h"
#include "framework/log/Log.h"
#include "framework/modules/ModuleInterfaces.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/io/Preferences.h"
#include "platform/scene/GameObject.h"
#include "platform/services/SavedGamesService.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Button.h"
#include "platform/ui/LocalizedText.h"
#include "services/audio/GameAudioController.h"
#include "services/supportmail/SupportHelper.h"

namespace Screens::Settings {

namespace {
constexpr std::string_view kLogClass = "SettingsScreen";
constexpr double kCloseButtonPop = 0.2;

// Looked up on each call and may be null, so the callers test it before use.
Services::Audio::GameAudioController* Audio()
{
    return Services::Audio::GameAudioController::Instance();
}

void PlaySwitchSound()
{
    if (auto* audio = Audio())
    {
        audio->PlaySwitchSound();
    }
}

void PlayButtonSound()
{
    if (auto* audio = Audio())
    {
        audio->PlayGenericButtonSound();
    }
}

/// A switch is a choice the player expects to find again after a crash, not only after a quit.
void KeepPreferences()
{
    (void)Platform::Engine::Current().GetPreferences().Save();
}
} // namespace

SettingsScreen::SettingsScreen() = default;

SettingsScreen::~SettingsScreen() = default;

void SettingsScreen::OnOpen()
{
    Popup::OnOpen();
    if (Platform::UI::LocalizedText* version = _versionText.Get())
    {
        const Platform::DeviceInfo& device = Platform::Engine::Current().GetApplication().Device();
        // Fills "{0}" of the label with the app version; the next call fills "{1}" with the
        // processor.
        version->SetParameter("0", device.appVersion);
        version->SetParameter("1", device.processor);
    }
    ShowAudioSwitches();
    if (_closeButton.Get() != nullptr)
    {
        // ShowPanel switches this button off, and Hide does not switch it back on when it closes a
        // sub-panel, so each opening restores it.
        _closeButton->GetGameObject().SetActive(true);
    }
    // Subscribes afresh and also draws the present state, since the event alone would tell nothing
    // until the next change.
    FollowConnection();
}

void SettingsScreen::SetGamesService(Framework::IServiceConnection* connection)
{
    // The pointer is kept, not owned, and may be null: the popup then shows the signed-out state
    // and follows nothing.
    _gamesService = connection;
    FollowConnection();
}

void SettingsScreen::FollowConnection()
{
    // The former subscription is dropped first, so repeated openings leave one listener, and a
    // replaced service can no longer change the buttons.
    _connectionChange = {};
    if (_gamesService != nullptr)
    {
        _connectionChange = _gamesService->OnConnectStateChange().Subscribe(
            [this](Framework::EConnectState state) { GameServices_OnConnectStateChange(state); });
    }
    ShowConnection(_gamesService != nullptr && _gamesService->IsConnected());
}

void SettingsScreen::OnDestroy()
{
    // The connection callback captures a plain this, so it must be dropped before the screen goes
    // away.
    _connectionChange = {};
    _currentPanelHide = {};
    Popup::OnDestroy();
}

void SettingsScreen::Hide()
{
    if (!IsVisible())
    {
        return;
    }
    if (Game::ScreenBehaviour* panel = _currentPanel.Get())
    {
        // Dropped before the panel is hidden. Otherwise CurrentPanel_OnHide could run while the
        // popup still counts as visible and pop the close button back in during closing.
        _currentPanelHide = {};
        _currentPanel = nullptr;
        panel->Hide();
    }
    Popup::Hide();
}

// ---- Switches --------------------------------------------------------------------------------

void SettingsScreen::ShowPair(Platform::Transform* on, Platform::Transform* off, bool isOn)
{
    if (on != nullptr)
    {
        on->GetGameObject().SetActive(isOn);
    }
    if (off != nullptr)
    {
        off->GetGameObject().SetActive(!isOn);
    }
}

// Changes whether the button reacts to presses, not whether it shows. A null transform or an
// object without a Button component is left alone.
void SettingsScreen::SetEnabled(Platform::Transform* button, bool enabled)
{
    if (button == nullptr)
    {
        return;
    }
    if (auto* control = button->GetGameObject().GetComponent<Platform::UI::Button>())
    {
        control->SetInteractable(enabled);
    }
}

void SettingsScreen::ShowAudioSwitches()
{
    auto* audio = Audio();
    // With no audio controller both switches are drawn as on.
    ShowPair(_musicOn.Get(), _musicOff.Get(), audio == nullptr || audio->IsMusicOn());
    ShowPair(_soundOn.Get(), _soundOff.Get(), audio == nullptr || audio->IsSoundOn());
}

void SettingsScreen::SetMusicOn()
{
    if (auto* audio = Audio())
    {
        audio->SetIsMusicOn(true);
        // Saved after the setter, so whatever it writes to the preferences is included. Without a
        // controller nothing has changed and nothing is saved.
        KeepPreferences();
    }
    PlaySwitchSound();
    // Redrawn from the controller, so the switch shows the state it holds after the press.
    ShowAudioSwitches();
}

void SettingsScreen::SetMusicOff()
{
    if (auto* audio = Audio())
    {
        audio->SetIsMusicOn(false);
        KeepPreferences();
    }
    PlaySwitchSound();
    ShowAudioSwitches();
}

void SettingsScreen::SetSoundOn()
{
    if (auto* audio = Audio())
    {
        audio->SetIsSoundOn(true);
        KeepPreferences();
    }
    PlaySwitchSound();
    ShowAudioSwitches();
}

void SettingsScreen::SetSoundOff()
{
    if (auto* audio = Audio())
    {
        audio->SetIsSoundOn(false);
        KeepPreferences();
    }
    PlaySwitchSound();
    ShowAudioSwitches();
}

// ---- Games service ---------------------------------------------------------------------------

void SettingsScreen::ShowConnection(bool connected)
{
    ShowPair(_connected.Get(), _disconnected.Get(), connected);
    // Read anew on each call, so the sign-in buttons pick up a network change the next time this
    // method runs. Signed out with no network, for example, the disconnected look shows but cannot
    // be pressed, and the cloud and ranking buttons are disabled too.
    const bool reachable = Platform::SavedGamesService::IsNetworkReachable(Platform::Engine::Current().DataDir());
    SetEnabled(_connected.Get(), reachable);
    SetEnabled(_disconnected.Get(), reachable);
    SetEnabled(_cloudButton.Get(), connected);
    SetEnabled(_rankingButton.Get(), connected);
}

void SettingsScreen::GameServices_OnConnectStateChange(Framework::EConnectState state)
{
    // Signing in counts as not signed in until the service answers.
    ShowConnection(state == Framework::EConnectState::Connected);
}

void SettingsScreen::GameServicesConnect()
{
    PlaySwitchSound();
    if (_gamesService != nullptr)
    {
        _gamesService->Connect(nullptr);
    }
}

void SettingsScreen::GameServicesDisconnect()
{
    PlaySwitchSound();
    if (_gamesService != nullptr)
    {
        // The buttons are not touched here; they change when the service reports its new state to
        // GameServices_OnConnectStateChange.
        _gamesService->Disconnect();
    }
}

void SettingsScreen::ShowRanking()
{
    PlayButtonSound();
    auto* module = dynamic_cast<Engagement::Leaderboards::LeaderboardsModule*>(
        Framework::ModulesManager::Get(_leaderboardsModule));
    // The leaderboard is dereferenced below and the controller is used only from an initialised
    // module, so all three conditions must hold first.
    if (module == nullptr || !module->IsInitialized() || _defaultLeaderboard == nullptr)
    {
        Framework::Log::Warn(kLogClass, "No leaderboard to show");
        return;
    }
    module->Controller().ShowLeaderboardUI(*_defaultLeaderboard);
}

void SettingsScreen::Support()
{
    PlayButtonSound();
    (void)Services::SupportMail::SupportHelper::EmailUs();
}

void SettingsScreen::SettingsWarning()
{
    if (auto* audio = Audio())
    {
        audio->PlayWarningSound();
    }
}

// ---- Sub-panels ------------------------------------------------------------------------------

void SettingsScreen::ShowNotificationsSettings()
{
    ShowPanel(_notificationsPanel);
}

void SettingsScreen::ShowLanguageSettings()
{
    ShowPanel(_languagePanel);
}

void SettingsScreen::ShowCloudSettings()
{
    ShowPanel(_cloudPanel);
}

void SettingsScreen::ShowCredits()
{
    ShowPanel(_creditsPanel);
}

// Shared by the four sub-panel buttons. The key names the panel's template, and its view creates
// and shows the screen.
void SettingsScreen::ShowPanel(std::string_view assetKey)
{
    Game::ScreenView* view = Game::ScreenView::Find(assetKey);
    // A sub-panel opens only over a visible popup; otherwise the request ends before the view is
    // asked to show anything.
    if (view == nullptr || !IsVisible())
    {
        Framework::Log::Warn(kLogClass, "No view opens the settings panel {0}", assetKey);
        return;
    }
    view->Show();
    Platform::Ref<SettingsScreen> self(this);
    // The panel's screen may not exist yet when Show returns, so the rest waits for it. The
    // callback holds a Ref instead of this, because the popup may be destroyed before it runs.
    view->ExecuteWhenScreenIsCreate([self, view]() {
        SettingsScreen* screen = self.Get();
        Game::ScreenBehaviour* panel = view->ScreenInstance();
        // Everything is tested again, since either screen may have closed while the callback was
        // waiting. Going on regardless could hide the close button with no panel left to bring it
        // back.
        if (screen == nullptr || panel == nullptr || !screen->IsVisible() || !panel->IsVisible())
        {
            return;
        }
        // Asking for the panel that is already open must not hide it, hence the comparison with
        // the new one.
        if (screen->_currentPanel.Get() != nullptr && screen->_currentPanel.Get() != panel)
        {
            // The old panel goes before the new one is recorded: its listener is still active, and
            // CurrentPanel_OnHide would otherwise clear the new reference. If that handler runs
            // here, the close button it brings back is switched off again below.
            screen->_currentPanel->Hide();
        }
        screen->_currentPanel = panel;
        // While a panel is open its own surround closes it; the popup's close button waits.
        if (screen->_closeButton.Get() != nullptr)
        {
            screen->_closeButton->GetGameObject().SetActive(false);
        }
        // Replaces the listener of any earlier panel, so only the current one can give the close
        // button back.
        screen->_currentPanelHide = panel->OnHide().Subscribe([self]() {
            if (SettingsScreen* owner = self.Get())
            {
                owner->CurrentPanel_OnHide();
            }
        });
    });
}

// Reached however the sub-panel was closed, except through Hide, which drops the listener first.
void SettingsScreen::CurrentPanel_OnHide()
{
    _currentPanelHide = {};
    _currentPanel = nullptr;
    Platform::Transform* close = _closeButton.Get();
    // The panel is forgotten above in either case; the button returns only if the popup is still
    // showing.
    if (close == nullptr || !IsVisible())
    {
        return;
    }
    close->GetGameObject().SetActive(true);
    // Starts from nothing in x and y, so the tween below has the full distance to 1 for its pop.
    close->SetLocalScale({0.0f, 0.0f, 1.0f});
    Platform::Tween::DoScale(*close, 1.0f, kCloseButtonPop).SetEase(Platform::Tween::EEase::OutBack);
}

void SettingsScreen::Deserialize(const Platform::FieldReader& fields)
{
    Popup::Deserialize(fields);
    _musicOn.Read(fields, "_musicOn");
    _musicOff.Read(fields, "_musicOff");
    _soundOn.Read(fields, "_soundOn");
    _soundOff.Read(fields, "_soundOff");
    _connected.Read(fields, "_connected");
    _disconnected.Read(fields, "_disconnected");
    _cloudButton.Read(fields, "_cloudButton");
    _rankingButton.Read(fields, "_rankingButton");
    _closeButton.Read(fields, "_closeButton");
    _versionText.Read(fields, "_versionText");
    // Both assets are held as plain pointers that this class does not delete. Either may be null,
    // which FollowConnection and ShowRanking check for.
    fields.ReadAsset("_gamesService", _gamesService);
    fields.ReadAsset("_defaultLeaderboard", _defaultLeaderboard);
    fields.Read("_leaderboardsModule", _leaderboardsModule);
    fields.Read("_cloudPanel", _cloudPanel);
    fields.Read("_languagePanel", _languagePanel);
    fields.Read("_notificationsPanel", _notificationsPanel);
    fields.Read("_creditsPanel", _creditsPanel);
}

} // namespace Screens::Settings
