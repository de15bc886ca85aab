#pragma once

#include <string>

namespace vesu::web {

// What the book's host asks of the page around it (web/page/app.js answers).
// Engine thread (the page's one thread).
class WebPage {
public:
    // Opens an http or https link in a new tab, detached from the book's page.
    static void openLink(const std::string& url);
    // Opens the browser's file chooser for a picture; the page answers through
    // vesu_web_photo_chosen or vesu_web_photo_cancelled.
    static void choosePhoto();
    // Focuses the page's text box (a tablet shows its keyboard), or lets it go.
    static void openKeyboard(bool open);
    // The first frame was drawn (the title card is on the canvas).
    static void firstFrameDrawn();
    // The book stopped drawing after `frames` frames (--stop-at).
    static void stoppedAt(int frames);
    // A frame's time on the page's thread (the book's update and its drawing calls), in milliseconds.
    static void frameTimed(double milliseconds);
    // The pictures decoded ahead between frames so far.
    static void picturesDecodedAhead(int total);
    // The reading bot is done; `passed` tells how it went.
    static void readThroughDone(bool passed);
};

}  // namespace vesu::web
