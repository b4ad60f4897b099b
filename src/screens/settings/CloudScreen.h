#pragma once

#include "game/scene/screens/Popup.h"
#include "platform/core/Event.h"
#include "platform/scene/ComponentRef.h"
#include "services/cloudsave/CloudSaveProvider.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Framework {
class DateTime;
}

namespace Platform::UI {
class LocalizedText;
}

namespace Game {
class ScreenView;
}

namespace Services::CloudSave {
class CloudSaveModule;
}

namespace Screens::Settings {

class ConfirmPanel;

/// The cloud panel of the settings: keeps one copy of the player's progress in the games
/// service. Opening it looks for the copy; "Save" uploads every save file as a new copy, "Load"
/// puts the copy in place of the save files (through the safe restore) and relaunches the game,
/// "Delete" removes the copy. Each action is confirmed first; the waiting overlay covers the game
/// while the service works and is hidden on every way out, and a failure says so in the status
/// line. Load and delete are enabled only while a copy is known. Fields: "_cloudSaveModule"
/// (module key), "_loadingView" (the waiting overlay's template), "_loadGameButton",
/// "_deleteGameButton" (objects), "_info", "_status" (localised labels), "_confirmLoadPanel",
/// "_confirmSavePanel", "_confirmDeletePanel" (`ConfirmPanel` objects). Template:
/// `assets/screens/settings/SettingsCloud.json`. Main thread only.
class CloudScreen final : public Game::Popup
{
public:
    /// The parameter of the info term that names the copy.
    static constexpr std::string_view kSavedGameParameter = "SAVED_GAME";
    /// Shown for a copy without a description (the wording is the one players have always seen).
    static constexpr std::string_view kUnknownMetadata = "Unknwown metadata";

    CloudScreen();
    ~CloudScreen() override;
    CloudScreen(const CloudScreen&) = delete;
    CloudScreen& operator=(const CloudScreen&) = delete;

    /// The buttons: each opens its confirmation.
    void LoadGame();
    void SaveGame();
    void DeleteGame();

    /// Looks for the copy again, also when the panel is open already.
    [[nodiscard]] bool Show() override;
    /// Closes an open confirmation; nothing while the service works (the request must answer first).
    void Back() override;

    /// The copy that load and delete act on, once one is known.
    const std::optional<Services::CloudSave::CloudSaveMeta>& LoadedGameMetadata() const { return _loadedGameMetadata; }

    bool IsWaiting() const { return _waiting; }

    /// The copy's description: "Date: yyyy/MM/dd - HH:mm:ss", "Time played: ..." and "Device: ..."
    /// lines, joined by line feeds.
    static std::string
    GenerateDescription(const Framework::DateTime& now, float totalTimePlayed, const std::string& device);

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    Services::CloudSave::CloudSaveModule* Module() const;
    Services::CloudSave::ICloudSaveProvider* Provider() const;
    void Fetch();
    void ConfirmLoadPanel_OnConfirm();
    void ConfirmSavePanel_OnConfirm();
    void ConfirmDeletePanel_OnConfirm();
    void DoSaveGame();
    void CloudSaveController_OnFetch(bool success, const std::vector<Services::CloudSave::CloudSaveMeta>& games);
    void CloudSaveController_OnSave(bool success, const Services::CloudSave::CloudSaveMeta& game);
    void CloudSaveController_OnLoad(
        bool success, const Services::CloudSave::CloudSaveMeta& game, const std::vector<uint8_t>& data);
    void CloudSaveController_OnDelete(bool success);
    void ShowSavedGame(const Services::CloudSave::CloudSaveMeta& game);
    void SetInfo(std::string_view term);
    void ShowStatus(std::string_view term);
    void SetButtonsEnabled(bool enabled);
    void ShowWaiting();
    void HideWaiting();
    void
    Ask(const Platform::ComponentRef<ConfirmPanel>& panel, Platform::Subscription& confirm,
        void (CloudScreen::*action)());

    std::string _cloudSaveModule = "CloudSave";
    std::string _loadingView = "Waiting";
    Platform::ComponentRef<Platform::Transform> _loadGameButton;
    Platform::ComponentRef<Platform::Transform> _deleteGameButton;
    Platform::ComponentRef<Platform::UI::LocalizedText> _info;
    Platform::ComponentRef<Platform::UI::LocalizedText> _status;
    Platform::ComponentRef<ConfirmPanel> _confirmLoadPanel;
    Platform::ComponentRef<ConfirmPanel> _confirmSavePanel;
    Platform::ComponentRef<ConfirmPanel> _confirmDeletePanel;
    std::optional<Services::CloudSave::CloudSaveMeta> _loadedGameMetadata;
    bool _waiting = false;
    Platform::Ref<Game::ScreenView> _waitingView;
    Platform::Subscription _onFetch;
    Platform::Subscription _onSave;
    Platform::Subscription _onLoad;
    Platform::Subscription _onDelete;
    Platform::Subscription _confirmLoad;
    Platform::Subscription _confirmSave;
    Platform::Subscription _confirmDelete;
};

} // namespace Screens::Settings
