#pragma once

#include <string>

#include "Classes/DedicationPage.h"
#include "Classes/misc/CornerHint.h"
#include "Classes/misc/TurnablePage.h"
#include "engine/base/Size.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TextFieldDelegate.h"
#include "engine/scenefile/SceneClass.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/scenefile/SceneOwner.h"

namespace vesu {
class Action;
class Label;
class MenuItemImage;
class Sprite;
class TextField;
class Texture;
class TimelinePlayer;
}  // namespace vesu

// The dedication page between the cover and the first story page: the
// child's name typed with the keyboard, the birthday from the host's date
// picker, a photo from the photo picker and a voice greeting recorded,
// played, recorded again or deleted through the host's recorder. It turns
// like a story page (the corner curl or the next and previous buttons) but
// is not one. It is the shared dedication page the host's recording
// callbacks and the photo deletion reach (DedicationPage).
// Engine thread only.
class Page0 : public vesu::Layer,
              public vesu::SceneOwner,
              public TurnablePage,
              public DedicationPage,
              public vesu::TextFieldDelegate {
public:
    // The record button's states.
    enum RecordState { Recorded = 0, Playing = 1, Pressed = 2, MenuShown = 3, Empty = 4, Recording = 5 };

    static constexpr std::size_t kNameCharacters = 20;
    static constexpr float kRecordLimitSeconds = 30.0f;
    static constexpr float kHoldSeconds = 1.0f;
    static constexpr int kPhotoTag = 1001;

    static Page0* create();
    // Members, selectors and callbacks of the scene file "Page0".
    static const vesu::SceneClass<Page0>& sceneClass();
    const vesu::SceneClassBase& ownerTable() const override { return sceneClass(); }
    // The page created last, while it lives; null otherwise.
    static Page0* getInstance();

    Page0() = default;
    ~Page0() override;
    bool init() override;
    void onLoaded(vesu::Node* root) override;

    virtual vesu::TimelinePlayer* getAnimationManager() const { return animationManager; }
    virtual void setAnimationManager(vesu::TimelinePlayer* player) { animationManager = player; }
    vesu::Node* getPhoto() const override { return photo; }
    // NOTE: not retained; the node must stay in the page.
    void setPhoto(vesu::Node* node) { photo = node; }

    // The voice greeting (the host reaches the last two and startRecord).
    void startRecord() override;
    void stopRecord();
    void playRecord();
    void deleteRecord() override;
    void playRecordFinished() override;

    // Answered to the scene file.
    void introDone();
    void pressedNext();
    void pressedBack();

    // Every touch end says whether it hit the name, the birthday or the photo.
    void onClickTrackNode(bool hit);
    void onClickDateNode(bool hit);
    void onClickPhotoNode(bool hit);

    // One frame of a released curl: the turn finishes by itself, then the page switches.
    virtual void updateTouchSimulation(float dt);
    // The corner hint of the page in the turning mode by dragging.
    virtual void updateTurnablePage(float dt);
    // Ends a flying letter.
    void callBackRemove(vesu::Node* node);

    void update(float dt) override;
    [[nodiscard]] float getUpdateRest() const override;
    void onTouchesBegan(const vesu::TouchSet& touches) override;
    void onTouchesMoved(const vesu::TouchSet& touches) override;
    void onTouchesEnded(const vesu::TouchSet& touches) override;

    // The name field's keyboard and edits.
    bool onTextFieldAttach(vesu::TextField* field) override;
    bool onTextFieldDetach(vesu::TextField* field) override;
    bool onTextFieldInsertText(vesu::TextField* field, const std::string& text) override;
    bool onTextFieldDeleteBackward(vesu::TextField* field, const std::string& deleted) override;
    bool onTextFieldDraw(vesu::TextField* field) override;

    [[nodiscard]] RecordState getRecordState() const { return recordState; }
    [[nodiscard]] bool isRecordingUnderWay() const { return recordingUnderWay; }
    [[nodiscard]] bool isBlinking() const { return blinking; }
    [[nodiscard]] bool getIsIntroDone() const { return isIntroDone; }
    [[nodiscard]] vesu::TextField* getNameField() const { return nameField; }
    [[nodiscard]] vesu::TextField* getBirthdayField() const { return birthdayField; }
    [[nodiscard]] const CornerHint& getHint() const { return hint; }

private:
    void recordLimitReached(float dt);
    void setupPhoto(vesu::Sprite* picture);
    // A text field over `templateLabel`, in its font, size, position, scale and colour, added to nodeRoot.
    vesu::TextField* makeField(vesu::Label* templateLabel, const char* placeholder);
    // Sends a deleted letter off to the left and up, turning and fading.
    void flyAway(vesu::Label* letter);
    void stepRecordButton(float dt);
    // Shrinks the field to the width of its template label when its text is wider.
    static void fitToLabel(vesu::TextField* field, const vesu::Label* label);
    [[nodiscard]] vesu::Texture* pictureFor(RecordState state) const;
    [[nodiscard]] bool isOnRecordButton(const vesu::Point& local) const;
    void reactToRecordButton(const vesu::Point& local);
    void setButtonsEnabled(bool enabled);

    vesu::TimelinePlayer* animationManager = nullptr;  // NOTE: not owned; the scene file's root keeps it
    vesu::TextField* nameField = nullptr;              // NOTE: a child of nodeRoot
    vesu::TextField* birthdayField = nullptr;          // NOTE: a child of nodeRoot
    vesu::Action* blinkAction = nullptr;               // NOTE: holds one reference
    bool blinking = false;
    RecordState recordState = Empty;
    bool recordingUnderWay = false;
    float holdTime = 0;
    // NOTE: each holds one reference; the held picture is the play picture.
    vesu::Texture* playPicture = nullptr;
    vesu::Texture* heldPicture = nullptr;
    vesu::Texture* stopPicture = nullptr;
    vesu::Texture* emptyPicture = nullptr;
    CornerHint hint;
    bool isIntroDone = false;

    vesu::MenuItemImage* nextButton = nullptr;
    vesu::MenuItemImage* prevButton = nullptr;
    vesu::Label* labelName = nullptr;
    vesu::Label* labelDate = nullptr;
    vesu::Sprite* recordButton = nullptr;
    vesu::Node* photo = nullptr;
    vesu::Node* nodeRoot = nullptr;
    vesu::Node* bg_prev = nullptr;
};

using Page0Loader = vesu::SceneLoader<Page0>;
