/*
 * Builds the page's scene table from the common members alone.
 */
#include "Classes/Page12.h"

const vesu::SceneClass<Page12>& Page12::sceneClass() {
    static const auto table = commonMembers<Page12>(kScene);
    return table;
}
