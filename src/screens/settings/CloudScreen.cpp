/*
 * Drives a settings popup that finds one saved game through the cloud save provider and lets the
 * player load, overwrite or delete it. An action runs in three steps: a public method asks through
 * a confirm panel, the panel's handler subscribes to the provider's event and sends the request,
 * and the matching answer handler drops that subscription and updates the labels.
 * `_loadedGameMetadata` names the copy that load and delete act on; fetch and save answers fill it
 * and a delete clears it. `_waiting` is set while a confirmed request is running and blocks both
 * the back action and new confirmations.
 */
#include "screens/settings/CloudScreen.h"

#include "framework/formatting/BigNumbersHelper.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "framework/persistence/PersistenceManager.h"
#include "framework/timers/DateTime.h"
#include "framework/timers/TimeHelper.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/LocalizedText.h"
#include "screens/settings/ConfirmPanel.h"
#include "services/cloudsave/CloudSaveArchive.h"
#include "services/cloudsave/CloudSaveModule.h"

#include <cstdio>

namespace Screens::Settings {

namespace {
constexpr std::string_view kLogClass = "CloudScreen";

using Services::CloudSave::CloudSaveMeta;
using Services::CloudSave::ERestoreResult;

// Localisation keys handed to `SetTerm`, not display text. Load and restore failures differ: the
// first covers a copy that could not be fetched, the second one that arrived but could not be put
// in place.
constexpr std::string_view kSearchingTerm = "Cloud_SavedGame_Searching";
constexpr std::string_view kSavedGameTerm = "Cloud_SavedGame";
constexpr std::string_view kEmptyTerm = "Cloud_SavedGame_Empty";
constexpr std::string_view kSaveFailedTerm = "Cloud_SaveFailed";
constexpr std::string_view kLoadFailedTerm = "Cloud_LoadFailed";
constexpr std::string_view kRestoreFailedTerm = "Cloud_RestoreFailed";
constexpr std::string_view kDeleteFailedTerm = "Cloud_DeleteFailed";

std::string TwoDigits(int value)
{
    // Two digits is a minimum width: 7 gives "07" and 123 stays "123". `snprintf` cuts anything
    // longer than seven characters to fit the buffer.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}
} // namespace

CloudScreen::CloudScreen() = default;

CloudScreen::~CloudScreen() = default;

Services::CloudSave::CloudSaveModule* CloudScreen::Module() const
{
    // Null when the key finds no module or finds one of another type, so callers must check.
    return dynamic_cast<Services::CloudSave::CloudSaveModule*>(Framework::ModulesManager::Get(_cloudSaveModule));
}

Services::CloudSave::ICloudSaveProvider* CloudScreen::Provider() const
{
    // Hands out the controller only once the module is initialised. Callers treat null as "cloud
    // save is not running" and take their failure path.
    Services::CloudSave::CloudSaveModule* module = Module();
    return module != nullptr && module->IsInitialized() ? module->Controller() : nullptr;
}

std::string
CloudScreen::GenerateDescription(const Framework::DateTime& now, float totalTimePlayed, const std::string& device)
{
    char year[16];
    std::snprintf(year, sizeof year, "%04d", now.Year());
    // For 5 March 2024, 07:04:09, this line reads "Date: 2024/03/05 - 07:04:09".
    std::string description = "Date: " + std::string(year) + "/" + TwoDigits(now.Month()) + "/" + TwoDigits(now.Day())
        + " - " + TwoDigits(now.Hour()) + ":" + TwoDigits(now.Minute()) + ":" + TwoDigits(now.Second());
    description +=
        "\nTime played: " + Framework::BigNumbersHelper::FormatAsTime(totalTimePlayed, true, "s", "m", "h", "d");
    description += "\nDevice: " + device;
    return description;
}

// ---- Opening ---------------------------------------------------------------------------------

bool CloudScreen::Show()
{
    // The base result is passed on unchanged; the search starts whatever it is.
    const bool shown = Popup::Show();
    // Every opening, and a second one while open, looks for the copy afresh.
    Fetch();
    return shown;
}

void CloudScreen::Back()
{
    if (_waiting)
    {
        return;
    }
    // An open confirmation goes first, as its "No" would.
    for (const Platform::ComponentRef<ConfirmPanel>* panel :
         {&_confirmLoadPanel, &_confirmSavePanel, &_confirmDeletePanel})
    {
        if (ConfirmPanel* confirm = panel->Get(); confirm != nullptr && confirm->IsVisible())
        {
            confirm->Hide();
            // One press closes one panel, so leaving the popup with a confirmation open takes a
            // second press.
            return;
        }
    }
    Popup::Back();
}

void CloudScreen::Fetch()
{
    // Load and delete stay off until `ShowSavedGame` turns them on, so an empty or failed search
    // needs no further call to disable them.
    SetButtonsEnabled(false);
    SetInfo(kSearchingTerm);
    // Hides a failure message left by an earlier action.
    ShowStatus({});
    Services::CloudSave::ICloudSaveProvider* provider = Provider();
    if (provider == nullptr)
    {
        Framework::Log::Notice(kLogClass, "Cloud save is not running; no saved game can be found");
        // Takes the same path as an unsuccessful answer, so the label does not stay on the
        // searching text.
        CloudSaveController_OnFetch(false, {});
        return;
    }
    // Subscribed before the request, so an answer raised inside `FetchAllGames` is still heard.
    // Assigning the field also replaces the subscription of an earlier search, so reopening does
    // not handle one answer twice.
    _onFetch = provider->OnFetch().Subscribe(
        [this](bool success, const std::vector<CloudSaveMeta>& games) { CloudSaveController_OnFetch(success, games); });
    provider->FetchAllGames();
}

void CloudScreen::CloudSaveController_OnFetch(bool success, const std::vector<CloudSaveMeta>& games)
{
    // Each subscription serves one answer; the next search makes its own.
    _onFetch = {};
    if (success && !games.empty())
    {
        // Only the first entry is used, however many the provider returns.
        ShowSavedGame(games.front());
        return;
    }
    // A failed search and an empty list look the same to the player.
    SetInfo(kEmptyTerm);
}

// Shared by the fetch and save answers, so a copy just uploaded becomes the target of load and
// delete without another search. The metadata is copied, since the argument is only a reference.
void CloudScreen::ShowSavedGame(const CloudSaveMeta& game)
{
    _loadedGameMetadata = game;
    SetButtonsEnabled(true);
    SetInfo(kSavedGameTerm);
    if (Platform::UI::LocalizedText* info = _info.Get())
    {
        info->SetParameter(
            std::string(kSavedGameParameter),
            game.description.empty() ? std::string(kUnknownMetadata) : game.description);
    }
}

// ---- The three actions -----------------------------------------------------------------------

void CloudScreen::Ask(
    const Platform::ComponentRef<ConfirmPanel>& panel, Platform::Subscription& confirm, void (CloudScreen::*action)())
{
    // Without a panel the action does not run at all, rather than running unconfirmed. The
    // `_waiting` test keeps a second request from starting over a running one. `confirm` is
    // captured by reference below, so it must be a field of this screen and not a local.
    ConfirmPanel* confirmPanel = panel.Get();
    if (confirmPanel == nullptr || _waiting)
    {
        return;
    }
    // One subscription per panel, replaced at every press: a confirmation closed without
    // confirming never stacks a second action onto the next one.
    confirm = confirmPanel->OnConfirm().Subscribe([this, &confirm, action]() {
        confirm = {};
        (this->*action)();
    });
    (void)confirmPanel->Show();
}

void CloudScreen::LoadGame()
{
    // Guards callers other than the disabled button, since this method is public.
    if (!_loadedGameMetadata)
    {
        return;
    }
    Ask(_confirmLoadPanel, _confirmLoad, &CloudScreen::ConfirmLoadPanel_OnConfirm);
}

void CloudScreen::SaveGame()
{
    // Needs no known copy, unlike load and delete: this is how the first one is made.
    Ask(_confirmSavePanel, _confirmSave, &CloudScreen::ConfirmSavePanel_OnConfirm);
}

void CloudScreen::DeleteGame()
{
    if (!_loadedGameMetadata)
    {
        return;
    }
    Ask(_confirmDeletePanel, _confirmDelete, &CloudScreen::ConfirmDeletePanel_OnConfirm);
}

void CloudScreen::ConfirmLoadPanel_OnConfirm()
{
    // Looked up again because the service or the copy may have changed while the panel was open.
    // Both are tested before the overlay appears, so this exit has nothing to hide.
    Services::CloudSave::ICloudSaveProvider* provider = Provider();
    if (provider == nullptr || !_loadedGameMetadata)
    {
        ShowStatus(kLoadFailedTerm);
        return;
    }
    ShowStatus({});
    ShowWaiting();
    _onLoad =
        provider->OnLoad().Subscribe([this](bool success, const CloudSaveMeta& game, const std::vector<uint8_t>& data) {
            CloudSaveController_OnLoad(success, game, data);
        });
    provider->LoadGame(_loadedGameMetadata->name);
}

void CloudScreen::ConfirmSavePanel_OnConfirm()
{
    ShowStatus({});
    // The overlay goes up before `DoSaveGame` checks anything, so every early exit there has to
    // take it down again.
    ShowWaiting();
    DoSaveGame();
}

void CloudScreen::ConfirmDeletePanel_OnConfirm()
{
    Services::CloudSave::ICloudSaveProvider* provider = Provider();
    if (provider == nullptr || !_loadedGameMetadata)
    {
        ShowStatus(kDeleteFailedTerm);
        return;
    }
    ShowStatus({});
    ShowWaiting();
    _onDelete = provider->OnDelete().Subscribe([this](bool success) { CloudSaveController_OnDelete(success); });
    provider->DeleteGame(_loadedGameMetadata->name);
}

// Writes pending progress to disk, packs the data folder, describes the archive and uploads it.
// The flush must come before the packing, because the archive is built from the files in that
// folder.
void CloudScreen::DoSaveGame()
{
    Services::CloudSave::CloudSaveModule* module = Module();
    Services::CloudSave::ICloudSaveProvider* provider = Provider();
    if (module == nullptr || provider == nullptr)
    {
        Framework::Log::Warn(kLogClass, "Cloud save is not running; nothing was saved");
        HideWaiting();
        ShowStatus(kSaveFailedTerm);
        return;
    }
    // The copy must hold the progress of this very moment, not of the last debounced write.
    if (!Framework::FlushPendingSaves())
    {
        // Only a warning: the upload goes on with what the disk already holds.
        Framework::Log::Warn(kLogClass, "A pending save could not be written before the upload");
    }
    auto& engine = Platform::Engine::Current();
    std::vector<uint8_t> archive;
    std::string error;
    if (!Services::CloudSave::CloudSaveArchive::Pack(engine.DataDir(), archive, error))
    {
        Framework::Log::Error(kLogClass, "The save files could not be packed: {0}", error);
        HideWaiting();
        ShowStatus(kSaveFailedTerm);
        return;
    }
    Framework::Log::Notice(kLogClass, "Zip file writed!");
    CloudSaveMeta game;
    game.name = module->Settings().SaveGameName();
    game.description = GenerateDescription(
        Framework::TimeHelper::GetDateTime(), provider->TotalTimePlayed(), engine.GetApplication().Device().model);
    // Subtracting the offset counts the time from the Unix epoch.
    game.saveTime = Framework::TimeHelper::GetTimestamp() - Framework::TimeHelper::kUnixEpochOffset;
    game.totalTimePlayed = provider->TotalTimePlayed();
    _onSave = provider->OnSave().Subscribe(
        [this](bool success, const CloudSaveMeta& saved) { CloudSaveController_OnSave(success, saved); });
    // The archive is moved out here and must not be used afterwards.
    provider->SaveGame(game, std::move(archive));
}

// ---- Answers of the service ------------------------------------------------------------------

void CloudScreen::CloudSaveController_OnSave(bool success, const CloudSaveMeta& game)
{
    _onSave = {};
    HideWaiting();
    if (!success)
    {
        ShowStatus(kSaveFailedTerm);
        return;
    }
    // Shows the metadata the service returned, not the one built for the request. Success has no
    // status message; the updated info line is the sign.
    ShowSavedGame(game);
}

void CloudScreen::CloudSaveController_OnLoad(
    bool success, const CloudSaveMeta& /*game*/, const std::vector<uint8_t>& data)
{
    _onLoad = {};
    if (!success)
    {
        HideWaiting();
        ShowStatus(kLoadFailedTerm);
        return;
    }
    // Locks saving, checks every entry in a staging folder, swaps the files in and relaunches;
    // anything wrong with the copy leaves the live saves as they were and saving unlocked.
    if (Services::CloudSave::CloudSaveModule::RestoreAndRelaunch(data) != ERestoreResult::Restored)
    {
        // Reached only when the restore failed. After a success the overlay stays up while the
        // game relaunches.
        HideWaiting();
        ShowStatus(kRestoreFailedTerm);
    }
}

void CloudScreen::CloudSaveController_OnDelete(bool success)
{
    _onDelete = {};
    HideWaiting();
    if (!success)
    {
        ShowStatus(kDeleteFailedTerm);
        return;
    }
    // With no copy known, `LoadGame` and `DeleteGame` return at once until a fetch or save
    // supplies one.
    _loadedGameMetadata.reset();
    SetInfo(kEmptyTerm);
    SetButtonsEnabled(false);
}

// ---- Controls --------------------------------------------------------------------------------

void CloudScreen::SetInfo(std::string_view term)
{
    if (Platform::UI::LocalizedText* info = _info.Get())
    {
        info->SetTerm(std::string(term));
    }
}

void CloudScreen::ShowStatus(std::string_view term)
{
    Platform::UI::LocalizedText* status = _status.Get();
    if (status == nullptr)
    {
        return;
    }
    // An empty term hides the whole line, which is how callers clear an old message.
    status->GetGameObject().SetActive(!term.empty());
    if (!term.empty())
    {
        status->SetTerm(std::string(term));
    }
}

void CloudScreen::SetButtonsEnabled(bool enabled)
{
    // The save button is left out on purpose of the rule above: saving does not depend on a known
    // copy. The fields refer to plain objects, so the `Button` is looked up on each, and a missing
    // one is skipped.
    for (Platform::Transform* button : {_loadGameButton.Get(), _deleteGameButton.Get()})
    {
        auto* control = button != nullptr ? button->GetGameObject().GetComponent<Platform::UI::Button>() : nullptr;
        if (control != nullptr)
        {
            control->SetInteractable(enabled);
        }
    }
}

void CloudScreen::ShowWaiting()
{
    // Set even if no overlay view is found, so input stays blocked during the request either way.
    _waiting = true;
    _waitingView = Game::ScreenView::Find(_loadingView);
    if (Game::ScreenView* view = _waitingView.Get())
    {
        view->Show();
    }
}

void CloudScreen::HideWaiting()
{
    // Does nothing without an earlier `ShowWaiting`, which lets `OnDestroy` call it
    // unconditionally.
    if (!_waiting)
    {
        return;
    }
    _waiting = false;
    // Held since it was shown: while the scene is torn down the view may already be gone.
    if (Game::ScreenView* view = _waitingView.Get())
    {
        view->Hide();
    }
    _waitingView = nullptr;
}

void CloudScreen::OnDestroy()
{
    // The handlers capture a raw `this`, so every subscription is dropped before the screen goes.
    // A request still running is not cancelled here; its answer just no longer reaches this
    // screen.
    _onFetch = {};
    _onSave = {};
    _onLoad = {};
    _onDelete = {};
    _confirmLoad = {};
    _confirmSave = {};
    _confirmDelete = {};
    HideWaiting();
    Popup::OnDestroy();
}

void CloudScreen::Deserialize(const Platform::FieldReader& fields)
{
    // The base popup reads its own fields first. The component links read below are checked for
    // null wherever they are used, so a template may omit one.
    Popup::Deserialize(fields);
    fields.Read("_cloudSaveModule", _cloudSaveModule);
    fields.Read("_loadingView", _loadingView);
    _loadGameButton.Read(fields, "_loadGameButton");
    _deleteGameButton.Read(fields, "_deleteGameButton");
    _info.Read(fields, "_info");
    _status.Read(fields, "_status");
    _confirmLoadPanel.Read(fields, "_confirmLoadPanel");
    _confirmSavePanel.Read(fields, "_confirmSavePanel");
    _confirmDeletePanel.Read(fields, "_confirmDeletePanel");
}

} // namespace Screens::Settings
