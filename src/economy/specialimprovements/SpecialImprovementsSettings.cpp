/*
 * Holds the improvements' models and lets a remote or imported record change them. Remote text
 * passes from `Setup` through `FromJson`, which checks and parses it, to `FromConfig`, which
 * applies it; an imported file joins at `FromConfig`. Each stage finishes its checks before the
 * next begins, so a rejected record leaves the models as they were.
 */
#include "economy/specialimprovements/SpecialImprovementsSettings.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/specialimprovements/SpecialImprovementModel.h"
#include "economy/specialimprovements/SpecialImprovementsModule.h"
#include "framework/log/Log.h"
#include "framework/remote/JsonSettingsImportHelper.h"
#include "framework/remote/RemoteConfig.h"
#include "platform/io/FieldReader.h"

#include <memory>

namespace Economy::SpecialImprovements {

namespace {
constexpr std::string_view kLogClass = "SpecialImprovementsSettings";

/// What one model takes from the remote record, built before anything is applied.
struct PendingModel
{
    // The model is not owned; the settings' list supplies it.
    SpecialImprovementModel* model = nullptr;
    // Starts as the model's own mechanic and is replaced only by one built from the record;
    // `upgradeCost` works the same way.
    std::shared_ptr<Framework::IAction> mechanic;
    std::shared_ptr<Framework::IEquation> upgradeCost;
    int maxLevel = 0;
};
} // namespace

void SpecialImprovementsSettings::Deserialize(const Platform::FieldReader& fields)
{
    PersistenceSettings::Deserialize(fields);
    if (fields.Has("_specialImprovements"))
    {
        fields.ReadAssetList("_specialImprovements", _specialImprovements);
    }
    CurrencyController* currency = nullptr;
    // The reference changes only when the read succeeds, so a value set earlier survives a failed
    // one. The remote configuration below follows the same pattern.
    if (fields.ReadAsset("_upgradeCurrency", currency))
    {
        _upgradeCurrency = currency;
    }
    Framework::RemoteConfig* remote = nullptr;
    if (fields.ReadAsset("_remoteConfig", remote))
    {
        _remoteConfig = remote;
    }
    fields.Read("_useRemoteConfig", _useRemoteConfig);
}

void SpecialImprovementsSettings::SetUpgradeCurrency(CurrencyController* currency)
{
    _upgradeCurrency = currency;
}

// Takes effect only before `Setup` has run, since later calls of `Setup` return at once.
void SpecialImprovementsSettings::SetRemoteConfig(bool use, Framework::RemoteConfig* remoteConfig)
{
    _useRemoteConfig = use;
    _remoteConfig = remoteConfig;
}

void SpecialImprovementsSettings::Setup(const SpecialImprovementsModule& module)
{
    if (_isSetup)
    {
        return;
    }
    if (_useRemoteConfig)
    {
        const Framework::RemoteConfig* remote = _remoteConfig.Get();
        if (remote == nullptr)
        {
            Framework::Log::Warn(kLogClass, "{0}: remote configuration is on but no downloader is set", Key());
        }
        else
        {
            // The name is built from the module's key, not from that of these settings: a module
            // "Upgrades" looks up "UpgradesSettings". The answer is not needed, as a failure is
            // logged inside and the assets' values stay.
            FromJson(remote->GetStringValue(module.Key() + "Settings"));
        }
    }
    // Set even when the downloader was missing or the text was rejected, so the remote record is
    // not tried again in this run.
    _isSetup = true;
}

bool SpecialImprovementsSettings::FromJson(std::string_view json)
{
    if (json.empty())
    {
        return false;
    }
    // Checked before parsing, so an oversized text costs no parsing work. The limit itself is
    // still accepted.
    if (json.size() > Framework::RemoteConfig::kMaxSettingsText)
    {
        Framework::Log::Error(
            kLogClass,
            "{0}: the remote special improvements are longer than {1} characters; the assets' values are kept",
            Key(),
            Framework::RemoteConfig::kMaxSettingsText);
        return false;
    }
    std::string error;
    auto document = Platform::JsonDocument::Parse(json, error);
    if (!document)
    {
        Framework::Log::Error(
            kLogClass,
            "{0}: the remote special improvements are not JSON ({1}); the assets' values are kept",
            Key(),
            error);
        return false;
    }
    SpecialImprovementsConfig config;
    // The whole record is read into a local config first, so an entry that fails late in the list
    // has not touched a model.
    if (!config.Read(document->Root(Key() + " remote")))
    {
        Framework::Log::Error(
            kLogClass, "{0}: the remote special improvements cannot be read; the assets' values are kept", Key());
        return false;
    }
    return FromConfig(config.modelConfigs);
}

// Works in two passes: the first builds the new parts into `pending`, the second hands them to the
// models. With models A and B and a single entry for A with maximum level 10, A gets 10 while B
// keeps its mechanic and cost equation but gets 0. An empty list is therefore not a no-op: it sets
// the maximum level of each model to 0 and answers true.
bool SpecialImprovementsSettings::FromConfig(const std::vector<SpecialImprovementModelConfig>& modelConfigs)
{
    std::vector<PendingModel> pending;
    pending.reserve(_specialImprovements.size());
    for (SpecialImprovementModel* model : _specialImprovements)
    {
        const SpecialImprovementModelConfig* entry = nullptr;
        // The search runs from the models' side, so entries whose key matches no model are
        // ignored, and a second entry with the same key has no effect.
        for (const SpecialImprovementModelConfig& candidate : modelConfigs)
        {
            if (candidate.key == model->Key())
            {
                entry = &candidate;
                break;
            }
        }
        PendingModel next;
        next.model = model;
        next.mechanic = model->Mechanic();
        next.upgradeCost = model->UpgradeCost();
        next.maxLevel = entry != nullptr ? entry->maxLevel : 0;
        // A record that is not valid counts as not sent and keeps the model's own mechanic. A
        // valid one that cannot be built is an error and rejects the whole list.
        if (entry != nullptr && entry->mechanicConfig.IsValid())
        {
            std::shared_ptr<Framework::IAction> mechanic = entry->mechanicConfig.Get(model->Key() + " mechanic");
            if (!mechanic)
            {
                Framework::Log::Error(
                    kLogClass,
                    "{0}: the mechanic sent for {1} cannot be built; nothing is changed",
                    Key(),
                    model->Key());
                // Leaving here drops `pending`, including parts already built for earlier models,
                // before a model was changed.
                return false;
            }
            next.mechanic = std::move(mechanic);
        }
        if (entry != nullptr && entry->costEquationConfig.IsValid())
        {
            std::shared_ptr<Framework::IEquation> cost = entry->costEquationConfig.Get(model->Key() + " cost equation");
            if (!cost)
            {
                Framework::Log::Error(
                    kLogClass,
                    "{0}: the cost equation sent for {1} cannot be built; nothing is changed",
                    Key(),
                    model->Key());
                return false;
            }
            next.upgradeCost = std::move(cost);
        }
        pending.push_back(std::move(next));
    }
    // Nothing in this pass can reject an entry, which keeps the change all or nothing.
    for (PendingModel& next : pending)
    {
        next.model->Setup(std::move(next.mechanic), std::move(next.upgradeCost), next.maxLevel);
    }
    return true;
}

void SpecialImprovementsSettings::ExportToJsonFile() const
{
    Framework::JsonSettingsImportHelper::ExportToJsonFile(Key(), SpecialImprovementsConfig::FromSettings(*this));
}

void SpecialImprovementsSettings::ImportFromJsonFile()
{
    SpecialImprovementsConfig config;
    if (Framework::JsonSettingsImportHelper::TryImportFromJsonFile(*this, config))
    {
        // Goes straight to the models without looking at `_isSetup`, so an import works before and
        // after `Setup`.
        FromConfig(config.modelConfigs);
    }
}

} // namespace Economy::SpecialImprovements
