#pragma once

#include "economy/currencies/CurrencyModel.h"
#include "platform/core/Object.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::UI {
class Canvas;
class Image;
} // namespace Platform::UI

namespace Toolkit {
class VerticalDraggableCamera;
}

namespace Game::TowerLook {

/// References to components of other objects of a template, read from fields naming the objects
/// and resolved once the whole template is built (a component is read before the components of
/// the objects listed after it exist).
class LateRefs final
{
public:
    /// Reads a field naming an object; `Resolve` puts its component of type T into `out`.
    template <typename T>
    void Read(const Platform::FieldReader& fields, std::string_view key, Platform::Ref<T>& out)
    {
        Platform::GameObject* object = nullptr;
        if (fields.ReadObject(key, object))
        {
            Platform::Ref<Platform::GameObject> ref(object);
            _pending.push_back([ref, &out]() {
                if (Platform::GameObject* live = ref.Get())
                {
                    out = live->GetComponent<T>();
                }
            });
        }
    }

    /// Resolves what was read (once; later calls do nothing).
    void Resolve()
    {
        auto pending = std::move(_pending);
        _pending.clear();
        for (auto& resolve : pending)
        {
            resolve();
        }
    }

private:
    std::vector<std::function<void()>> _pending;
};

/// Reads a field naming an object of the same template.
void ReadObject(const Platform::FieldReader& fields, std::string_view key, Platform::Ref<Platform::GameObject>& out);

/// Tints an image with a location colour, keeping the image's own alpha.
void Tint(Platform::UI::Image* image, const Economy::Color& color);

/// Puts a floor's icon into an image: the art's "<key>Icon" when there is one, else
/// "<key><suffix>", else the image keeps its template sprite.
void SetIcon(Platform::UI::Image* image, const std::string& key, std::string_view suffix);

/// Makes a floor's world canvas map to the window through the tower camera.
void RenderThrough(Platform::UI::Canvas* canvas, Toolkit::VerticalDraggableCamera* camera);

/// Shows or hides an object (null-safe).
void SetActive(const Platform::Ref<Platform::GameObject>& object, bool active);

} // namespace Game::TowerLook
