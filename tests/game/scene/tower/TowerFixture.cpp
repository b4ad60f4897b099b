/*
 * Boots the headless game for the tower tests and gives them short ways to its floors, generators
 * and coins. SetUp must succeed first, because the accessors reach through the host and the view
 * it stores without checking them. Game time moves only when a frame is stepped, which Advance,
 * WaitForPanel and SetCoins do for the caller. Closed and Opened look at the floor's current panel
 * on each call, so their answers change when a floor is bought.
 */
#include "TowerFixture.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/tower/ClosedGeneratorPanel.h"
#include "game/scene/tower/GeneratorPanel.h"
#include "game/scene/tower/GeneratorsView.h"
#include "game/scene/tower/OpenedGeneratorPanel.h"

namespace Testing {

void TowerFixture::SetUp()
{
    _host = Boot();
    ASSERT_TRUE(_host);
    // Up to 600 frames, ten seconds of game time. A view found but not yet initialized is set back
    // to null, so a non-null view after the loop is ready to use.
    for (int i = 0; i < 600 && _view == nullptr; i++)
    {
        _view = _host->GetEngine().FindObjectOfType<Game::GeneratorsView>();
        if (_view == nullptr || !_view->IsInitialized())
        {
            _view = nullptr;
            _host->Step();
        }
    }
    ASSERT_NE(_view, nullptr) << "the tower was not built";
    ASSERT_TRUE(WaitForPanel(0));
}

void TowerFixture::TearDown()
{
    // The host is empty when booting failed, and there is then nothing to quit.
    if (_host)
    {
        Quit(*_host);
    }
    _host.reset();
}

void TowerFixture::Advance(double seconds)
{
    // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number does not
    // lose one: 0.05 s gives 3 frames.
    const int frames = static_cast<int>(seconds / App::GameHost::kHeadlessStep + 0.5);
    for (int i = 0; i < frames; i++)
    {
        _host->Step();
    }
}

bool TowerFixture::WaitForPanel(size_t floor)
{
    for (int i = 0; i < 60; i++)
    {
        // Asked before stepping, so a panel already there costs no frame; the check after the loop
        // covers the last step.
        if (Floor(floor).Initializated())
        {
            return true;
        }
        _host->Step();
    }
    return Floor(floor).Initializated();
}

Game::GeneratorPanel& TowerFixture::Floor(size_t index) const
{
    return *_view->Floor(index);
}

Economy::Generators::GeneratorsModule& TowerFixture::Generators() const
{
    return *_view->GeneratorsModule();
}

Economy::Generators::Generator& TowerFixture::Generator(size_t index) const
{
    return *Generators().Controller()->Generators().at(index);
}

// Null when the floor's current panel is of another kind, for example once the floor has been
// bought. Opened works the same way round.
Game::ClosedGeneratorPanel* TowerFixture::Closed(size_t index) const
{
    return dynamic_cast<Game::ClosedGeneratorPanel*>(Floor(index).CurrentPanel());
}

Game::OpenedGeneratorPanel* TowerFixture::Opened(size_t index) const
{
    return dynamic_cast<Game::OpenedGeneratorPanel*>(Floor(index).CurrentPanel());
}

void TowerFixture::SetCoins(double amount)
{
    Economy::CurrencyController* coins = Generators().PurchaseCurrency();
    // The currency takes only changes, so the difference is worked out first: from 10 to 100 adds
    // 90. An equal amount changes nothing, yet the two frames below still pass.
    const double now = coins->Value();
    // Every change is mirrored on the HUD counter, as the game's own callers do.
    Game::CurrencyView* counter = Game::CurrencyView::Of(coins);
    if (amount > now)
    {
        coins->Add(amount - now);
        if (counter != nullptr)
        {
            counter->Add(amount - now);
        }
    }
    else if (amount < now)
    {
        coins->Substract(now - amount);
        if (counter != nullptr)
        {
            counter->Substract(now - amount);
        }
    }
    _host->Step();
    _host->Step();
}

double TowerFixture::Coins() const
{
    return Generators().PurchaseCurrency()->Value();
}

bool TowerFixture::ClickAt(std::string_view path)
{
    return HeadlessGame::Tap(*_host, std::string(path));
}

} // namespace Testing
