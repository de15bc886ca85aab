/*
 * Turns the cached catalogue file into a scrolling wall of books. Once the scene file has bound
 * its nodes, the shelf reads the catalogue, builds the extra shelves, covers, buttons and badges,
 * and then sets how far the wall may scroll. A book's position in the catalogue ties it all
 * together: it picks the place on the wall, is matched against the new entries and is the tag by
 * which a click finds its book again. Touches move only the root sprite, which carries the rest of
 * the wall along.
 */
#include "Classes/Library.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "Classes/CatalogueJson.h"
#include "Classes/CatalogueLinks.h"
#include "Classes/CatalogueUpdate.h"
#include "Classes/CoverFile.h"
#include "Classes/FileOperation.h"
#include "Classes/LibraryLayout.h"
#include "Classes/SceneManager.h"
#include "Classes/ShelfNotice.h"
#include "Classes/SoundManager.h"
#include "Classes/TouchEffect.h"
#include "Classes/VisibleRect.h"
#include "ZvNative/JNICalls.h"
#include "ZvNative/ZvAnalytic.h"
#include "ZvNative/ZvNativeCalls.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/gfx/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"

using vesu::Log;

namespace {

// Set by init and cleared by the destructor of the shelf it names. Not an owning pointer.
Library* gInstance = nullptr;

constexpr const char* kShelfPicture = "ccbResources/Library/library_rak_retina.png";
constexpr const char* kBackgroundPicture = "ccbResources/Library/BG_library_new_retina.png";
constexpr const char* kSignPicture = "ccbResources/Library/library_sign_retina.png";
constexpr const char* kReadNormal = "ccbResources/Library/button_read_normal.png";
constexpr const char* kReadPressed = "ccbResources/Library/button_read_pressed.png";
constexpr const char* kDownloadNormal = "ccbResources/Library/library_plat_download.png";
constexpr const char* kDownloadPressed = "ccbResources/Library/library_plat_download_pressed.png";
constexpr const char* kComingSoonPlate = "ccbResources/Library/library_plat_available.png";
constexpr const char* kNewBadge = "ccbResources/library_notif_retina.png";
constexpr const char* kDefaultCover = "ccbResources/Library/cover_default.png";

// m_sprRoot's scale in Library.scene.json: the wall and what stands on it are double-size pictures.
constexpr float kRootScale = 0.5f;
// Cancels the root's half scale (0.5 x 2 = 1), so places in the book layer are in the units of the
// root's parent. A cover at 0.5 is thus drawn at 0.5 x 2 x 0.5 = 0.5, like the wall's own
// pictures.
constexpr float kBookLayerScale = 2.0f;
// Covers, buttons and plates are double-size pictures placed in the book layer.
constexpr float kPictureScale = 0.5f;
// In the root sprite's units, before its half scale: 1366 becomes 683 on the drawn wall.
constexpr float kBackgroundX = 1366;
constexpr int kWallZ = 0;
constexpr int kShelfZ = 1;
constexpr int kBookLayerZ = 2;
constexpr int kBackButtonZ = 3;
// Orders badges inside the layer of covers and plates, while the wall, shelf and book layer values
// order children of the root sprite.
constexpr int kBadgeZ = 5;

SceneManager* manager() { return SceneManager::getInstance(); }

// The error_code form makes a missing or unreachable path answer false instead of throwing.
bool isFile(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

// "null" stands for a link or package the catalogue left out.
bool isGiven(const std::string& value) { return !value.empty() && value != "null"; }

// Decides between button and coming-soon plate when the shelf is built, and is asked again on a
// click. A left-out link is refused silently, one of another kind with a log line.
bool hasLink(const DLCListProperties& book) {
    if (!isGiven(book.LINK_URL)) return false;
    if (CatalogueLinks::isWebOrStoreLink(book.LINK_URL)) return true;
    Log::error("LIBRARY: the link \"%s\" of book %d is neither a web nor a store link; it is not opened",
               book.LINK_URL.c_str(), book.ID);
    return false;
}

}  // namespace

Library* Library::create() { return vesu::createZeroed<Library>(); }

Library* Library::getInstance() { return gInstance; }

void Library::declarePictureScales(vesu::TextureCache& cache) {
    for (const char* picture : {kBackgroundPicture, kShelfPicture, kSignPicture})
        cache.setDrawnScale(picture, kRootScale);
}

Library::~Library() {
    // A newer shelf may have been created before this one goes; its registration must then stay.
    if (gInstance == this) gInstance = nullptr;
}

const vesu::SceneClass<Library>& Library::sceneClass() {
    // Built on the first call and shared by later shelves. The strings are the names looked up for
    // the scene file, so renaming a field must leave its string alone.
    static const auto table = vesu::SceneClass<Library>("Library")
                                  .member("m_sprRoot", &Library::m_sprRoot)
                                  .member("m_rakTemplate", &Library::m_rakTemplate)
                                  .member("btn_Back", &Library::btn_Back)
                                  .menu("pressedBack", &Library::pressedBack);
    return table;
}

bool Library::init() {
    if (!Layer::init()) return false;
    // Registered only after the base init has succeeded, so a failed shelf does not replace the
    // one before.
    gInstance = this;
    return true;
}

// The order matters: displayList needs the book layer and the loaded catalogue, and the notice is
// judged by the number of books read.
void Library::onLoaded(vesu::Node*) {
    Log::info("Library node loaded");
    bookLayer = vesu::Layer::create();
    if (m_sprRoot) {
        m_sprRoot->addChild(bookLayer, kBookLayerZ);
        bookLayer->setScale(kBookLayerScale);
    }
    if (btn_Back) btn_Back->setZOrder(kBackButtonZ);
    load();
    displayList();
    if (ShelfNotice::isWanted(static_cast<int>(catalogue.size())))
        ShelfNotice::addTo(this, manager()->getApplicationLanguage());
    setTouchEnabled(true);
    setKeypadEnabled(true);
}

// ---- the books ----

void Library::load() {
    std::string path = FileOperation::getFilePath() + "/dlc.txt";
    Log::info("LOADING FROM PATH = \n%s \n", path.c_str());
    std::string content;
    if (!isFile(path) || !vesu::FileUtils::readFile(path, content)) {
        Log::info("NO DATA");
        return;
    }
    Log::info("read content \n%s \n", content.c_str());
    std::string text = CatalogueJson::cutAfterLastBracket(content);
    Log::info("JSON STRING CONTENT:\n%s \n", text.c_str());
    // Cleared only once the file has been read: text that does not parse leaves no books, while a
    // missing file returns earlier and leaves the lists untouched.
    catalogue.clear();
    shelves.clear();
    backgrounds.clear();

    CatalogueJson::Result read;
    std::string error;
    if (!CatalogueJson::read(text, read, error)) {
        Log::info("ERROR: reading input\n");
        return;
    }
    Log::info("GOT THE JSON DATA\nSIZE : %d", read.elementCount);
    // Entries and ids run in step. No entry is skipped, so the index here is the one that tags,
    // layout and new entries use later.
    for (size_t i = 0; i < read.entries.size(); ++i) {
        catalogue.push_back(read.entries[i]);
        Log::info("ID: %s", read.ids[i].c_str());
    }
}

void Library::displayList() {
    const int books = static_cast<int>(catalogue.size());
    if (books == 0 || !bookLayer) return;
    vesu::Menu* menu = vesu::Menu::create();
    menu->setPosition(vesu::Point(0, 0));
    vesu::Layer* sprites = vesu::Layer::create();
    // The buttons list holds plain pointers to nodes under this layer, so it is emptied together
    // with them.
    bookLayer->removeAllChildrenWithCleanup(true);
    buttons.clear();
    const std::vector<int> newEntries = manager()->getNewEntries();

    addExtraShelves();
    for (int i = 0; i < books; ++i) {
        addBook(i, sprites, menu, newEntries);
        Log::info("\n");
    }
    // Both containers must hang in the book layer before the lowest button is measured, because
    // the conversion to world coordinates goes through the parents.
    bookLayer->addChild(menu, 0);
    bookLayer->addChild(sprites, 0);
    // The last row's buttons can be brought wholly on screen, for any number of books.
    if (!buttons.empty())
        scrollLimit = LibraryLayout::scrollLimitShowing(lowestButtonBottom(), VisibleRect::getVisibleRect().getMinY());
}

float Library::lowestButtonBottom() const {
    float lowest = 0;
    bool any = false;
    for (const vesu::Node* button : buttons) {
        const vesu::Rect box = button->getBoundingBox();
        // Takes the lower of two opposite corners, so the result does not depend on which of them
        // ends up at the bottom after conversion.
        const float bottom =
            std::min(button->getParent()->convertToWorldSpace(box.origin).y,
                     button->getParent()->convertToWorldSpace(vesu::Point(box.getMaxX(), box.getMaxY())).y);
        // The first button sets the value; starting from 0 would hide bottoms above it. Bottoms of
        // 40 and 25 give 25, not 0.
        lowest = any ? std::min(lowest, bottom) : bottom;
        any = true;
    }
    return lowest;
}

void Library::addExtraShelves() {
    if (!m_sprRoot || !m_rakTemplate) return;
    const int books = static_cast<int>(catalogue.size());
    for (int i = 0; i < LibraryLayout::extraShelfCount(books); ++i) {
        vesu::Sprite* shelf = vesu::Sprite::create(kShelfPicture);
        shelf->setPosition(vesu::Point(m_rakTemplate->getPositionX(), LibraryLayout::extraShelfY(i)));
        m_sprRoot->addChild(shelf, kShelfZ);
        shelves.push_back(shelf);
    }
    for (float y : LibraryLayout::backgroundYs(books)) {
        vesu::Sprite* wall = vesu::Sprite::create(kBackgroundPicture);
        wall->setPosition(vesu::Point(kBackgroundX, y));
        m_sprRoot->addChild(wall, kWallZ);
        backgrounds.push_back(wall);
        Log::info("added background");
    }
    // Provisional: displayList replaces it as soon as one button or plate stands on the wall.
    scrollLimit = LibraryLayout::scrollLimit(books);
}

bool Library::addBook(int index, vesu::Layer* sprites, vesu::Node* menu, const std::vector<int>& newEntries) {
    const DLCListProperties& book = catalogue[static_cast<size_t>(index)];
    Log::info("DISPLAYING %s", book.IMG_URL.c_str());
    std::string coverPath = FileOperation::getFilePath() + "/" + book.IMG_URL;
    // Only a plain file name is one of the covers: any other could name a file of the book's own.
    const bool hasCover = CoverFile::isPlainFileName(book.IMG_URL) && isFile(coverPath);
    // Without a cover, an index below kMaxCovers gets nothing at all and its place stays blank,
    // since later books keep their own index. From kMaxCovers on, the default cover is used.
    if (!hasCover && index < CatalogueUpdate::kMaxCovers) {
        Log::info("IMAGE IS NOT AVAILABLE = %s\n", coverPath.c_str());
        return false;
    }
    if (!hasCover) coverPath = kDefaultCover;  // past the covers fetched: a stand-in keeps the book's place
    vesu::Point at = LibraryLayout::coverPosition(index);
    vesu::Sprite* cover = vesu::Sprite::create(coverPath);
    cover->setPosition(at);
    cover->setScale(kPictureScale);
    cover->setTag(index);
    sprites->addChild(cover);

    const float coverHeight = cover->getContentSize().height;
    auto below = [&](vesu::Node* plate) {
        return LibraryLayout::buttonPosition(index, coverHeight, plate->getContentSize().height);
    };
    if (hasLink(book)) {
        // Settles only which picture the button shows. The click asks again, so an app installed
        // or removed since then is still handled by its present state.
        bool installed = isInstalled(book);
        Log::info(installed ? "ADDING PLAY NOW INDICATOR TO: %d" : "ADDING DOWNLOAD NOW INDICATOR TO: %d", index);
        // The callback keeps a bare pointer to this shelf, so the button must not outlive it.
        vesu::MenuItemImage* button =
            vesu::MenuItemImage::create(installed ? kReadNormal : kDownloadNormal,
                                        installed ? kReadPressed : kDownloadPressed,
                                        [this](vesu::Ref* sender) { onLibraryItemClicked(sender); });
        button->setScale(kPictureScale);
        button->setPosition(below(button));
        button->setTag(index);
        menu->addChild(button);
        buttons.push_back(button);
    } else {
        Log::info("ADDING COMING SOON INDICATOR TO: %d", index);
        vesu::Sprite* plate = vesu::Sprite::create(kComingSoonPlate);
        plate->setScale(kPictureScale);
        plate->setPosition(below(plate));
        sprites->addChild(plate);
        // Plates are listed with the buttons so that a last row made up of plates also counts for
        // the scroll limit.
        buttons.push_back(plate);
    }

    // New entries are compared as catalogue indexes, not as book IDs.
    if (std::find(newEntries.begin(), newEntries.end(), index) != newEntries.end()) {
        Log::info("ADDING NEW INDICATOR TO: %d", index);
        vesu::Sprite* badge = vesu::Sprite::create(kNewBadge);
        badge->setScale(kPictureScale);
        badge->setPosition(
            LibraryLayout::badgePosition(index, cover->getContentSize(), badge->getContentSize().height));
        sprites->addChild(badge, kBadgeZ);
    }
    return true;
}

bool Library::isInstalled(const DLCListProperties& book) {
    // The name is checked first, so one that is not a package name never reaches the host and
    // counts as not installed.
    return CatalogueLinks::isPackageName(book.PACKAGE_NAME) && JNICalls::isAppInstalled(book.PACKAGE_NAME.c_str());
}

void Library::onLibraryItemClicked(vesu::Ref* sender) {
    auto* item = dynamic_cast<vesu::Node*>(sender);
    // A null sender, or one that is not a node, becomes -1 and is turned away by the range check
    // below.
    int index = item ? item->getTag() : -1;
    Log::info("LIBRARY ITEM CLICKED: %d\n", index);
    if (index < 0 || index >= static_cast<int>(catalogue.size())) {
        Log::error("LIBRARY: no book %d on the shelf", index);
        return;
    }
    const DLCListProperties& book = catalogue[static_cast<size_t>(index)];
    // An installed app wins over the link and ends the click here. Otherwise the link is tried,
    // also when the package name was given but is not installed.
    if (isGiven(book.PACKAGE_NAME)) {
        if (isInstalled(book)) {
            Log::info("OPENING APP %s\n", book.PACKAGE_NAME.c_str());
            JNICalls::openApp(book.PACKAGE_NAME.c_str());
            return;
        }
        Log::info("fail to open app %s", book.PACKAGE_NAME.c_str());
    }
    if (hasLink(book)) {
        Log::info("OPENING URL %s\n", book.LINK_URL.c_str());
        ZvNativeCalls::openURL(book.LINK_URL.c_str());
    }
    // Reached only when no app was opened, whether or not there was a link to open.
    ZvAnalytic::logEvent(("Open App from Library: " + book.PACKAGE_NAME).c_str());
}

// ---- leaving ----

void Library::pressedBack() {
    SoundManager::getInstance()->playSFX(ui_back, false);
    manager()->switchPage(isFromEndScene ? SceneList::MainMenu : SceneList::PageParent, TransitionList::MoveInLeft,
                          false);
    // Reset after the switch has read it, so the flag counts for one departure only.
    isFromEndScene = false;
}

// ---- scrolling ----

// Measured in the scene's own units, so the wall follows the finger whatever the screen's pixel size.
void Library::onTouchesBegan(const vesu::TouchSet& touches) {
    manager()->getTouchEffect()->showAtTouch(touches);
    if (touches.empty()) return;
    // Finger and wall positions are kept as a pair; each later move is measured from them.
    touchStart = touches.front()->getLocation();
    rootStart = m_sprRoot ? m_sprRoot->getPosition() : vesu::Point();
}

void Library::onTouchesMoved(const vesu::TouchSet& touches) {
    manager()->getTouchEffect()->showAtTouch(touches);
    if (touches.empty() || !m_sprRoot) return;
    // Computed from the start of the touch rather than step by step, so refused moves add no
    // drift. With the wall at 100, a finger going from 300 to 350 asks for 150.
    float y = rootStart.y + touches.front()->getLocation().y - touchStart.y;
    // A place beyond the limit is refused, not clamped: the wall stays at its last accepted height
    // until the finger comes back into range.
    if (LibraryLayout::canScrollTo(y, scrollLimit)) m_sprRoot->setPositionY(y);
}

// The wall rests where the last accepted move left it; lifting the finger ends only the touch
// effect.
void Library::onTouchesEnded(const vesu::TouchSet& touches) { manager()->getTouchEffect()->hideForTouch(touches); }
