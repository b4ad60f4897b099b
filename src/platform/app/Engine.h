#pragma once

#include "platform/audio/AudioDevice.h"
#include "platform/core/Application.h"
#include "platform/core/Backend.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/InputSystem.h"
#include "platform/io/Preferences.h"
#include "platform/io/Worker.h"
#include "platform/localisation/Localisation.h"
#include "platform/render/RenderPipeline.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/HostStates.h"
#include "platform/scene/IComponentHost.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "platform/services/IServiceHost.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/IGlyphSource.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/IUiHost.h"
#include "platform/ui/UiSystem.h"

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

namespace Platform {

/// How an engine is put together. Unset clocks and back-end get the real ones (steady clock,
/// system clock, no window).
struct EngineOptions
{
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;
    ITimeSource* timeSource = nullptr;
    IWallClock* wallClock = nullptr;
    std::unique_ptr<IBackend> backend;
    /// Where text glyphs come from; unset gives fixed boxes (no fonts).
    std::unique_ptr<Text::IGlyphSource> glyphSource;
    /// Where sound goes; unset: nowhere (every audio call still works).
    std::unique_ptr<Audio::IAudioOutput> audioOutput;
    /// Run worker jobs on the calling thread (tests).
    bool inlineWorker = false;
};

/// The engine: the frame loop and every service the game code asks of it. One engine is current
/// at a time (tests make a fresh one each); game code reaches it through `Engine::Current()`,
/// the engine layer through the host interfaces it implements (components through their
/// object's host, the interface through its UI host, the phone services through their service
/// host). Main thread only.
class Engine final : public IComponentHost, public UI::IUiHost, public IServiceHost
{
public:
    explicit Engine(EngineOptions options);
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    /// Counts engines made in this process; statics tied to an engine compare it.
    uint64_t Generation() const override { return _generation; }

    Time& GetTime() override { return _time; }

    const ITimeSource& TimeSource() const { return *_timeSource; }

    const IWallClock& WallClock() const override { return *_wallClock; }

    Scheduler& GetScheduler() override { return _scheduler; }

    /// The tweens, advanced once a frame after the scheduled calls.
    Tween::TweenEngine& GetTweens() override { return _tweens; }

    /// The game's state kept per engine (the screen stack), gone with the engine after its scenes.
    HostStates& States() override { return _states; }

    /// The fonts, the glyph atlas and the cache of laid-out texts.
    Text::FontLibrary& GetFonts() { return *_fonts; }

    /// The game's texts in the player's language ("localisation/<Language>.json" in the assets).
    Localisation::Localisation& GetLocalisation() { return *_localisation; }

    Resources& GetResources() { return *_resources; }

    SceneSystem& GetScenes() { return *_scenes; }

    /// The frame's touches, wheel and keys (from the window, or injected by tests).
    Input::InputSystem& GetInput() { return _input; }

    /// The interface: canvases, raycasts and pointer events.
    UI::UiSystem& GetUi() override { return *_ui; }

    Application& GetApplication() { return _application; }

    MainThreadQueue& MainQueue() { return _mainQueue; }

    Worker& GetWorker() { return *_worker; }

    /// The key-value preferences, kept in "preferences.json" in the data folder (in memory only
    /// when there is no data folder); saved when the engine shuts down.
    Preferences& GetPreferences() { return *_preferences; }

    IBackend& Backend() { return *_backend; }

    /// The render step: cameras, renderers, sprites, sorting layers and overlay passes.
    Render::RenderPipeline& GetRenderPipeline() { return *_renderPipeline; }

    /// Clips, sources and mixers.
    Audio::AudioDevice& GetAudio() { return *_audio; }

    /// The remote-configuration service: the one installed, else a stand-in that reads
    /// "remote-config.json" in the data folder.
    IRemoteConfigService& RemoteConfig();
    /// Installs the remote-configuration service (the host's stand-in, or a test's own).
    void InstallRemoteConfig(std::unique_ptr<IRemoteConfigService> service);

    TypeRegistry<DataAsset>& AssetTypes() { return _assetTypes; }

    TypeRegistry<Component>& ComponentTypes() { return _componentTypes; }

    const std::filesystem::path& DataDir() const override { return _dataDir; }

    const std::filesystem::path& AssetsDir() const { return _assetsDir; }

    /// Runs one frame: events, fixed steps, starts, updates, scheduled calls, tweens, late updates,
    /// drawing, end-of-frame destruction and the main-thread queue.
    void Frame();

    /// A new object in the active scene (or in `scene`).
    GameObject& CreateGameObject(std::string name, LoadedScene* scene = nullptr, bool rectTransform = false);
    /// Destroys an object (with its children) or a component at the end of the frame; from then
    /// on every reference to it reads as gone.
    void Destroy(GameObject& object);
    void Destroy(Component& component);

    /// The first live, active component of type T in the loaded scenes.
    template <typename T>
    T* FindObjectOfType() const
    {
        for (LoadedScene* scene : AllScenes())
        {
            for (const auto& object : scene->Objects())
            {
                if (!object->IsAlive() || !object->ActiveInHierarchy())
                {
                    continue;
                }
                if (T* found = object->GetComponent<T>(); found != nullptr && found->Enabled())
                {
                    return found;
                }
            }
        }
        return nullptr;
    }

    /// Every loaded scene, the persistent one last.
    std::vector<LoadedScene*> AllScenes() const;

    void RegisterComponent(Component& component) override;
    void QueueStart(Component& component) override;
    void SleepUpdates(Component& component) override;
    void WakeUpdates(Component& component) override;

private:
    /// A component in a pass's list, kept in order of execution order, then of joining.
    struct UpdateEntry
    {
        Ref<Component> component;
        int order = 0;
        uint64_t join = 0;
    };

    void RunStarts();
    void RunUpdates(uint32_t flag);
    /// Puts a component in the lists of its passes at its place; during a pass, one whose place
    /// the pass has gone by waits for the pass's end.
    void InsertUpdatable(Component& component);

    uint64_t _generation;
    std::filesystem::path _assetsDir;
    std::filesystem::path _dataDir;
    std::unique_ptr<ITimeSource> _ownedTimeSource;
    std::unique_ptr<IWallClock> _ownedWallClock;
    ITimeSource* _timeSource;
    IWallClock* _wallClock;
    std::unique_ptr<IBackend> _backend;
    std::unique_ptr<Audio::AudioDevice> _audio;
    Time _time;
    double _fixedAccumulator = 0.0;
    Scheduler _scheduler;
    Tween::TweenEngine _tweens;
    std::unique_ptr<Text::FontLibrary> _fonts;
    std::unique_ptr<Localisation::Localisation> _localisation;
    Subscription _languageChange;
    Application _application;
    MainThreadQueue _mainQueue;
    std::unique_ptr<Worker> _worker;
    std::unique_ptr<Preferences> _preferences;
    TypeRegistry<DataAsset> _assetTypes;
    TypeRegistry<Component> _componentTypes;
    std::unique_ptr<Resources> _resources;
    std::unique_ptr<Render::RenderPipeline> _renderPipeline;
    /// Tweens stepped only for drawn frames are brought up to date before drawing.
    Subscription _drawnTweens;
    Input::InputSystem _input;
    std::unique_ptr<SceneSystem> _scenes;
    // After the scenes, so that canvases leave it as their scenes go.
    std::unique_ptr<UI::UiSystem> _ui;
    HostStates _states;
    std::unique_ptr<IRemoteConfigService> _remoteConfig;
    /// The components of each per-frame pass (fixed, every frame, late), by execution order.
    std::array<std::vector<UpdateEntry>, 3> _updatables;
    std::vector<Ref<Component>> _pendingStarts;
    std::vector<Ref<Component>> _newUpdatables;
    /// Woken during a pass whose turn for them had gone by.
    std::vector<Ref<Component>> _wokenUpdatables;
    uint64_t _updateJoins = 0;
    /// The list of the pass under way and the place it visits.
    const std::vector<UpdateEntry>* _passList = nullptr;
    uint32_t _passFlag = 0;
    size_t _passAt = 0;
    /// Sleeps asked for: the lists are tidied after them.
    uint64_t _sleepsSinceTidy = 0;
    /// The destructions and dropped passes counted when the update lists were last tidied.
    uint64_t _updatablesTidiedAt = 0;
    bool _iteratingUpdates = false;
    bool _destroyQueued = false;
};

} // namespace Platform
