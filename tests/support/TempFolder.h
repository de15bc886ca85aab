#pragma once

#include <string>

namespace vesu::testkit {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it when
// the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    static void writeFile(const std::string& path, const std::string& content);
    static std::string readFile(const std::string& path);
    // Names in the folder, sorted, without "." and "..".
    std::string listing() const;

private:
    std::string path_;
};

}  // namespace vesu::testkit
