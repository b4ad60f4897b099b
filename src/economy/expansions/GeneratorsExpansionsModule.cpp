/*
 * Builds one expansions controller for each floor of the generators' tower and owns the manager
 * that saves their indexes. RunSetup clears the previous run, makes that manager and asks for the
 * floor templates; SetupFloors then binds each controller to its generator, and RunInit starts
 * them. Templates arrive asynchronously, so `_run` is the lifetime token of one set-up: a load
 * that finds it expired must leave the module alone. `_controllers` and the tower's generators
 * share one index, and the generators module needs its controller before RunSetup.
 */
#include "economy/expansions/GeneratorsExpansionsModule.h"

#include "economy/expansions/GeneratorExpansionsController.h"
#include "economy/expansions/GeneratorsExpansionsPersistenceManager.h"
#include "economy/expansions/GeneratorsExpansionsSettings.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

#include <algorithm>

namespace Economy::Expansions {

namespace {
constexpr std::string_view kLogClass = "GeneratorsExpansionsModule";

// Null both when no generators module is set and when it has no controller yet, so callers need a
// single check.
const Generators::GeneratorsController* Tower(const Generators::GeneratorsModule* generators)
{
    return generators != nullptr ? generators->Controller() : nullptr;
}
} // namespace

GeneratorsExpansionsModule::GeneratorsExpansionsModule() = default;

GeneratorsExpansionsModule::~GeneratorsExpansionsModule()
{
    // The token goes first: a template load still under way captured `this`, and the expired token
    // is what stops it from using a destroyed module.
    _run.reset();
    _persistence.reset();
}

void GeneratorsExpansionsModule::Deserialize(const Platform::FieldReader& fields)
{
    Module::Deserialize(fields);
    _settings.Read(fields, "_settings");
    Generators::GeneratorsModule* generators = nullptr;
    // A failed read leaves `_generators` as it was instead of setting it to null.
    if (fields.ReadAsset("_generators", generators))
    {
        SetGenerators(generators);
    }
}

void GeneratorsExpansionsModule::SetSettings(GeneratorsExpansionsSettings* settings)
{
    _settings.Set(settings);
}

void GeneratorsExpansionsModule::SetGenerators(Generators::GeneratorsModule* generators)
{
    _generators = generators;
}

Generators::GeneratorsModule* GeneratorsExpansionsModule::Generators() const
{
    return _generators.Get();
}

const Framework::ModuleSettings* GeneratorsExpansionsModule::BaseSettings() const
{
    // Stays null when no settings are named, unlike Settings(), which falls back to defaults;
    // RunSetup relies on this difference to detect the missing asset.
    return _settings.Get();
}

GeneratorsExpansionsSettings& GeneratorsExpansionsModule::Settings() const
{
    return _settings.OrDefault();
}

GeneratorExpansionsController* GeneratorsExpansionsModule::GetController(size_t index) const
{
    // Null has two causes: an index past the last floor, or a floor whose world object is gone.
    return index < _controllers.size() ? _controllers[index].Get() : nullptr;
}

CurrencyController* GeneratorsExpansionsModule::RewardCurrency() const
{
    return Settings().RewardCurrency();
}

std::string GeneratorsExpansionsModule::TemplateAddress(const Generators::GeneratorModel& model)
{
    return model.Key() + "Tank";
}

void GeneratorsExpansionsModule::RunSetup(Framework::Callback callback)
{
    // Must come before the new manager and token are made, because it resets both members.
    DisposeRuntime();
    if (_settings.Get() == nullptr)
    {
        Framework::Log::Error(kLogClass, "{0} has no settings; expansions are not saved and pay no rewards", Key());
    }
    _persistence = std::make_unique<GeneratorsExpansionsPersistenceManager>(*this, Settings());
    // The value is never read; only whether the token is still alive counts.
    _run = std::make_shared<const bool>(true);
    const Generators::GeneratorsController* tower = Tower(Generators());
    if (tower == nullptr)
    {
        Framework::Log::Error(
            kLogClass, "{0} has no tower to expand; the generators module must be set up first", Key());
    }
    else
    {
        // One null entry per floor is made up front, so each load can store its controller by
        // index in whatever order the loads finish.
        _controllers.assign(tower->Generators().size(), {});
    }
    // Also reached without a tower: BuildFloors then finds no floors and still calls back, so the
    // set-up sequence is not left waiting.
    BuildFloors(_run, std::move(callback));
}

void GeneratorsExpansionsModule::BuildFloors(const std::shared_ptr<const bool>& run, Framework::Callback callback)
{
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    const Generators::GeneratorsController* tower = Tower(Generators());
    const size_t count = tower == nullptr ? 0 : std::min(_controllers.size(), tower->Generators().size());
    if (count == 0)
    {
        scheduler.NextFrame(std::move(callback), this);
        return;
    }

    // Every floor's template is asked for at once, so that the floors load together; they are set
    // up in tower order once the last has arrived.
    struct Pending
    {
        size_t left = 0;
        Framework::Callback callback;
    };

    // The full count is in place before the first request. Counting up per request would let a
    // load that finishes at once bring `left` to 0 while other floors are still to be asked for.
    auto pending = std::make_shared<Pending>(Pending{count, std::move(callback)});
    // The loads hold the token weakly; a strong copy in each would keep it alive after Stop and
    // defeat the check.
    std::weak_ptr<const bool> weak = run;
    for (size_t index = 0; index < count; index++)
    {
        const std::string address = TemplateAddress(tower->Generators()[index]->Model());
        Framework::AssetsHelper::Instantiate<GeneratorExpansionsController>(
            address, [this, weak, pending, index, address](GeneratorExpansionsController* controller) {
                if (!weak.lock())
                {
                    // The set-up was abandoned (a stop or a new set-up): its instances are not kept.
                    if (controller != nullptr)
                    {
                        Framework::AssetsHelper::ReleaseInstance(*controller);
                    }
                    return;
                }
                if (controller == nullptr)
                {
                    Framework::Log::Error(
                        kLogClass,
                        "{0}: the floor template '{1}' gave no expansions controller; the floor has no expansions",
                        Key(),
                        address);
                    Platform::GameObject& object = Platform::Engine::Current().CreateGameObject(address);
                    controller = &object.AddComponent<GeneratorExpansionsController>();
                }
                _controllers[index] = controller;
                if (--pending->left == 0)
                {
                    SetupFloors(std::move(pending->callback));
                }
            });
    }
}

void GeneratorsExpansionsModule::SetupFloors(Framework::Callback callback)
{
    // The tower is looked up again because frames may have passed since BuildFloors, and the
    // indexing below needs at least as many generators as controllers.
    const Generators::GeneratorsController* tower = Tower(Generators());
    if (tower == nullptr || tower->Generators().size() < _controllers.size())
    {
        Framework::Log::Error(kLogClass, "{0}: the tower went away during set-up", Key());
        for (const auto& controller : _controllers)
        {
            if (GeneratorExpansionsController* alive = controller.Get())
            {
                Framework::AssetsHelper::ReleaseInstance(*alive);
            }
        }
        _controllers.clear();
    }
    else
    {
        for (size_t index = 0; index < _controllers.size(); index++)
        {
            // An object that arrived early can be gone by the time the last one loads; its floor
            // is passed over.
            if (GeneratorExpansionsController* controller = _controllers[index].Get())
            {
                controller->Setup(*this, *tower->Generators()[index]);
            }
        }
    }
    Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback), this);
}

void GeneratorsExpansionsModule::RunInit(Framework::Callback callback)
{
    for (const auto& controller : _controllers)
    {
        if (GeneratorExpansionsController* alive = controller.Get())
        {
            alive->Init();
        }
    }
    Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback), this);
}

void GeneratorsExpansionsModule::Stop()
{
    Module::Stop();
    // Abandons loads still under way; each one releases its instance when it arrives.
    _run.reset();
    if (_persistence)
    {
        // Disposed but not freed: Persistence() keeps returning the manager until the next set-up
        // or destruction.
        _persistence->Dispose();
    }
}

void GeneratorsExpansionsModule::DisposeRuntime()
{
    // Expires the old token before the list is cleared, so a late load cannot write through an
    // index into an emptied or rebuilt list.
    _run.reset();
    // World objects of an earlier set-up that are still there (their scene stayed) make way for
    // the new ones.
    for (const auto& controller : _controllers)
    {
        if (GeneratorExpansionsController* alive = controller.Get())
        {
            Framework::AssetsHelper::ReleaseInstance(*alive);
        }
    }
    _controllers.clear();
    if (_persistence)
    {
        _persistence->Dispose();
    }
    _persistence.reset();
}

} // namespace Economy::Expansions
