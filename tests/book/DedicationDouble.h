#pragma once

#include <string>
#include <vector>

#include "Classes/DedicationPage.h"
#include "engine/base/Create.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace book::testkit {

// A stand-in for the dedication page, apart from Page0 (the book tests and
// the JVM test host use it): a layer with a photo frame that notes what the
// host's callbacks asked of it.
class DedicationDouble : public vesu::Layer, public DedicationPage {
public:
    // Made and added to the running scene; the scene holds it.
    static DedicationDouble* show() {
        auto* page = vesu::createZeroed<DedicationDouble>();
        vesu::Director::getInstance()->getRunningScene()->addChild(page, 5);
        return page;
    }
    bool init() override {
        if (!Layer::init()) return false;
        photo = vesu::Node::create();
        addChild(photo);
        registerPage(this, this);
        return true;
    }
    void startRecord() override { events.push_back("startRecord"); }
    void deleteRecord() override { events.push_back("deleteRecord"); }
    void playRecordFinished() override { events.push_back("playRecordFinished"); }
    vesu::Node* getPhoto() const override { return photo; }

    std::vector<std::string> events;
    vesu::Node* photo = nullptr;  // a child
};

}  // namespace book::testkit
