#include "game/scene/screens/CameraLock.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "support/ScreenFixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using Game::ViewManager;

// The waiting overlay covers the tower while a purchase or an advert is under way: it holds the
// camera but is no screen of the stack, so the back key goes past it.
TEST(WaitingOverlay, HoldsTheCameraOffTheStackUntilHidden)
{
    Testing::ScreenFixture screens;
    Game::ScreenView* waiting = Game::ScreenView::Find("Waiting");
    ASSERT_NE(waiting, nullptr);
    waiting->Show();
    screens.Advance(0.5);
    ASSERT_TRUE(waiting->IsVisible());
    EXPECT_TRUE(ViewManager::CurrentScreens().empty());
    EXPECT_EQ(Game::CameraLock::Holders(), std::vector<std::string>{"Waiting"});

    screens.PressBack();
    screens.Advance(0.5);
    EXPECT_TRUE(waiting->IsVisible()) << "the back key asks to quit instead";
    ASSERT_EQ(ViewManager::CurrentScreens().size(), 1u);
    ViewManager::CurrentScreens().back()->Hide();
    screens.Advance(0.5);
    EXPECT_EQ(Game::CameraLock::Holders(), std::vector<std::string>{"Waiting"});

    waiting->Hide();
    screens.Advance(0.5);
    EXPECT_EQ(waiting->ScreenInstance(), nullptr);
    EXPECT_FALSE(Game::CameraLock::IsLocked());
}
