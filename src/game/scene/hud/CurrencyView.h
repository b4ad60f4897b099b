#pragma once

#include "economy/currencies/CurrencyView.h"
#include "framework/update/UpdateManager.h"
#include "platform/core/Event.h"
#include "platform/scene/ComponentRef.h"
#include "platform/scene/Transform.h"

#include <functional>
#include <string>

namespace Economy {
class CurrencyController;
}

namespace Game {

class CurrencyExplossionEffectPool;

/// A HUD counter of one currency. It shows a value of its own that lags behind earnings until
/// their coins have flown in, and follows spending at once, so that money still in flight can be
/// neither seen nor spent. Screens reach it through the currency's model (`CurrencyView::Of`).
/// Callers mirror every change they make: `CanSpend` before a spend and `Substract` after it;
/// `CurrencyExplossion` or `Add` after an earning. Fields: "_currency", "_explossionEffectPool"
/// (object name), "_currencyColorString". Main thread only.
class CurrencyView final : public Economy::CurrencyView, public Framework::ILateUpdatable
{
public:
    /// The counter registered on the currency's model, when it is a HUD counter.
    static CurrencyView* Of(const Economy::CurrencyController* currency);

    /// Registers this counter on its currency's model.
    void Setup();
    void Setup(Economy::CurrencyController* currency);
    /// Starts showing the currency's value and joins the late update.
    void Init();
    /// The per-frame step: shows the frame value when it differs from what is shown.
    void Sync();

    /// The smaller of the frame value and the currency's value.
    double GetAvailableValue() const;

    bool CanSpend(double amount) const override { return amount <= GetAvailableValue(); }

    /// An earning shown without coins; the text follows at the next late update (or `Sync`).
    void Add(double amount)
    {
        _frameCurrencyValue += amount;
        NoteDisplayChange();
    }

    /// A mirrored spend.
    void Substract(double amount)
    {
        _frameCurrencyValue -= amount;
        NoteDisplayChange();
    }

    void Lower(double amount) override { Substract(amount); }

    /// Flies coins from a world position into this counter through its pool (or `pool`); the
    /// amount joins the frame value when the burst ends. The coins sit under the main camera, so
    /// they keep their place on the screen while the tower camera moves.
    void CurrencyExplossion(double amount, Platform::Vector3 worldPosition);
    void CurrencyExplossion(double amount, Platform::Vector3 worldPosition, CurrencyExplossionEffectPool* pool);

    /// The value shown now.
    double CurrencyValue() const { return _currencyValue; }

    double ShownValue() const override { return _currencyValue; }

    /// The value the counter moves to.
    double FrameCurrencyValue() const { return _frameCurrencyValue; }

    /// The shown value as text, without the prefix.
    const std::string& CurrencyString() const { return _currencyString; }

    /// The model's prefix, then the shown value.
    std::string GetFormattedCurrency() const;

    std::string GetFormattedCurrencyWithColor() const { return GetFormattedCurrency(); }

    /// The model's prefix (or tinted prefix), then the value with its magnitude suffix.
    static std::string FormatCurrency(
        const Economy::CurrencyController& currency, double value, bool showDecimals,
        std::string_view suffixHexColor = {}, std::string_view valueHexColor = {});
    static std::string FormatCurrencyWithTint(
        const Economy::CurrencyController& currency, double value, bool showDecimals,
        std::string_view suffixHexColor = {}, std::string_view valueHexColor = {});
    /// A price: the currency's icon inline in front of `FormatCurrencyWithTint`, so that a
    /// price in pearls is not taken for one in coins.
    static std::string
    FormatPrice(const Economy::CurrencyController& currency, double value, std::string_view suffixHexColor = {});
    /// The inline icon of the currency with a space after it; empty when it has none.
    static std::string IconTag(const Economy::CurrencyController& currency);

    /// Raised each time the text is recomputed.
    Platform::Sink<> OnCurrencyChange() { return Platform::Sink<>(_onCurrencyChange); }

    bool IsInitialized() const { return _initialized; }

    void SetExplossionEffectPool(CurrencyExplossionEffectPool* pool);

    CurrencyExplossionEffectPool* ExplossionEffectPool() const;

    void OnLateUpdate() override { Sync(); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    // The economy view sets the counter up; it does not do it by itself.
    void Awake() override { }

    void OnDestroy() override;

private:
    void Format();

    Platform::ComponentRef<CurrencyExplossionEffectPool> _explossionEffectPool;
    double _frameCurrencyValue = 0.0;
    double _currencyValue = 0.0;
    std::string _currencyColorString;
    std::string _currencyString;
    Platform::Event<> _onCurrencyChange;
    Platform::Ref<Framework::LateUpdateManager> _lateUpdateManager;
    bool _initialized = false;
};

} // namespace Game
