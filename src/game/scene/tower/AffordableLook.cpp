/*
 * Switches a price button between its own look and the disabled one. The first Show for a button
 * has Note record its sprite and label colours, and later calls restore them. That first call must
 * therefore come while the button still wears its own look, or the disabled one would be recorded
 * instead.
 */
#include "game/scene/tower/AffordableLook.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace Game {

namespace {
// Walks the whole subtree below the node, but not the node itself.
void CollectLabels(
    const Platform::Transform& node,
    std::vector<std::pair<Platform::Ref<Platform::UI::Label>, Platform::Render::Color>>& labels)
{
    for (Platform::Transform* child : node.Children())
    {
        if (auto* label = child->GetGameObject().GetComponent<Platform::UI::Label>())
        {
            labels.emplace_back(label, label->Color());
        }
        CollectLabels(*child, labels);
    }
}
} // namespace

void AffordableLook::Note(Platform::UI::Button& button)
{
    _button = &button;
    // Drops the labels of an earlier button, so Show no longer recolours them.
    _labels.clear();
    CollectLabels(button.GetTransform(), _labels);
    if (const auto* image = dynamic_cast<const Platform::UI::Image*>(button.TargetGraphic()))
    {
        _sprite = image->Sprite();
    }
}

void AffordableLook::Show(Platform::UI::Button& button, bool affordable)
{
    if (_button.Get() != &button)
    {
        Note(button);
    }
    button.SetInteractable(affordable);
    if (auto* image = dynamic_cast<Platform::UI::Image*>(button.TargetGraphic()))
    {
        image->SetSprite(affordable ? _sprite : std::string(kDisabledSprite));
        // The grey is the whole look: no tint darkens it further.
        image->SetColor(Platform::Render::Color::White());
    }
    for (auto& [label, own] : _labels)
    {
        // A label may have been destroyed since it was noted.
        if (Platform::UI::Label* live = label.Get())
        {
            live->SetColor(affordable ? own : kNotAffordable);
        }
    }
}

} // namespace Game
