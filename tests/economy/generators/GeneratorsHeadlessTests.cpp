#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsSaveData.h"
#include "economy/generators/GeneratorsSettings.h"
#include "framework/config/ConfigRecord.h"
#include "framework/modules/ModulesManager.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

using Economy::Generators::GeneratorsModule;

namespace {

constexpr std::string_view kLevelConditionName = "com.Orvanta.VantrelFramework.Generators.GeneratorLevelConditionConfig";

/// Until the game registers its own generator-level condition, the tower's auto-collect needs a
/// stand-in that completes when the floor reaches the level. The game's registration, which runs
/// at boot after this, replaces it.
class LevelConditionStandIn final : public Framework::ICondition
{
public:
    LevelConditionStandIn(std::string module, std::string generator, double level)
        : _module(std::move(module))
        , _generator(std::move(generator))
        , _level(level)
    {
    }
    class Controller final : public Framework::IConditionController
    {
    public:
        Controller(Economy::Generators::Generator* generator, double level)
            : _generator(generator)
            , _level(level)
        {
        }
        Platform::Sink<IConditionController&> OnProgress() override { return Platform::Sink<IConditionController&>(_onProgress); }
        Platform::Sink<IConditionController&> OnComplete() override { return Platform::Sink<IConditionController&>(_onComplete); }
        double Progress() const override { return _generator != nullptr ? _generator->Level() : 0.0; }
        double CompleteValue() const override { return _level; }
        bool Check() override { return Progress() >= _level; }
        bool Start() override
        {
            if (Check() || _generator == nullptr)
            {
                return Check();
            }
            _subscription = _generator->OnLevelChange().Subscribe([this](uint32_t) {
                if (Check())
                {
                    _subscription.Reset();
                    _onComplete.Raise(*this);
                }
            });
            return false;
        }
        void Stop() override { _subscription.Reset(); }
        void Reset() override {}
        void Dispose() override
        {
            Stop();
            _onProgress.Clear();
            _onComplete.Clear();
        }

    private:
        Economy::Generators::Generator* _generator;
        double _level;
        Platform::Subscription _subscription;
        Platform::Event<IConditionController&> _onProgress;
        Platform::Event<IConditionController&> _onComplete;
    };
    std::unique_ptr<Framework::IConditionController> GetController() override
    {
        auto* module = dynamic_cast<GeneratorsModule*>(Framework::ModulesManager::Get(_module));
        auto* model = module != nullptr ? module->Settings().GetByKey(_generator) : nullptr;
        return std::make_unique<Controller>(model != nullptr ? model->Controller() : nullptr, _level);
    }
    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override { return nullptr; }

private:
    std::string _module;
    std::string _generator;
    double _level;
};

class LevelConditionStandInConfig final : public Framework::IConditionConfig
{
public:
    static constexpr std::string_view kTypeName = kLevelConditionName;
    std::string_view TypeName() const override { return kTypeName; }
    bool Read(const Platform::FieldReader& data) override
    {
        data.Read("generatorsModule", _module);
        data.Read("generator", _generator);
        auto equation = Framework::EquationConfig::Read(data.Child("levelNeededEquation")).Get();
        const double none[1] = { 0.0 };
        _level = equation != nullptr ? equation->Calc(std::span<const double>(none, 0)) : 0.0;
        return true;
    }
    void Write(Platform::FieldWriter& /*data*/) const override {}
    std::unique_ptr<Framework::ICondition> Get() const override
    {
        return std::make_unique<LevelConditionStandIn>(_module, _generator, _level);
    }

private:
    std::string _module;
    std::string _generator;
    double _level = 0.0;
};

class GeneratorsHeadless : public testing::Test
{
protected:
    void SetUp() override
    {
        Framework::ConfigTypeRegistry::Instance().Register<LevelConditionStandInConfig>();
    }

    std::unique_ptr<App::GameHost> Boot()
    {
        App::HostOptions options;
        options.assetsDir = TIDEMOOR_ASSETS_DIR;
        options.dataDir = data.Path();
        options.inlineWorker = true;
        options.wallClock = &wall;
        auto host = std::make_unique<App::GameHost>(options);
        EXPECT_TRUE(host->Boot());
        return host;
    }

    /// Runs until the main scene's modules have loaded.
    static void RunUntilLoaded(App::GameHost& host)
    {
        auto* manager = host.GetEngine().GetResources().Load<Framework::ModulesManager>("MainModules");
        ASSERT_NE(manager, nullptr);
        for (int i = 0; i < 1000 && !manager->IsLoaded(); i++)
        {
            host.Step();
        }
        ASSERT_TRUE(manager->IsLoaded());
    }

    static GeneratorsModule& Tower() { return *dynamic_cast<GeneratorsModule*>(Framework::ModulesManager::Get("Generators")); }
    static Economy::CurrencyController& Coins() { return *Tower().Settings().CollectCurrency(); }

    static void Quit(App::GameHost& host)
    {
        host.GetEngine().GetApplication().Quit();
        host.Step();
    }

    Testing::TempDir data;
    Platform::ManualWallClock wall;
};

TEST_F(GeneratorsHeadless, AnHourAloneOwnsTheStartingStateAndLeavesBothSaveFiles)
{
    auto host = Boot();
    host->RunFor(3600.0);
    EXPECT_GE(host->GetEngine().GetTime().RealtimeSinceStartup(), 3600.0);
    GeneratorsModule& tower = Tower();
    ASSERT_NE(tower.Controller(), nullptr);
    ASSERT_GE(tower.Controller()->Generators().size(), 10u);
    for (const auto& floor : tower.Controller()->Generators())
    {
        EXPECT_EQ(floor->Level(), 0u) << floor->Model().Key();
    }
    EXPECT_EQ(Coins().Value(), 10.0);
    EXPECT_EQ(tower.Controller()->GetGenerator(0)->UpgradeCost(), 10.0) << "the starting coins buy the first floor";
    Quit(*host);
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "Generators_2.gd"));
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "Economy_2.gd"));
}

TEST_F(GeneratorsHeadless, ASecondRunLaterGrowsTheCoinsByTheCappedOfflineIncome)
{
    double coinsAtQuit = 0.0;
    float maxOffline = 0.0f;
    {
        auto host = Boot();
        RunUntilLoaded(*host);
        // Ten levels of the first floor hire its auto-collect.
        Coins().Set(1e6);
        auto& guppies = *Tower().Controller()->GetGenerator(0);
        ASSERT_TRUE(guppies.Upgrade());
        guppies.SetNextUpgradeLevels(9);
        ASSERT_TRUE(guppies.Upgrade());
        ASSERT_NE(guppies.Model().AutoCollectCondition(), nullptr);
        ASSERT_EQ(guppies.Level(), 10u);
        ASSERT_TRUE(guppies.AutoCollect());
        host->RunFor(2.0);
        maxOffline = Tower().Settings().MaxOfflineTime();
        Quit(*host);
        coinsAtQuit = Coins().Value();
    }
    std::ifstream file(data.Path() / "Generators_2.gd", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Economy::Generators::GeneratorsSaveData saved;
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(bytes), saved));
    ASSERT_EQ((*saved._list)[0]._level, 10u);
    const double countdown = (*saved._list)[0]._nextGenerationTimeLeft;

    wall.Advance(3.0 * maxOffline);
    auto host = Boot();
    RunUntilLoaded(*host);
    // Level 10 pays (1 + 10) × 2 every second: the first batch when the saved countdown runs
    // out, then one a second up to the cap.
    const double batches = std::floor((maxOffline - countdown) / 1.0) + 1.0;
    EXPECT_NEAR(Coins().FrameCurrencyValue() - coinsAtQuit, batches * 22.0, 2 * 22.0);
    EXPECT_GT(batches, 7000.0);
}

} // namespace
