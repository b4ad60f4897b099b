#pragma once

#include "economy/currencies/EconomyPersistenceManager.h"
#include "economy/currencies/EconomySaveData.h"
#include "economy/generators/GeneratorsFixture.h"
#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeModule.h"
#include "economy/prestige/PrestigePersistenceManager.h"
#include "economy/prestige/PrestigeSaveData.h"
#include "economy/prestige/PrestigeSettings.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Testing {

/// An equation given as a function of its variables.
class FunctionEquation final : public Framework::IEquation
{
public:
    explicit FunctionEquation(std::function<double(std::span<const double>)> f)
        : _f(std::move(f))
    { }

    double Calc(std::span<const double> vars) const override { return _f(vars); }

    std::unique_ptr<Framework::IEquationConfig> GetConfig() const override { return nullptr; }

private:
    std::function<double(std::span<const double>)> _f;
};

inline std::unique_ptr<Framework::IEquation> Constant(double value)
{
    return std::make_unique<FunctionEquation>([value](std::span<const double>) { return value; });
}

/// The first variable (0 without one).
inline std::unique_ptr<Framework::IEquation> Identity()
{
    return std::make_unique<FunctionEquation>([](std::span<const double> v) { return v.empty() ? 0.0 : v[0]; });
}

/// The second variable as is (the exchange-to-prestige conversion of a test).
inline std::unique_ptr<Framework::IEquation> SecondVariable()
{
    return std::make_unique<FunctionEquation>([](std::span<const double> v) { return v.size() < 2 ? 0.0 : v[1]; });
}

/// An action that counts its executions.
class CountingAction final : public Framework::IAction
{
public:
    class Controller final : public Framework::IActionController
    {
    public:
        explicit Controller(int& runs)
            : _runs(runs)
        { }

        bool Execute(std::span<const double>) override
        {
            _runs++;
            return true;
        }

    private:
        int& _runs;
    };

    std::unique_ptr<Framework::IActionController> GetController() override
    {
        return std::make_unique<Controller>(runs);
    }

    std::unique_ptr<Framework::IActionConfig> GetConfig() const override { return nullptr; }

    int runs = 0;
};

/// The tower of GeneratorsFixture with prestige ("Prestige", saved as "Prestige_2.gd") on top:
/// pearls are the prestige currency and coins the exchange currency. The conversions are the
/// identity by default (one pearl per coin spent, and back), the income factor 0.01, the minimum
/// factor 1. Tests change `settings` before `StartPrestige`.
class PrestigeFixture : public GeneratorsFixture
{
public:
    PrestigeFixture()
    {
        auto& resources = t.Engine().GetResources();
        resources.AddSource("PrestigeSettings", R"({"type": "PrestigeSettings", "fields": {
            "_persistenceProvider": "TidemoorPersistenceProvider", "_versionName": "2",
            "_prestigeCurrency": "PearlsCurrency", "_exchangeCurrency": "CoinsCurrency"}})");
        resources.AddSource(
            "Prestige",
            R"({"type": "PrestigeModule", "fields": {"_settings": "PrestigeSettings", "_generators": "Generators"}})");
        prestige = resources.Load<Economy::Prestige::PrestigeModule>("Prestige");
        settings = &prestige->Settings();
        settings->SetEquations(SecondVariable(), SecondVariable(), Constant(0.01), Constant(1.0));
    }

    /// Starts economy and tower, then sets prestige up (on that tower) and initialises it.
    void StartPrestige()
    {
        Start();
        prestige->SetGenerators(module);
        bool setUp = false;
        prestige->Setup(manager, [&] { setUp = true; });
        t.StepUntil([&] { return setUp; });
        bool initialised = false;
        prestige->Init([&] { initialised = true; });
        t.StepUntil([&] { return initialised; });
    }

    Economy::Prestige::PrestigeController& Controller() { return *prestige->Controller(); }

    std::filesystem::path PrestigeFile() const { return t.DataDir() / "Prestige_2.gd"; }

    void WritePrestigeRecord(int count, double spent, double last) const
    {
        Economy::Prestige::PrestigeSaveData data;
        data._prestigeCount = count;
        data._currentExchangeCurrency = spent;
        data._lastPrestigeCurrency = last;
        WriteBytes(PrestigeFile(), Framework::MsgPackEncode(data));
    }

    /// An economy file holding these amounts, as a previous run would have left it.
    void WriteEconomyRecord(double coinsHeld, double pearlsHeld) const
    {
        Economy::EconomySaveData data;
        data.SetCurrencies(Economy::EconomySaveData::CurrencyList{
            Economy::CurrencyData(std::string("Coins"), coinsHeld),
            Economy::CurrencyData(std::string("Pearls"), pearlsHeld)});
        WriteBytes(t.DataDir() / "Economy_2.gd", Framework::MsgPackEncode(data));
    }

    static void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    /// Spends coins the way a player does: the change is published at the next late update.
    void Spend(double amount)
    {
        coins->Add(amount);
        t.Step();
        coins->Substract(amount);
        t.Step();
    }

    Economy::Prestige::PrestigeModule* prestige = nullptr;
    Economy::Prestige::PrestigeSettings* settings = nullptr;
};

} // namespace Testing
