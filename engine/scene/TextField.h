#pragma once

#include <cstddef>
#include <string>

#include "engine/director/TextInputDelegate.h"
#include "engine/scene/Label.h"

namespace vesu {

class TextFieldDelegate;

// A label the user types into with the platform keyboard. While its text is
// empty it shows a placeholder in the placeholder colour. Text is UTF-8;
// editing and counting go by whole characters: a code point together with the
// combining marks, variation selectors, skin-tone modifiers and zero-width
// joins that belong to it, and flag pairs. Engine thread only.
class TextField : public Label, public TextInputDelegate {
public:
    // Same font rules as Label::create; null (logged) for a font size of 0 or less.
    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontPath, float fontSize);
    static TextField* create(const std::string& placeholder, const std::string& fontPath, float fontSize,
                             const Size& dimensions, TextAlign alignment);

    // Public for createZeroed(); use create() to make fields.
    TextField() = default;
    ~TextField() override;
    bool init() override;
    bool init(const std::string& placeholder, const std::string& fontPath, float fontSize);
    bool init(const std::string& placeholder, const std::string& fontPath, float fontSize, const Size& dimensions,
              TextAlign alignment);

    // The typed text (never the placeholder). Text that is not valid UTF-8 is
    // refused (logged); text over the character limit is cut to it.
    void setString(const std::string& text) override;
    [[nodiscard]] std::size_t getCharCount() const;

    void setPlaceHolder(const std::string& placeholder);
    [[nodiscard]] const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceholderColor(const Color3B& color) { placeholderColor_ = color; }
    [[nodiscard]] const Color3B& getPlaceholderColor() const { return placeholderColor_; }
    [[nodiscard]] bool isShowingPlaceholder() const { return getString().empty(); }

    // Most characters the field holds; 0 (the default) is no limit.
    void setMaxLength(std::size_t characters);
    [[nodiscard]] std::size_t getMaxLength() const { return maxLength_; }

    // NOTE: not retained; the delegate (usually the layer holding the field)
    // must outlive the field or clear itself with setDelegate(nullptr).
    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }
    [[nodiscard]] TextFieldDelegate* getDelegate() const { return delegate_; }

    // Takes the keyboard through the director's input dispatcher (the host
    // shows it). Returns false when the delegate refuses or the field is
    // already attached. Likewise detachWithIME gives it back.
    bool attachWithIME();
    bool detachWithIME();
    [[nodiscard]] bool isAttachedWithIME() const { return attached_; }

    // Typed text: appended unless the delegate refuses it or it is not valid
    // UTF-8 (logged); what goes over the character limit is dropped. A newline
    // is not stored: it ends the text there and closes the keyboard.
    void insertText(const std::string& text) override;
    // Removes the last whole character unless the delegate refuses.
    void deleteBackward() override;
    void didDetachFromKeyboard() override;

    void draw(Renderer& renderer, const DrawState& state) override;
    // Leaving the scene gives the keyboard back.
    void onExit() override;

private:
    void appendText(const std::string& piece);
    void showTextOrPlaceholder();

    std::string placeholder_;
    Color3B placeholderColor_{128, 128, 128};
    std::size_t maxLength_ = 0;
    TextFieldDelegate* delegate_ = nullptr;
    bool attached_ = false;
    bool detaching_ = false;
};

}  // namespace vesu
