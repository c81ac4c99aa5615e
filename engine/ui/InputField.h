#pragma once
#include <string>

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A one-line text entry. The front end writes typed text through SetText and calls EndEdit when
// the player confirms or leaves the field.
class InputField : public Selectable {
public:
    // Maximum length in characters (UTF-8 code points); 0 means no limit.
    int characterLimit = 0;
    std::string placeholder;
    bool masked = false;  // drawn as one dot per character (passwords)
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to characterLimit at a character boundary; invalid UTF-8 bytes are dropped.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    void EndEdit();

    bool isFocused() const { return focused_; }
    void SetFocused(bool focused) { focused_ = focused; }

private:
    std::string Sanitize(const std::string& text) const;
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
