#pragma once

#include "framework/modules/Module.h"
#include "framework/modules/SettingsSlot.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace Economy {
class CurrencyController;
}

namespace Economy::Generators {
class GeneratorModel;
class GeneratorsModule;
} // namespace Economy::Generators

namespace Economy::Expansions {

class GeneratorExpansionsController;
class GeneratorsExpansionsPersistenceManager;
class GeneratorsExpansionsSettings;

/// The floors' expansions: one `GeneratorExpansionsController` per floor of the tower, each the
/// root of the floor's world object made from the object template "<floor key>Tank", and the
/// save record of their indexes. Prestige leaves this record alone. Fields: "_settings" (a
/// `GeneratorsExpansionsSettings` asset name), "_generators" (the `GeneratorsModule`, listed
/// before this module). Main thread only.
class GeneratorsExpansionsModule final : public Framework::Module
{
public:
    GeneratorsExpansionsModule();
    ~GeneratorsExpansionsModule() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    /// The settings; empty settings (logged at set-up) when the asset names none.
    GeneratorsExpansionsSettings& Settings() const;
    Generators::GeneratorsModule* Generators() const;

    /// One per floor in tower order, from set-up on; an entry reads as null once its world object
    /// is gone (with its scene).
    const std::vector<Platform::Ref<GeneratorExpansionsController>>& Controllers() const { return _controllers; }

    GeneratorExpansionsController* GetController(size_t index) const;

    GeneratorsExpansionsPersistenceManager* Persistence() const { return _persistence.get(); }

    CurrencyController* RewardCurrency() const;

    /// The address of a floor's object template: the floor's key followed by "Tank".
    static std::string TemplateAddress(const Generators::GeneratorModel& model);

    /// The base stop, then the persistence manager's disposal. The controllers go with their scene.
    void Stop() override;

    /// For modules made in code (tests).
    void SetSettings(GeneratorsExpansionsSettings* settings);
    void SetGenerators(Generators::GeneratorsModule* generators);

protected:
    const Framework::ModuleSettings* BaseSettings() const override;
    /// Builds every floor's world object and controller, their templates loading together, and
    /// sets them up in tower order; calls back on the frame after the last arrived.
    void RunSetup(Framework::Callback callback) override;
    /// Every controller's `Init` in tower order; calls back one frame later.
    void RunInit(Framework::Callback callback) override;

private:
    void BuildFloors(const std::shared_ptr<const bool>& run, Framework::Callback callback);
    void SetupFloors(Framework::Callback callback);
    void DisposeRuntime();

    Framework::SettingsSlot<GeneratorsExpansionsSettings> _settings;
    Platform::Ref<Generators::GeneratorsModule> _generators;
    std::vector<Platform::Ref<GeneratorExpansionsController>> _controllers;
    std::unique_ptr<GeneratorsExpansionsPersistenceManager> _persistence;
    /// Expires when a set-up is abandoned (stop, or a new set-up), so its pending steps do nothing.
    std::shared_ptr<const bool> _run;
};

} // namespace Economy::Expansions
