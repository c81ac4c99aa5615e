/*
 * Stores a changed tag and notifies the owner's scene; an equal value returns early, leaving
 * remembered lookups valid.
 */
#include "engine/scene/Tag.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

Tag& Tag::operator=(std::string value) {
    if (value == value_) return *this;
    value_ = std::move(value);
    if (owner_) owner_->scene().NoteChange();
    return *this;
}

}  // namespace engine
