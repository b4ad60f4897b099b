#pragma once

#include "framework/update/UpdateManager.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/DataAsset.h"

#include <string>

namespace Economy {

class CurrencyData;
class CurrencyModel;
class EconomyModule;

/// One kind of money. Every change goes to a working value at once; the value that readers and
/// listeners see follows it once per frame, in the late update, with one `OnChange(delta)` for
/// all the changes of that frame. Field: "_model" (the `CurrencyModel` asset name). Main thread
/// only.
/// When a save asked of a currency's economy is written.
enum class ESaveTiming : int
{
    /// Now, on the calling thread.
    Now = 0,
    /// On the worker thread.
    Async = 1,
    /// On the worker, once the changes of the next moments have gathered.
    Debounced = 2,
};

class CurrencyController : public Platform::DataAsset, public Framework::ILateUpdatable
{
public:
    CurrencyController() = default;
    ~CurrencyController() override;

    /// The currency key: the model's asset name (the currency's own asset name when it has no
    /// model). Hides the asset name on purpose: every feature finds a currency by this key.
    const std::string& Key() const;

    CurrencyModel* Model() const { return _model.Get(); }

    /// The owning economy module, once set up.
    EconomyModule* Context() const { return _context.Get(); }

    /// Asks the economy that holds this currency to save, with that timing; nothing while the
    /// currency has no set-up economy. False only when a save written now failed (logged).
    bool RequestSave(ESaveTiming timing) const;

    /// The visible value: what readers and listeners see.
    double Value() const { return _value; }

    /// The working value: every change of this frame included.
    double FrameCurrencyValue() const { return _frameCurrencyValue; }

    /// Raised with the change of the visible value (new minus old).
    Platform::Sink<double> OnChange() { return Platform::Sink<double>(_onChange); }

    /// Raised when what a display of this currency shows or lets spend may have changed without
    /// `OnChange`: the value published silently, a display registered or left, or a display moved
    /// its own amounts (coins landing, a spend mirrored ahead of the value). With `OnChange`, it
    /// lets a screen that follows the display wait for changes instead of polling it.
    Platform::Sink<> OnDisplayChange() { return Platform::Sink<>(_onDisplayChange); }

    /// Raises `OnDisplayChange` (for the currency's displays).
    void NoteDisplayChange() { _onDisplayChange.Raise(); }

    /// Working value := the model's starting value.
    void Setup(EconomyModule& context);
    /// Working value := the saved amount (the starting value when the saved amount is negative
    /// or not a finite number, with a warning).
    void Setup(EconomyModule& context, const CurrencyData& currencyData);
    /// Joins the late update, which publishes the working value once per frame.
    void Init();
    /// Adds a positive amount to the working value; anything else is ignored.
    void Add(double value);
    /// Takes a positive amount from the working value; anything else is ignored. No lower bound:
    /// callers check that the amount is affordable first.
    void Substract(double value);
    /// Working value := value, whatever its sign (a value that is not a finite number is refused
    /// with a warning).
    void Set(double value);

    /// Whether the working value covers `amount`.
    bool CanAfford(double amount) const { return _frameCurrencyValue >= amount; }

    /// Publishes the working value now, raising `OnChange` when the visible value changes.
    void Sync();
    /// Publishes the working value now without an event.
    void SyncSilent();
    /// Leaves the late update and drops every `OnChange` and `OnDisplayChange` subscriber.
    void Dispose();

    void OnLateUpdate() override;
    void Deserialize(const Platform::FieldReader& fields) override;

    /// For currencies made in code (tests, generated assets).
    void SetModel(CurrencyModel* model);

private:
    Platform::Ref<CurrencyModel> _model;
    Platform::Ref<EconomyModule> _context;
    Platform::Ref<Framework::LateUpdateManager> _lateUpdateManager;
    double _value = 0.0;
    double _frameCurrencyValue = 0.0;
    Platform::Event<double> _onChange;
    Platform::Event<> _onDisplayChange;
};

} // namespace Economy
