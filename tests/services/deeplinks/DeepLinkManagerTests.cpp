/*
 * Sends deep links to a real DeepLinkManager in a small engine and checks which of its two events
 * are raised and what is logged. The fixture adds the manager and counts events through two
 * subscriptions it owns; a table of links then runs one test per row. The last test covers the
 * link the game was launched with, which has to wait for the modules and is handled once per run.
 */
#include "framework/modules/ModulesManager.h"
#include "services/ServicesFixture.h"
#include "services/deeplinks/DeepLinkManager.h"

#include <ostream>
#include <string>

using Services::DeepLinks::DeepLinkManager;

namespace {

// One row of the link table: the two numbers are how often each event must be raised.
struct LinkCase
{
    const char* name;
    std::string url;
    int sales;
    int specialEvent;
};

// Prints the row's name in failure messages instead of the raw bytes of the struct.
void PrintTo(const LinkCase& c, std::ostream* out)
{
    *out << c.name;
}

class DeepLinks : public Testing::ServicesFixture
{
protected:
    // Without a modules manager the new component has no modules to wait for. A second call
    // replaces both subscriptions, so the counters then follow the newest manager, but they keep
    // their old values.
    DeepLinkManager& AddManager(Framework::ModulesManager* modules = nullptr)
    {
        auto& manager = engine.Engine().CreateGameObject("Links").AddComponent<DeepLinkManager>();
        manager.SetModulesManager(modules);
        salesSubscription = manager.OnSalesDeepLink().Subscribe([this]() { sales++; });
        eventSubscription = manager.OnSpecialEventDeepLink().Subscribe([this]() { specialEvents++; });
        return manager;
    }

    int sales = 0;
    int specialEvents = 0;
    Platform::Subscription salesSubscription;
    Platform::Subscription eventSubscription;
};

class DeepLinkTable : public DeepLinks, public testing::WithParamInterface<LinkCase>
{ };

TEST_P(DeepLinkTable, RaisesOnlyTheRecognisedPlace)
{
    AddManager();
    engine.Step();
    engine.Engine().GetApplication().NotifyDeepLink(GetParam().url);
    EXPECT_EQ(sales, GetParam().sales);
    EXPECT_EQ(specialEvents, GetParam().specialEvent);
    // A link that raises nothing must still leave a warning, so refused links are not silent.
    if (GetParam().sales + GetParam().specialEvent == 0)
    {
        EXPECT_TRUE(log.Contains("[WARN][DeepLinkManager]"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeepLinkTable,
    testing::Values(
        LinkCase{"Sales", "tidemoor-idle://sales", 1, 0}, LinkCase{"TrailingSlash", "tidemoor-idle://sales/", 1, 0},
        LinkCase{"LeadingSlash", "tidemoor-idle:///sales", 1, 0},
        LinkCase{"SpecialEvent", "tidemoor-idle://special-event", 0, 1},
        LinkCase{"Query", "tidemoor-idle://sales?from=push", 0, 0},
        LinkCase{"OtherScheme", "https://tidemoor.game/sales", 0, 0},
        LinkCase{"SchemeLater", "evil:tidemoor-idle://sales", 0, 0},
        LinkCase{"UnknownPath", "tidemoor-idle://shop", 0, 0}, LinkCase{"Empty", "", 0, 0},
        LinkCase{"TooLong", "tidemoor-idle://sales" + std::string(3000, '/'), 0, 0}),
    [](const testing::TestParamInfo<LinkCase>& row) { return std::string(row.param.name); });

TEST_F(DeepLinks, ALinkIsLoggedAsPlainTextOnOneLine)
{
    AddManager();
    engine.Step();
    // The braces must come out unchanged and not be read as format fields, while the line break
    // becomes a question mark. Otherwise the link could start a log line of its own.
    engine.Engine().GetApplication().NotifyDeepLink("tidemoor-idle://{0}{1}\n[ERROR] forged");
    EXPECT_TRUE(log.Contains("[EVENT][DeepLinkManager] Deep link received => tidemoor-idle://{0}{1}?[ERROR] forged"));
}

TEST_F(DeepLinks, TheLaunchLinkWaitsForTheModulesAndIsHandledOncePerRun)
{
    auto& modules = Make<Framework::ModulesManager>("MainModules");
    engine.Engine().GetApplication().SetLaunchUrl("tidemoor-idle://sales");
    auto& first = AddManager(&modules);
    engine.Step();
    EXPECT_TRUE(log.Contains("[EVENT][DeepLinkManager] Opened from deep link => tidemoor-idle://sales"));
    // One frame is enough to log the launch link but not to raise its event, because the modules
    // have not been loaded yet.
    EXPECT_EQ(sales, 0);
    modules.Load();
    ASSERT_TRUE(engine.StepUntil([&modules]() { return modules.IsLoaded(); }));
    EXPECT_EQ(sales, 1);
    EXPECT_TRUE(DeepLinkManager::StartDeepLinkProcessed());

    // Back in the scene after a special event: a new manager does not raise it again.
    engine.Engine().Destroy(first.GetGameObject());
    engine.Step();
    // The first handling left the counter at 1, so it is cleared before the second manager gets
    // its chance.
    sales = 0;
    AddManager(&modules);
    engine.Step();
    EXPECT_EQ(sales, 0);
}

} // namespace
