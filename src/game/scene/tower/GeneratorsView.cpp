/*
 * Builds the tower of floors from the generators list and then runs the camera intro. Start locks
 * the camera to the screen stack and waits for the modules to load; Init then stacks the pieces
 * upwards with one running height, which also gives the camera and the clouds their range. The
 * intro is a loop of StartGlide and WaitForGlide that ends in PanCamera once nothing covers the
 * tower. RefreshGlobalBar is separate from all that: it recounts the milestone bar from the
 * generators' levels after each level or language change.
 */
#include "game/scene/tower/GeneratorsView.h"

#include "economy/expansions/GeneratorsExpansionsModule.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsSettings.h"
#include "economy/improvements/GeneralImprovementsModule.h"
#include "economy/prestige/Location.h"
#include "economy/prestige/PrestigeLocationsManager.h"
#include "economy/prestige/PrestigeLocationsModule.h"
#include "framework/equations/IntFloatDictionaryEquation.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/screens/IOfflineRewardView.h"
#include "game/scene/screens/ScreenBehaviour.h"
#include "game/scene/screens/ViewManager.h"
#include "game/scene/street/CloudsManager.h"
#include "game/scene/tower/GeneratorPanel.h"
#include "game/scene/tower/LevelsUpgrade.h"
#include "game/state/GameStateManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "toolkit/cameras/VerticalDraggableCamera.h"

#include <algorithm>

namespace Game {

namespace {
constexpr std::string_view kLogClass = "GeneratorsView";

// Takes the levels out of a dictionary equation in their stored order, which FirstAbove relies on.
// Null or another kind of equation gives an empty list, because the dynamic_cast then yields null.
std::vector<uint32_t> MilestoneLevels(const Framework::IEquation* equation)
{
    std::vector<uint32_t> levels;
    if (const auto* table = dynamic_cast<const Framework::IntFloatDictionaryEquation*>(equation))
    {
        for (const auto& [level, factor] : table->IntFloatDictionary())
        {
            (void)factor;
            // A negative level is skipped: cast to uint32_t, -1 would become 4294967295 and pass
            // for a milestone far above all floors.
            if (level >= 0)
            {
                levels.push_back(static_cast<uint32_t>(level));
            }
        }
    }
    return levels;
}

// Returns the first entry in stored order that is strictly above `lowest`, which is the smallest
// such entry only when the table ascends. With {10, 25, 50} and lowest 10 the answer is 25, as a
// milestone already reached does not count. 0 means that no entry is left.
uint32_t FirstAbove(const std::vector<uint32_t>& table, uint32_t lowest)
{
    for (uint32_t level : table)
    {
        if (level > lowest)
        {
            return level;
        }
    }
    return 0;
}

// Replaces the first {0} alone; a translation without the mark comes back unchanged.
std::string FormatIndexed(std::string text, std::string_view value)
{
    if (const size_t at = text.find("{0}"); at != std::string::npos)
    {
        text.replace(at, 3, value);
    }
    return text;
}
} // namespace

GeneratorsView::GeneratorsView() = default;

GeneratorsView::~GeneratorsView() = default;

Economy::Generators::GeneratorsModule* GeneratorsView::GeneratorsModule() const
{
    auto* expansions = _expandGeneratorsModule.Get();
    return expansions != nullptr ? expansions->Generators() : nullptr;
}

Economy::Prestige::Location* GeneratorsView::CurrentLocation() const
{
    auto* locations = _prestigeLocationsModule.Get();
    if (locations == nullptr || locations->Manager() == nullptr)
    {
        return nullptr;
    }
    return locations->Manager()->CurrentLocation();
}

// Null has two meanings here: the index is past the last floor, or the entry is empty because its
// template gave no panel or the panel is gone. Callers have to check in both cases.
GeneratorPanel* GeneratorsView::Floor(size_t index) const
{
    return index < _generatorsPanels.size() ? _generatorsPanels[index].Get() : nullptr;
}

float GeneratorsView::FloorHeight(size_t index) const
{
    const auto i = static_cast<float>(index);
    return _scrollingBottomPadding + _entranceHeight + (i + 1.0f) * _scrollingBuildingSpacing + i * _generatorHeight;
}

void GeneratorsView::Start()
{
    if (LevelsUpgrade* toggle = _levelsUpgrade.Get())
    {
        toggle->SetGeneratorsView(this);
    }
    // The player cannot move the tower while any screen of the stack is open.
    if (Toolkit::VerticalDraggableCamera* camera = _draggableCamera.Get())
    {
        // The present lock state is applied by hand, since the subscription below reports changes
        // from here on.
        camera->SetMovementLocked(ViewManager::IsCameraLocked());
    }
    _cameraLock = ViewManager::OnCameraLockChange().Subscribe([this](bool locked) {
        if (Toolkit::VerticalDraggableCamera* camera = _draggableCamera.Get())
        {
            camera->SetMovementLocked(locked);
        }
    });
    Framework::ModulesManager* manager = _modulesManager.Get();
    if (manager == nullptr)
    {
        Framework::Log::Error(kLogClass, "no modules manager: the tower is not built");
        return;
    }
    // When loading has already finished there is no completion left to wait for, so the tower is
    // built right away.
    if (manager->IsLoaded())
    {
        Init();
        return;
    }
    _loadComplete = manager->OnLoadComplete().Subscribe([this]() {
        // The subscription is dropped first, so that a later load does not come back here.
        _loadComplete.Reset();
        Init();
    });
}

void GeneratorsView::Init()
{
    // The flag is set at the very end of a build. A call that stopped early for want of the
    // generators module therefore leaves it false, and Init may be called again.
    if (_isInitialized)
    {
        return;
    }
    Economy::Generators::GeneratorsModule* generators = GeneratorsModule();
    if (generators == nullptr || generators->Controller() == nullptr)
    {
        Framework::Log::Error(kLogClass, "the generators module is missing: the tower is not built");
        return;
    }
    _purchaseCurrencyView = PurchaseCounter(generators->PurchaseCurrency());

    Economy::Prestige::Location* location = CurrentLocation();
    float y = _scrollingBottomPadding;
    if (location != nullptr)
    {
        location->InstantiateFloorAsync({0.0f, y, -1.0f});
    }

    const auto& list = generators->Controller()->Generators();
    // Sized before the loop so that entry i belongs to generator i even if some floor cannot be
    // made; such an entry stays null.
    _generatorsPanels.assign(list.size(), {});
    auto& engine = Platform::Engine::Current();
    auto* layout = engine.GetResources().Load<Platform::SceneLayout>(_generatorPanelPrefab);
    Platform::LoadedScene* scene = GetGameObject().Scene();
    y += _entranceHeight;
    for (size_t i = 0; i < list.size(); i++)
    {
        // The height advances for a floor that could not be made too, so the floors above it, the
        // roof and the camera range stay where FloorHeight expects them.
        y += _scrollingBuildingSpacing;
        Economy::Generators::Generator& generator = *list[i];
        if (layout != nullptr && scene != nullptr)
        {
            const std::vector<Platform::GameObject*> roots = engine.GetScenes().Instantiate(*layout, *scene);
            GeneratorPanel* floor = roots.empty() ? nullptr : roots.front()->GetComponent<GeneratorPanel>();
            if (floor != nullptr)
            {
                floor->Transform().SetPosition({0.0f, y, -1.0f});
                floor->Transform().SetLocalRotation(0.0f);
                floor->Init(*this, generator);
                _generatorsPanels[i] = floor;
            }
            else
            {
                Framework::Log::Error(
                    kLogClass, "the floor template '{0}' has no GeneratorPanel", _generatorPanelPrefab);
                // Without a GeneratorPanel the instance is useless, yet its roots are already in
                // the scene and have to be removed again.
                for (Platform::GameObject* root : roots)
                {
                    engine.Destroy(*root);
                }
            }
        }
        // Subscribed for each generator, with or without a panel, because the bar counts
        // generators and not panels.
        _levelChanges.push_back(generator.OnLevelChange().Subscribe([this](uint32_t) { RefreshGlobalBar(); }));
        y += _generatorHeight;
    }
    if (layout == nullptr)
    {
        Framework::Log::Error(kLogClass, "the floor template '{0}' is missing", _generatorPanelPrefab);
    }

    if (location != nullptr)
    {
        location->InstantiateRoofAsync({0.0f, y, -1.0f});
    }
    RefreshGlobalBar();
    // The bar's line is written from its term, so a change of language writes it again.
    _languageChange = Platform::Engine::Current().GetLocalisation().OnLanguageChange().Subscribe(
        [this](const std::string&) { RefreshGlobalBar(); });

    if (Toolkit::VerticalDraggableCamera* camera = _draggableCamera.Get())
    {
        // Here `y` is the top of the last floor: with the default fields and two floors, 0.5 + 1.4
        // + 2 * 1.15 = 4.2, to which the roof height is added. The limits come before the camera's
        // Init, and the clouds read them from the camera afterwards.
        camera->SetMinPosition(0.0f);
        camera->SetMaxPosition(y + (location != nullptr ? location->RoofHeight() : 0.0f));
        camera->Init();
        if (CloudsManager* clouds = _clouds.Get())
        {
            clouds->SetCamera(camera->MinPosition(), camera->MaxPosition(), camera->Camera());
            clouds->Init();
        }
        const Platform::Vector3 position = camera->GetTransform().Position();
        // Starts the view at the upper limit, so that the glide has the tower to travel down; x
        // and z are kept.
        camera->MoveTo({position.x, camera->MaxSoftLimit(), position.z});
    }
    StartGlide();
    // Set before the event is raised, so a listener that asks IsInitialized gets true.
    _isInitialized = true;
    _onInitialize.Raise();
}

// The start of each round of waiting. A delay still pending is cancelled first, so two rounds
// never run side by side.
void GeneratorsView::StartGlide()
{
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    scheduler.Cancel(_glide);
    _glide = scheduler.Delay(
        kGlideDelay, [this]() { WaitForGlide(); }, this);
}

// Checks the obstacles from the beginning in each round: whichever one hides, its handler calls
// StartGlide, which leads back here after the delay. A screen opened in the meantime is thus
// waited for as well.
void GeneratorsView::WaitForGlide()
{
    // The glide waits for the screens covering the tower; it starts again 0.25 s after the one at
    // the bottom of the stack has hidden.
    const auto& screens = ViewManager::CurrentScreens();
    if (!screens.empty() && screens.front() != nullptr)
    {
        // Kept for OpenScreen while the wait lasts; the hide handler clears it together with the
        // subscription.
        _openScreen = screens.front();
        _openScreenHide = screens.front()->OnHide().Subscribe([this]() {
            _openScreenHide.Reset();
            _openScreen.Reset();
            StartGlide();
        });
        return;
    }
    // A player coming back first sees what the tower earned: the glide waits for that popup too,
    // unless a tutorial runs (the popup waits for it, and the tutorial needs the floors in view).
    IOfflineRewardView* offline = IOfflineRewardView::Current();
    if (offline != nullptr && offline->WillBeShow() && !GameStateManager::IsTutorialActive())
    {
        // Shares the subscription slot with the screen wait above. That is possible because the
        // branch above returns, so one round waits for one thing at most.
        _openScreenHide = offline->OnPopupHidden().Subscribe([this]() {
            _openScreenHide.Reset();
            StartGlide();
        });
        return;
    }
    PanCamera();
}

void GeneratorsView::PanCamera()
{
    if (Toolkit::VerticalDraggableCamera* camera = _draggableCamera.Get())
    {
        const Platform::Vector3 position = camera->GetTransform().Position();
        camera->AutoMove({position.x, _cameraStartPosition, position.z}, kGlideSeconds);
    }
}

// Example: levels {12, 30, 25}, rate milestones {10, 25, 50}, power milestones {20, 100}. The
// lowest level is 12, the first milestones above it are 25 and 20, so the target is 20 and two
// floors (30 and 25) stand at it. While the target is not 0 it lies above the lowest floor, so the
// count stays below the number of floors. A target of 0 counts all floors.
GeneratorsView::GlobalBar GeneratorsView::GlobalBarFor(
    const std::vector<uint32_t>& levels, const std::vector<uint32_t>& rateMilestones,
    const std::vector<uint32_t>& powerMilestones)
{
    // Without floors this value remains, no milestone lies above it, and both target and count
    // come out as 0.
    uint32_t lowest = std::numeric_limits<uint32_t>::max();
    for (uint32_t level : levels)
    {
        lowest = std::min(lowest, level);
    }
    GlobalBar bar;
    bar.target = std::min(FirstAbove(rateMilestones, lowest), FirstAbove(powerMilestones, lowest));
    bar.count = static_cast<uint32_t>(
        std::count_if(levels.begin(), levels.end(), [&bar](uint32_t level) { return level >= bar.target; }));
    return bar;
}

// Recounts from scratch instead of adjusting the old count, since one level can move the target as
// well as the count. The results are stored even when the label or the slider is absent.
void GeneratorsView::RefreshGlobalBar()
{
    Economy::Generators::GeneratorsModule* generators = GeneratorsModule();
    if (generators == nullptr || generators->Controller() == nullptr)
    {
        return;
    }
    std::vector<uint32_t> levels;
    for (const auto& generator : generators->Controller()->Generators())
    {
        levels.push_back(generator->Level());
    }
    const auto& settings = generators->Settings();
    const GlobalBar bar = GlobalBarFor(
        levels,
        MilestoneLevels(settings.RateMultiplierEquation()),
        MilestoneLevels(settings.PowerMultiplierEquation()));
    _globalTarget = bar.target;
    _globalCount = bar.count;
    if (Platform::UI::Label* label = _globalBoostInfoText.Get())
    {
        label->SetText(FormatIndexed(
            Platform::Engine::Current().GetLocalisation().Translate(kGlobalLevelTerm), std::to_string(_globalTarget)));
    }
    if (Platform::UI::Slider* slider = _globalBoostSlider.Get())
    {
        slider->SetMaxValue(static_cast<float>(levels.size()));
        slider->SetValue(static_cast<float>(_globalCount));
    }
}

// The subscriptions and the delay hold handlers that capture `this`, so they must end with the
// component. The engine is asked for first because it may already be gone when the scene is torn
// down.
void GeneratorsView::OnDestroy()
{
    _loadComplete.Reset();
    _cameraLock.Reset();
    _openScreenHide.Reset();
    _languageChange.Reset();
    _levelChanges.clear();
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_glide);
    }
}

void GeneratorsView::Deserialize(const Platform::FieldReader& fields)
{
    Framework::ModulesManager* manager = nullptr;
    if (fields.ReadAsset("_modulesManager", manager))
    {
        _modulesManager = manager;
    }
    Economy::Expansions::GeneratorsExpansionsModule* expansions = nullptr;
    if (fields.ReadAsset("_expandGeneratorsModule", expansions))
    {
        _expandGeneratorsModule = expansions;
    }
    Economy::Improvements::GeneralImprovementsModule* improvements = nullptr;
    if (fields.ReadAsset("_generalImprovementsModule", improvements))
    {
        _generalImprovementsModule = improvements;
    }
    Economy::Prestige::PrestigeLocationsModule* locations = nullptr;
    if (fields.ReadAsset("_prestigeLocationsModule", locations))
    {
        _prestigeLocationsModule = locations;
    }
    _levelsUpgrade.Read(fields, "_levelsUpgrade");
    _draggableCamera.Read(fields, "_draggableCamera");
    // The stored name differs from the member's; scenes are read by the string, so renaming the
    // member must not change it.
    _clouds.Read(fields, "_cloudsManager");
    _globalBoostSlider.Read(fields, "_globalBoostSlider");
    _globalBoostInfoText.Read(fields, "_globalBoostInfoText");
    fields.Read("_generatorPanelPrefab", _generatorPanelPrefab);
    fields.Read("_entranceHeight", _entranceHeight);
    fields.Read("_generatorHeight", _generatorHeight);
    fields.Read("_scrollingBuildingSpacing", _scrollingBuildingSpacing);
    fields.Read("_scrollingBottomPadding", _scrollingBottomPadding);
    fields.Read("_cameraStartPosition", _cameraStartPosition);
}

} // namespace Game
