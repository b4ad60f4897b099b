/*
 * Builds the scene layouts found among the shipped assets in a headless game and treats a logged
 * line as a failure, since bad fields and references show up in the log. ShippedTemplates finds
 * the keys and BuildAndCollectLog builds one layout and returns what was logged. A last test feeds
 * in broken layouts to show that the log does report such mistakes.
 */
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/SpecialFishesSettings.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/Scenes.h"
#include "support/HeadlessGame.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

/// The keys of every object template (scene layout) among the shipped assets.
std::vector<std::string> ShippedTemplates()
{
    std::vector<std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TIDEMOOR_ASSETS_DIR))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
        {
            continue;
        }
        std::string error;
        // Files that cannot be parsed or declare another type are passed over; only a
        // "SceneLayout" counts as a template.
        auto document = Platform::JsonDocument::ParseFile(entry.path().string(), error);
        std::string type;
        if (document && document->Root("check").Read("type", type) && type == "SceneLayout")
        {
            // The file name without its extension is the key under which the layout is loaded.
            keys.push_back(entry.path().stem().string());
        }
    }
    return keys;
}

/// Builds the template under an inactive object in the running main scene, so that its
/// references are checked without any of its components waking; answers the lines logged.
std::string BuildAndCollectLog(Platform::Engine& engine, const std::string& key)
{
    // Captures from before the load, so that lines logged while loading count as well as those
    // from building.
    Testing::CapturingLogSink log;
    auto& holder = engine.CreateGameObject("TemplateCheck");
    // Must come before Instantiate: objects built under an inactive parent do not wake.
    holder.SetActive(false);
    if (auto* layout = engine.GetResources().Load<Platform::SceneLayout>(key))
    {
        engine.GetScenes().Instantiate(*layout, *holder.Scene(), &holder.GetTransform());
    }
    // Takes the built objects along with the holder, so one template leaves nothing behind for the
    // next. It also runs before the lines are gathered, so anything logged during removal is
    // included.
    engine.Destroy(holder);
    std::string lines;
    for (const std::string& line : log.Lines())
    {
        lines += line + "\n";
    }
    return lines;
}

class AllTemplates : public testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT that fails in SetUp keeps the test body from running, so the tests can use the
        // host without checking it.
        _host = _game.Boot();
        ASSERT_NE(_host, nullptr);
    }

    Platform::Engine& Engine() { return _host->GetEngine(); }

    // Declared before the host, so it is destroyed after it.
    Testing::HeadlessGame _game;
    std::unique_ptr<App::GameHost> _host;
};

TEST_F(AllTemplates, EveryShippedTemplateBuildsWithoutALogLine)
{
    const auto keys = ShippedTemplates();
    // Guards against a wrong folder or an empty search, with which the loop below would pass
    // without checking anything.
    ASSERT_GT(keys.size(), 10U);
    for (const std::string& key : keys)
    {
        EXPECT_EQ(BuildAndCollectLog(Engine(), key), "") << key;
    }
}

// A special fish swims in its floor's tank and at sea in its "<Key>Renderer" look: without it,
// owning the fish or meeting it on a fishing trip logs an error and shows nothing.
TEST_F(AllTemplates, EverySpecialFishHasItsLook)
{
    auto& resources = Engine().GetResources();
    const auto* settings = resources.Load<Game::SpecialFishesSettings>("SpecialFishesSettings");
    ASSERT_NE(settings, nullptr);
    // With no fishes the loop would succeed without having looked at one.
    ASSERT_FALSE(settings->Fishes().empty());
    for (const Game::SpecialFishModel* fish : settings->Fishes())
    {
        ASSERT_NE(fish, nullptr);
        // EXPECT lets the loop go on, so a single run names every fish that has no look.
        EXPECT_NE(resources.Load<Platform::SceneLayout>(fish->Key() + "Renderer"), nullptr) << fish->Key();
    }
}

TEST_F(AllTemplates, TheCheckCatchesAMisspeltFieldADuplicateNameAndAWrongType)
{
    struct Case
    {
        const char* key;
        const char* objects;
        std::vector<std::string> named;
    };

    // Each layout has one mistake: a field "txet" that Label does not know, two siblings both
    // called "Icon", and a fillRect pointing at "Fill", which lacks "rect" and so has no
    // RectTransform. The fragments ask that the log name the template and the object or field at
    // fault, so that the line is enough to find the spot.
    const Case cases[] = {
        {"MisspeltLabel",
         R"([{"name": "Title", "rect": true, "components": [{"type": "Label", "fields": {"txet": "Hello"}}]}])",
         {"'MisspeltLabel'", "'Title'", "'txet'"}},
        {"TwoIcons",
         R"([{"name": "Row", "children": [{"name": "Icon"}, {"name": "Icon"}]}])",
         {"'TwoIcons'", "'Icon'"}},
        {"SliderOnAPlainObject",
         R"([{"name": "Bar", "rect": true, "components": [{"type": "Slider", "fields": {"fillRect": "Fill"}}],
              "children": [{"name": "Fill"}]}])",
         {"'SliderOnAPlainObject'", "'Bar'", "'fillRect'", "'Fill'", "RectTransform"}},
    };
    for (const Case& c : cases)
    {
        Engine().GetResources().AddSource(
            c.key, std::string(R"({"type": "SceneLayout", "fields": {"objects": )") + c.objects + "}}");
        const std::string lines = BuildAndCollectLog(Engine(), c.key);
        for (const std::string& part : c.named)
        {
            // Looks for fragments only, leaving the wording of the messages free to change.
            EXPECT_NE(lines.find(part), std::string::npos) << c.key << " logged: " << lines << "(lacks " << part << ")";
        }
    }
}

} // namespace
