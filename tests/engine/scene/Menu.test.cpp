/*
 * Feeds touches through the app driver into a menu and a counting layer in the same scene, and
 * checks which of the two receives them. A touch that begins on a usable item belongs to the menu
 * until it ends or is cancelled, and the layer sees nothing of it; other touches reach the layer.
 * Activation is observed through item callbacks, selection through the item's state. The image
 * item tests call the item directly to check which picture is shown, and the last one joins both
 * halves by drawing an item while a finger is down.
 */
#include "engine/scene/Menu.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "engine/base/Create.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/scene/SceneTestSupport.h"
#include "tests/support/LogCapture.h"

namespace vesu {
namespace {

using testkit::PictureFolder;
using testkit::Stage;

// A touch-enabled layer that counts the touches it is given.
class CountingLayer : public Layer {
public:
    static CountingLayer* create() { return createZeroed<CountingLayer>(); }
    // Touch is switched on only after the base init has succeeded; without it the layer's counts
    // would stay at 0 and the tests could not tell a claimed touch from a lost one.
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    // Adds the size of the set rather than 1, since one call can carry several touches.
    void onTouchesBegan(const TouchSet& touches) override { began += int(touches.size()); }
    void onTouchesEnded(const TouchSet& touches) override { ended += int(touches.size()); }
    int began = 0;
    int ended = 0;
};

// A 100 x 50 item centred on (200, 200): x 150..250, y 175..225 in design space.
struct MenuStage {
    // The callback captures this, so a MenuStage must stay where it was built and not be copied or
    // moved.
    MenuStage() : stage(400, 300, /*draw=*/false) {
        layer = CountingLayer::create();
        holder = Node::create();
        item = MenuItem::create([this](Ref* sender) {
            ++activations;
            lastSender = sender;
        });
        item->setContentSize(Size(100, 50));
        item->setPosition(200, 200);
        menu = Menu::createWithItems({item});
        holder->addChild(menu);
        // The counting layer sits above the menu: claiming must still come first.
        stage.scene->addChild(holder);
        stage.scene->addChild(layer);
    }
    // Takes design points and flips y for the driver: on the 300 high stage, design y 225 becomes
    // 75. Frame and design have the same size, so x passes through unchanged.
    void begin(Point p, int id = 0) { stage.driver.touchBegin(id, p.x, stage.pixelY(p.y)); }
    void move(Point p, int id = 0) { stage.driver.touchMove(id, p.x, stage.pixelY(p.y)); }
    void end(Point p, int id = 0) { stage.driver.touchEnd(id, p.x, stage.pixelY(p.y)); }

    // Declared first, so the director and scene exist before the constructor body makes nodes, and
    // go away last.
    Stage stage;
    // These raw pointers hold no reference. Once a callback has removed holder from the scene,
    // menu and item must not be read again.
    CountingLayer* layer = nullptr;
    Node* holder = nullptr;
    Menu* menu = nullptr;
    MenuItem* item = nullptr;
    int activations = 0;
    Ref* lastSender = nullptr;
};

// One row of the claim table: arrange changes a fresh stage before the touch, at is a design
// point, and claimed says whether the menu should take it.
struct ClaimCase {
    const char* name;
    std::function<void(MenuStage&)> arrange;
    Point at;
    bool claimed;
};

TEST(Menu, ClaimsOnlyTouchesBeginningOnAnEnabledVisibleItemOfAShownMenu) {
    // The edge row touches the corner (250, 225), so the bounds count as part of the item. Moving
    // holder by 100 shifts the item to x 250..350: a touch at 200 then misses, while 300 hits its
    // new centre. The hit test must therefore use the full chain of parents.
    const ClaimCase cases[] = {
        {"enabled visible item", [](MenuStage&) {}, {200, 200}, true},
        {"on the item's edge", [](MenuStage&) {}, {250, 225}, true},
        {"beside the item", [](MenuStage&) {}, {260, 200}, false},
        {"disabled item", [](MenuStage& s) { s.item->setEnabled(false); }, {200, 200}, false},
        {"invisible item", [](MenuStage& s) { s.item->setVisible(false); }, {200, 200}, false},
        {"invisible menu", [](MenuStage& s) { s.menu->setVisible(false); }, {200, 200}, false},
        {"invisible ancestor", [](MenuStage& s) { s.holder->setVisible(false); }, {200, 200}, false},
        {"disabled menu", [](MenuStage& s) { s.menu->setEnabled(false); }, {200, 200}, false},
        {"menu not touch enabled", [](MenuStage& s) { s.menu->setTouchEnabled(false); }, {200, 200}, false},
        {"moved menu", [](MenuStage& s) { s.holder->setPosition(100, 0); }, {200, 200}, false},
        {"item under a moved menu", [](MenuStage& s) { s.holder->setPosition(100, 0); }, {300, 200}, true},
    };
    for (const ClaimCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stage for each row, because arrange leaves items disabled, hidden or moved.
        MenuStage s;
        c.arrange(s);
        s.begin(c.at);
        // Each touch is checked from both sides: either the item is selected and the layer saw
        // nothing, or the layer got it and the item stayed unselected.
        EXPECT_EQ(s.layer->began, c.claimed ? 0 : 1);
        EXPECT_EQ(s.item->isSelected(), c.claimed);
        // The end goes where the begin went, so an unclaimed touch must also end at the layer.
        s.end(c.at);
        EXPECT_EQ(s.layer->ended, c.claimed ? 0 : 1);
        EXPECT_EQ(s.activations, c.claimed ? 1 : 0);
        EXPECT_FALSE(s.item->isSelected());
    }
}

TEST(Menu, ActivatesOnlyWhenTheTouchEndsOnTheItem) {
    MenuStage s;
    s.begin({200, 200});
    s.move({300, 200});  // off: unselected
    EXPECT_FALSE(s.item->isSelected());
    // The menu still owns the touch here although no item is selected, which is why the finger can
    // slide back on below.
    EXPECT_EQ(s.menu->getSelectedItem(), nullptr);
    s.end({300, 200});
    EXPECT_EQ(s.activations, 0);

    s.begin({200, 200});
    s.move({300, 200});
    s.move({210, 190});  // back on: selected again
    EXPECT_TRUE(s.item->isSelected());
    s.end({210, 190});
    EXPECT_EQ(s.activations, 1);
    EXPECT_EQ(s.lastSender, s.item);

    s.begin({200, 200});
    // No move came first, so the item is still selected when the finger lifts; the end has to test
    // its own position.
    s.end({300, 100});  // lifted elsewhere without a move event
    EXPECT_EQ(s.activations, 1);

    s.begin({200, 200});
    // The cancel comes at the item's centre, where an end would activate it. Only the kind of
    // event makes the difference.
    s.stage.driver.touchCancel(0, 200, s.stage.pixelY(200));
    EXPECT_FALSE(s.item->isSelected());
    EXPECT_EQ(s.activations, 1);
    EXPECT_EQ(s.layer->began, 0);  // none of these reached the layer
}

// The first item covers x 150..250, high covers 180..220 at z 5, and later covers 140..180. So x
// 200 lies on two items and goes to the higher z, 160 lies on two of equal z and goes to the one
// added last, and 240 lies on the first alone.
TEST(Menu, TopmostOverlappingItemWins) {
    MenuStage s;
    int lowHits = 0, highHits = 0, laterHits = 0;
    MenuItem* high = MenuItem::create([&](Ref*) { ++highHits; });
    high->setContentSize(Size(40, 40));
    high->setPosition(200, 200);
    s.menu->addChild(high, 5);
    MenuItem* later = MenuItem::create([&](Ref*) { ++laterHits; });  // same z as the first, added after it
    later->setContentSize(Size(40, 40));
    later->setPosition(160, 200);
    s.menu->addChild(later);
    // Replaces the callback set by MenuStage, so s.activations no longer counts this item.
    s.item->setCallback([&](Ref*) { ++lowHits; });

    s.begin({200, 200});
    s.end({200, 200});
    s.begin({160, 200});
    s.end({160, 200});
    s.begin({240, 200});  // only the first item reaches here
    s.end({240, 200});
    EXPECT_EQ(highHits, 1);
    EXPECT_EQ(laterHits, 1);
    EXPECT_EQ(lowHits, 1);
}

TEST(Menu, OneTouchAtATimeAndACallbackMayRemoveTheMenu) {
    MenuStage s;
    // Finger 1 stays down while finger 2 begins and ends on the same item. The end of finger 2
    // must neither activate the item nor release the menu's hold on finger 1.
    s.begin({200, 200}, 1);
    s.begin({210, 200}, 2);  // a second finger on the same menu goes to the layers
    EXPECT_EQ(s.layer->began, 1);
    s.end({210, 200}, 2);
    s.end({200, 200}, 1);
    EXPECT_EQ(s.activations, 1);

    // Removes the menu from inside its own touch handling, so the menu must keep what it still
    // needs alive until the callback has returned.
    s.item->setCallback([&](Ref*) {
        ++s.activations;
        s.holder->removeFromParent();  // menu, item and holder may all go now
    });
    s.begin({200, 200});
    s.end({200, 200});
    EXPECT_EQ(s.activations, 2);
    // Only the counting layer is left in the scene.
    EXPECT_EQ(s.stage.scene->getChildrenCount(), 1u);
    // Runs one more frame, so that anything still pointing at the removed nodes gets a chance to
    // show itself.
    s.stage.driver.step();
}

// ---- image items ----

struct ImageItemStage {
    // The pictures share one size and differ only in colour. The strings are paths into folder,
    // whose files last only as long as the folder object.
    ImageItemStage() : stage(400, 300, false) {
        normal = folder.solidPng("normal.png", 60, 30, Color4B(255, 0, 0, 255));
        selected = folder.solidPng("selected.png", 60, 30, Color4B(0, 255, 0, 255));
        disabled = folder.solidPng("disabled.png", 60, 30, Color4B(0, 0, 255, 255));
    }
    Stage stage;
    PictureFolder folder;
    std::string normal, selected, disabled;
};

TEST(MenuItemImage, ShowsThePictureOfItsState) {
    ImageItemStage s;
    MenuItemImage* item = MenuItemImage::create(s.normal, s.selected, s.disabled);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(60, 30));
    // All the pictures stay children of the item at once; a change of state only changes which one
    // is visible.
    EXPECT_EQ(item->getChildrenCount(), 3u);
    EXPECT_EQ(item->getShownImage(), item->getNormalImage());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_FALSE(item->getSelectedImage()->isVisible());

    // Calls the state change directly, with no menu or touch involved.
    item->selected();
    EXPECT_EQ(item->getShownImage(), item->getSelectedImage());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    // Back to normal first, so the disabled picture is reached from the unselected state.
    item->unselected();
    item->setEnabled(false);
    EXPECT_EQ(item->getShownImage(), item->getDisabledImage());
    EXPECT_FALSE(item->getNormalImage()->isVisible());

    // Without a disabled picture a disabled item shows its normal one.
    MenuItemImage* two = MenuItemImage::create(s.normal, s.selected);
    two->setEnabled(false);
    EXPECT_EQ(two->getDisabledImage(), nullptr);
    EXPECT_EQ(two->getShownImage(), two->getNormalImage());
    // A picture that was not given adds no child.
    EXPECT_EQ(two->getChildrenCount(), 2u);
}

TEST(MenuItemImage, ReplacedPicturesLeaveTheItemAndBadOnesAreSurvived) {
    ImageItemStage s;
    MenuItemImage* item = MenuItemImage::create(s.normal, s.selected);
    Sprite* bigger = Sprite::create(s.disabled);
    // The file is 60 x 30, so the 80 x 40 expected below can only come from the sprite's content
    // size.
    bigger->setContentSize(Size(80, 40));
    item->setNormalImage(bigger);
    EXPECT_EQ(item->getContentSize(), Size(80, 40));
    // Still two children: the old normal picture left when the new one came in.
    EXPECT_EQ(item->getChildrenCount(), 2u);
    EXPECT_EQ(bigger->getParent(), item);

    Sprite* owned = Sprite::create();
    // Gives owned a parent, which is what makes the next call a refusal.
    Node::create()->addChild(owned);
    testkit::LogCapture log;
    item->setSelectedImage(owned);  // already has a parent: refused
    EXPECT_NE(item->getSelectedImage(), owned);
    EXPECT_TRUE(log.contains("already has a parent"));

    // Pictures removed behind the item's back do not leave it dangling.
    item->removeAllChildren();
    // Selecting now has no pictures to switch between and must not touch the removed ones.
    item->selected();
    item->setNormalImage(nullptr);
    EXPECT_EQ(item->getContentSize(), Size(0, 0));

    // Drops the refusal logged above, so the count below covers only the missing file.
    log.clear();
    MenuItemImage* missing = MenuItemImage::create(s.folder.file("none.png"), "");
    ASSERT_NE(missing, nullptr);
    ASSERT_NE(missing->getNormalImage(), nullptr);
    // An unreadable file still gives an item with a normal sprite, but one that has no texture.
    EXPECT_EQ(missing->getNormalImage()->getTexture(), nullptr);
    EXPECT_EQ(log.count("none.png"), 1u);
}

TEST(MenuItemImage, DrawsTheSelectedPictureWhileTheFingerRests) {
    PictureFolder folder;
    Stage stage;  // 80 x 60, drawn
    MenuItemImage* item = MenuItemImage::create(folder.solidPng("n.png", 10, 10, Color4B(255, 0, 0, 255)),
                                                folder.solidPng("s.png", 10, 10, Color4B(0, 255, 0, 255)));
    item->setPosition(40, 30);
    item->setScale(2);  // design x 30..50, y 20..40
    Menu* menu = Menu::createWithItems({item});
    stage.scene->addChild(menu);

    Image frame = stage.driver.screenshot();
    // (31, 21) and (49, 39) lie one unit inside opposite corners of the scaled picture, and (51,
    // 30) one unit outside it.
    EXPECT_EQ(stage.at(frame, 31, 21), Color4B(255, 0, 0, 255));
    EXPECT_EQ(stage.at(frame, 49, 39), Color4B(255, 0, 0, 255));
    EXPECT_EQ(stage.at(frame, 51, 30), Color4B(0, 0, 0, 255));

    stage.driver.touchBegin(0, 45, stage.pixelY(35));
    // Taken between begin and end, so the frame shows the item while it is held.
    frame = stage.driver.screenshot();
    EXPECT_EQ(stage.at(frame, 40, 30), Color4B(0, 255, 0, 255));
    stage.driver.touchEnd(0, 45, stage.pixelY(35));
    frame = stage.driver.screenshot();
    EXPECT_EQ(stage.at(frame, 40, 30), Color4B(255, 0, 0, 255));
}

}  // namespace
}  // namespace vesu
