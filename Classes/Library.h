#pragma once

#include "engine/scene/Layer.h"

// The shelf of the maker's other books. So far only what the moral page
// hands it: whether the shelf was reached from the end of the book (its back
// button then leads to the cover). The shelf itself is not built yet, so
// nothing creates a Library and getInstance() answers null.
// Engine thread only.
class Library : public vesu::Layer {
public:
    // The shelf created last, or null.
    static Library* getInstance() { return sharedInstance; }

    [[nodiscard]] virtual bool getIsFromEndScene() const { return isFromEndScene; }
    virtual void setIsFromEndScene(bool fromEnd) { isFromEndScene = fromEnd; }

protected:
    Library() { sharedInstance = this; }
    ~Library() override {
        if (sharedInstance == this) sharedInstance = nullptr;
    }

private:
    static inline Library* sharedInstance = nullptr;
    bool isFromEndScene = false;
};
