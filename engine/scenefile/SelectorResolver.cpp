/*
 * Supplies the default for control selectors: an empty function, which refuses every name.
 */
#include "engine/scenefile/SelectorResolver.h"

namespace vesu {

SelectorResolver::MenuHandler SelectorResolver::resolveControlSelector(const std::string&) { return {}; }

}  // namespace vesu
