/*
 * Tests paging in a carousel by advancing time in small frames and reading the container's
 * position, the page indices and a log of begin and end events. The container moves against the
 * pages, so page i is showing when its x is -500 * i. Timing is checked from both sides: shortly
 * before the expected end the target must not be reached, and shortly after it must be.
 */
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "support/TestEngine.h"
#include "toolkit/scroll/Carousel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// A power of two is exact in binary floating point, so adding up frames brings no rounding drift
// into the timing checks.
constexpr double kFrame = 1.0 / 64.0;

/// Four pages 500 units apart.
class CarouselTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& engine = _engine.Engine();
        GameObject& container = engine.CreateGameObject("Pages", nullptr, true);
        for (int i = 0; i < 4; i++)
        {
            GameObject& page = engine.CreateGameObject("Page", nullptr, true);
            page.GetTransform().SetParent(&container.GetTransform(), false);
            page.GetTransform().SetLocalPosition({500.0f * static_cast<float>(i), 0.0f, 0.0f});
        }
        _container = &dynamic_cast<RectTransform&>(container.GetTransform());
        _carousel = &engine.CreateGameObject("Carousel").AddComponent<Toolkit::Carousel>();
        _carousel->SetContainer(_container);
        // The index is set before Init, which then places the container at -500 for page 1 without
        // an animated move.
        _carousel->SetCurrentIndex(1);
        _carousel->Init();
        // Subscribing after Init keeps the log to moves started by the tests.
        _begin = _carousel->OnScrollBegin().Subscribe([this](Toolkit::Carousel&, int from, int to) {
            _events.push_back({from, to, true});
        });
        _end = _carousel->OnScrollEnd().Subscribe([this](Toolkit::Carousel&, int from, int to) {
            _events.push_back({from, to, false});
        });
    }

    float X() const { return _container->AnchoredPosition().x; }

    struct Seen
    {
        int from;
        int to;
        bool begin;
        bool operator==(const Seen&) const = default;
    };

    Testing::TestEngine _engine;
    RectTransform* _container = nullptr;
    Toolkit::Carousel* _carousel = nullptr;
    std::vector<Seen> _events;
    // Members are destroyed in reverse order, so both subscriptions go before the event list their
    // handlers write to and before the engine.
    Subscription _begin;
    Subscription _end;
};

TEST_F(CarouselTest, APageMoveTakesFourTenthsOfASecond)
{
    EXPECT_EQ(X(), -500.0f) << "Init shows the current page at once";
    int called = 0;
    _carousel->MoveNext([&called]() { called++; });
    _engine.Advance(0.375, kFrame);
    EXPECT_NE(X(), -1000.0f);
    EXPECT_EQ(called, 0);
    // The total is now 0.425 s, just past the 0.4 s a move takes.
    _engine.Advance(0.05, kFrame);
    EXPECT_EQ(X(), -1000.0f);
    EXPECT_EQ(_carousel->CurrentIndex(), 2);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(_events, (std::vector<Seen>{{1, 2, true}, {1, 2, false}}));
}

TEST_F(CarouselTest, MoveNextDuringAMoveAimsPastTheDesiredPageInTheRemainingShare)
{
    _carousel->MoveNext();
    _engine.Advance(0.2, kFrame);
    const float at = X();
    // Page 2 is still only the desired page, so this call counts on from it and aims at page 3.
    _carousel->MoveNext();
    EXPECT_EQ(_carousel->DesiredIndex(), 3);
    // The new duration is 0.4 s times the distance left over the full distance from page 1 to page
    // 3, held between 0.1 and 1 s. If the container were at -750, that would be 750 / 1000 * 0.4 =
    // 0.3 s.
    const double expected = std::clamp(std::abs((-1500.0 - at) / (-1500.0 + 500.0)) * 0.4, 0.1, 1.0);
    _engine.Advance(expected - 0.03, kFrame);
    EXPECT_NE(X(), -1500.0f);
    _engine.Advance(0.05, kFrame);
    EXPECT_EQ(X(), -1500.0f);
    EXPECT_EQ(_carousel->CurrentIndex(), 3);
    EXPECT_EQ(_events, (std::vector<Seen>{{1, 2, true}, {1, 3, true}, {1, 3, false}}))
        << "the interrupted move raises no end";
}

TEST_F(CarouselTest, OnTheLastPageMoveNextOnlyCallsBackAndMovePreviousStopsAtTheFirst)
{
    _carousel->SetCurrentIndex(3);
    int called = 0;
    _carousel->MoveNext([&called]() { called++; });
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(_events.empty());
    _carousel->SetCurrentIndex(0);
    // Unlike MoveNext on the last page, this does not run the callback, so the count stays at 1.
    // The container has to rest at page 0.
    _carousel->MovePrevious([&called]() { called++; });
    _engine.Advance(0.5, kFrame);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(X(), 0.0f);
}

} // namespace
