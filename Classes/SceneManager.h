#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/DLCListProperties.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"

namespace vesu {
class Node;
class Sprite;
class TimelinePlayer;
class NodeLoader;
class HttpClient;
class HttpResponse;
}  // namespace vesu

class CoverWriter;
class PageSelection;
class TouchEffect;

// The scenes, each named after the scene file it loads (and, but for the
// main menu, after its owner class).
enum class SceneList : int {
    MainMenu = 1,
    Page0 = 2,
    Page1 = 3, Page2, Page3, Page4, Page5,
    Page6 = 8, Page7, Page8, Page9,
    Page9b = 12,
    Page10 = 13, Page11, Page12, Page13,
    Page13b = 17,
    Page14 = 18, Page15, Page16, Page17,
    PageMoral = 22,
    PageParent = 23,
    Library = 24,
    Credit = 25,
    SplashScreen = 28,
};

// How the new scene replaces the old one.
enum class TransitionList : int { PageTurn = 0, MoveInLeft = 1, MoveInRight = 2, Fade = 3, None = 4 };

enum applicationLanguage { English = 0, Indonesian = 1 };

enum connectionStatusType { NotTested = 0, Testing = 1, Failed = 2, Connected = 3 };

// A property with a virtual getter and setter, in declaration order.
#define BOOK_PROPERTY(Type, field, Name)              \
public:                                               \
    virtual Type get##Name() const { return field; }  \
    virtual void set##Name(Type value) { field = value; } \
private:                                              \
    Type field

// The book's one global object: the reader's profile, settings and progress,
// the two display objects that travel from scene to scene (the page browser
// and the touch sparkle), and every scene change. Lives for the process.
// Engine thread only.
class SceneManager : public vesu::Ref {
public:
    static SceneManager* getInstance();

    // Pointer properties own one reference each; their setters swap it.
    virtual PageSelection* getPageSelectionLayer() const { return pageSelectionLayer_; }
    virtual void setPageSelectionLayer(PageSelection* layer);
    BOOK_PROPERTY(SceneList, currentScene_, CurrentScene);
public:
    virtual vesu::Size getScreenSize() const { return screenSize_; }
    virtual void setScreenSize(vesu::Size size) { screenSize_ = size; }
    virtual TouchEffect* getTouchEffect() const { return touchEffect_; }
    virtual void setTouchEffect(TouchEffect* effect);
    virtual std::string getUserName() const { return userName_; }
    virtual void setUserName(std::string name) { userName_ = std::move(name); }
    virtual std::string getBirthday() const { return birthday_; }
    virtual void setBirthday(std::string birthday) { birthday_ = std::move(birthday); }
    virtual vesu::Sprite* getProfilePic() const { return profilePic_; }
    virtual void setProfilePic(vesu::Sprite* sprite);
    BOOK_PROPERTY(applicationLanguage, applicationLanguage_, ApplicationLanguage);
    // The timeline player of the scene file loaded last; not owned.
    BOOK_PROPERTY(vesu::TimelinePlayer*, animationManager_, AnimationManager);
    BOOK_PROPERTY(bool, isFirstTime_, IsFirstTime);
    BOOK_PROPERTY(bool, sfxEnabled_, SFXEnabled);
    BOOK_PROPERTY(bool, bgmEnabled_, BGMEnabled);
    BOOK_PROPERTY(bool, voiceEnabled_, VoiceEnabled);
    BOOK_PROPERTY(bool, manualFlipPage_, ManualFlipPage);
    // Read-along: the spoken word lit on the page text.
    BOOK_PROPERTY(bool, readAlong_, ReadAlong);
    BOOK_PROPERTY(connectionStatusType, connectionStatus_, ConnectionStatus);
    BOOK_PROPERTY(bool, isSoundExist_, IsSoundExist);
    BOOK_PROPERTY(bool, isPage1Complete_, IsPage1Complete);
    BOOK_PROPERTY(bool, isPage2Complete_, IsPage2Complete);
    BOOK_PROPERTY(bool, isPage3Complete_, IsPage3Complete);
    BOOK_PROPERTY(bool, isPage4Complete_, IsPage4Complete);
    BOOK_PROPERTY(bool, isPage5Complete_, IsPage5Complete);
    BOOK_PROPERTY(bool, isPage6Complete_, IsPage6Complete);
    BOOK_PROPERTY(bool, isPage7Complete_, IsPage7Complete);
    BOOK_PROPERTY(bool, isPage8Complete_, IsPage8Complete);
    BOOK_PROPERTY(bool, isPage9Complete_, IsPage9Complete);
    BOOK_PROPERTY(bool, isPage10Complete_, IsPage10Complete);
    BOOK_PROPERTY(bool, isPage11Complete_, IsPage11Complete);
    BOOK_PROPERTY(bool, isPage12Complete_, IsPage12Complete);
    BOOK_PROPERTY(bool, isPage13Complete_, IsPage13Complete);
    BOOK_PROPERTY(bool, isPage14Complete_, IsPage14Complete);
    BOOK_PROPERTY(bool, isPage15Complete_, IsPage15Complete);
    BOOK_PROPERTY(bool, isPage16Complete_, IsPage16Complete);
    BOOK_PROPERTY(bool, isPage17Complete_, IsPage17Complete);

public:
    // Builds and shows the target scene (see the .cpp for the order of steps).
    void switchPage(SceneList scene, TransitionList transition, bool backwards);
    // The root node of the scene file `name` whose root class is created by
    // `loader`; null when the file cannot be read. Not retained. With
    // `inSafeArea` its texts and controls are moved into the visible
    // rectangle (SafeArea) before its owner is told it has loaded.
    vesu::Node* loadScene(const char* name, vesu::NodeLoader* loader, bool inSafeArea = false);
    // True when value is one of the first count entries of array.
    bool isTaken(int* array, int value, int count);
    static void quitEngine();

    // Stored settings and the profile photo.
    int loadAppData();
    int saveAppData();
    int loadImage();
    int saveImage();
    int deleteImage();

    // The catalogue of the maker's other books: the cached copy in the data
    // folder ("/dlc.txt" and the covers) and its refresh from the catalogue
    // server (CatalogueServer). initDLC() reads the cache and asks for a
    // fresh catalogue; it runs at start and on every return to the
    // foreground. The handlers run on the engine thread; a null response
    // does nothing.
    void initDLC();
    void load();
    void save();
    void requestUpdate();
    // Asks for one cover; does nothing for a name that is not a plain file
    // name (CoverFile::isPlainFileName).
    void downloadImage(const char* name);
    void onHttpRequestCompleted(vesu::HttpClient* client, vesu::HttpResponse* response);
    void onDownloadImageRequestCompleted(vesu::HttpClient* client, vesu::HttpResponse* response);
    // The catalogue as last stored or received, without this book's own entry.
    [[nodiscard]] const std::vector<DLCListProperties>& getCatalogue() const { return catalogue_; }
    // Indexes into the catalogue of the books that arrived during this run;
    // it only grows while the process runs (the shelf marks them as new).
    [[nodiscard]] const std::vector<int>& getNewEntries() const { return newEntries_; }
    // Covers are decoded and stored on the cover writer's worker; each frame
    // takes their outcomes (a failure logs "FAILED SAVE"). True while one is
    // queued or being stored.
    [[nodiscard]] bool isStoringCovers() const;

    // Page N's progress flag by number (1..17); false outside.
    [[nodiscard]] bool isPageComplete(int page) const;
    void setPageComplete(int page, bool complete);
    [[nodiscard]] bool isPhotoStored() const { return photoStored_; }

    SceneManager();
    ~SceneManager() override;

private:
    bool init();
    void loadPageSelection();
    static void placeBrowserStrips(PageSelection* browser, SceneList scene);
    static void readNeighboursAhead(SceneList scene);
    static void releasePicturesLeftBehind();
    void collectCovers();

    PageSelection* pageSelectionLayer_ = nullptr;
    vesu::Size screenSize_;
    TouchEffect* touchEffect_ = nullptr;
    std::string userName_;
    std::string birthday_;
    vesu::Sprite* profilePic_ = nullptr;

    std::vector<DLCListProperties> catalogue_;
    std::string catalogueText_;
    std::vector<int> newEntries_;
    std::unique_ptr<CoverWriter> coverWriter_;
    vesu::Sprite* defaultPicture_ = nullptr;
    bool photoStored_ = false;
};
