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

/// Turns the exchange currency spent since the last prestige into prestige currency, and the
/// prestige currency held into a permanent income multiplier on every floor. Built at every
/// set-up of the module from the saved record; a prestige leaves it spent (no more tracking, no
/// second prestige) until the scene reload that follows builds a new one. Main thread only.
class PrestigeController final
{
public:
    /// How long a prestige waits before it writes its records again after a failed write.
    static constexpr double kRetryWriteSeconds = 1.0;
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

    /// Whether a prestige is waiting for its records to be written before the reload.
    bool IsWaitingForWrites() const { return _retryHandle.IsValid(); }

    /// The module's init step: the multiplier in force, the spending needed, the cap, the
    /// availability; applies the multiplier to every floor and starts following the spending.
    void Init();
    /// Grants the prestige currency, counts the prestige, runs the reset actions when asked (not
    /// for the first prestige of a game that starts at -1), writes the economy, the tower and the
    /// prestige record at once and raises `OnPrestige`; once every record is confirmed on disk
    /// the scene is reloaded (a failed write is retried every `kRetryWriteSeconds` before that, so
    /// that the reload never reads the state from before the prestige). Refused (false, logged)
    /// for a second prestige of the same controller.
    [[nodiscard]] bool Prestige(bool resetProgressOnPrestige);
    /// Multiplies the currency every later prestige grants (finite positive factors only).
    void ImprovePrestigeRewardMultiplier(double multiplier);
    /// Leaves the exchange currency, drops the subscribers of both events, stops a pending retry.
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
    /// Writes the economy, the tower and the prestige record now; whether all were written.
    bool WriteRecords();
    void ReloadWhenWritten();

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
    Platform::ScheduleHandle _retryHandle;
    Platform::Event<> _onPrestigeAvailable;
    Platform::Event<> _onPrestige;
};

} // namespace Economy::Prestige
