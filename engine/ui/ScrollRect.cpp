/*
 * Stacks the content's children by rewriting their anchors, pivot and position, then sizes the
 * content along the scroll axis to fit. AddFromTemplate ends in Relayout, while Clear sets the
 * size itself.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/loop/World.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    normalizedPosition_ = {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
}

Object* ScrollRect::AddFromTemplate(const Prefab& templ) {
    if (!content || !templ) return nullptr;
    Object* entry = world().Instantiate(templ, &content->transform());
    if (!entry) return nullptr;
    // Relayout skips children without a RectTransform, so the entry needs one before it runs.
    if (!entry->GetComponent<RectTransform>()) entry->AddComponent<RectTransform>();
    Relayout();
    return entry;
}

void ScrollRect::Clear() {
    if (!content) return;
    for (Transform* child : content->transform().children()) world().Destroy(&child->gameObject());
    if (vertical) content->sizeDelta.y = 0.0f;
    else content->sizeDelta.x = 0.0f;
}

void ScrollRect::Relayout() {
    if (!content) return;
    // Entries stack from the top (vertical) or the left (horizontal) of the content.
    float cursor = padding;
    for (Transform* child : content->transform().children()) {
        Object& obj = child->gameObject();
        // Destroyed entries can stay in the hierarchy until the frame ends, so they must not take
        // up space here.
        if (obj.destroyed() || !obj.activeSelf()) continue;
        auto* r = obj.GetComponent<RectTransform>();
        if (!r) continue;
        if (vertical) {
            r->anchorMin = {0.5f, 1.0f};
            r->anchorMax = {0.5f, 1.0f};
            r->pivot = {0.5f, 1.0f};
            // Anchor and pivot sit on the top edge and y points up, so moving down the list is a
            // negative offset.
            r->anchoredPosition = {0.0f, -cursor};
            cursor += r->sizeDelta.y + spacing;
        } else {
            r->anchorMin = {0.0f, 0.5f};
            r->anchorMax = {0.0f, 0.5f};
            r->pivot = {0.0f, 0.5f};
            r->anchoredPosition = {cursor, 0.0f};
            cursor += r->sizeDelta.x + spacing;
        }
    }
    // Takes back the gap added after the last entry: two entries of 100 with spacing and padding 8
    // give 8 + 108 + 108 - 8 + 8 = 224. With no entries, spacing above twice the padding would
    // make this negative, hence the max below.
    const float extent = cursor - spacing + padding;
    if (vertical) content->sizeDelta.y = std::max(0.0f, extent);
    else content->sizeDelta.x = std::max(0.0f, extent);
}

}  // namespace engine
