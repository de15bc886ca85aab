#include "engine/actions/CallFunc.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace vesu {

CallFunc* CallFunc::create(std::function<void()> callback) {
    return createZeroed<CallFunc>(std::move(callback));
}

bool CallFunc::init(std::function<void()> callback) {
    if (!callback) {
        Log::error("ACTION: CallFunc needs a function to call");
        return false;
    }
    callback_ = std::move(callback);
    return true;
}

CallFunc* CallFunc::clone() const {
    return create(callback_);
}

void CallFunc::update(float) {
    // A copy: the function may stop the action that holds it.
    auto callback = callback_;
    callback();
}

}  // namespace vesu
