#pragma once

namespace vesu {

class Node;
class Layer;
class LayerColor;
class Sprite;
class Label;
class Menu;
class MenuItemImage;
class ParticleSystem;

// What a scene file must hold for a member, by the file's kind names: a
// member of kind Sprite must be a "sprite" node, one of kind Node may be any
// node, SubFile is the root of another scene file.
enum class MemberKind { Node, Layer, ColorLayer, Sprite, Label, Menu, MenuItemImage, Particles, SubFile };

// The scene-file kind name ("node", "colorLayer", "menuItemImage" ...).
const char* memberKindName(MemberKind kind);

// The kind a member field of type T* asks for unless its table says otherwise.
template <typename T>
constexpr MemberKind memberKindOf();
template <> constexpr MemberKind memberKindOf<Node>() { return MemberKind::Node; }
template <> constexpr MemberKind memberKindOf<Layer>() { return MemberKind::Layer; }
template <> constexpr MemberKind memberKindOf<LayerColor>() { return MemberKind::ColorLayer; }
template <> constexpr MemberKind memberKindOf<Sprite>() { return MemberKind::Sprite; }
template <> constexpr MemberKind memberKindOf<Label>() { return MemberKind::Label; }
template <> constexpr MemberKind memberKindOf<Menu>() { return MemberKind::Menu; }
template <> constexpr MemberKind memberKindOf<MenuItemImage>() { return MemberKind::MenuItemImage; }
template <> constexpr MemberKind memberKindOf<ParticleSystem>() { return MemberKind::Particles; }

}  // namespace vesu
