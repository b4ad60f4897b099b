#include "game/scene/screens/CameraLock.h"
#include "support/TestEngine.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Game::CameraLock;

class CameraLockTest : public ::testing::Test
{
protected:
    std::unique_ptr<Testing::TestEngine> _engine = std::make_unique<Testing::TestEngine>();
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

// The holders belong to the engine they were taken in: the next engine (the next test, a scene
// of its own) starts with a free camera, and a holder that outlives its engine lets go quietly.
TEST_F(CameraLockTest, AHoldEndsWithItsEngine)
{
    CameraLock shop("Shop");
    shop.Take();
    ASSERT_TRUE(CameraLock::IsLocked());

    _engine.reset();
    EXPECT_FALSE(shop.IsTaken());
    EXPECT_FALSE(CameraLock::IsLocked()) << "no engine, no holders";
    shop.Take(); // no engine to take it in
    EXPECT_FALSE(shop.IsTaken());

    _engine = std::make_unique<Testing::TestEngine>();
    EXPECT_TRUE(CameraLock::Holders().empty());
    shop.Take();
    EXPECT_EQ(CameraLock::Holders(), std::vector<std::string>{"Shop"});
    _engine.reset();
    shop.Release(); // after its engine went
    EXPECT_FALSE(shop.IsTaken());
}

} // namespace
