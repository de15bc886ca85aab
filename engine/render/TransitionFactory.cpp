/*
 * Maps a transition kind to the create call of the matching class and passes the scene and
 * duration through.
 */
#include "engine/render/TransitionFactory.h"

#include "engine/base/Log.h"
#include "engine/render/TransitionFade.h"
#include "engine/render/TransitionMoveIn.h"
#include "engine/render/TransitionPageTurn.h"

namespace vesu {

Scene* TransitionFactory::create(TransitionKind kind, Scene* scene, bool backwards, float duration) {
    if (!scene) {
        Log::error("TRANSITION: no scene to show");
        return nullptr;
    }
    switch (kind) {
        case TransitionKind::PageTurn: return TransitionPageTurn::create(duration, scene, backwards);
        case TransitionKind::MoveInLeft: return TransitionMoveIn::create(duration, scene, TransitionMoveIn::From::Left);
        case TransitionKind::MoveInRight:
            return TransitionMoveIn::create(duration, scene, TransitionMoveIn::From::Right);
        case TransitionKind::Fade: return TransitionFade::create(duration, scene);
        case TransitionKind::None: return scene;
    }
    // Reached only with a value outside the enumerators, such as one cast from an integer. The
    // switch has no default, so a compiler can warn when a new kind lacks its case.
    Log::error("TRANSITION: unknown transition kind %d; the scene replaces the old one as it is", int(kind));
    return scene;
}

}  // namespace vesu
