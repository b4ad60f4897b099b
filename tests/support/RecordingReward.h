#pragma once

#include "framework/blocks/IReward.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Testing {

/// A reward that hands each grant to the test: `onTake` is called with the multiplier of the
/// take, or with none for a plain Take(). Every controller it makes calls the same handler.
class RecordingReward final : public Framework::IReward
{
public:
    using Handler = std::function<void(std::optional<float> multiplier)>;

    explicit RecordingReward(Handler onTake, bool canBeMultiplied = true)
        : _onTake(std::move(onTake))
        , _canBeMultiplied(canBeMultiplied)
    { }

    std::unique_ptr<Framework::IRewardController> GetController() override
    {
        return std::make_unique<Controller>(_onTake, _canBeMultiplied);
    }

    std::unique_ptr<Framework::IRewardConfig> GetConfig() const override { return nullptr; }

    /// A reward that counts its grants in `count`, whatever their multiplier.
    static std::unique_ptr<RecordingReward> Counting(int& count, bool canBeMultiplied = false)
    {
        return std::make_unique<RecordingReward>([&count](std::optional<float>) { ++count; }, canBeMultiplied);
    }

private:
    class Controller final : public Framework::IRewardController
    {
    public:
        Controller(Handler onTake, bool canBeMultiplied)
            : _onTake(std::move(onTake))
            , _canBeMultiplied(canBeMultiplied)
        { }

        bool CanBeMultiplied() const override { return _canBeMultiplied; }

        void Take() override { _onTake(std::nullopt); }

        void Take(float multiplier) override { _onTake(multiplier); }

    private:
        Handler _onTake;
        bool _canBeMultiplied;
    };

    Handler _onTake;
    bool _canBeMultiplied;
};

} // namespace Testing
