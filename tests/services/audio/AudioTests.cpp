/*
 * Checks sound playback from JSON assets through groups, events and players down to the audio
 * device. The fixture writes clip files, registers asset sources and builds components from JSON;
 * most tests first call Manager(), which sets up mixers, groups and the pool of sources. Tests
 * then act on a group, an event or a controller and compare it with what the device or the
 * preferences hold. Fades and delayed sounds move only when engine time is advanced. The last two
 * tests use the real game instead: one restarts it, the other scans its shipped sound files.
 */
#include "platform/io/FieldReader.h"
#include "services/audio/AudioEvent.h"
#include "services/audio/AudioManager.h"
#include "services/audio/AudioTypes.h"
#include "services/audio/EngineAudioGroup.h"
#include "services/audio/EngineAudioPlayer.h"
#include "services/audio/GameAudioController.h"
#include "support/TestEngine.h"

#include <fstream>

#include <gtest/gtest.h>

namespace {

using namespace Services::Audio;
namespace fs = std::filesystem;

// The groups and events are listed by asset name and resolved through the fixture's resolver.
// Starting with one preloaded source makes growth of the pool easy to see.
constexpr const char* kManagerFields = R"({
    "globalManager": false,
    "provider": {"type": "EngineAudioProvider", "data": {
        "audioMixers": ["Game"], "audioGroups": ["Music", "Sfx"],
        "audioEvents": ["GameMusic", "OtherMusic", "Coin", "Steps", "Waves"],
        "preloadedAudioSources": 1}}
})";

/// Resolves assets through the store and objects by the names the fixture gave them.
class FixtureResolver final : public Platform::IReferenceResolver
{
public:
    explicit FixtureResolver(Platform::Resources& resources)
        : _resources(resources)
    { }

    Platform::DataAsset* ResolveAsset(std::string_view name) override { return _resources.Load(name); }

    Platform::Object* ResolveObject(std::string_view name) override
    {
        auto found = objects.find(std::string(name));
        // An unknown name gives null, so an object must be entered in the map before JSON that
        // refers to it is read.
        return found != objects.end() ? found->second : nullptr;
    }

    // Plain pointers without ownership; the engine owns the objects.
    std::map<std::string, Platform::GameObject*> objects;

private:
    Platform::Resources& _resources;
};

/// An engine whose assets folder holds three (silent) clips and the sound assets of a scene.
class AudioFixture : public testing::Test
{
protected:
    AudioFixture()
        : _engine(MakeOptions(_assets))
        , _resolver(_engine.Engine().GetResources())
    {
        // Types are registered before any asset is loaded, since the sources below name their
        // types as text.
        RegisterAudioTypes(Engine());
        auto& resources = Engine().GetResources();
        resources.AddSource("Music", R"({"type": "EngineAudioGroup", "fields": {"group": "Music"}})");
        resources.AddSource("Sfx", R"({"type": "EngineAudioGroup", "fields": {"group": "Sfx"}})");
        resources.AddSource("GameMusic", Event("LoopEngineAudioPlayer", "Music", R"("clip": "a.ogg")"));
        resources.AddSource("OtherMusic", Event("LoopEngineAudioPlayer", "Music", R"("clip": "b.ogg")"));
        resources.AddSource("Coin", Event("OneShotEngineAudioPlayer", "Sfx", R"("clip": "c.ogg")"));
        // clipMode 3 goes through the clips once and then stays on the last one.
        resources.AddSource(
            "Steps", Event("LoopEngineAudioPlayer", "Sfx", R"("clipMode": 3, "clips": ["a.ogg", "b.ogg", "c.ogg"])"));
        // clipMode 2 goes through the clips and starts again at the first.
        resources.AddSource(
            "Waves", Event("LoopEngineAudioPlayer", "Sfx", R"("clipMode": 2, "clips": ["a.ogg", "b.ogg", "c.ogg"])"));
    }

    static Testing::TestEngine::Options MakeOptions(const Testing::TempDir& assets)
    {
        // The files hold only a short text and no sound. They are written before the options are
        // returned, so the folder is complete when the engine is built on it.
        for (const char* name : {"a.ogg", "b.ogg", "c.ogg"})
        {
            std::ofstream(assets.Path() / name) << "clip";
        }
        Testing::TestEngine::Options options;
        options.assetsDir = assets.Path();
        return options;
    }

    static std::string Event(const std::string& player, const std::string& group, const std::string& data)
    {
        // The data argument is the inside of an object, without its braces. For the player "P",
        // group "Sfx" and data "clip": "c.ogg", the result ends in "player": {"type": "P", "data":
        // {"clip": "c.ogg"}}}}, where the four braces close data, player, fields and the asset.
        return R"({"type": "AudioEvent", "fields": {"audioGroup": ")" + group + R"(", "player": {"type": ")" + player
            + R"(", "data": {)" + data + "}}}}";
    }

    Platform::Engine& Engine() { return _engine.Engine(); }

    Platform::Audio::AudioDevice& Device() { return Engine().GetAudio(); }

    template <typename T>
    T* Asset(const char* name)
    {
        // Gives null both when the asset is missing and when it is of another type.
        return dynamic_cast<T*>(Engine().GetResources().Load(name));
    }

    template <typename T>
    T& AddFromJson(Platform::GameObject& object, const std::string& json)
    {
        std::string error;
        auto document = Platform::JsonDocument::Parse(json, error);
        EXPECT_TRUE(document.has_value()) << error;
        auto component = std::make_unique<T>();
        // Entered under its name before the fields are read, so that this JSON and any later one
        // can refer to the object. GameAudioController finds "Audio" in this way.
        _resolver.objects[object.Name()] = &object;
        // The fields are filled before the component is attached, so it already has its groups and
        // events when the engine first sees it.
        component->Deserialize(document->Root("test", &_resolver));
        return static_cast<T&>(object.AddComponent(std::move(component)));
    }

    // Builds the manager on first use and returns the same one afterwards. This lets a test store
    // preferences first; many tests call it once just for the set-up.
    AudioManager& Manager()
    {
        if (_manager == nullptr)
        {
            auto& object = Engine().CreateGameObject("Audio");
            _manager = &AddFromJson<AudioManager>(object, kManagerFields);
        }
        return *_manager;
    }

    // Reads what the device really applies, which can differ from the group's own volume while the
    // group is muted.
    float MixerDb(const std::string& parameter) { return Device().MixerParameter("Game", parameter); }

    // The order of these members matters: the engine's options are made from the assets folder,
    // and the resolver takes its resources from the engine.
    Testing::TempDir _assets;
    Testing::TestEngine _engine;
    FixtureResolver _resolver;
    AudioManager* _manager = nullptr;
};

// One volume setting: the scale passed in, the scale kept after limiting it to 0 to 1, and the
// resulting decibels.
struct VolumeCase
{
    float scale;
    float storedScale;
    float decibels;
};

class AudioGroupVolume : public AudioFixture, public testing::WithParamInterface<VolumeCase>
{ };

TEST_P(AudioGroupVolume, MapsTheScaleToDecibelsAndRemembersIt)
{
    Manager();
    auto* music = Asset<EngineAudioGroup>("Music");
    music->SetVolume(GetParam().scale);
    EXPECT_FLOAT_EQ(music->VolumeScale(), GetParam().storedScale);
    EXPECT_NEAR(music->Volume(), GetParam().decibels, 0.01);
    EXPECT_NEAR(MixerDb("MusicVolume"), GetParam().decibels, 0.01);
    // The fallback of -1 lies outside the stored range, so a preference that was never written
    // cannot pass for a correct one.
    EXPECT_FLOAT_EQ(Engine().GetPreferences().GetFloat("MusicVolumeScale", -1.0f), GetParam().storedScale);
}

// Decibels are 20 times the base-10 logarithm of the scale: 0.5 gives -6.02 and 0.1 gives -20. A
// scale of 0 has no logarithm and takes the floor of -80. 1.7 is limited to 1 and -1 to 0 before
// the conversion.
INSTANTIATE_TEST_SUITE_P(
    Scales, AudioGroupVolume,
    testing::Values(
        VolumeCase{1.0f, 1.0f, 0.0f}, VolumeCase{0.5f, 0.5f, -6.02f}, VolumeCase{0.1f, 0.1f, -20.0f},
        VolumeCase{1.7f, 1.0f, 0.0f}, VolumeCase{0.0f, 0.0f, -80.0f}, VolumeCase{-1.0f, 0.0f, -80.0f}));

TEST_F(AudioFixture, AGroupRememberedAsMutedStartsSilentAndKeepsItsVolumeForLater)
{
    // Stored before the manager exists, as the remembered mute is applied while the groups are
    // being set up.
    Engine().GetPreferences().SetInt("MusicMute", 1);
    Manager();
    auto* music = Asset<EngineAudioGroup>("Music");
    EXPECT_TRUE(music->IsMute());
    EXPECT_FLOAT_EQ(MixerDb("MusicVolume"), -80.0f);

    music->SetVolume(0.5f);
    // The group takes the new volume while muted, but the mixer stays at -80 dB until the mute is
    // lifted.
    EXPECT_NEAR(music->Volume(), -6.02f, 0.01);
    EXPECT_FLOAT_EQ(MixerDb("MusicVolume"), -80.0f);

    music->SetMute(false);
    // Lifting the mute applies the volume set in the meantime, not the one from before it.
    EXPECT_NEAR(MixerDb("MusicVolume"), -6.02f, 0.01);
    EXPECT_EQ(Engine().GetPreferences().GetInt("MusicMute", -1), 0);
}

TEST_F(AudioFixture, MutingTwiceWritesThePreferenceOnce)
{
    Manager();
    auto* sfx = Asset<EngineAudioGroup>("Sfx");
    sfx->SetMute(true);
    // Removing the key makes a second write visible: if muting again wrote the preference, the key
    // would be back.
    Engine().GetPreferences().DeleteKey("SfxMute");
    sfx->SetMute(true);
    EXPECT_FALSE(Engine().GetPreferences().HasKey("SfxMute"));
}

TEST_F(AudioFixture, GlobalMuteSilencesTheMixersMasterVolume)
{
    Manager().SetMute(true);
    EXPECT_FLOAT_EQ(MixerDb("MasterVolume"), -80.0f);
    Manager().SetMute(false);
    // Lifting the global mute returns the master volume to 0 dB, which is full level.
    EXPECT_FLOAT_EQ(MixerDb("MasterVolume"), 0.0f);
}

TEST_F(AudioFixture, SequentialModesPickClipsInOrder)
{
    Manager();
    // The same path must give the same clip id each time, since these ids are compared with the
    // ones the players loaded for themselves.
    const auto a = Device().LoadClip(_assets.Path() / "a.ogg");
    const auto b = Device().LoadClip(_assets.Path() / "b.ogg");
    const auto c = Device().LoadClip(_assets.Path() / "c.ogg");
    auto* repeatLast = dynamic_cast<EngineAudioPlayer*>(Asset<AudioEvent>("Steps")->Player());
    auto* loop = dynamic_cast<EngineAudioPlayer*>(Asset<AudioEvent>("Waves")->Player());
    ASSERT_NE(repeatLast, nullptr);
    ASSERT_NE(loop, nullptr);

    std::vector<Platform::Audio::ClipId> repeated;
    std::vector<Platform::Audio::ClipId> looped;
    for (int i = 0; i < 5; ++i)
    {
        // Each GetClip() call moves the sequence on by one, even though nothing is played. Five
        // calls on three clips therefore pass the end in both modes.
        repeated.push_back(repeatLast->GetClip());
        looped.push_back(loop->GetClip());
    }
    EXPECT_EQ(repeated, (std::vector<Platform::Audio::ClipId>{a, b, c, c, c}));
    EXPECT_EQ(looped, (std::vector<Platform::Audio::ClipId>{a, b, c, a, b}));
}

TEST_F(AudioFixture, ALoopingSoundWhileMusicPlaysGrowsThePool)
{
    Manager();
    auto music = Manager().Play(Asset<AudioEvent>("GameMusic"));
    // The music takes the one preloaded source, so the pool does not have to grow yet.
    EXPECT_EQ(Manager().Provider()->PoolSize(), 1u);
    auto steps = Manager().Play(Asset<AudioEvent>("Steps"));
    // The looping music keeps its source busy, so the second loop needs a new one.
    EXPECT_EQ(Manager().Provider()->PoolSize(), 2u);

    // Stopped sources go back to the pool; the pool never shrinks.
    music->Stop();
    steps->Stop();
    // Both sources are free again by now, so this playback reuses one and the size stays at 2.
    Manager().Play(Asset<AudioEvent>("OtherMusic"));
    EXPECT_EQ(Manager().Provider()->PoolSize(), 2u);
}

TEST_F(AudioFixture, OneShotsShareOneSourceAndOverlap)
{
    Manager();
    auto* coin = Asset<AudioEvent>("Coin");
    Manager().Play(coin);
    Manager().Play(coin);
    // Two plays in a row count as two sounds on the same source; the second does not cut off the
    // first, and the pool keeps its single preloaded source.
    EXPECT_EQ(Device().OneShotCount(Manager().Provider()->OneShotAudioSource()), 2);
    EXPECT_EQ(Manager().Provider()->PoolSize(), 1u);
}

TEST_F(AudioFixture, ASecondManagerDestroysItself)
{
    Manager();
    auto& other = Engine().CreateGameObject("OtherAudio");
    // A weak reference taken before the component is added, so the test can still ask about the
    // object after it has been destroyed.
    const Platform::Ref<Platform::GameObject> watched(&other);
    AddFromJson<AudioManager>(other, kManagerFields);
    // The extra object is gone only after a frame has run, while the first manager stays in place.
    _engine.Step();
    EXPECT_FALSE(watched);
    EXPECT_TRUE(AudioManager::IsInstantiated());
}

class GameAudioFixture : public AudioFixture
{
protected:
    GameAudioController& Controller()
    {
        // The manager comes first because the JSON below refers to its object by the name "Audio",
        // which is known to the resolver only once that object has been built.
        Manager();
        auto& object = Engine().CreateGameObject("GameAudio");
        auto& controller = AddFromJson<GameAudioController>(
            object,
            R"({"audioManager": "Audio", "musicGroup": "Music", "sfxGroup": "Sfx", "gameMusicEvent": "GameMusic",
                "collectEvent": "Coin"})");
        return controller;
    }
};

TEST_F(GameAudioFixture, TurningMusicOffMutesItsGroupOnce)
{
    auto& controller = Controller();
    int raised = 0;
    // Starts as true so that the false expected below can only come from the callback.
    bool last = true;
    auto subscription = controller.OnMusicOnChange().Subscribe([&](bool on) {
        ++raised;
        last = on;
    });
    controller.SetIsMusicOn(false);
    // Setting the value it already has must raise nothing, so the count stays at 1.
    controller.SetIsMusicOn(false);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(last);
    EXPECT_TRUE(Asset<EngineAudioGroup>("Music")->IsMute());
    EXPECT_EQ(Engine().GetPreferences().GetInt("MusicMute", -1), 1);
    EXPECT_FLOAT_EQ(MixerDb("MusicVolume"), -80.0f);
    // The two switches are independent: turning music off leaves the sound effects group as it
    // was.
    EXPECT_FALSE(Asset<EngineAudioGroup>("Sfx")->IsMute());
}

TEST_F(AudioFixture, MusicChangesCrossFadeOverAFifthOfASecond)
{
    Manager();
    auto* musicEvent = Asset<AudioEvent>("GameMusic");
    auto old = Manager().Play(musicEvent, 0.2f);
    // 0.3 s is longer than the 0.2 s fade-in, so the old music is at full volume before the change
    // begins.
    _engine.Advance(0.3);
    auto* oldController = dynamic_cast<EngineAudioPlayerController*>(old.get());
    const auto oldSource = oldController->Source();
    EXPECT_NEAR(Device().Volume(oldSource), 1.0f, 1e-4);

    old->Stop(0.2f);
    old.reset(); // the fade keeps the playback alive until it has stopped
    auto fresh = Manager().Play(Asset<AudioEvent>("OtherMusic"), 0.2f);
    const auto freshSource = dynamic_cast<EngineAudioPlayerController*>(fresh.get())->Source();
    // The old playback still holds its source while fading out, so the new music must get another
    // one for the two to overlap.
    ASSERT_NE(freshSource, oldSource);

    // Half of the 0.2 s fade, so both volumes should be near 0.5. The margin of 0.1 allows for
    // where the frames of 0.05 s fall.
    _engine.Advance(0.1, 0.05);
    EXPECT_NEAR(Device().Volume(oldSource), 0.5f, 0.1);
    EXPECT_NEAR(Device().Volume(freshSource), 0.5f, 0.1);
    // 0.25 s in all, past the end of the fade: the old source has stopped and the new one is at
    // full volume.
    _engine.Advance(0.15, 0.05);
    EXPECT_FALSE(Device().IsPlaying(oldSource));
    EXPECT_TRUE(Device().IsPlaying(freshSource));
    EXPECT_NEAR(Device().Volume(freshSource), 1.0f, 1e-4);
}

TEST_F(AudioFixture, TheLaunchSoundComesAfterOnePointOneSecondsAndNotOnceItsObjectIsGone)
{
    Manager();
    const auto oneShots = [this]() {
        return Device().OneShotCount(Manager().Provider()->OneShotAudioSource());
    };
    // The return type is written out because a lambda would otherwise return a copy of the
    // component, not a reference to the one attached to the object.
    auto make = [this](const char* name) -> FishingGameAudioController& {
        auto& object = Engine().CreateGameObject(name);
        return AddFromJson<FishingGameAudioController>(
            object, R"({"audioManager": "Audio", "launchHookEvent": "Coin"})");
    };

    make("FishingAudio").PlayLaunchHookSound();
    // The delay is 1.1 s: at 1.05 s nothing may have sounded, and at 1.15 s the sound must have.
    _engine.Advance(1.05);
    EXPECT_EQ(oneShots(), 0);
    _engine.Advance(0.1);
    EXPECT_EQ(oneShots(), 1);

    auto& gone = make("GoneAudio");
    gone.PlayLaunchHookSound();
    // The object is destroyed while its sound is still waiting. The 1.5 s that follow pass the
    // delay, and the count must stay at 1.
    Engine().Destroy(gone.GetGameObject());
    _engine.Advance(1.5);
    EXPECT_EQ(oneShots(), 1);
}

} // namespace

#include "app/GameHost.h"
#include "support/HeadlessGame.h"

namespace {

TEST(GameAudioController, TheMainSceneStartsItsMusicAndKeepsTheSwitchesAcrossARestart)
{
    // Outlives both hosts, so the second boot finds the data the first one left. The inner block
    // makes sure the first host is gone before the second starts.
    Testing::HeadlessGame game;
    {
        auto host = game.Boot();
        auto* controller = Services::Audio::GameAudioController::Instance();
        ASSERT_NE(controller, nullptr);
        EXPECT_NE(controller->CurrentMusic(), nullptr);
        EXPECT_TRUE(controller->IsMusicOn());
        controller->SetIsSoundOn(false);
        // The game is quit in the regular way before its host is destroyed, so that the changed
        // switch is carried over to the next start.
        Testing::HeadlessGame::Quit(*host);
    }
    auto host = game.Boot();
    auto* controller = Services::Audio::GameAudioController::Instance();
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->IsSoundOn());
    // Only the sound switch was changed, so music must still be on; a restart that mixed up or
    // reset the two would fail here.
    EXPECT_TRUE(controller->IsMusicOn());
}

} // namespace

namespace {

TEST(AudioEvent, EveryShippedSoundNamesClipsThatExist)
{
    const fs::path assets = TIDEMOOR_ASSETS_DIR;
    int events = 0;
    for (const auto& entry : fs::directory_iterator(assets / "audio"))
    {
        if (entry.path().extension() != ".json")
        {
            continue;
        }
        std::string error;
        auto document = Platform::JsonDocument::ParseFile(entry.path().string(), error);
        // A sound file that does not parse ends the test at once, with its path and the parser's
        // message.
        ASSERT_TRUE(document.has_value()) << entry.path() << ": " << error;
        const auto root = document->Root(entry.path().filename().string());
        std::string type;
        root.Read("type", type);
        // Other kinds of asset in the same folder are passed over; only events name clips.
        if (type != "AudioEvent")
        {
            continue;
        }
        ++events;
        // Follows the same nesting as the fixture's Event(): the clips sit in the data of the
        // player, inside the fields.
        const auto data = root.Child("fields").Child("player").Child("data");
        std::string clip;
        std::vector<std::string> clips;
        data.Read("clip", clip);
        data.Read("clips", clips);
        // An event may name a single clip or a list. Both end up in one list, so the checks below
        // cover either form.
        if (!clip.empty())
        {
            clips.push_back(clip);
        }
        EXPECT_FALSE(clips.empty()) << entry.path();
        for (const auto& file : clips)
        {
            // Clip paths start at the assets folder and not at the event's own folder: "a.ogg"
            // named by an event in audio is looked up beside audio, not inside it.
            EXPECT_TRUE(fs::is_regular_file(assets / file)) << entry.path() << " names " << file;
        }
    }
    // Guards against a scan that finds nothing to check, for example after a change of the type
    // name; at least 21 events are expected.
    EXPECT_GT(events, 20);
}

} // namespace
