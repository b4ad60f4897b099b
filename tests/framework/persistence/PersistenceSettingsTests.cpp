/*
 * Loads PersistenceSettings assets from JSON held in memory and checks what their getters report.
 * The fixture registers the framework's types and the settings type on an engine that reads the
 * game's assets directory, so a provider name in the JSON can resolve to a shipped asset.
 * LoadSettings wraps the given fields in a source named Settings and loads that.
 */
#include "framework/FrameworkTypes.h"
#include "framework/persistence/PersistenceSettings.h"
#include "framework/persistence/TidemoorPersistenceProvider.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using Framework::PersistenceSettings;
using Testing::TestEngine;

namespace {

class PersistenceSettingsTest : public testing::Test
{
protected:
    PersistenceSettingsTest()
    {
        // Both registrations must precede a load, because the "type" text in the JSON is matched
        // to a registered type.
        Framework::RegisterFrameworkTypes(t.Engine());
        t.Engine().AssetTypes().Register<PersistenceSettings>("PersistenceSettings");
    }

    PersistenceSettings* LoadSettings(const std::string& fields)
    {
        t.Engine().GetResources().AddSource("Settings", R"({"type": "PersistenceSettings", "fields": )" + fields + "}");
        return t.Engine().GetResources().Load<PersistenceSettings>("Settings");
    }

    TestEngine t{TestEngine::Options{TIDEMOOR_ASSETS_DIR, true}};
    Testing::CapturingLogSink log;
};

} // namespace

TEST_F(PersistenceSettingsTest, ReadsTheGameProviderAssetAndTheFileNameParts)
{
    PersistenceSettings* settings = LoadSettings(R"({"_persistenceProvider": "TidemoorPersistenceProvider",
        "_overridePersistenceKey": true, "_persistenceKey": "Economy", "_versionName": "2", "_viewKey": "View"})");
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(dynamic_cast<Framework::TidemoorPersistenceProvider*>(settings->PersistenceProvider()), nullptr);
    EXPECT_TRUE(settings->OverridePersistenceKey());
    EXPECT_EQ(settings->PersistenceKey(), "Economy");
    EXPECT_EQ(settings->VersionName(), "2");
    EXPECT_EQ(settings->ViewKey(), "View") << "the module settings' own fields are read too";
    EXPECT_TRUE(settings->UsePersistence());
}

TEST_F(PersistenceSettingsTest, AProviderNameOfAnotherAssetIsAnError)
{
    t.Engine().GetResources().AddSource("NotAProvider", R"({"type": "PersistenceSettings", "fields": {}})");
    // NotAProvider does resolve, but to another PersistenceSettings, so the provider stays null
    // and an error is logged. The version name is the number 2 instead of a string, so it stays
    // empty.
    PersistenceSettings* settings = LoadSettings(R"({"_persistenceProvider": "NotAProvider", "_versionName": 2})");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->PersistenceProvider(), nullptr);
    EXPECT_EQ(settings->VersionName(), "");
    EXPECT_TRUE(log.Contains("is not a persistence provider"));
}
