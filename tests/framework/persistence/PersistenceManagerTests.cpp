#include "framework/persistence/PersistenceManager.h"

#include "framework/persistence/PersistenceFakes.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using Testing::InMemoryPersistenceProvider;
using Testing::SampleModule;
using Testing::SamplePersistenceManager;

class PersistenceManagerTest : public testing::Test
{
protected:
    PersistenceManagerTest()
    {
        settings.SetPersistenceProvider(&provider);
        settings.SetVersionName("2");
    }
    Testing::TestEngine t;
    InMemoryPersistenceProvider provider;
    Framework::PersistenceSettings settings;
    SampleModule module;
};

TEST_F(PersistenceManagerTest, FirstDataWithoutAFileIsANewRecord)
{
    SamplePersistenceManager manager(module, settings);
    EXPECT_EQ(manager.Data(), Testing::SampleSaveData {});
    EXPECT_TRUE(provider.files.empty());
    EXPECT_EQ(manager.Filename(), t.DataDir() / "Sample_2.gd");
}
