/*
 * Raises a floor's booth, lights its lamp and asks the location for an attendant once the floor's
 * generator collects by itself. Init either places the booth at its raised height and opens at
 * once, or subscribes and lets the generator's signal start a short rise that ends in Open. Open
 * runs its work a single time and hands over to CallAttendant, whose result arrives later through
 * a callback. Callbacks that may outlive the component hold a Ref and check it before use.
 */
#include "game/scene/tower/TicketsOfficer.h"

#include "economy/generators/Generator.h"
#include "economy/prestige/Location.h"
#include "framework/assets/AssetsHelper.h"
#include "game/scene/tower/GeneratorPanel.h"
#include "game/scene/tower/GeneratorsView.h"
#include "game/scene/tower/OpenedGeneratorPanel.h"
#include "platform/io/FieldReader.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenTargets.h"

namespace Game {

void TicketsOfficer::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    std::string colour;
    if (fields.Read("_lightOnColor", colour))
    {
        if (auto parsed = Platform::Render::Color::ParseHex(colour))
        {
            _lightOnColor = *parsed;
        }
        else
        {
            fields.Child("_lightOnColor").Error("should be #RRGGBB or #RRGGBBAA");
        }
    }
    _officeBox.Read(fields, "_officeBox");
    _officeLight.Read(fields, "_officeLight");
}

void TicketsOfficer::Init(OpenedGeneratorPanel& panel)
{
    _openedGeneratorPanel = &panel;
    Economy::Generators::Generator* generator = panel.Generator();
    // Once open, a repeated Init just updates the panel reference; going on would lift the booth
    // by kRise a second time.
    if (generator == nullptr || _open)
    {
        return;
    }
    if (generator->AutoCollect())
    {
        if (Platform::Transform* box = _officeBox.Get())
        {
            Platform::Vector3 at = box->LocalPosition();
            at.y += kRise;
            box->SetLocalPosition(at);
        }
        // Opening does not depend on the box: without one the lamp and the attendant still get
        // their turn.
        Open();
        return;
    }
    _autoCollect = generator->OnAutoCollect().Subscribe([this](Economy::Generators::Generator&) {
        // The signal is used once. Dropping the subscription here keeps a second signal from
        // adding another 0.192 to a booth that has already risen.
        _autoCollect.Reset();
        Platform::Transform* box = _officeBox.Get();
        if (box == nullptr)
        {
            Open();
            return;
        }
        _rise.Kill();
        // The target is relative to where the booth stands now: from y = -0.1 it moves to 0.092 in
        // 0.2 seconds. The lamp and attendant wait for the end of the move, so IsOpen stays false
        // while the booth is rising.
        _rise = Platform::Tween::DoLocalMoveY(*box, box->LocalPosition().y + kRise, kRiseSeconds)
                    .OnComplete([self = Platform::Ref<TicketsOfficer>(this)]() {
                        if (TicketsOfficer* officer = self.Get())
                        {
                            officer->Open();
                        }
                    });
    });
}

void TicketsOfficer::Open()
{
    if (_open)
    {
        return;
    }
    // Set before the attendant is requested, so no later call can request a second one.
    _open = true;
    if (Platform::Render::SpriteRenderer* light = _officeLight.Get())
    {
        light->SetColor(_lightOnColor);
    }
    CallAttendant();
}

void TicketsOfficer::CallAttendant()
{
    OpenedGeneratorPanel* panel = _openedGeneratorPanel.Get();
    GeneratorsView* view = panel != nullptr ? panel->Context() : nullptr;
    Economy::Prestige::Location* location = view != nullptr ? view->CurrentLocation() : nullptr;
    if (location == nullptr)
    {
        return;
    }
    // The attendant stands in the booth's window, so it comes under the booth.
    Platform::Transform& parent = _officeBox ? *_officeBox.Get() : GetGameObject().GetTransform();
    location->InstantiateTicketsOfficerAsync(
        parent, [self = Platform::Ref<TicketsOfficer>(this)](Platform::GameObject* attendant) {
            TicketsOfficer* officer = self.Get();
            if (attendant == nullptr)
            {
                return;
            }
            if (officer == nullptr)
            {
                // The component went away while the attendant was loading. Nobody else holds the
                // new instance, so it has to be released here.
                Framework::AssetsHelper::ReleaseInstance(*attendant);
                return;
            }
            officer->_attendant = attendant;
            OpenedGeneratorPanel* owner = officer->_openedGeneratorPanel.Get();
            GeneratorPanel* floor = owner != nullptr ? owner->GetGeneratorPanel() : nullptr;
            Platform::Render::SpriteRenderer* sprite = attendant->GetComponent<Platform::Render::SpriteRenderer>();
            if (floor != nullptr && sprite != nullptr)
            {
                // The attendant takes the floor's fish layer and order, so it is drawn with the
                // tank's content instead of with its own template's sorting.
                sprite->SetSortingLayerId(floor->SortingLayerId());
                sprite->SetSortingOrder(floor->FishesSortingOrder());
                // Like the booth, the attendant shows inside the tank's glass only.
                if (const Platform::Render::SpriteRenderer* box = officer->_officeBox
                        ? officer->_officeBox->GetGameObject().GetComponent<Platform::Render::SpriteRenderer>()
                        : nullptr)
                {
                    sprite->SetMaskInteraction(box->MaskInteraction());
                }
            }
        });
}

void TicketsOfficer::OnDestroy()
{
    // The subscription's handler captures a plain this, so it must not outlive the component.
    _autoCollect.Reset();
    _rise.Kill();
}

} // namespace Game
