#pragma once

#include <gtest/gtest.h>

#include "Classes/SceneTable.h"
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
};

// Boots the book in a fresh process, opens `scene` (its intro played unless
// the setting says not) and runs body(book, pages, page) on it.
template <typename Body>
void onPage(SceneList scene, Body body, const PageSetting& setting = {}) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path(), setting.frameWidth, setting.frameHeight);
        PageDriver pages(book);
        StoryPage* page = pages.open(scene, setting.language, setting.manualFlip);
        ASSERT_NE(page, nullptr) << SceneTable::nameOf(scene);
        if (setting.finishIntro) pages.finishIntro();
        body(book, pages, page);
    });
}

}  // namespace book::testkit
