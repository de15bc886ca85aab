/*
 * Makes a Menu, and accepts any Menu, derived classes included, by dynamic type.
 */
#include "engine/scenefile/kinds/MenuKind.h"

#include "engine/scene/Menu.h"

namespace vesu {

Node* MenuKind::create(const NodeDescription&) const { return Menu::create(); }
bool MenuKind::matches(const Node* node) const { return dynamic_cast<const Menu*>(node) != nullptr; }

}  // namespace vesu
