#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

// The engine layer's folders reach the engine only through the host interfaces it implements;
// an include of the engine's own folder from below would bring the upward arrow back.
TEST(Layering, NoEngineLayerFileOutsideTheAppFolderIncludesIt)
{
    const fs::path platform = fs::path(TIDEMOOR_ASSETS_DIR).parent_path() / "src" / "platform";
    ASSERT_TRUE(fs::is_directory(platform)) << platform;
    std::vector<std::string> offenders;
    for (const auto& entry : fs::recursive_directory_iterator(platform))
    {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")
            || fs::relative(path, platform).begin()->string() == "app")
        {
            continue;
        }
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line))
        {
            if (line.rfind("#include", 0) == 0 && line.find("platform/app/") != std::string::npos)
            {
                offenders.push_back(fs::relative(path, platform).string() + ": " + line);
            }
        }
    }
    EXPECT_TRUE(offenders.empty()) << testing::PrintToString(offenders);
}
