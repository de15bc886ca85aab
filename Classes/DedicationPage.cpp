/*
 * Keeps one registered page and its node as non-owning pointers, handed out only while the node is
 * running.
 */
#include "Classes/DedicationPage.h"

#include "engine/scene/Node.h"

namespace {
DedicationPage* gPage = nullptr;
vesu::Node* gPageNode = nullptr;
}  // namespace

DedicationPage::~DedicationPage() { unregisterPage(this); }

void DedicationPage::registerPage(DedicationPage* page, vesu::Node* node) {
    gPage = page;
    gPageNode = page ? node : nullptr;
}

void DedicationPage::unregisterPage(DedicationPage* page) {
    // When a newer page has registered first, destroying the old one must not clear the newer
    // registration.
    if (page != gPage) return;
    gPage = nullptr;
    gPageNode = nullptr;
}

DedicationPage* DedicationPage::getShown() {
    if (!gPage || !gPageNode || !gPageNode->isRunning()) return nullptr;
    return gPage;
}
