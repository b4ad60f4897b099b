#pragma once

#include "economy/specialimprovements/SpecialImprovementsConfig.h"
#include "framework/persistence/PersistenceSettings.h"
#include "platform/core/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace Economy {
class CurrencyController;
}

namespace Framework {
class RemoteConfig;
}

namespace Economy::SpecialImprovements {

class SpecialImprovementModel;
class SpecialImprovementsModule;

/// The settings of the special improvements: the persistence fields, "_specialImprovements"
/// (model asset names, in display order), "_upgradeCurrency" (the currency that pays the
/// levels), "_remoteConfig" (the remote-configuration downloader) and "_useRemoteConfig"
/// (default true). Main thread only.
class SpecialImprovementsSettings final : public Framework::PersistenceSettings
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    const std::vector<SpecialImprovementModel*>& SpecialImprovements() const { return _specialImprovements; }

    CurrencyController* UpgradeCurrency() const { return _upgradeCurrency.Get(); }

    Framework::RemoteConfig* RemoteConfig() const { return _remoteConfig.Get(); }

    bool UseRemoteConfig() const { return _useRemoteConfig; }

    bool IsSetup() const { return _isSetup; }

    /// Once per run of the game: when remote configuration is on, applies the JSON sent under
    /// "<module key>Settings" (`FromJson`); then marks the settings set up.
    void Setup(const SpecialImprovementsModule& module);
    /// Nothing for an empty text. Otherwise the text must be a whole, valid special improvements
    /// record: text that is too long, not JSON, not of the record's form, or with an entry whose
    /// records cannot be built is logged and changes nothing. Answers whether it was applied.
    bool FromJson(std::string_view json);
    /// Checks every model's entry first and applies them only when all can be applied. For each
    /// model in order, the first entry with its key (an empty one when none): the mechanic and
    /// cost equation built from the entry's records when they are valid (else the model keeps
    /// its own), and always the entry's maximum level (0 for a model missing from the list).
    /// Answers whether the entries were applied.
    bool FromConfig(const std::vector<SpecialImprovementModelConfig>& modelConfigs);
    /// Authoring tools: the current models as a JSON file named after the settings asset.
    void ExportToJsonFile() const;
    /// Authoring tools: applies an imported file; nothing when there is none.
    void ImportFromJsonFile();

    /// For settings made in code (tests, tools).
    void SetSpecialImprovements(std::vector<SpecialImprovementModel*> models)
    {
        _specialImprovements = std::move(models);
    }

    void SetUpgradeCurrency(CurrencyController* currency);
    void SetRemoteConfig(bool use, Framework::RemoteConfig* remoteConfig);

private:
    std::vector<SpecialImprovementModel*> _specialImprovements;
    Platform::Ref<CurrencyController> _upgradeCurrency;
    Platform::Ref<Framework::RemoteConfig> _remoteConfig;
    bool _useRemoteConfig = true;
    bool _isSetup = false;
};

} // namespace Economy::SpecialImprovements
