#pragma once
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"

namespace engine {

class Object;
class RectTransform;

// A scrolling list. Entries are objects under `content`, laid out one after another in hierarchy
// order along the scroll direction; AddFromTemplate creates one and places it.
class ScrollRect : public Component {
public:
    RectTransform* content = nullptr;
    bool vertical = true;
    bool horizontal = false;
    float spacing = 8.0f;
    float padding = 8.0f;

    // 0..1 on each axis: (0, 1) is the top-left end, as a list starts at its top.
    Vector2 normalizedPosition() const { return normalizedPosition_; }
    void SetNormalizedPosition(Vector2 p);

    // Creates an entry from the template under `content`, puts it after the others and grows the
    // content to hold them all. Returns the entry, or nullptr without content or template.
    Object* AddFromTemplate(const Prefab& templ);
    // Destroys every entry (at the end of the frame) and shrinks the content.
    void Clear();
    // Re-places the live entries, e.g. after some were hidden or destroyed.
    void Relayout();

private:
    Vector2 normalizedPosition_{0.0f, 1.0f};
};

}  // namespace engine
