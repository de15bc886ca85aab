#pragma once

#include <string>
#include <vector>

// The cover pictures of the catalogue, kept in the data folder under the
// name the catalogue gives them (IMG_URL). They share that folder with the
// book's own files, and the name also goes into the request unescaped, so
// only a plain file name is ever requested or written. The name checks are
// pure; write() runs on the cover writer's worker (CoverWriter).
class CoverFile {
public:
    enum class Format { None, Png, Jpeg };
    // A stored cover is at most this many pixels on a side (reduced by a
    // whole factor while decoding): the shelf draws covers at 130 x 104 points.
    static constexpr int kMaxSide = 1024;

    // A name that is safe both as a path part and in a URL: not empty, not
    // "." or "..", no "/" or "\", no "?", "#", "%", blank or control
    // character, and none of the book's own files.
    [[nodiscard]] static bool isPlainFileName(const std::string& name);

    // One of the files the book itself keeps in the data folder (the cached
    // catalogue, the photo, the settings, and their temporary and kept-aside
    // copies); compared without regard to case.
    [[nodiscard]] static bool isBookFile(const std::string& name);

    // PNG when the name contains ".png" in any case, else JPEG when it
    // contains ".jpg", else none.
    [[nodiscard]] static Format formatOf(const std::string& name);

    // Decodes the downloaded bytes (PNG, JPEG, GIF or BMP, whose size is read
    // from the header before any decoding), reduced to fit kMaxSide, and
    // stores the picture as folder + "/" + name in the name's format. Any
    // thread (the cover writer's worker calls it). It is written under a temporary name first
    // and renamed into place, so a failure never leaves part of a picture (or
    // anything else) under the real name. False when the name is not plain,
    // has no format, the bytes are no such picture, or writing fails.
    static bool write(const std::string& folder, const std::string& name, const std::vector<char>& bytes);
};
