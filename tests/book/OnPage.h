#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Classes/SceneTable.h"
#include "Classes/VisibleRect.h"
#include "tests/book/BookHarness.h"
#include "tests/book/FreshProcess.h"
#include "tests/book/PageDriver.h"

namespace book::testkit {

struct PageSetting {
    applicationLanguage language = English;
    bool manualFlip = true;
    bool finishIntro = true;
    int frameWidth = 1366;
    int frameHeight = 768;
    bool drawn = false;  // frames drawn by the off-screen renderer (render textures need one)

    static PageSetting beforeIntro() {
        PageSetting setting;
        setting.finishIntro = false;
        return setting;
    }
    static PageSetting in(applicationLanguage chosen) {
        PageSetting setting;
        setting.language = chosen;
        return setting;
    }
};

// The running page's member `name`.
inline vesu::Node* member(const std::string& name) {
    return PageDriver::member(name);
}

// A point of the text panel at the top, where no page has a target, in surface pixels.
inline vesu::Point onTheText() {
    return PageDriver::pixelsOf(vesu::Point(VisibleRect::size().width / 2, 700));
}

// Boots the book in a fresh process, opens `scene` (its intro played unless
// the setting says not) and runs body(book, pages, page) on it.
template <typename Body>
void onPage(SceneList scene, Body body, const PageSetting& setting = {}) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path(), setting.frameWidth, setting.frameHeight, setting.drawn);
        PageDriver pages(book);
        StoryPage* page = pages.open(scene, setting.language, setting.manualFlip);
        ASSERT_NE(page, nullptr) << SceneTable::nameOf(scene);
        if (setting.finishIntro) pages.finishIntro();
        body(book, pages, page);
    });
}

}  // namespace book::testkit
