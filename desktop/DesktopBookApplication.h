#pragma once

#include <string>

#include "Classes/BookApplication.h"

namespace vesu::desktop {

struct DesktopOptions;

// The book as the desktop runs it: assets from the folder beside the program
// (DesktopOptions::assetsDir, see AssetFolder), data in the folder the
// command line names (or the per-user default), the language of --language
// chosen as if the reader had pressed its button, the read-along of
// --read-along stored as the reader's setting, the turning mode of --turn set
// as a parent would set it, and the scene of --scene opened after the splash
// in place of the cover.
class DesktopBookApplication : public BookApplication {
public:
    explicit DesktopBookApplication(const DesktopOptions& options);

protected:
    void applyHostSettings(SceneManager& manager) override;

private:
    std::string language_;   // "en", "id" or "" to keep the stored one
    std::string readAlong_;  // "on", "off" or "" to keep the stored one
    std::string turn_;       // "curl", "button" or "" to keep the stored way
};

}  // namespace vesu::desktop
