/*
 * Checks how a location asset reads its fields and finds related assets by names built from its
 * own key. The fixture feeds JSON sources into an engine and finishes loading an empty scene
 * before a test body runs. The first test compares good and bad field values; the second requests
 * a sprite, a roof and an officer, then steps the engine until the requests are answered.
 */
#include "app/GameTypes.h"
#include "economy/prestige/Location.h"
#include "framework/assets/AssetsHelper.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using Economy::Prestige::Location;

namespace {

class LocationTest : public testing::Test
{
protected:
    LocationTest()
    {
        App::RegisterGameTypes(t.Engine());
        auto& resources = t.Engine().GetResources();
        resources.AddSource("Reef", R"({"type": "Location", "fields": {"_prestigesToComplete": 2,
            "_mapPosition": [1.5, -2], "_roofHeight": 3, "_skyColor": [0.5, 0.25, 1, 1], "_shelfColor": [1, 2]}})");
        // Both values are unusable on purpose, a negative count and text in place of a vector, and
        // have to leave the defaults.
        resources.AddSource("Broken", R"({"type": "Location", "fields": {"_prestigesToComplete": -4,
            "_mapPosition": "north"}})");
        resources.AddSource(
            "PrestigeTerms", R"({"type": "TermsTable", "fields": {"_terms": {"Location_Reef_Name": "Coral Reef"}}})");
        resources.AddSource(
            "ReefMapIcon", R"({"type": "Sprite", "fields": {"_texture": "reef.svg", "_width": 64, "_height": 32}})");
        resources.AddSource("ReefRoof", R"({"type": "SceneLayout", "fields": {"objects": [{"name": "ReefRoof"}]}})");
        resources.AddSource("Empty", R"({"type": "SceneLayout", "fields": {"objects": []}})");
        t.Engine().GetScenes().SetBuildScenes({"Empty"});
        auto load = t.Engine().GetScenes().LoadSceneAsync(0, Platform::ELoadSceneMode::Single);
        t.StepUntil([&] { return load->IsDone(); }, 10);
    }

    Testing::TestEngine t;
    // Exists before the constructor body runs, so messages logged while the scene loads can be
    // captured too.
    Testing::CapturingLogSink log;
};

} // namespace

TEST_F(LocationTest, ReadsItsLookAndKeepsDefaultsForBadFields)
{
    auto* reef = t.Engine().GetResources().Load<Location>("Reef");
    ASSERT_NE(reef, nullptr);
    EXPECT_EQ(reef->PrestigesToComplete(), 2);
    EXPECT_EQ(reef->MapPosition(), (Platform::Vector2{1.5f, -2.0f}));
    EXPECT_EQ(reef->RoofHeight(), 3.0f);
    EXPECT_EQ(reef->SkyColor(), (Economy::Color{0.5f, 0.25f, 1.0f, 1.0f}));
    EXPECT_EQ(reef->ShelfColor(), Economy::Color{}) << "a colour needs four numbers";
    EXPECT_EQ(reef->NameTerm(), "Location_Reef_Name");
    EXPECT_EQ(reef->Name(), "Coral Reef");

    auto* broken = t.Engine().GetResources().Load<Location>("Broken");
    EXPECT_EQ(broken->PrestigesToComplete(), 0);
    EXPECT_EQ(broken->MapPosition(), Platform::Vector2{});
    // The terms table has no entry for this key, so the name falls back to the term itself.
    EXPECT_EQ(broken->Name(), "Location_Broken_Name");
}

TEST_F(LocationTest, LoadsItsPiecesByAddress)
{
    auto* reef = t.Engine().GetResources().Load<Location>("Reef");
    Platform::GameObject& icon = t.Engine().CreateGameObject("Icon", nullptr, true);
    auto& image = icon.AddComponent<Framework::Image>();
    reef->SetMapIcon(image);
    reef->InstantiateRoofAsync({0.0f, 10.0f, 0.0f});
    // The sprite is not there as soon as SetMapIcon returns, so two frames pass before the image
    // is checked.
    t.Step();
    t.Step();
    ASSERT_NE(image.GetSprite(), nullptr);
    EXPECT_EQ(image.SpriteAddress(), "ReefMapIcon");
    EXPECT_FALSE(log.Contains("ReefRoof")) << "the roof template is found and built";
    bool called = false;
    reef->InstantiateTicketsOfficerAsync(icon.GetTransform(), [&](Platform::GameObject* officer) {
        called = true;
        EXPECT_EQ(officer, nullptr) << "the location has no officer template";
    });
    // A missing template still answers the callback, with null, so a caller waiting for the
    // officer is not left hanging.
    t.Step();
    t.Step();
    EXPECT_TRUE(called);
}
