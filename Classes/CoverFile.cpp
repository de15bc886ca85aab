#include "Classes/CoverFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/gfx/Image.h"
#include "engine/gfx/ImageHeader.h"
#include "engine/gfx/ReducedJpegDecoder.h"
#include "engine/gfx/ReducedPngDecoder.h"
#include "engine/platform/FileUtils.h"

namespace {

// The book's own files in the data folder. A file name here or beginning
// with one of the prefixes (their temporaries and damaged copies kept
// aside) is never taken for a cover.
const char* const kBookFiles[] = {"dlc.txt", "profile_pic.png", "settings.json"};
const char* const kBookFilePrefixes[] = {"dlc.txt.", "profile_pic.", "settings.json."};

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isUnsafeCharacter(unsigned char c) {
    return c < 0x20 || c == 0x7f || c == ' ' || c == '/' || c == '\\' || c == '?' || c == '#' || c == '%';
}

// The picture reduced, while it is decoded where the format allows, to at
// most kMaxSide on a side: the shelf draws a cover at 130 x 104 points.
vesu::Image decodeFitting(const std::vector<char>& bytes, int width, int height, const std::string& name) {
    const int side = std::max(width, height);
    const int factor = (side + CoverFile::kMaxSide - 1) / CoverFile::kMaxSide;
    const bool png = bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
    const bool jpeg = bytes.size() >= 3 && std::memcmp(bytes.data(), "\xFF\xD8\xFF", 3) == 0;
    if (factor > 1 && png) return vesu::ReducedPngDecoder::decode(bytes.data(), bytes.size(), factor, name);
    if (factor > 1 && jpeg) return vesu::ReducedJpegDecoder::decode(bytes.data(), bytes.size(), factor, name);
    return vesu::Image::loadFromMemory(bytes.data(), bytes.size(), name).reducedBy(factor);
}

}  // namespace

bool CoverFile::isBookFile(const std::string& name) {
    std::string lower = lowerCase(name);
    for (const char* file : kBookFiles)
        if (lower == file) return true;
    for (const char* prefix : kBookFilePrefixes)
        if (lower.rfind(prefix, 0) == 0) return true;
    return false;
}

bool CoverFile::isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return isUnsafeCharacter(static_cast<unsigned char>(c)); }))
        return false;
    return !isBookFile(name);
}

CoverFile::Format CoverFile::formatOf(const std::string& name) {
    if (lowerCase(name).find(".png") != std::string::npos) return Format::Png;
    if (name.find(".jpg") != std::string::npos) return Format::Jpeg;
    return Format::None;
}

bool CoverFile::write(const std::string& folder, const std::string& name, const std::vector<char>& bytes) {
    Format format = formatOf(name);
    if (!isPlainFileName(name) || format == Format::None) return false;
    // Only the raster formats whose size is known before decoding: the text
    // formats' decoders (SVG, XPM) are not given downloaded bytes.
    int width = 0, height = 0;
    if (!vesu::ImageHeader::readSize(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), width,
                                     height))
        return false;
    vesu::Image picture = decodeFitting(bytes, width, height, name);
    if (picture.isEmpty()) return false;
    // saveToFile picks the encoder from the extension; ".png" or ".jpg" may sit
    // anywhere in a cover's name, so the encoder is asked by the format.
    std::string encoded;
    if (!picture.encode(format == Format::Png ? "cover.png" : "cover.jpg", encoded)) return false;
    return vesu::FileUtils::getInstance().getFileWriter().write(folder + "/" + name, encoded);
}
