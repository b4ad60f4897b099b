// Prints the economy table of the README from the shipped tower: each floor's cycle, first batch,
// price and cost factor from its assets, and when the scripted player (collects every waiting
// batch, buys the cheapest affordable level, 60 frames a second) opens it. After a re-balance:
//   ./build/dev/bench/BalanceTable [--hours H] > table.md
#include "BenchSupport.h"
#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorCostEquation.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsSettings.h"
#include "framework/modules/ModulesManager.h"
#include "support/ScriptedPlayer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

/// 5.3, 15, 1.1 K, 240 K, 3.2 B: two significant figures below ten, whole numbers above.
std::string Short(double value)
{
    // Each step is a factor of a thousand; the loop stops at the last entry, so the index stays
    // inside the array and a huge value keeps its extra digits: 1e16 prints as "10000 T".
    static const char* const kSuffixes[] = {"", " K", " M", " B", " T"};
    int suffix = 0;
    while (value >= 1000.0 && suffix < 4)
    {
        value /= 1000.0;
        suffix++;
    }
    char text[32];
    // Rounding comes before the choice of format, so 9.96 becomes 10.0 and prints as "10", not
    // "10.0". A value that rounds to a whole number also drops its decimal: 3.04 prints as "3".
    const double tenth = std::round(value * 10.0) / 10.0;
    if (tenth < 10.0 && tenth != std::floor(tenth))
    {
        std::snprintf(text, sizeof text, "%.1f%s", tenth, kSuffixes[suffix]);
    }
    else
    {
        std::snprintf(text, sizeof text, "%.0f%s", std::round(value), kSuffixes[suffix]);
    }
    return text;
}

std::string Duration(double seconds)
{
    char text[32];
    if (seconds < 120.0)
    {
        std::snprintf(text, sizeof text, "%.0f s", seconds);
    }
    else if (seconds < 3600.0)
    {
        std::snprintf(text, sizeof text, "%.1f min", seconds / 60.0);
    }
    else
    {
        std::snprintf(text, sizeof text, "%.1f h", seconds / 3600.0);
    }
    return text;
}

// One row of the table, copied out of the game so that it outlives the host.
struct Floor
{
    std::string key;
    double cycle = 0.0;
    double batch = 0.0;
    double price = 0.0;
    // Stays 0 when the floor's cost equation is of another type than GeneratorCostEquation.
    double factor = 0.0;
    // Game seconds until the floor was owned; negative means not opened so far.
    double openedAt = -1.0;
};

} // namespace

int main(int argc, char** argv)
{
    double hours = 3.0;
    for (int i = 1; i < argc; i++)
    {
        const std::string arg = argv[i];
        if (arg == "--hours" && i + 1 < argc)
        {
            // Text that is no number parses as 0, which the range check below turns away.
            hours = std::strtod(argv[++i], nullptr);
        }
        else
        {
            std::fprintf(stderr, "Usage: BalanceTable [--hours H]   (H: game hours to simulate, default 3)\n");
            return 2;
        }
    }
    // Written as a negated range so that NaN, which strtod accepts and which fails every
    // comparison, is refused too. The upper limit also keeps the frame count below, at most
    // 10,368,000, within an int.
    if (!(hours > 0.0 && hours <= 48.0))
    {
        std::fprintf(stderr, "--hours takes a number of hours above 0 and at most 48\n");
        return 2;
    }

    Bench::QuietLog quiet;
    const std::filesystem::path data = Bench::ScratchDataDir("balance");
    std::vector<Floor> floors;
    {
        App::HostOptions options;
        options.assetsDir = TIDEMOOR_ASSETS_DIR;
        options.dataDir = data;
        options.inlineWorker = true;
        auto host = std::make_unique<App::GameHost>(options);
        host->Boot();
        auto* manager = host->GetEngine().GetResources().Load<Framework::ModulesManager>("MainModules");
        // Loading moves on as frames run, so the wait steps the host, for at most 1000 frames.
        for (int i = 0; i < 1000 && !manager->IsLoaded(); i++)
        {
            host->Step();
        }
        auto* module =
            dynamic_cast<Economy::Generators::GeneratorsModule*>(Framework::ModulesManager::Get("Generators"));
        if (module == nullptr || module->Controller() == nullptr || module->Settings().PurchaseCurrency() == nullptr)
        {
            std::fprintf(stderr, "The shipped game has no tower to play\n");
            return 1;
        }
        auto& tower = *module->Controller();
        const auto& coins = *module->Settings().PurchaseCurrency();
        // Read before the player's first move, so the figures are those of the tower at its start,
        // not after purchases.
        for (const auto& generator : tower.Generators())
        {
            Floor floor;
            floor.key = generator->Model().Key();
            floor.cycle = generator->Rate();
            floor.batch = generator->NextLevelPower();
            floor.price = generator->UpgradeCost();
            if (const auto* cost = dynamic_cast<const Economy::Generators::GeneratorCostEquation*>(
                    generator->Model().UpgradeCostEquation()))
            {
                floor.factor = cost->FactorMultCost();
            }
            floor.openedAt = generator->IsOwned() ? 0.0 : -1.0;
            floors.push_back(floor);
        }
        // Sixty frames to the game second: the default 3 hours make 648,000 frames.
        const int frames = static_cast<int>(hours * 3600.0 * 60.0);
        for (int frame = 1; frame <= frames; frame++)
        {
            (void)Testing::PlayTowerFrame(tower, coins);
            host->Step();
            bool allOpen = true;
            // Rows and generators pair up by index, since the rows were filled in the order of
            // this same list. Ownership is checked after the step, and only the first frame that
            // finds a floor owned is kept: frame 90 is recorded as 1.5 seconds.
            for (size_t i = 0; i < floors.size(); i++)
            {
                if (floors[i].openedAt < 0.0 && tower.Generators()[i]->IsOwned())
                {
                    floors[i].openedAt = frame / 60.0;
                }
                allOpen = allOpen && floors[i].openedAt >= 0.0;
            }
            // Nothing is left to record once every floor is open, so the remaining hours are not
            // played.
            if (allOpen)
            {
                break;
            }
        }
        // The host goes before its data folder is deleted, because quitting may still save there.
        // The references to the tower and its coins must not be used after this.
        host.reset();
    }
    std::filesystem::remove_all(data);

    std::printf("| Floor | Key | Cycle | Batch at lvl 1 | Income/s at lvl 1 | Price | Cost factor | Opened at |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (size_t i = 0; i < floors.size(); i++)
    {
        const Floor& f = floors[i];
        // The order of the cases matters: the negative mark is caught first, then a first floor
        // owned within a second shows its price as the starting coins, and the others show their
        // time.
        const std::string opened = f.openedAt < 0.0 ? "later"
            : i == 0 && f.openedAt < 1.0            ? "start (" + Short(f.price) + " coins)"
                                                    : Duration(f.openedAt);
        // Income is the batch over the cycle, so a batch of 5 every 2 seconds shows 2.5; a cycle
        // of zero shows 0 instead of dividing. The temporary strings live until the call ends,
        // which keeps their c_str pointers valid.
        std::printf(
            "| %zu | %s | %s s | %s | %s | %s | %.2f | %s |\n",
            i + 1,
            f.key.c_str(),
            Short(f.cycle).c_str(),
            Short(f.batch).c_str(),
            Short(f.cycle > 0.0 ? f.batch / f.cycle : 0.0).c_str(),
            Short(f.price).c_str(),
            f.factor,
            opened.c_str());
    }
    return 0;
}
