#pragma once

#include "app/GameHost.h"
#include "support/HeadlessGame.h"

#include <memory>
#include <string_view>

#include <gtest/gtest.h>

namespace Economy::Generators {
class Generator;
class GeneratorsModule;
} // namespace Economy::Generators

namespace Game {
class ClosedGeneratorPanel;
class GeneratorPanel;
class GeneratorsView;
class OpenedGeneratorPanel;
} // namespace Game

namespace Testing {

/// The whole game on the shipped assets, headless, with the tower built.
class TowerFixture : public testing::Test, protected HeadlessGame
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Steps frames of 1/60 s for `seconds` of game time.
    void Advance(double seconds);
    /// Runs frames until the floor's panel is there (at most a second).
    bool WaitForPanel(size_t floor);

    Game::GeneratorsView& View() const { return *_view; }

    Game::GeneratorPanel& Floor(size_t index) const;
    Economy::Generators::Generator& Generator(size_t index) const;
    Economy::Generators::GeneratorsModule& Generators() const;
    Game::ClosedGeneratorPanel* Closed(size_t index) const;
    Game::OpenedGeneratorPanel* Opened(size_t index) const;
    /// Sets the coins (the currency and its counter) to `amount` and lets a frame pass.
    void SetCoins(double amount);
    double Coins() const;

    /// A click at the centre of a node, as the window gives it: press, a frame, release, a frame.
    bool ClickAt(std::string_view path);

    std::unique_ptr<App::GameHost> _host;
    Game::GeneratorsView* _view = nullptr;
};

} // namespace Testing
