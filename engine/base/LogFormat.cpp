/*
 * Walks a printf-style format, copying plain text and handing each conversion separately to
 * snprintf. Splitting the line this way lets long %s values be shortened before they are printed.
 * Each argument must be read from the list in order and with the type its length modifier and
 * conversion imply, or the ones after it are misread. The pieces are appended to one string that
 * becomes the log line.
 */
#include "engine/base/LogFormat.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace vesu {

namespace {

enum class Length { None, Char, Short, Long, LongLong, Max, Size, PtrDiff, LongDouble };

// One conversion written with snprintf, with the widths and precisions a '*' took.
template <typename T>
void appendPiece(std::string& out, const std::string& spec, const int* stars, int starCount, T value) {
    // Most pieces fit here without a heap allocation. The value has already been taken from the
    // argument list, so printing it a second time into a larger buffer is possible.
    char small[128];
    auto print = [&](char* buffer, size_t size) {
        switch (starCount) {
            case 0: return std::snprintf(buffer, size, spec.c_str(), value);
            case 1: return std::snprintf(buffer, size, spec.c_str(), stars[0], value);
            default: return std::snprintf(buffer, size, spec.c_str(), stars[0], stars[1], value);
        }
    };
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int needed = print(small, sizeof small);
    // A negative result is an snprintf error; the piece is left out and the rest of the line goes
    // on.
    if (needed < 0) return;
    // The count excludes the terminating null, so 127 characters still fit and 128 need the larger
    // buffer.
    if (static_cast<size_t>(needed) < sizeof small) {
        out.append(small, static_cast<size_t>(needed));
        return;
    }
    std::vector<char> big(static_cast<size_t>(needed) + 1);
    print(big.data(), big.size());
#pragma GCC diagnostic pop
    out.append(big.data(), static_cast<size_t>(needed));
}

// Moves p past the modifier so that it ends on the conversion character. The second letter is
// tested first, so "ll" is not taken for "l".
Length lengthOf(const char*& p) {
    switch (*p) {
        case 'h': ++p; if (*p == 'h') { ++p; return Length::Char; } return Length::Short;
        case 'l': ++p; if (*p == 'l') { ++p; return Length::LongLong; } return Length::Long;
        case 'j': ++p; return Length::Max;
        case 'z': ++p; return Length::Size;
        case 't': ++p; return Length::PtrDiff;
        case 'L': ++p; return Length::LongDouble;
        default: return Length::None;
    }
}

void appendInteger(std::string& out, const std::string& spec, const int* stars, int starCount, Length length,
                   bool isSigned, va_list& args) {
    // Picks the type va_arg reads. The spec keeps its modifier, so with %hhd an int is read here
    // and snprintf narrows it to a char.
    switch (length) {
        case Length::Long:
            if (isSigned) appendPiece(out, spec, stars, starCount, va_arg(args, long));
            else appendPiece(out, spec, stars, starCount, va_arg(args, unsigned long));
            break;
        case Length::LongLong:
            if (isSigned) appendPiece(out, spec, stars, starCount, va_arg(args, long long));
            else appendPiece(out, spec, stars, starCount, va_arg(args, unsigned long long));
            break;
        case Length::Max:
            if (isSigned) appendPiece(out, spec, stars, starCount, va_arg(args, intmax_t));
            else appendPiece(out, spec, stars, starCount, va_arg(args, uintmax_t));
            break;
        case Length::Size: appendPiece(out, spec, stars, starCount, va_arg(args, size_t)); break;
        case Length::PtrDiff: appendPiece(out, spec, stars, starCount, va_arg(args, ptrdiff_t)); break;
        default:  // char and short arrive promoted to int
            if (isSigned) appendPiece(out, spec, stars, starCount, va_arg(args, int));
            else appendPiece(out, spec, stars, starCount, va_arg(args, unsigned));
            break;
    }
}

}  // namespace

std::string LogFormat::shown(const char* value, std::size_t size) {
    if (size <= kMaxValueBytes) return std::string(value, size);
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back until the first
    // dropped byte starts one. If a three-byte character fills bytes 254 to 256, the cut moves
    // from 256 to 254.
    size_t cut = kMaxValueBytes;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    return std::string(value, cut) + "... (" + std::to_string(size) + " bytes)";
}

std::string LogFormat::format(const char* format, va_list callerArgs) {
    va_list args;  // a local one, so the helpers can take it by reference on every ABI
    va_copy(args, callerArgs);
    std::string out;
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }
        // At most two stars can occur, width then precision, and they are read here because they
        // precede the value in the argument list.
        int stars[2] = {0, 0};
        int starCount = 0;
        bool hasPrecision = false;
        while (*p && std::strchr("-+ #0'", *p)) ++p;
        if (*p == '*') {
            stars[starCount++] = va_arg(args, int);
            ++p;
        }
        while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
        if (*p == '.') {
            hasPrecision = true;
            ++p;
            if (*p == '*') {
                stars[starCount++] = va_arg(args, int);
                ++p;
            }
            while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
        }
        Length length = lengthOf(p);
        const char conversion = *p;
        // The format ended inside a conversion; the unfinished piece is dropped and no value is
        // read for it.
        if (!conversion) break;
        ++p;
        // Holds the whole conversion from '%' to its letter, such as "%-*.2f", so snprintf applies
        // the flags, width and precision itself.
        const std::string spec(start, p);
        switch (conversion) {
            case 'd': case 'i': appendInteger(out, spec, stars, starCount, length, true, args); break;
            case 'u': case 'o': case 'x': case 'X': appendInteger(out, spec, stars, starCount, length, false, args); break;
            case 'c': appendPiece(out, spec, stars, starCount, va_arg(args, int)); break;
            case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
                if (length == Length::LongDouble) appendPiece(out, spec, stars, starCount, va_arg(args, long double));
                else appendPiece(out, spec, stars, starCount, va_arg(args, double));
                break;
            case 'p': appendPiece(out, spec, stars, starCount, va_arg(args, void*)); break;
            case 's': {
                const char* value = va_arg(args, const char*);
                if (!value) value = "(null)";
                if (hasPrecision) {  // the precision already bounds what is shown
                    // No strlen() on this path: with a precision, as in "%.*s", the value may have
                    // no terminating null.
                    appendPiece(out, spec, stars, starCount, value);
                } else {
                    // A 300-byte ASCII value becomes its first 256 bytes and "... (300 bytes)";
                    // any width in the spec then applies to that shortened text.
                    std::string text = shown(value, std::strlen(value));
                    appendPiece(out, spec, stars, starCount, text.c_str());
                }
                break;
            }
            // %n lands here as well, so its text is printed and nothing is written through a
            // pointer.
            default: out.append(spec); break;  // unknown: kept as written
        }
    }
    va_end(args);
    return out;
}

}  // namespace vesu
