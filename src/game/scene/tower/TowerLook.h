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
