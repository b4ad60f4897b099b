#pragma once

#include "game/scene/tower/PurchaseCounter.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"
#include "platform/time/Scheduler.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Framework {
class ModulesManager;
}

namespace Economy::Expansions {
class GeneratorsExpansionsModule;
}

namespace Economy::Generators {
class Generator;
class GeneratorsModule;
} // namespace Economy::Generators

namespace Economy::Improvements {
class GeneralImprovementsModule;
}

namespace Economy::Prestige {
class Location;
class PrestigeLocationsModule;
} // namespace Economy::Prestige

namespace Platform::UI {
class Label;
class Slider;
} // namespace Platform::UI

namespace Toolkit {
class VerticalDraggableCamera;
}

namespace Game {

class CloudsManager;
class GeneratorPanel;
class LevelsUpgrade;
class ScreenBehaviour;

/// The tower of the main scene: once the scene's modules are loaded it builds one floor per
/// generator, bottom-up, between the location's ground piece and roof, sets the camera's range,
/// opens on the roof and glides down, and keeps the HUD bar of floors standing at the next
/// global milestone. The floors reach their shared services through it. Fields: "_modulesManager",
/// "_expandGeneratorsModule", "_generalImprovementsModule", "_prestigeLocationsModule" (assets),
/// "_levelsUpgrade", "_draggableCamera", "_globalBoostSlider", "_globalBoostInfoText",
/// "_cloudsManager" (objects of the scene), "_generatorPanelPrefab" (template address), "_entranceHeight" (1.4),
/// "_generatorHeight" (1), "_scrollingBuildingSpacing" (0.15), "_scrollingBottomPadding" (0.5),
/// "_cameraStartPosition" (-1.7). Main thread only.
class GeneratorsView final : public Platform::Component
{
public:
    static constexpr double kGlideDelay = 0.25;
    static constexpr float kGlideSeconds = 1.5f;
    /// The text of the global bar; {0} is the milestone level.
    static constexpr std::string_view kGlobalLevelTerm = "Generators_GlobalLevelMultiplier_Info";

    GeneratorsView();
    ~GeneratorsView() override;

    /// Builds the tower. Called when the scene's modules are loaded.
    void Init();
    /// Glides the camera to `CameraStartPosition` in 1.5 s, keeping its x and z.
    void PanCamera();

    bool IsInitialized() const { return _isInitialized; }

    /// Raised once, when the tower is built.
    Platform::Sink<> OnInitialize() { return Platform::Sink<>(_onInitialize); }

    /// One floor per generator, the lowest first; empty until built.
    const std::vector<Platform::Ref<GeneratorPanel>>& GeneratorsPanels() const { return _generatorsPanels; }

    GeneratorPanel* Floor(size_t index) const;

    Toolkit::VerticalDraggableCamera* DraggableCamera() const { return _draggableCamera.Get(); }

    float CameraStartPosition() const { return _cameraStartPosition; }

    Framework::ModulesManager* ModulesManager() const { return _modulesManager.Get(); }

    Economy::Expansions::GeneratorsExpansionsModule* ExpandGeneratorsModule() const
    {
        return _expandGeneratorsModule.Get();
    }

    Economy::Generators::GeneratorsModule* GeneratorsModule() const;

    Economy::Improvements::GeneralImprovementsModule* GeneralImprovementsModule() const
    {
        return _generalImprovementsModule.Get();
    }

    Economy::Prestige::PrestigeLocationsModule* PrestigeLocationsModule() const
    {
        return _prestigeLocationsModule.Get();
    }

    /// The location the tower stands in; null when the locations are missing.
    Economy::Prestige::Location* CurrentLocation() const;

    /// The HUD counter of the generators' purchase currency.
    PurchaseCounter& PurchaseCurrencyView() { return _purchaseCurrencyView; }

    LevelsUpgrade* GetLevelsUpgrade() const { return _levelsUpgrade.Get(); }

    /// Height of floor `index` (from 0) with the current spacing values.
    float FloorHeight(size_t index) const;

    /// The global bar's milestone level and how many floors stand at it (see `RefreshGlobalBar`).
    uint32_t GlobalTarget() const { return _globalTarget; }

    uint32_t GlobalCount() const { return _globalCount; }

    /// The screen whose hiding the intro glide waits for; null otherwise.
    ScreenBehaviour* OpenScreen() const { return _openScreen.Get(); }

    /// Recounts the floors standing at the next global milestone level the lowest floor has yet
    /// to reach.
    void RefreshGlobalBar();

    struct GlobalBar
    {
        uint32_t target = 0;
        uint32_t count = 0;
    };

    /// The global bar for floors of these levels, with these milestone tables (levels in stored
    /// order): the target is the smaller of the first rate and power milestones above the lowest
    /// level (0 when a table has none), the count the floors standing at it.
    static GlobalBar GlobalBarFor(
        const std::vector<uint32_t>& levels, const std::vector<uint32_t>& rateMilestones,
        const std::vector<uint32_t>& powerMilestones);

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void StartGlide();
    void WaitForGlide();

    Platform::Ref<Framework::ModulesManager> _modulesManager;
    Platform::Ref<Economy::Expansions::GeneratorsExpansionsModule> _expandGeneratorsModule;
    Platform::Ref<Economy::Improvements::GeneralImprovementsModule> _generalImprovementsModule;
    Platform::Ref<Economy::Prestige::PrestigeLocationsModule> _prestigeLocationsModule;
    Platform::ComponentRef<LevelsUpgrade> _levelsUpgrade;
    Platform::ComponentRef<Toolkit::VerticalDraggableCamera> _draggableCamera;
    Platform::ComponentRef<CloudsManager> _clouds;
    Platform::ComponentRef<Platform::UI::Slider> _globalBoostSlider;
    Platform::ComponentRef<Platform::UI::Label> _globalBoostInfoText;
    std::string _generatorPanelPrefab = "GeneratorPanel";
    float _entranceHeight = 1.4f;
    float _generatorHeight = 1.0f;
    float _scrollingBuildingSpacing = 0.15f;
    float _scrollingBottomPadding = 0.5f;
    float _cameraStartPosition = -1.7f;
    std::vector<Platform::Ref<GeneratorPanel>> _generatorsPanels;
    PurchaseCounter _purchaseCurrencyView;
    uint32_t _globalTarget = 0;
    uint32_t _globalCount = 0;
    bool _isInitialized = false;
    Platform::Ref<ScreenBehaviour> _openScreen;
    Platform::Subscription _loadComplete;
    Platform::Subscription _cameraLock;
    Platform::Subscription _openScreenHide;
    Platform::Subscription _languageChange;
    std::vector<Platform::Subscription> _levelChanges;
    Platform::ScheduleHandle _glide;
    Platform::Event<> _onInitialize;
};

} // namespace Game
