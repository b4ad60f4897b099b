#pragma once

#include "economy/prestige/PrestigeSettings.h"
#include "platform/core/Event.h"
#include "platform/time/Scheduler.h"

#include <memory>

namespace Economy {
class CurrencyController;
class CurrencyPrice;
} // namespace Economy

namespace Economy::Prestige {

class PrestigeModule;

/// How a prestige call ended.
enum class EPrestigeResult : int
{
    /// Made, and every record is confirmed on disk: the caller changes scene now.
    Prestiged = 0,
    /// This controller has made its prestige already and waits for the scene change.
    AlreadyPrestiged = 1,
    /// The prestige count is at its limit.
    AtLimit = 2,
    /// Made, but a record could not be written: the caller keeps the scene (a reload would read
    /// the state from before the prestige) and asks `WriteRecords` again, e.g. when the player
    /// retries.
    NotWritten = 3,
};

/// Turns the exchange currency spent since the last prestige into prestige currency, and the
/// prestige currency held into a permanent income multiplier on every floor. Built at every
/// set-up of the module from the saved record; a prestige leaves it spent (no more tracking, no
/// second prestige) until the scene reload that follows builds a new one. Main thread only.
class PrestigeController final
{
public:
    /// Loaded counts above this are taken as corrupt.
    static constexpr int kMaxPrestigesCount = 1000000;

    /// Restores the count, the last prestige currency and the spending from the module's record.
    /// Without a prestige so far (a new record) the count starts at 0 (-1 when the first
    /// prestige brings no progress) and the prestige currency at 1 ÷ factor, so that the income
    /// multiplier is 1; a prestige currency that the economy has saved is kept, though.
    explicit PrestigeController(PrestigeModule& context);
    ~PrestigeController();
    PrestigeController(const PrestigeController&) = delete;
    PrestigeController& operator=(const PrestigeController&) = delete;

    int PrestigesCount() const { return _prestigesCount; }

    double LastPrestigeCurrency() const { return _lastPrestigeCurrency; }

    double CurrentExchangeCurrency() const { return _currentExchangeCurrency; }

    /// Stores the spending; availability follows, `OnPrestigeAvailable` when it becomes true.
    void SetCurrentExchangeCurrency(double value);

    double CurrentPrestigeMultiplier() const { return _currentPrestigeMultiplier; }

    bool PrestigeAvailable() const { return _prestigeAvailable; }

    void SetPrestigeAvailable(bool value);

    EResetOnPrestige ResetProgressOnPrestige() const { return _resetProgressOnPrestige; }

    /// The price of a prestige that keeps the progress; null when the settings have none. The
    /// controller's own copy of the settings' price, so that discounts restored at every load do
    /// not pile up on the asset.
    CurrencyPrice* NoResetProgressOnPrestigePrice() const { return _noResetProgressOnPrestigePrice.get(); }

    double MinExchangeCurrencyNeeded() const { return _minExchangeCurrencyNeeded; }

    double MaxPrestigeCurrency() const { return _maxPrestigeCurrency; }

    double PrestigeCurrencyRewardMultiplier() const { return _prestigeCurrencyRewardMultiplier; }

    /// The prestige currency a prestige would give now: the conversion of the spending, capped
    /// when the maximum factor is on, rounded to the nearest whole number (halves to even).
    double CurrentPrestigeCurrency() const;
    /// The multiplier after a prestige now: (held + `CurrentPrestigeCurrency`) × factor.
    double PrestigeMultiplier() const;

    /// The factor equation at [count] (1, logged, when it gives no usable factor).
    double PrestigeCurrencyMultiplierFactor() const { return FactorAt(_prestigesCount); }

    /// The spending still needed; negative once prestige is available.
    double ExchangeCurrencyLeft() const { return _minExchangeCurrencyNeeded - _currentExchangeCurrency; }

    /// Whether this controller has made its prestige (it then waits for the scene reload).
    bool HasPrestiged() const { return _prestiged; }

    /// The module's init step: the multiplier in force, the spending needed, the cap, the
    /// availability; applies the multiplier to every floor and starts following the spending.
    void Init();
    /// Grants the prestige currency, counts the prestige, runs the reset actions when asked (not
    /// for the first prestige of a game that starts at -1), writes the economy, the tower and the
    /// prestige record at once, waits for the other features' pending writes and raises
    /// `OnPrestige`. The scene is the caller's to change, once the answer is `Prestiged`. Refused
    /// (logged) for a second prestige of the same controller and at the count's limit.
    [[nodiscard]] EPrestigeResult Prestige(bool resetProgressOnPrestige);
    /// Writes the economy, the tower and the prestige record now, then waits for the worker's
    /// pending writes; whether every record is confirmed on disk (a failure is logged).
    [[nodiscard]] bool WriteRecords();
    /// Multiplies the currency every later prestige grants (finite positive factors only).
    void ImprovePrestigeRewardMultiplier(double multiplier);
    /// Leaves the exchange currency and drops the subscribers of both events.
    void Dispose();

    Platform::Sink<> OnPrestigeAvailable() { return Platform::Sink<>(_onPrestigeAvailable); }

    Platform::Sink<> OnPrestige() { return Platform::Sink<>(_onPrestige); }

    /// Rounds to the nearest whole number, halves to the even neighbour (2.5 → 2, 3.5 → 4).
    static double RoundHalfToEven(double value);

private:
    const PrestigeSettings& Settings() const;
    double FactorAt(int count) const;
    double MultiplierFor(double heldPrestigeCurrency, int count) const;
    double EquationAt(const Framework::IEquation* equation, double first, double second) const;
    void RestoreOrStartFirstRun();
    void OnExchangeCurrencyChange(double delta);
    bool SaveRecordsNow();

    PrestigeModule& _context;
    int _prestigesCount = -1;
    EResetOnPrestige _resetProgressOnPrestige = EResetOnPrestige::Always;
    std::unique_ptr<CurrencyPrice> _noResetProgressOnPrestigePrice;
    double _lastPrestigeCurrency = 0.0;
    double _currentExchangeCurrency = 0.0;
    double _currentPrestigeMultiplier = 1.0;
    double _minExchangeCurrencyNeeded = 0.0;
    double _maxPrestigeCurrency = 0.0;
    double _prestigeCurrencyRewardMultiplier = 1.0;
    bool _prestigeAvailable = false;
    bool _prestiged = false;
    Platform::Subscription _exchangeSubscription;
    Platform::Event<> _onPrestigeAvailable;
    Platform::Event<> _onPrestige;
};

} // namespace Economy::Prestige
