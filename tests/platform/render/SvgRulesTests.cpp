/*
 * Checks the SVG assets against a set of rules about what the vector loader handles. One text
 * scanner turns a file's contents into a list of fault messages. The first test feeds that scanner
 * small inline documents with known fault counts; the second runs it over the files found under
 * the assets directory, together with a header read and a check that no two files share a stem.
 * The second test collects its findings in one report string and compares it with the empty string
 * at the end, so one run shows them together.
 */
#include "platform/render/SpriteCache.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
// Directory iteration has no specified order, so the paths are sorted. That keeps the report
// stable between machines and makes the first path in sorted order the one that holds a contested
// sprite key.
std::vector<std::filesystem::path> SvgFiles()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TIDEMOOR_ASSETS_DIR))
    {
        if (entry.is_regular_file() && entry.path().extension() == ".svg")
        {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A file that can't be opened yields an empty string, which then shows up as a missing viewBox
// rather than passing unnoticed.
std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// What the vector loader would silently get wrong in one file's text; empty when nothing.
std::vector<std::string> Faults(const std::string& text)
{
    std::vector<std::string> faults;
    // These are plain substring searches, so each entry adds at most one fault however often it
    // occurs, and a longer name with the same beginning matches too.
    for (const char* dropped : {"<use", "<clipPath", "<mask", "<filter", "<text", "spreadMethod"})
    {
        if (text.find(dropped) != std::string::npos)
        {
            faults.push_back(std::string("uses ") + dropped + " (dropped by the loader)");
        }
    }
    // Matches just the opening tag, up to its first '>', so the coordinates of other shapes, which
    // may be plain numbers, are not examined.
    static const std::regex gradient(R"(<(linearGradient|radialGradient)\b[^>]*>)");
    // The leading whitespace stops a short name such as r from matching the tail of a longer
    // attribute. The backslash before the last quote keeps the raw string from ending there.
    static const std::regex coordinate(R"(\s(x1|y1|x2|y2|cx|cy|r|fx|fy)\s*=\s*"([^"]*)\")");
    for (auto tag = std::sregex_iterator(text.begin(), text.end(), gradient); tag != std::sregex_iterator(); ++tag)
    {
        const std::string tagText = tag->str();
        for (auto attribute = std::sregex_iterator(tagText.begin(), tagText.end(), coordinate);
             attribute != std::sregex_iterator();
             ++attribute)
        {
            const std::string value = (*attribute)[2].str();
            // Only coordinates that are written out are judged; an absent one passes. For example,
            // x1="0" y2="1" gives two faults, while cx="5" r="50%" gives one.
            if (value.empty() || value.back() != '%')
            {
                faults.push_back("gradient coordinate " + (*attribute)[1].str() + "=\"" + value + "\" is not in %");
            }
        }
    }
    // The two captured groups are the viewBox's width and height, the third and fourth numbers. A
    // minus sign is accepted just in the first two.
    static const std::regex viewBox(
        R"re(<svg\b[^>]*\sviewBox\s*=\s*"\s*[-0-9.]+[ ,]+[-0-9.]+[ ,]+([0-9.]+)[ ,]+([0-9.]+)\s*")re");
    std::smatch box;
    if (!std::regex_search(text, box, viewBox))
    {
        faults.push_back("the root element has no viewBox of four numbers");
    }
    else
    {
        // A width or height unlike the viewBox would make the loader rasterise at another size.
        static const std::regex width(R"re(<svg\b[^>]*\swidth\s*=\s*"([0-9.]+)(px)?")re");
        static const std::regex height(R"re(<svg\b[^>]*\sheight\s*=\s*"([0-9.]+)(px)?")re");
        std::smatch w;
        std::smatch h;
        // Group 1 is compared with the viewBox width, so width 20 against "0 0 10 10" is a fault.
        // A missing width, or one in a unit other than px, doesn't match and is skipped.
        if (std::regex_search(text, w, width) && std::stof(w[1].str()) != std::stof(box[1].str()))
        {
            faults.push_back("width differs from the viewBox");
        }
        if (std::regex_search(text, h, height) && std::stof(h[1].str()) != std::stof(box[2].str()))
        {
            faults.push_back("height differs from the viewBox");
        }
    }
    return faults;
}
} // namespace

TEST(SvgRules, TheCheckFindsEachThingTheLoaderWouldGetWrong)
{
    struct Case
    {
        const char* text;
        size_t faults;
    };

    // The number beside each document is the total of faults, not of kinds: two bare coordinates
    // in one gradient count as 2.
    const std::vector<Case> cases = {
        {R"(<svg viewBox="0 0 10 10"><linearGradient id="g" x1="0%" y2="100%"/><rect/></svg>)", 0},
        {R"(<svg viewBox="0 0 10 10"><linearGradient id="g" x1="0" y2="1"/></svg>)", 2},
        {R"(<svg viewBox="0 0 10 10"><radialGradient id="g" cx="5" r="50%"/></svg>)", 1},
        {R"(<svg viewBox="0 0 10 10"><use href="#a"/><clipPath/><mask/><filter/><text>x</text></svg>)", 5},
        {R"(<svg viewBox="0 0 10 10"><linearGradient spreadMethod="pad"/></svg>)", 1},
        {R"(<svg width="10" height="10"><rect/></svg>)", 1},
        {R"(<svg width="20" height="10" viewBox="0 0 10 10"><rect/></svg>)", 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Faults(c.text).size(), c.faults) << c.text;
    }
}

TEST(SvgRules, EverySpriteInTheAssetsFollowsTheLoadersRules)
{
    const auto files = SvgFiles();
    // Without this, an empty or wrong assets directory would let the loop run zero times and the
    // test pass.
    ASSERT_FALSE(files.empty());
    std::map<std::string, std::filesystem::path> keys;
    std::ostringstream report;
    for (const auto& file : files)
    {
        for (const std::string& fault : Faults(ReadAll(file)))
        {
            report << file.lexically_relative(TIDEMOOR_ASSETS_DIR).string() << ": " << fault << "\n";
        }
        Platform::Render::Sprite sprite;
        if (!Platform::Render::SpriteCache::ReadHeader(file, sprite))
        {
            report << file.lexically_relative(TIDEMOOR_ASSETS_DIR).string() << ": size unreadable\n";
        }
        // The key is the file name without directory or extension, so the same name in two folders
        // clashes. A failed emplace leaves the first path in place, and the report names it
        // through the returned iterator.
        auto [at, inserted] = keys.emplace(file.stem().string(), file);
        if (!inserted)
        {
            report << file.lexically_relative(TIDEMOOR_ASSETS_DIR).string() << ": sprite key also used by "
                   << at->second.lexically_relative(TIDEMOOR_ASSETS_DIR).string() << "\n";
        }
    }
    EXPECT_EQ(report.str(), "");
}
