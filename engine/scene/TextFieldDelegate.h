#pragma once

#include <string>

namespace vesu {

class TextField;

// Told about a TextField's keyboard and edits, and may refuse them. Every
// method has a default that allows the change. Engine thread only.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate();

    // The field asks for the keyboard; false refuses it.
    virtual bool onTextFieldAttach(TextField* field);
    // The field gives the keyboard up; false refuses (it stays attached). When
    // another input takes the keyboard or the field leaves the scene, this is
    // called after the fact and the answer is ignored.
    virtual bool onTextFieldDetach(TextField* field);
    // `text` as typed (it may hold a newline, which closes the keyboard);
    // false refuses all of it.
    virtual bool onTextFieldInsertText(TextField* field, const std::string& text);
    // `deleted` is the last character, about to go; false keeps it.
    virtual bool onTextFieldDeleteBackward(TextField* field, const std::string& deleted);
    // Before the field draws its text; true means the delegate drew it and the
    // field draws nothing itself.
    virtual bool onTextFieldDraw(TextField* field);
};

}  // namespace vesu
