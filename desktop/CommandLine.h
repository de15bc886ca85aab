#pragma once

#include <string>

#include "desktop/DesktopOptions.h"

namespace vesu::desktop {

// Parses the desktop program's flags. Each value flag takes its value as the
// next argument or after '=' (--frames 120, --frames=120). Any thread.
class CommandLine {
public:
    // Fills `options`. False for an unknown flag, a missing or bad value, or
    // a stray argument; getError() then says which and why.
    bool parse(int argc, const char* const* argv, DesktopOptions& options);
    [[nodiscard]] const std::string& getError() const { return error_; }

    // The environment variable that names the catalogue server when no
    // --catalogue-url is given (an installed program has no flag in its
    // menu entry); checked as the flag is.
    static constexpr const char* kCatalogueUrlVariable = "VESUTARVOK_CATALOGUE_URL";
    // Takes the variable's value (null when unset) after parse(); false, with
    // getError(), when it is set but not a well-formed address.
    bool applyEnvironment(const char* catalogueUrl, DesktopOptions& options);

    // The --help text.
    [[nodiscard]] static std::string usage();

private:
    bool takeValue(const std::string& flag, std::string& value);
    bool applyFlag(const std::string& flag, DesktopOptions& options);
    bool applyScene(const std::string& name, SceneList& scene);
    bool applyCatalogueUrl(const std::string& source, const std::string& value, DesktopOptions& options);
    bool fail(const std::string& message);

    int argc_ = 0;
    const char* const* argv_ = nullptr;
    int index_ = 0;
    std::string inlineValue_;
    bool hasInlineValue_ = false;
    std::string error_;
};

}  // namespace vesu::desktop
