// The desktop host's photo picker: a prompt over the book that a picture file
// dropped on the window (or named by a replay script's drop line) answers.
#include "ZvNative/ImagePickerJNI.h"
#include "desktop/bridge/DesktopServices.h"
#include "desktop/bridge/HostRecorder.h"

void openImageJNI() {
    HostRecorder::record("openImage");
    DesktopServices::get().openPhotoPicker();
}

std::string getImagePathJNI() {
    HostRecorder::record("getImageString");
    return DesktopServices::get().getPhotoPath();
}
