/*
 * Assembles screen widgets from plain objects and components, so that screens are laid out in
 * code. Canvas makes a root, Widget places a rectangle under a parent, and Panel and Label add a
 * picture or a text to it. The button and toggle builders chain these three steps and return the
 * interactive component. Each call creates new objects in the given scene and looks for no
 * existing ones, so calling twice with one name gives two widgets.
 */
#include "content/ui/ScreenWidgets.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace quirandel::content::ScreenWidgets {

engine::Object* Canvas(engine::Scene& s, const std::string& name, int sortingOrder) {
    engine::Object* o = s.CreateObject(name);
    o->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    o->AddComponent<engine::RectTransform>()->Stretch();
    return o;
}

// Both anchors sit on one point, so sizeDelta is the full size and not a margin against the
// parent. Anchor {0, 1}, offset {262, -78} and size {250, 140} span 137 to 387 from the parent's
// left edge and 8 to 148 below its top.
engine::Object* Widget(engine::Scene& s, const std::string& name, engine::Transform* parent,
                       engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size) {
    engine::Object* o = s.CreateObject(name, parent);
    auto* r = o->AddComponent<engine::RectTransform>();
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = offset;
    r->sizeDelta = size;
    return o;
}

engine::Image* Panel(engine::Object* o, engine::Color c) {
    auto* img = o->AddComponent<engine::Image>();
    img->color = c;
    return img;
}

// The text goes on a child object of its own, stretched over the owner, so the owner can carry a
// Panel image as well.
engine::Text* Label(engine::Scene& s, engine::Object* owner, const std::string& text, int size, bool rich) {
    engine::Object* o = s.CreateObject("Text", &owner->transform());
    o->AddComponent<engine::RectTransform>()->Stretch();
    auto* t = o->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = engine::TextAnchor::MiddleCenter;
    // Labels lie over buttons and toggles; as raycast targets they would take the pointer from the
    // control beneath.
    t->raycastTarget = false;
    t->richText = rich;
    return t;
}

engine::Button* ButtonWidget(engine::Scene& s, const std::string& name, engine::Transform* parent,
                             engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size,
                             const std::string& label) {
    engine::Object* o = Widget(s, name, parent, anchor, offset, size);
    Panel(o, kKey);
    Label(s, o, label, 24);
    return o->AddComponent<engine::Button>();
}

engine::Toggle* ToggleWidget(engine::Scene& s, const std::string& name, engine::Transform* parent,
                             engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size,
                             const std::string& label) {
    engine::Object* o = Widget(s, name, parent, anchor, offset, size);
    Panel(o, kKey);
    Label(s, o, label, 22);
    return o->AddComponent<engine::Toggle>();
}

// Adds neither a panel nor a label, unlike the button and toggle builders; a caller who wants a
// background adds it to the returned field's object.
engine::InputField* InputFieldWidget(engine::Scene& s, const std::string& name, engine::Transform* parent,
                                     engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size,
                                     const std::string& placeholder) {
    engine::Object* o = Widget(s, name, parent, anchor, offset, size);
    auto* f = o->AddComponent<engine::InputField>();
    f->placeholder = placeholder;
    return f;
}

}  // namespace quirandel::content::ScreenWidgets
