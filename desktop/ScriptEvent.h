#pragma once

#include <string>

namespace vesu::desktop {

// One timed input event of a replay script (see InputScript).
struct ScriptEvent {
    enum class Kind {
        TouchBegin, TouchMove, TouchEnd, TouchCancel, Back, Menu, Text, DeleteBackward, Screenshot, Quit,
        Drop,    // text: a picture file for the photo picker, as if dropped on the window
        Answer,  // text: the button of the shown host dialog
        Date,    // finger, x, y unused; day, month, year: the date picked in the shown date picker
    };

    double time = 0;  // seconds from the start of the run
    Kind kind = Kind::Quit;
    int finger = 0;   // touches
    float x = 0;      // touches, window pixels from the left
    float y = 0;      // touches, window pixels from the top
    std::string text; // Text: the UTF-8 to type; Screenshot: the file to write; Drop: the file; Answer: the button
    int day = 0, month = 0, year = 0;  // Date
    int line = 0;     // where it came from, for messages
};

}  // namespace vesu::desktop
