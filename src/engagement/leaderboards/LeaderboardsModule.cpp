/*
 * Reports scores to the platform's games service whenever the dynamic values behind them change.
 * RunSetup has the settings' provider build one controller per configured board, and RunInit then
 * subscribes those controllers to their models' scores. A change passes through ScoreOf to
 * SendScore, which hands the number to the service. Setup has to come before Init, because Init
 * only walks the boards that Setup made. Models hold plain pointers to controllers they do not
 * own, so the provider's Dispose clears those pointers before it destroys the controllers.
 */
#include "engagement/leaderboards/LeaderboardsModule.h"

#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"
#include "platform/services/GamesService.h"
#include "platform/services/PlatformServices.h"

#include <cmath>
#include <limits>

namespace Engagement::Leaderboards {

namespace {
constexpr std::string_view kProviderType = "GamesServiceLeaderboardsProvider";
} // namespace

// --- Model ---

void LeaderboardModel::Deserialize(const Platform::FieldReader& fields)
{
    fields.Read("_androidId", _androidId);
    Platform::DataAsset* score = nullptr;
    if (fields.ReadAsset("_dynamicScore", score))
    {
        // The asset arrives as a plain DataAsset, so the cast decides at run time whether it also
        // offers the dynamic-value interface.
        _dynamicScore = dynamic_cast<Framework::IDynamicValue*>(score);
        if (_dynamicScore == nullptr)
        {
            fields.Child("_dynamicScore").Error("names an asset that is not a dynamic value; the board never reports");
        }
        else
        {
            // The interface pointer alone cannot show that its asset has gone, so a followed
            // reference is kept beside it and the flag makes DynamicScore check that reference. A
            // score given through SetDynamicScore clears the flag and is returned unchecked, so
            // its owner must keep it alive.
            _dynamicScoreAsset = score;
            _scoreFromAsset = true;
        }
    }
}

Framework::IDynamicValue* LeaderboardModel::DynamicScore() const
{
    // A score asset that has been released is no longer followed.
    if (_scoreFromAsset && _dynamicScoreAsset.Get() == nullptr)
    {
        return nullptr;
    }
    return _dynamicScore;
}

// --- Runtime of one board ---

LeaderboardController::LeaderboardController(LeaderboardsModule& context, LeaderboardModel& model)
    : _context(context)
    , _model(model)
{ }

LeaderboardController::~LeaderboardController() = default;

void LeaderboardController::Init()
{
    Framework::IDynamicValue* score = _model.DynamicScore();
    if (score == nullptr)
    {
        return;
    }
    _scoreController = score->GetController();
    if (!_scoreController)
    {
        return;
    }
    // The handler ignores the event's argument and reads the controller's current value instead.
    // It captures this, which is why Dispose has to drop the subscription before the object goes.
    _scoreSubscription = _scoreController->OnValueChange().Subscribe([this](double) {
        if (const auto value = ScoreOf(_scoreController->Value()))
        {
            SendScore(*value);
        }
        else
        {
            Framework::Log::Warn(
                "LeaderboardController", "The score of {0} is not a number; it is not reported", _model.Id());
        }
    });
}

void LeaderboardController::Dispose()
{
    // The subscription goes first, while the controller whose event it listens to still exists.
    _scoreSubscription.Reset();
    _scoreController.reset();
}

std::optional<int64_t> LeaderboardController::ScoreOf(double value)
{
    if (std::isnan(value))
    {
        return std::nullopt;
    }
    // 2^63 is the first double above the range; every double below it converts exactly.
    constexpr double kLimit = 9223372036854775808.0;
    // Casting a double outside the target range is undefined behaviour, so both ends are clamped
    // before the cast. For example, 1e19 and positive infinity both give 9223372036854775807.
    if (value >= kLimit)
    {
        return std::numeric_limits<int64_t>::max();
    }
    if (value <= -kLimit)
    {
        return std::numeric_limits<int64_t>::min();
    }
    // Fractions are dropped toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    return static_cast<int64_t>(std::trunc(value));
}

void GamesServiceLeaderboardController::SendScore(int64_t score)
{
    // The callback captures copies of the id and score and not this, so it does not depend on the
    // controller or model still existing when the result arrives.
    const std::string id = _model.Id();
    Platform::PlatformServices::Current().Games().ReportScore(id, score, [score, id](bool success) {
        if (success)
        {
            Framework::Log::Notice(
                "GamesServiceLeaderboardController",
                "Score [" + std::to_string(score) + "] reported successfull to " + id);
        }
        else
        {
            Framework::Log::Warn(
                "GamesServiceLeaderboardController", "Failed to report score [" + std::to_string(score) + "] to " + id);
        }
    });
}

// --- Provider ---

void GamesServiceLeaderboardsProvider::Setup(LeaderboardsModule& module)
{
    // A repeated Setup starts from an empty list; on the first call the context is null and
    // Dispose returns at once.
    Dispose();
    _context = &module;
    for (LeaderboardModel* leaderboard : module.Settings().Leaderboards())
    {
        auto controller = std::make_unique<GamesServiceLeaderboardController>(module, *leaderboard);
        // The model keeps a raw pointer to the heap object, which stays at the same address when
        // its unique_ptr moves into the vector and when the vector grows.
        leaderboard->Setup(controller.get());
        _boards.push_back({Platform::Ref<LeaderboardModel>(leaderboard), std::move(controller)});
    }
}

void GamesServiceLeaderboardsProvider::Init()
{
    for (const Board& board : _boards)
    {
        // The controller holds its model by reference, so it must not be initialised once the
        // model has been released.
        if (board.model.Get() != nullptr)
        {
            board.controller->Init();
        }
    }
}

void GamesServiceLeaderboardsProvider::ShowLeaderboardUI(const LeaderboardModel& leaderboard)
{
    Platform::PlatformServices::Current().Games().ShowLeaderboard(leaderboard.Id());
}

void GamesServiceLeaderboardsProvider::Dispose()
{
    if (_context == nullptr)
    {
        return;
    }
    for (const Board& board : _boards)
    {
        board.controller->Dispose();
        LeaderboardModel* model = board.model.Get();
        // Only the controller that the model currently points to is detached. If a model is listed
        // twice, the second Setup replaced the first pointer, so the first board skips this step
        // and the second clears it.
        if (model != nullptr && model->Controller() == board.controller.get())
        {
            model->Setup(nullptr);
        }
    }
    _boards.clear();
    _context = nullptr;
}

// --- Settings and module ---

LeaderboardsSettings::LeaderboardsSettings()
    : _androidProvider(std::make_unique<GamesServiceLeaderboardsProvider>())
{ }

LeaderboardsSettings::~LeaderboardsSettings()
{
    // Detaches the models while the boards still exist; otherwise they would keep pointers to
    // destroyed controllers.
    _androidProvider->Dispose();
}

void LeaderboardsSettings::Deserialize(const Platform::FieldReader& fields)
{
    if (fields.Has("_androidProvider"))
    {
        std::string type;
        const Platform::FieldReader provider = fields.Child("_androidProvider");
        // A wrong record is only reported. The provider built in the constructor stays in place
        // whatever the record says.
        if (!provider.IsObject() || !provider.Read("type", type) || type != kProviderType)
        {
            provider.Error("the provider should be {\"type\": \"GamesServiceLeaderboardsProvider\"}; that one is used");
        }
    }
    fields.ReadAssetList("_leaderboards", _leaderboards);
}

LeaderboardsModule::LeaderboardsModule() = default;

LeaderboardsModule::~LeaderboardsModule()
{
    // The flag is cleared by Stop, so this disposes the provider only when the module is destroyed
    // without having been stopped.
    if (_providerSetup)
    {
        Settings().Provider().Dispose();
    }
}

void LeaderboardsModule::Deserialize(const Platform::FieldReader& fields)
{
    Module::Deserialize(fields);
    LeaderboardsSettings* settings = nullptr;
    if (fields.ReadAsset("_settings", settings))
    {
        _settings = settings;
    }
}

const LeaderboardsSettings& LeaderboardsModule::Settings() const
{
    if (const LeaderboardsSettings* settings = _settings.Get())
    {
        return *settings;
    }
    // The default object is kept, so later calls return the same provider and board list while no
    // settings asset is available.
    if (!_defaultSettings)
    {
        _defaultSettings = std::make_unique<LeaderboardsSettings>();
    }
    return *_defaultSettings;
}

void LeaderboardsModule::RunSetup(Framework::Callback callback)
{
    Settings().Provider().Setup(*this);
    _providerSetup = true;
    if (callback)
    {
        callback();
    }
}

void LeaderboardsModule::RunInit(Framework::Callback callback)
{
    Settings().Provider().Init();
    if (callback)
    {
        callback();
    }
}

void LeaderboardsModule::Stop()
{
    Module::Stop();
    if (_providerSetup)
    {
        Settings().Provider().Dispose();
        _providerSetup = false;
    }
}

} // namespace Engagement::Leaderboards
