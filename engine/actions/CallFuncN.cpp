/*
 * Calls a stored function with the node the action runs on. An empty function is refused in
 * init(), so update() has no need to test for one.
 */
#include "engine/actions/CallFuncN.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace vesu {

CallFuncN* CallFuncN::create(std::function<void(Node*)> callback) {
    return createZeroed<CallFuncN>(std::move(callback));
}

bool CallFuncN::init(std::function<void(Node*)> callback) {
    if (!callback) {
        Log::error("ACTION: CallFuncN needs a function to call");
        return false;
    }
    callback_ = std::move(callback);
    return true;
}

CallFuncN* CallFuncN::clone() const {
    return create(callback_);
}

void CallFuncN::update(float) {
    Node* target = getTarget();
    // With no target there is no node to pass, so the function is not called at all.
    if (!target) return;
    // A copy: the function may stop the action that holds it.
    auto callback = callback_;
    callback(target);
}

}  // namespace vesu
