#include "game/scene/screens/CameraLock.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Game::CameraLock;

class CameraLockTest : public ::testing::Test
{
protected:
    void SetUp() override { CameraLock::ReleaseAll(); }

    void TearDown() override { CameraLock::ReleaseAll(); }
};

// The bottom menu lets go as its close starts, the waiting overlay is no screen of the stack:
// the camera follows the holders, not the stack.
TEST_F(CameraLockTest, TheCameraMovesOnlyOnceNoHolderKeepsIt)
{
    std::vector<bool> changes;
    auto sub = CameraLock::OnChange().Subscribe([&](bool locked) { changes.push_back(locked); });
    CameraLock menu("Menu");
    CameraLock shop("Shop");
    auto waiting = std::make_unique<CameraLock>("Waiting");

    menu.Take();
    shop.Take();
    shop.Take(); // twice is once
    waiting->Take();
    EXPECT_EQ(CameraLock::Holders(), (std::vector<std::string>{"Menu", "Shop", "Waiting"}));

    menu.Release();
    EXPECT_TRUE(CameraLock::IsLocked()) << "the shop is still open";
    shop.Release();
    shop.Release();
    EXPECT_TRUE(CameraLock::IsLocked()) << "the waiting overlay still covers the tower";
    waiting.reset(); // a holder that goes lets go
    EXPECT_FALSE(CameraLock::IsLocked());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    // After the scene forgot every holder, a holder that takes its lock again locks the camera.
    shop.Take();
    CameraLock::ReleaseAll();
    EXPECT_FALSE(CameraLock::IsLocked());
    EXPECT_FALSE(shop.IsTaken());
    shop.Take();
    EXPECT_TRUE(CameraLock::IsLocked());
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false, true}));
}

} // namespace
