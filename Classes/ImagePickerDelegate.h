#pragma once

// Told how a photo request of ImagePicker ended: true when a new photo was
// loaded, false when the request ended without one.
class ImagePickerDelegate {
public:
    virtual ~ImagePickerDelegate() = default;
    virtual void onImagePicked(bool picked) = 0;
};
