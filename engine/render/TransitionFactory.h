#pragma once

namespace vesu {

class Scene;

// The ways one scene can replace another, in the order a scene list names them.
enum class TransitionKind { PageTurn, MoveInLeft, MoveInRight, Fade, None };

// Wraps a scene in the transition of a kind, for Director::replaceScene.
// Engine thread only.
class TransitionFactory {
public:
    static constexpr float kDefaultDuration = 1.0f;

    // The transition (autoreleased) showing `scene`; `backwards` only matters
    // for the page turn. None returns `scene` itself. Null (logged) for a null
    // scene; an unknown kind is logged and gives `scene` itself.
    [[nodiscard]] static Scene* create(TransitionKind kind, Scene* scene, bool backwards = false,
                                       float duration = kDefaultDuration);
};

}  // namespace vesu
