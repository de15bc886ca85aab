// The web host's photo picker: the book's prompt on the canvas (remove the
// photo, cancel) with the browser's file chooser over it. The page writes the
// chosen file into the page's memory file system and names it here.
#include <emscripten.h>

#include "ZvNative/ImagePickerJNI.h"
#include "desktop/bridge/DesktopServices.h"
#include "desktop/bridge/HostRecorder.h"
#include "engine/base/Log.h"
#include "web/WebPage.h"

void openImageJNI() {
    HostRecorder::record("openImage");
    DesktopServices::get().openPhotoPicker();
    vesu::web::WebPage::choosePhoto();
}

std::string getImagePathJNI() {
    HostRecorder::record("getImageString");
    return DesktopServices::get().getPhotoPath();
}

extern "C" {

// The page: the reader chose `path` (a file the page wrote) in the file chooser.
EMSCRIPTEN_KEEPALIVE void vesu_web_photo_chosen(const char* path) {
    if (path) DesktopServices::get().dropFile(path);
}

// The page: the file chooser was closed without a picture; the prompt stays for remove or cancel.
EMSCRIPTEN_KEEPALIVE void vesu_web_photo_cancelled() {
    vesu::Log::info("WEB: the file chooser was closed without a picture");
}

}  // extern "C"
