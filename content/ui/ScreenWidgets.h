#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class Button;
class Image;
class InputField;
class Object;
class Scene;
class Text;
class Toggle;
class Transform;
}  // namespace engine

namespace quirandel::content {

// Small builders for the widgets of the screens, laid out on the 1280x720 reference canvas that
// the front end scales to the window.
namespace ScreenWidgets {

inline constexpr engine::Color kPanel{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr engine::Color kKey{0.15f, 0.15f, 0.18f, 0.85f};

// A canvas over the whole window.
engine::Object* Canvas(engine::Scene& s, const std::string& name, int sortingOrder = 0);
// A rectangle anchored at a point of its parent (0..1 each way), centred on it plus `offset`.
engine::Object* Widget(engine::Scene& s, const std::string& name, engine::Transform* parent,
                       engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size);
engine::Image* Panel(engine::Object* o, engine::Color c);
// A label filling `owner`. Plain text unless `rich`.
engine::Text* Label(engine::Scene& s, engine::Object* owner, const std::string& text, int size,
                    bool rich = false);
engine::Button* ButtonWidget(engine::Scene& s, const std::string& name, engine::Transform* parent,
                             engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size,
                             const std::string& label);
engine::Toggle* ToggleWidget(engine::Scene& s, const std::string& name, engine::Transform* parent,
                             engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size,
                             const std::string& label);
engine::InputField* InputFieldWidget(engine::Scene& s, const std::string& name, engine::Transform* parent,
                                     engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size,
                                     const std::string& placeholder);

}  // namespace ScreenWidgets

}  // namespace quirandel::content
