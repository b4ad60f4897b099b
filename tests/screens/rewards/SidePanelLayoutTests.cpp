/*
 * Boots the game with all floors open and checks by rectangle that the HUD's side links cover
 * neither the floors' parts nor each other. The nodes are picked from a JSON dump of the UI tree
 * by a pattern on their path. The floors are compared only below a band worked out from the two
 * corner links.
 */
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "framework/modules/ModulesManager.h"
#include "platform/ui/UiTestHooks.h"
#include "support/HeadlessGame.h"

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

struct Shown
{
    std::string path;
    float x, y, w, h;

    // The comparisons are strict, so boxes that only touch don't overlap: one from x 0 to 10 and
    // one starting at x 10 are apart.
    bool Overlaps(const Shown& other) const
    {
        return x < other.x + other.w && other.x < x + w && y < other.y + other.h && other.y < y + h;
    }
};

// Takes a new dump on each call. The search matches anywhere in a path, so callers anchor their
// patterns with ^ and $; nodes without a positive width and height are left out.
std::vector<Shown> ShownNodes(const std::regex& path)
{
    std::vector<Shown> found;
    const nlohmann::json dump = nlohmann::json::parse(Platform::UI::UiTestHooks::DumpJson());
    for (const auto& node : dump.at("nodes"))
    {
        const std::string name = node.at("path").get<std::string>();
        const auto& r = node.at("rect");
        if (std::regex_search(name, path) && r.size() == 4 && r[2].get<float>() > 0.0f && r[3].get<float>() > 0.0f)
        {
            found.push_back({name, r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()});
        }
    }
    return found;
}

} // namespace

// With every floor open and the side links up, the links keep to the band under the counters
// (where the tower's sky is at its top): they cover no floor's name, income, level bar or
// buttons anywhere below it, so scrolling brings every floor clear of them.
TEST(SidePanelLayout, TheLinksLeaveTheFloorsBelowTheCountersBandUncovered)
{
    Testing::HeadlessGame game;
    auto host = game.Boot();
    auto* generators =
        dynamic_cast<Economy::Generators::GeneratorsModule*>(Framework::ModulesManager::Get("Generators"));
    ASSERT_NE(generators, nullptr);
    for (size_t i = 0; i < generators->Controller()->Generators().size(); i++)
    {
        generators->Controller()->GetGenerator(i)->SetLevel(1);
    }
    host->RunFor(3.0);

    const std::vector<Shown> links = ShownNodes(std::regex("^HUD/(LinksSidePanel/[A-Za-z]+Link|BoostLink)$"));
    ASSERT_GE(links.size(), 3u) << "the boost, the wheel and the calendar at least";
    const std::vector<Shown> screen = ShownNodes(std::regex("^HUD$"));
    ASSERT_EQ(screen.size(), 1u);
    const std::vector<Shown> counters = ShownNodes(std::regex("^HUD/(SidePanel/WatchVideosLink|BoostLink)$"));
    ASSERT_EQ(counters.size(), 2u);
    // Ends as the lower of the two bottom edges: corners ending at 120 and 150 give a band of 150.
    float band = 0.0f;
    for (const Shown& corner : counters)
    {
        band = std::max(band, corner.y + corner.h);
    }
    const std::vector<Shown> floors =
        ShownNodes(std::regex("^Floor[0-9]+_[A-Za-z]+/(OpenedPanel/(Name|Power|LevelBar|UpgradeButton)|ClosedPanel/"
                              "(ClosedName|BuyButton))$"));
    ASSERT_GE(floors.size(), 4u);
    for (const Shown& part : floors)
    {
        // With a band of 150 and a screen 1000 high, a part at y 140 is skipped, as is one ending
        // at 1010; one from 160 to 200 is compared.
        if (part.y < band || part.y + part.h > screen.front().h)
        {
            continue;
        }
        for (const Shown& link : links)
        {
            EXPECT_FALSE(link.Overlaps(part)) << link.path << " covers " << part.path;
        }
    }
    // The watch-videos link isn't matched by the links pattern, so it is added here for the
    // comparison of the links with one another.
    std::vector<Shown> all = links;
    all.push_back(ShownNodes(std::regex("^HUD/SidePanel/WatchVideosLink$")).at(0));
    for (size_t i = 0; i < all.size(); i++)
    {
        // Starting after i compares each pair once and no link with itself.
        for (size_t j = i + 1; j < all.size(); j++)
        {
            EXPECT_FALSE(all[i].Overlaps(all[j])) << all[i].path << " and " << all[j].path;
        }
    }
    Testing::HeadlessGame::Quit(*host);
}
