/*
 * Tracks two kinds of goal on a currency: an amount earned or spent, and a value reached. A
 * condition holds the currency's binding and an equation for the target, and its controller holds
 * target and progress. Start subscribes to the currency's changes, or first waits for the economy
 * module to load; each relevant change updates the progress, reports it and then checks for
 * completion. The two kinds share the subscription code and the record layout, and differ in how a
 * change counts as progress.
 */
#include "economy/currencies/CurrencyConditions.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/CurrencyRecords.h"
#include "economy/currencies/TermsTable.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

#include <cmath>

namespace Economy {

namespace {
// Gives 1, 0 or -1; each comparison yields 0 or 1, so -30 becomes 0 - 1 = -1.
int Sign(double value)
{
    return (value > 0.0) - (value < 0.0);
}

// An invalid record gives no equation, which ComputeTarget later turns into a target of 0.
std::unique_ptr<Framework::IEquation> BuildEquation(const Framework::EquationConfig& record, std::string_view context)
{
    if (!record.IsValid())
    {
        return nullptr;
    }
    return record.Get(context);
}

bool ReadCurrencyRecord(
    const Platform::FieldReader& data, std::string& economyModule, std::string& currency,
    Framework::EquationConfig& valueEquation)
{
    RecordFields fields(data);
    fields("economyModule", economyModule);
    fields("currency", currency);
    const Platform::FieldReader equation = data.Child("valueEquation");
    // A missing or null equation is allowed and leaves the config's equation as it was; only a
    // value of another shape is an error.
    if (equation.IsValid() && !equation.IsNull())
    {
        if (!equation.IsObject())
        {
            equation.Error("the value equation should be a record with \"type\" and \"data\"");
            return false;
        }
        valueEquation = Framework::EquationConfig::Read(equation);
    }
    return fields.Ok();
}

void WriteCurrencyRecord(
    Platform::FieldWriter& data, const std::string& economyModule, const std::string& currency,
    const Framework::EquationConfig& valueEquation)
{
    data.Write("economyModule", economyModule);
    data.Write("currency", currency);
    Platform::FieldWriter equation;
    valueEquation.Write(equation);
    data.Write("valueEquation", equation);
}

// Prefers the model's view key and falls back to the currency's own key if it has no model.
// Without a currency the result is empty, so keys built from it lack the name part.
std::string ViewKeyOf(const CurrencyController* currency)
{
    if (currency == nullptr)
    {
        return {};
    }
    const CurrencyModel* model = currency->Model();
    return model != nullptr ? model->ViewKey() : currency->Key();
}
} // namespace

// --- Shared bodies ---

double CurrencyConditionBase::ComputeTarget() const
{
    // A target of 0 makes an earn-or-spend condition complete at once, since its progress of 0
    // already reaches it.
    if (!_valueEquation)
    {
        return 0.0;
    }
    return _valueEquation->Calc({});
}

CurrencyConditionControllerBase::~CurrencyConditionControllerBase()
{
    // The derived part is already destroyed at this point, so the call names its class and
    // bypasses virtual dispatch.
    CountingConditionController::Dispose();
}

// There are three cases: the currency is present and is listened to, its module is still loading
// and is waited for, or the lookup ended without a currency and nothing is subscribed.
bool CurrencyConditionControllerBase::Start()
{
    // Dropping the old subscriptions first lets Start be called again without leaving an earlier
    // wait or listener behind.
    Stop();
    if (CurrencyController* currency = _base.Currency())
    {
        Listen(*currency);
    }
    else if (!_base.Binding()->IsResolved())
    {
        // The economy module is still loading: listen from the moment the currency arrives.
        _resolvedSubscription = _base.Binding()->OnResolved().Subscribe([this]() {
            _resolvedSubscription.Reset();
            // The lookup can also end without a currency; the condition then keeps the progress it
            // has.
            if (CurrencyController* arrived = _base.Currency())
            {
                Listen(*arrived);
                // Changes made before this moment were not heard, so the derived controller gets a
                // chance to catch up with the current value.
                OnCurrencyArrived();
            }
        });
    }
    // The goal may already be met, for example with restored progress, and then no change event is
    // needed to complete it.
    return Check();
}

void CurrencyConditionControllerBase::Listen(CurrencyController& currency)
{
    // The callback uses this controller, so the subscription must not outlive it.
    _changeSubscription = currency.OnChange().Subscribe([this](double delta) { OnCurrencyChange(delta); });
}

// Ends both the listening and the waiting, but leaves target and progress alone, so a later Start
// carries on from them.
void CurrencyConditionControllerBase::Stop()
{
    _changeSubscription.Reset();
    _resolvedSubscription.Reset();
}

// --- Earn or spend ---

ChangeCurrencyValueCondition::ChangeCurrencyValueCondition(const ChangeCurrencyValueConditionConfig& config)
    : CurrencyConditionBase(
        CurrencyBinding::Resolve(config.economyModule, config.currency),
        BuildEquation(config.valueEquation, "ChangeCurrencyValueCondition"))
{ }

ChangeCurrencyValueCondition::ChangeCurrencyValueCondition(
    CurrencyController* currency, std::unique_ptr<Framework::IEquation> valueEquation)
    : CurrencyConditionBase(CurrencyBinding::Of(currency), std::move(valueEquation))
{ }

// The target is computed once, here, and stays fixed for this controller until Reset.
std::unique_ptr<Framework::IConditionController> ChangeCurrencyValueCondition::GetController()
{
    return std::make_unique<ChangeCurrencyValueConditionController>(*this, ComputeTarget(), 0.0);
}

// Target and progress are taken as given and the equation is not evaluated, so a resumed goal
// keeps its old target even if the equation would now give another.
std::unique_ptr<Framework::IConditionController>
ChangeCurrencyValueCondition::GetController(double completeValue, double progress)
{
    return std::make_unique<ChangeCurrencyValueConditionController>(*this, completeValue, progress);
}

std::unique_ptr<Framework::IConditionConfig> ChangeCurrencyValueCondition::GetConfig() const
{
    auto config = std::make_unique<ChangeCurrencyValueConditionConfig>();
    config->economyModule = Binding()->ModuleKey();
    config->currency = Binding()->CurrencyKey();
    config->valueEquation = Framework::EquationConfig::FromModel(ValueEquation());
    return config;
}

ChangeCurrencyValueConditionController::ChangeCurrencyValueConditionController(
    ChangeCurrencyValueCondition& condition, double target, double progress)
    : CurrencyConditionControllerBase(condition, target, progress)
{
    // The sign of the target is the direction and its size the amount: with target -50, a progress
    // of 50 is complete. Setting the flag here lets a resumed, finished goal start out completed.
    _completed = _progress >= std::abs(_completeValue);
}

double ChangeCurrencyValueConditionController::CompleteValue() const
{
    // Callers see the amount without its direction, so a goal to spend 50, stored as -50, reports
    // 50.
    return std::abs(_completeValue);
}

bool ChangeCurrencyValueConditionController::Check()
{
    return CompleteWhen(_progress >= std::abs(_completeValue));
}

// Starts a new round with a freshly computed target. The subscription is kept, and completion is
// not tested until the next Check.
void ChangeCurrencyValueConditionController::Reset()
{
    _completed = false;
    _completeValue = _base.ComputeTarget();
    _progress = 0.0;
}

void ChangeCurrencyValueConditionController::OnCurrencyChange(double delta)
{
    // Only changes in the target's direction count, and opposite ones do not undo them. With
    // target -100, a change of -30 adds 30 to the progress and a following +20 is ignored. With
    // target 0, every change other than 0 is ignored.
    if (Sign(delta) != Sign(_completeValue))
    {
        return;
    }
    _progress += std::abs(delta);
    // Progress is reported before completion is tested, so the last step is reported too.
    RaiseProgress();
    Check();
}

std::string ChangeCurrencyValueConditionController::MissionKey() const
{
    // A view key of "Gold" gives "EarnGold", or "SpendGold" for a negative target; a target of 0
    // counts as earning.
    return (_completeValue < 0.0 ? "Spend" : "Earn") + ViewKeyOf(_base.Currency());
}

std::string ChangeCurrencyValueConditionController::MissionDescriptionKey() const
{
    // Following the same example, this gives "Mission_EarnGold_Description".
    return "Mission_" + MissionKey() + "_Description";
}

std::string ChangeCurrencyValueConditionController::MissionDescription() const
{
    const CurrencyController* currency = _base.Currency();
    const CurrencyModel* model = currency != nullptr ? currency->Model() : nullptr;
    // The model is needed to format the amount, so without it there is no text at all.
    if (model == nullptr)
    {
        return {};
    }
    // The amount goes in without a sign, because the choice between the earn and spend texts
    // already tells the direction.
    return Framework::Log::Format(
        TermsTable::Translate(MissionDescriptionKey()), {model->FormatCurrency(CompleteValue(), false)});
}

// --- Hold a value ---

CurrencyValueCondition::CurrencyValueCondition(const CurrencyValueConditionConfig& config)
    : CurrencyConditionBase(
        CurrencyBinding::Resolve(config.economyModule, config.currency),
        BuildEquation(config.valueEquation, "CurrencyValueCondition"))
{ }

CurrencyValueCondition::CurrencyValueCondition(
    CurrencyController* currency, std::unique_ptr<Framework::IEquation> valueEquation)
    : CurrencyConditionBase(CurrencyBinding::Of(currency), std::move(valueEquation))
{ }

// Progress starts at the value held now, so with 80 held and a target of 50 the controller is
// complete from the start. If the currency is still absent, progress starts at 0 and catches up
// when it arrives.
std::unique_ptr<Framework::IConditionController> CurrencyValueCondition::GetController()
{
    const CurrencyController* currency = Currency();
    return std::make_unique<CurrencyValueConditionController>(
        *this, ComputeTarget(), currency != nullptr ? currency->Value() : 0.0);
}

// The given progress may be above the value held now, since progress keeps the highest value seen.
std::unique_ptr<Framework::IConditionController>
CurrencyValueCondition::GetController(double completeValue, double progress)
{
    return std::make_unique<CurrencyValueConditionController>(*this, completeValue, progress);
}

std::unique_ptr<Framework::IConditionConfig> CurrencyValueCondition::GetConfig() const
{
    auto config = std::make_unique<CurrencyValueConditionConfig>();
    config->economyModule = Binding()->ModuleKey();
    config->currency = Binding()->CurrencyKey();
    config->valueEquation = Framework::EquationConfig::FromModel(ValueEquation());
    return config;
}

CurrencyValueConditionController::CurrencyValueConditionController(
    CurrencyValueCondition& condition, double target, double progress)
    : CurrencyConditionControllerBase(condition, target, progress)
{
    // The target is compared with its sign here, because it is a level to reach and not a
    // direction.
    _completed = _progress >= _completeValue;
}

bool CurrencyValueConditionController::Check()
{
    return CompleteWhen(_completeValue <= _progress);
}

// Progress returns to 0 and not to the value held; that value is looked at again on the next
// change.
void CurrencyValueConditionController::Reset()
{
    _completed = false;
    _completeValue = _base.ComputeTarget();
    _progress = 0.0;
}

void CurrencyValueConditionController::OnCurrencyChange(double /*delta*/)
{
    // The size of the change does not matter, because the full value is read again.
    FollowValue();
}

void CurrencyValueConditionController::OnCurrencyArrived()
{
    // The value may have been unknown when this controller was created, so it is read now without
    // waiting for a change.
    FollowValue();
}

// Keeps the highest value seen. With target 100, a value of 60 sets progress to 60, a drop to 40
// is ignored, and a rise to 120 sets 120 and completes the goal.
void CurrencyValueConditionController::FollowValue()
{
    const CurrencyController* currency = _base.Currency();
    if (currency == nullptr || currency->Value() <= _progress)
    {
        return;
    }
    _progress = currency->Value();
    RaiseProgress();
    Check();
}

std::string CurrencyValueConditionController::MissionDescriptionKey() const
{
    // A view key of "Gold" gives "Mission_GoldValue_Description", which keeps this text apart from
    // the earn and spend ones.
    return "Mission_" + ViewKeyOf(_base.Currency()) + "Value_Description";
}

std::string CurrencyValueConditionController::MissionDescription() const
{
    const CurrencyController* currency = _base.Currency();
    const CurrencyModel* model = currency != nullptr ? currency->Model() : nullptr;
    if (model == nullptr)
    {
        return {};
    }
    // The text shows the target and not the progress, so it stays the same while the value grows.
    return Framework::Log::Format(
        TermsTable::Translate(MissionDescriptionKey()), {model->FormatCurrency(_completeValue)});
}

// --- Records ---

bool ChangeCurrencyValueConditionConfig::Read(const Platform::FieldReader& data)
{
    // Both condition records have the same fields, so they share one reader and one writer; the
    // config type decides which condition is built.
    return ReadCurrencyRecord(data, economyModule, currency, valueEquation);
}

void ChangeCurrencyValueConditionConfig::Write(Platform::FieldWriter& data) const
{
    WriteCurrencyRecord(data, economyModule, currency, valueEquation);
}

std::unique_ptr<Framework::ICondition> ChangeCurrencyValueConditionConfig::Get() const
{
    // Building the condition starts its own currency lookup, so it can be returned before the
    // currency is available.
    return std::make_unique<ChangeCurrencyValueCondition>(*this);
}

bool CurrencyValueConditionConfig::Read(const Platform::FieldReader& data)
{
    return ReadCurrencyRecord(data, economyModule, currency, valueEquation);
}

void CurrencyValueConditionConfig::Write(Platform::FieldWriter& data) const
{
    WriteCurrencyRecord(data, economyModule, currency, valueEquation);
}

std::unique_ptr<Framework::ICondition> CurrencyValueConditionConfig::Get() const
{
    return std::make_unique<CurrencyValueCondition>(*this);
}

} // namespace Economy
