#pragma once

#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Size.h"

namespace vesu {
class Node;
}

// The scene files lay their texts and controls out on the design area, 768
// points high; on a screen wider than 1366:768 the top and bottom of that
// area are cropped (the art keeps filling the screen). As a scene file is
// read, before its owner looks at its members, SafeArea moves the nodes its
// table names into the visible rectangle. Engine thread only.
class SafeArea {
public:
    enum class Hold {
        // Keeps its distance from the nearest edges: moved by the crop towards
        // them (corner buttons, the text panel at the top of a page).
        Edges,
        // Moved the least that brings its box inside the visible rectangle,
        // kMargin from its edges.
        Inside,
        // Moved by the crop at the top: a full-screen container of what sits
        // along the top edge (the page browser's home button, which its
        // timelines slide in and out inside that container).
        Top,
        // Part of a column centred on the screen: its place and its size are
        // shrunk towards the centre as the visible height is to the design
        // height, so the column keeps its looks.
        Column,
    };
    struct Rule {
        const char* scene;  // the scene file's name; "" for every scene
        const char* name;   // the node's name; a trailing '*' matches names that begin so
        Hold hold;
    };
    static constexpr float kMargin = 8.0f;

    // The table, in the order it is read (a scene's own rule before the rule for every scene).
    static const std::vector<Rule>& rules();
    // The rule for the node `name` of the scene file `scene`, or null.
    static const Rule* ruleFor(const std::string& scene, const std::string& name);
    // Moves the nodes of the tree under `root` (the scene file `scene`) that
    // the table names: `visible` is the visible rectangle inside the design
    // area `design`, both in the root's space. Nothing moves when the whole
    // design area is visible.
    static void place(vesu::Node* root, const std::string& scene, const vesu::Rect& visible,
                      const vesu::Size& design);
    // The same with the visible rectangle and the design area of the screen.
    static void placeOnScreen(vesu::Node* root, const std::string& scene);
};
