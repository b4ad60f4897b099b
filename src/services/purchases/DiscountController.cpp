/*
 * Runs one discount from its model: it decides when the discount begins and ends, raises an event
 * at each change and asks for saves. An Init call starts it, by a condition, by a date range or
 * from a saved end time. The condition path ends in Begin, which swaps the condition controller
 * for an end timer; the date range path keeps its controller and follows it both ways. Listeners
 * should subscribe before Init, since the begin event can be raised inside it.
 */
#include "services/purchases/DiscountController.h"

#include "framework/log/Log.h"
#include "services/purchases/Discount.h"
#include "services/purchases/InAppPurchaseProduct.h"
#include "services/purchases/InAppPurchasesModule.h"
#include "services/purchases/InAppPurchasesPersistenceManager.h"
#include "services/purchases/InAppPurchasesSettings.h"

namespace Services::Purchases {

namespace {
constexpr std::string_view kLogClass = "DiscountController";
}

DiscountController::DiscountController(InAppPurchasesModule& context, Discount& model)
    : _context(context)
    , _model(model)
{ }

DiscountController::~DiscountController()
{
    Dispose();
}

bool DiscountController::Init()
{
    switch (_model.ActivationMode())
    {
        case EActivationMode::BeginsWithCondition:
        {
            Framework::ICondition* condition = _model.BeginCondition();
            _activationConditionController = condition != nullptr ? condition->GetController() : nullptr;
            if (!_activationConditionController)
            {
                Framework::Log::Error(
                    kLogClass, "The discount {0} has no begin condition; it never begins", _model.Key());
                return false;
            }
            // A true Start means the condition is already met, so nothing is subscribed. Begin
            // does not save, so the true answer leaves that to the caller; a later begin through
            // OnConditionComplete saves by itself.
            if (_activationConditionController->Start())
            {
                Begin();
                return true;
            }
            _conditionSubscription = _activationConditionController->OnComplete().Subscribe(
                [this](Framework::IConditionController&) { OnConditionComplete(); });
            return false;
        }
        case EActivationMode::DateTimeRange:
        {
            Framework::ICondition* condition = _model.DateRangeCondition();
            _activationConditionController = condition != nullptr ? condition->GetController() : nullptr;
            if (!_activationConditionController)
            {
                Framework::Log::Error(kLogClass, "The discount {0} has no date range; it never runs", _model.Key());
                return false;
            }
            // The subscription stays whether or not the range is open now, because
            // OnDateRangeProgress has to see both the opening and the closing.
            _conditionSubscription = _activationConditionController->OnProgress().Subscribe(
                [this](Framework::IConditionController&) { OnDateRangeProgress(); });
            _isActive = _activationConditionController->Start();
            if (_isActive)
            {
                _onDiscountBegin.Raise(*this);
            }
            return false;
        }
        case EActivationMode::None:
        default:
            return false;
    }
}

bool DiscountController::Init(double endTime)
{
    // Only a discount begun by a condition has an end time to restore; in the other modes the
    // saved time is ignored and the state is worked out afresh.
    if (_model.ActivationMode() != EActivationMode::BeginsWithCondition)
    {
        Framework::Log::Warn(kLogClass, "A discount with no persistence was saved: {0}", _model.Key());
        return Init();
    }
    _isActive = true;
    _onDiscountBegin.Raise(*this);
    StartEndTimer(&endTime);
    return false;
}

void DiscountController::Begin()
{
    _isActive = true;
    _conditionSubscription.Reset();
    if (_activationConditionController)
    {
        _activationConditionController->Dispose();
        _activationConditionController.reset();
    }
    _onDiscountBegin.Raise(*this);
    StartEndTimer(nullptr);
}

// A null `endTime` starts the timer for its configured length; otherwise the timer is given that
// moment to end at. The pointer is read before this method returns, so the address of a caller's
// local will do.
void DiscountController::StartEndTimer(const double* endTime)
{
    _timerSubscription.Reset();
    const Framework::ITimerConfig* config = _model.EndTimer();
    _endTimer = config != nullptr ? config->Get() : nullptr;
    if (!_endTimer)
    {
        Framework::Log::Error(
            kLogClass, "The discount {0} has no end timer; it runs until the game stops", _model.Key());
        return;
    }
    _timerSubscription = _endTimer->OnTimeEnd().Subscribe([this]() { OnEndTimer(); });
    if (endTime != nullptr)
    {
        _endTimer->Start(*endTime);
    }
    else
    {
        _endTimer->Start();
    }
}

void DiscountController::OnConditionComplete()
{
    Begin();
    SaveRecord();
}

void DiscountController::OnDateRangeProgress()
{
    if (!_activationConditionController)
    {
        return;
    }
    const bool active = _activationConditionController->Check();
    // Progress may be reported without a change, so only a flip goes on. Starting inactive, checks
    // of false, true, true, false raise one begin at the second and one end at the fourth, with a
    // save for each.
    if (active == _isActive)
    {
        return;
    }
    _isActive = active;
    if (active)
    {
        _onDiscountBegin.Raise(*this);
    }
    else
    {
        _onDiscountEnd.Raise(*this);
    }
    SaveRecord();
}

void DiscountController::OnEndTimer()
{
    if (_endTimer)
    {
        _endTimer->Stop();
    }
    _timerSubscription.Reset();
    // Cleared before the event and the save, so a listener that asks IsActive already sees the
    // discount as over.
    _isActive = false;
    _onDiscountEnd.Raise(*this);
    SaveRecord();
}

void DiscountController::SaveRecord()
{
    if (InAppPurchasesPersistenceManager* persistence = _context.Persistence())
    {
        persistence->Save();
    }
}

std::vector<InAppPurchaseProduct*> DiscountController::GetCoveredProducts() const
{
    if (_model.DefineCoveredProducts())
    {
        return _model.CoveredProducts();
    }
    std::vector<InAppPurchaseProduct*> products;
    for (InAppPurchaseProduct* product : _context.Settings().ProductsCatalog())
    {
        if (product != nullptr && product->HasDiscountProduct())
        {
            products.push_back(product);
        }
    }
    return products;
}

// Stops the work silently: no end event is raised and nothing is saved. The subscriptions have to
// go because their callbacks capture `this`.
void DiscountController::Dispose()
{
    _conditionSubscription.Reset();
    if (_activationConditionController)
    {
        _activationConditionController->Dispose();
        _activationConditionController.reset();
    }
    _timerSubscription.Reset();
    if (_endTimer)
    {
        _endTimer->Stop();
    }
    _onDiscountBegin.Clear();
    _onDiscountEnd.Clear();
}

} // namespace Services::Purchases
