/*
 * Owns the game's systems and drives them frame by frame. A frame takes in events, input and scene
 * changes, then runs starts, fixed steps, updates, timed work, late updates and drawing, and ends
 * with clean-up. Updated components sit in one list per pass, sorted by execution order and then
 * by when they joined. A pass walks its list by index; components that would disturb the walk wait
 * in side lists and are merged in afterwards. Destroyed game objects, sleeping components and
 * worker completions are dealt with at the end of the frame.
 */
#include "platform/app/Engine.h"

#include "platform/animation/AnimationComponents.h"
#include "platform/core/LogSink.h"
#include "platform/null/NullBackend.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/RenderTypes.h"
#include "platform/text/null/NullGlyphSource.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/UiTypes.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <type_traits>

namespace Platform {

namespace {
Engine* s_current = nullptr;

/// The list of a per-frame pass.
size_t PassIndex(uint32_t flag)
{
    // Expects a single flag: any value but the first two, a combination included, lands in the
    // late list.
    return flag == kUpdateFixed ? 0 : (flag == kUpdateEveryFrame ? 1 : 2);
}

// Numbers the engines made in this process, starting from 1, so two engines one after the other do
// not share a generation.
std::atomic<uint64_t> s_generation{0};
} // namespace

Engine::Engine(EngineOptions options)
    : _generation(++s_generation)
    , _assetsDir(std::move(options.assetsDir))
    , _dataDir(std::move(options.dataDir))
    , _timeSource(options.timeSource)
    , _wallClock(options.wallClock)
    , _backend(std::move(options.backend))
{
    assert(s_current == nullptr && "only one engine at a time");
    // Set before the systems are made, so code they run can already call Current(), though the
    // members made further down are still null then.
    s_current = this;
    IServiceHost::SetCurrent(this);
    // A time source or wall clock passed in is borrowed and must outlive the engine; only the
    // fall-backs made here are owned.
    if (_timeSource == nullptr)
    {
        _ownedTimeSource = std::make_unique<SteadyTimeSource>();
        _timeSource = _ownedTimeSource.get();
    }
    if (_wallClock == nullptr)
    {
        _ownedWallClock = std::make_unique<SystemWallClock>();
        _wallClock = _ownedWallClock.get();
    }
    if (!_backend)
    {
        _backend = std::make_unique<NullBackend>();
    }
    if (!options.glyphSource)
    {
        options.glyphSource = std::make_unique<Text::NullGlyphSource>();
    }
    _fonts = std::make_unique<Text::FontLibrary>(std::move(options.glyphSource));
    _audio = std::make_unique<Audio::AudioDevice>(std::move(options.audioOutput));
    _worker = std::make_unique<Worker>(_mainQueue, options.inlineWorker);
    // An empty folder has to stay an empty path, since joining the file name to it would give a
    // path in the working directory.
    _preferences = std::make_unique<Preferences>(
        _dataDir.empty() ? std::filesystem::path() : _dataDir / std::string(Preferences::kFileName));
    _localisation = std::make_unique<Localisation::Localisation>(
        _assetsDir.empty() ? std::filesystem::path() : _assetsDir / "localisation", _preferences.get());
    // Localised labels read this engine's texts and follow its language.
    UI::LocalizedText::SetTranslator([this](const std::string& term) { return _localisation->Translate(term); });
    _languageChange = _localisation->OnLanguageChange().Subscribe(
        [](const std::string&) { UI::LocalizedText::NotifyLanguageChanged(); });
    // Made before the render pipeline and the scenes, which are both handed the resources.
    _resources = std::make_unique<Resources>(_assetsDir, _assetTypes);
    _resources->Scan();
    _renderPipeline = std::make_unique<Render::RenderPipeline>(_assetsDir, _backend->SpriteLoader(), _resources.get());
    _drawnTweens = _renderPipeline->AddPrepare([this]() { _tweens.SampleDrawn(); });
    Render::RegisterRenderTypes(_componentTypes, _assetTypes);
    _scenes = std::make_unique<SceneSystem>(*_resources, _componentTypes, *this);
    _assetTypes.Register<SceneLayout>("SceneLayout");
    _ui = std::make_unique<UI::UiSystem>(_input, *_scenes);
    _ui->SetFonts(_fonts.get());
    UI::RegisterUiTypes(_componentTypes);
    Animation::RegisterAnimationTypes(_assetTypes, _componentTypes);
    _componentTypes.Register<Physics::BoxCollider2D>("BoxCollider2D");
    // Contacts are held outside the engine object, so those of an earlier engine are cleared.
    Physics::Physics2D::ClearContacts();
    _backend->AttachInput(_input);
    _time.Start(_timeSource->Now());
}

Engine::~Engine()
{
    // Finish background writes and hand their completions back before anything goes away.
    _worker->WaitIdle();
    _mainQueue.Drain();
    // Scheduled work and tweens go while the scene objects they may refer to still exist.
    _scheduler.Clear();
    _tweens.Clear();
    // The default service was built on the scheduler and the clock, so it goes while both are
    // still there.
    _remoteConfig.reset();
    _scenes.reset();
    _renderPipeline.reset();
    _ui.reset();
    // The objects of the scenes used these to the end.
    _states.Clear();
    _resources.reset();
    _worker.reset();
    // The translator captures this and reads _localisation, so it must be gone before that is. The
    // language subscription below is given up first for the same reason.
    UI::LocalizedText::SetTranslator(nullptr);
    _languageChange.Reset();
    _localisation.reset();
    // Comes after the localisation has gone, because that was given a pointer to the preferences.
    _preferences->Save();
    _preferences.reset();
    IServiceHost::SetCurrent(nullptr);
    s_current = nullptr;
}

Engine& Engine::Current()
{
    // The assert vanishes in builds with NDEBUG, so code that may run without an engine has to ask
    // HasCurrent() first.
    assert(s_current != nullptr && "no engine is running");
    return *s_current;
}

bool Engine::HasCurrent()
{
    return s_current != nullptr;
}

std::vector<LoadedScene*> Engine::AllScenes() const
{
    std::vector<LoadedScene*> scenes = _scenes->LoadedScenes();
    scenes.push_back(&_scenes->Persistent());
    return scenes;
}

// Without a scene the object goes to the active one, and to the persistent one when none is
// active. It is activated before it is returned.
GameObject& Engine::CreateGameObject(std::string name, LoadedScene* scene, bool rectTransform)
{
    if (scene == nullptr)
    {
        scene = _scenes->ActiveScene();
    }
    if (scene == nullptr)
    {
        scene = &_scenes->Persistent();
    }
    GameObject& object = scene->CreateObject(std::move(name), rectTransform);
    object.Activate();
    return object;
}

// Marks the object and everything below it; the removal itself waits for the end of the frame, so
// references held by running code stay usable until then.
void Engine::Destroy(GameObject& object)
{
    if (!object.IsAlive() || object._pendingDestroy)
    {
        return;
    }
    // Set before the refresh, so that the refresh sees the mark and a nested Destroy of the same
    // object returns at once.
    object._pendingDestroy = true;
    // The size is read anew each time, so a component added meanwhile is refreshed too.
    for (size_t i = 0; i < object._components.size(); i++)
    {
        object.RefreshEnabled(*object._components[i]);
    }
    for (Transform* child : object.GetTransform().Children())
    {
        Destroy(child->GetGameObject());
    }
    _destroyQueued = true;
}

// Unlike a game object, a component gets its last callbacks right here, OnDisable before
// OnDestroy, and each only if its counterpart has run. The transform cannot be removed on its own.
void Engine::Destroy(Component& component)
{
    if (!component.IsAlive() || &component == &component.GetGameObject().GetTransform())
    {
        return;
    }
    if (component._enabledCalled)
    {
        // Cleared before the call, so a Destroy made from within OnDisable does not call it a
        // second time.
        component._enabledCalled = false;
        component.OnDisable();
    }
    if (component._awoken)
    {
        component.OnDestroy();
    }
    component.MarkDestroyed();
}

void Engine::RegisterComponent(Component& component)
{
    if (component.UpdateFlags() != kUpdateNone && !component._registered)
    {
        // Set even when the component only goes to the waiting list, which keeps a second call
        // from queueing it twice.
        component._registered = true;
        if (_iteratingUpdates)
        {
            _newUpdatables.emplace_back(&component);
            return;
        }
        // The number survives sleep, so a woken component returns to its old place among those of
        // equal order. One that is asleep now gets its number but enters no list yet.
        component._updateJoin = ++_updateJoins;
        if (!component._asleep)
        {
            InsertUpdatable(component);
        }
    }
}

// Sorts by order, then by join number: between entries (0, 1) and (0, 4), a component with (0, 3)
// goes in the middle.
void Engine::InsertUpdatable(Component& component)
{
    const int order = component.ExecutionOrder();
    const uint64_t join = component._updateJoin;
    const auto after = [](const std::pair<int, uint64_t>& key, const UpdateEntry& entry) {
        return key.first < entry.order || (key.first == entry.order && key.second < entry.join);
    };
    if (_passList != nullptr && (component.UpdateFlags() & _passFlag) != 0)
    {
        const auto at = std::upper_bound(_passList->begin(), _passList->end(), std::pair{order, join}, after);
        // Inserting at or before the visited index would push the current entry back and make the
        // pass visit it again. While index 3 is visited, a place of 3 has to wait, but a place of
        // 4 goes in and still gets its turn.
        if (static_cast<size_t>(at - _passList->begin()) <= _passAt)
        {
            // The pass has gone by its place: it joins after the pass, for the next frame.
            _wokenUpdatables.emplace_back(&component);
            return;
        }
    }
    // One mark stands for all the lists the component joins below, and keeps WakeUpdates from
    // inserting it twice.
    component._inUpdateLists = true;
    for (uint32_t flag : {kUpdateFixed, kUpdateEveryFrame, kUpdateLate})
    {
        if ((component.UpdateFlags() & flag) == 0)
        {
            continue;
        }
        auto& list = _updatables[PassIndex(flag)];
        const auto at = std::upper_bound(list.begin(), list.end(), std::pair{order, join}, after);
        list.insert(at, UpdateEntry{Ref<Component>(&component), order, join});
    }
}

// A component woken before the tidying still has its entries and its mark, so WakeUpdates leaves
// it where it is.
void Engine::SleepUpdates(Component& /*component*/)
{
    // The lists let it go when they are next tidied, at the end of the frame.
    _sleepsSinceTidy++;
}

void Engine::WakeUpdates(Component& component)
{
    if (component._registered && !component._inUpdateLists)
    {
        InsertUpdatable(component);
    }
}

IRemoteConfigService& Engine::RemoteConfig()
{
    // Made on first use, so a service installed before that takes the place of the default one.
    if (!_remoteConfig)
    {
        RemoteConfigServiceOptions options;
        options.file = _dataDir / "remote-config.json";
        _remoteConfig = std::make_unique<RemoteConfigService>(_scheduler, _time, std::move(options));
    }
    return *_remoteConfig;
}

void Engine::InstallRemoteConfig(std::unique_ptr<IRemoteConfigService> service)
{
    // Destroys the service in use, so references from RemoteConfig() must not be kept across this
    // call. After a null, the next use makes the default again.
    _remoteConfig = std::move(service);
}

void Engine::QueueStart(Component& component)
{
    _pendingStarts.emplace_back(&component);
}

void Engine::RunStarts()
{
    // Starts queued by a start wait for the next frame.
    auto starts = std::move(_pendingStarts);
    // A moved-from vector is valid but its content is not specified, hence the clear.
    _pendingStarts.clear();
    for (auto& ref : starts)
    {
        Component* component = ref.Get();
        // Skips components destroyed since they were queued and those queued twice.
        if (component == nullptr || component->_started)
        {
            continue;
        }
        // Taken off the queue without a start, so it has to be queued again to get one.
        if (!component->IsActiveAndEnabled())
        {
            continue;
        }
        component->_started = true;
        component->Start();
    }
}

void Engine::RunUpdates(uint32_t flag)
{
    // Components that join during the pass are merged in after it; they wait for their start.
    _iteratingUpdates = true;
    // One loop per pass, so that the pass is not asked again for every component.
    const auto pass = [this]<uint32_t Flag>(std::integral_constant<uint32_t, Flag>) {
        auto& list = _updatables[PassIndex(Flag)];
        _passList = &list;
        _passFlag = Flag;
        // A component woken during the pass may join it ahead of the place visited, so the size
        // is read each time.
        for (size_t i = 0; i < list.size(); i++)
        {
            // Tells InsertUpdatable how far the pass has come.
            _passAt = i;
            // IsActiveAndEnabled() spelt out: this runs for every updated component every frame.
            // A reference that still reads the component is its proof of life.
            Component* component = list[i].component.Get();
            if (component == nullptr || (component->_updateFlags & Flag) == 0 || !component->_started
                || !component->_enabled || component->_gameObject == nullptr
                || !component->_gameObject->ActiveInHierarchy())
            {
                continue;
            }
            if constexpr (Flag == kUpdateEveryFrame)
            {
                component->Update();
            }
            else if constexpr (Flag == kUpdateLate)
            {
                component->LateUpdate();
            }
            else
            {
                component->FixedUpdate();
            }
        }
        _passList = nullptr;
    };
    switch (flag)
    {
        case kUpdateEveryFrame:
            pass(std::integral_constant<uint32_t, kUpdateEveryFrame>{});
            break;
        case kUpdateLate:
            pass(std::integral_constant<uint32_t, kUpdateLate>{});
            break;
        case kUpdateFixed:
            pass(std::integral_constant<uint32_t, kUpdateFixed>{});
            break;
        default:
            break;
    }
    // Has to be off before the merge, or RegisterComponent would put the components back on the
    // waiting list.
    _iteratingUpdates = false;
    auto joined = std::move(_newUpdatables);
    _newUpdatables.clear();
    for (auto& ref : joined)
    {
        if (Component* component = ref.Get())
        {
            // The mark was set when the component was queued, and RegisterComponent would ignore
            // it with the mark still on.
            component->_registered = false;
            RegisterComponent(*component);
        }
    }
    auto woken = std::move(_wokenUpdatables);
    _wokenUpdatables.clear();
    for (auto& ref : woken)
    {
        // One that has gone back to sleep since stays out until it is woken again.
        if (Component* component = ref.Get(); component != nullptr && !component->_asleep)
        {
            WakeUpdates(*component);
        }
    }
}

void Engine::Frame()
{
    _time.BeginFrame(_timeSource->Now());
    _backend->PollEvents(_application);
    _input.BeginFrame();
    _ui->Process();
    _scenes->Process();
    _resources->ProcessPending();
    // Comes before the passes, because they skip components that have not started.
    RunStarts();

    // Time left over is kept for the next frame: with fixed steps of 0.02 s, a frame of 0.05 s
    // runs two and keeps 0.01 s.
    _fixedAccumulator += _time.DeltaTime();
    // Bounded, so that a very long frame cannot stall the loop in fixed steps.
    int steps = 0;
    while (_fixedAccumulator >= _time.FixedDeltaTime() && steps < 10)
    {
        _fixedAccumulator -= _time.FixedDeltaTime();
        RunUpdates(kUpdateFixed);
        steps++;
    }
    // Drops the backlog instead of carrying it on. With 0.5 s waiting and steps of 0.02 s, ten
    // steps use 0.2 s and the other 0.3 s is forgotten.
    if (steps == 10)
    {
        _fixedAccumulator = 0.0;
    }
    // Runs once a frame, whether there were no fixed steps or ten.
    Physics::Physics2D::StepContacts();

    RunUpdates(kUpdateEveryFrame);
    // Scheduled work and tweens run between the two passes, so LateUpdate sees the values they
    // have set.
    _scheduler.Run(_time);
    _tweens.Update(_time.DeltaTime(), _time.UnscaledDeltaTime());
    RunUpdates(kUpdateLate);
    if (Render::IRenderDevice* device = _backend->RenderDevice())
    {
        _renderPipeline->Render(*device);
    }
    _backend->Render(*_scenes);

    if (_destroyQueued)
    {
        // Cleared before collecting, so a Destroy called during the collection is picked up in the
        // next frame.
        _destroyQueued = false;
        _scenes->CollectDestroyed();
    }
    // Entries go stale only when a component is destroyed or gives up a pass.
    const uint64_t changes = Object::DestroyedCount() + Component::UpdatesDroppedCount() + _sleepsSinceTidy;
    // Compared with the total at the last tidying, so the lists are not swept in frames where
    // nothing changed.
    if (changes != _updatablesTidiedAt)
    {
        _updatablesTidiedAt = changes;
        for (uint32_t flag : {kUpdateFixed, kUpdateEveryFrame, kUpdateLate})
        {
            std::erase_if(_updatables[PassIndex(flag)], [flag](const UpdateEntry& entry) {
                Component* component = entry.component.Get();
                // A sleeper leaves all its lists in this one sweep, and with the mark off
                // WakeUpdates can insert it again. A component that gave up one pass loses just
                // that entry.
                if (component != nullptr && component->_asleep)
                {
                    component->_inUpdateLists = false;
                    return true;
                }
                return component == nullptr || (component->UpdateFlags() & flag) == 0;
            });
        }
    }
    _mainQueue.Drain();
}

} // namespace Platform
