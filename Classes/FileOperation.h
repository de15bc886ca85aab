#pragma once

#include <string>

// The app's private data folder, without a trailing slash; callers append
// names that start with "/" ("/profile_pic.png", "/dlc.txt").
class FileOperation {
public:
    static std::string getFilePath();
};
