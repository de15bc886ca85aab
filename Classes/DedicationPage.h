#pragma once

namespace vesu {
class Node;
}

// What the host's recording callbacks and the photo deletion need of the
// dedication page (Page0): its three recording operations and its photo
// frame. The page registers itself when it is created (registerPage(this,
// this)) and is unregistered by this base's destructor, so no callback ever
// reaches a destroyed page. The callbacks act on it only while its node is in
// the running scene (getShown()).
// Engine thread only.
class DedicationPage {
public:
    virtual ~DedicationPage();

    // A new recording starts (the host's "record again").
    virtual void startRecord() = 0;
    // The page shows that no recording exists (the host deleted its file).
    virtual void deleteRecord() = 0;
    // Playback ended, or the host's menu closed without a choice: the
    // recording is back to its recorded, idle state.
    virtual void playRecordFinished() = 0;
    // The frame that holds the child's photo (the scene file's `photo`); may be null.
    [[nodiscard]] virtual vesu::Node* getPhoto() const = 0;

    // Makes `page`, whose scene-graph node is `node` (not retained), the
    // dedication page; replaces any earlier one.
    static void registerPage(DedicationPage* page, vesu::Node* node);
    // Forgets `page` if it is the registered one.
    static void unregisterPage(DedicationPage* page);
    // The registered page while its node is running, else null.
    [[nodiscard]] static DedicationPage* getShown();
};
