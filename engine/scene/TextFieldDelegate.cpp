/*
 * Default answers for a delegate that overrides nothing: attaching, detaching, inserting and
 * deleting are allowed, while drawing answers false, so the field still draws itself.
 */
#include "engine/scene/TextFieldDelegate.h"

namespace vesu {

TextFieldDelegate::~TextFieldDelegate() = default;

bool TextFieldDelegate::onTextFieldAttach(TextField*) { return true; }
bool TextFieldDelegate::onTextFieldDetach(TextField*) { return true; }
bool TextFieldDelegate::onTextFieldInsertText(TextField*, const std::string&) { return true; }
bool TextFieldDelegate::onTextFieldDeleteBackward(TextField*, const std::string&) { return true; }
bool TextFieldDelegate::onTextFieldDraw(TextField*) { return false; }

}  // namespace vesu
