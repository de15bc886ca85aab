/*
 * Turns catalogue text into entries, tolerating bad elements but not a bad document. The text is
 * parsed, each element of the array goes through readEntry, and those that pass are collected with
 * the original text of their ID. A failed element costs only itself, whereas text that doesn't
 * parse or isn't an array fails the whole read. All the functions work on their arguments alone
 * and keep no state between calls.
 */
#include "Classes/CatalogueJson.h"

#include <cctype>
#include <climits>

#include <json/value.h>

#include "engine/base/Log.h"
#include "engine/platform/JsonText.h"

namespace {

// Text the way the catalogue has always converted its values; false for what
// cannot be converted (numbers, arrays, objects).
bool asText(const Json::Value& value, std::string& out) {
    switch (value.type()) {
        case Json::stringValue:
            out = value.asString();
            return true;
        case Json::booleanValue:
            out = value.asBool() ? "true" : "false";
            return true;
        case Json::nullValue:
            out.clear();
            return true;
        default:
            return false;
    }
}

// A link or package: "null" when null or absent.
bool asOptionalText(const Json::Value& element, const char* key, std::string& out) {
    // Looking up an absent key in a const Json::Value yields a null value, so absent and null take
    // the same branch.
    const Json::Value& value = element[key];
    if (value.isNull()) {
        out = "null";
        return true;
    }
    return asText(value, out);
}

// Returns false so that a caller can log and fail in one statement.
bool leftOut(int index, const char* key) {
    vesu::Log::error("CATALOGUE: element %d left out: \"%s\" is missing or not text", index, key);
    return false;
}

bool readEntry(const Json::Value& element, int index, DLCListProperties& entry, std::string& idText) {
    if (!element.isObject()) {
        vesu::Log::error("CATALOGUE: element %d left out: not an object", index);
        return false;
    }
    struct Field {
        const char* key;
        std::string* text;
    };
    // These three keys must be present, though null is accepted as empty text: an "ID" of null
    // passes and becomes the number 0.
    for (const Field& field :
         {Field{"ID", &idText}, Field{"TITLE", &entry.TITLE}, Field{"IMG_URL", &entry.IMG_URL}})
        if (!element.isMember(field.key) || !asText(element[field.key], *field.text))
            return leftOut(index, field.key);
    for (const Field& field :
         {Field{"LINK_URL", &entry.LINK_URL}, Field{"PACKAGE_NAME", &entry.PACKAGE_NAME}})
        if (!asOptionalText(element, field.key, *field.text)) return leftOut(index, field.key);
    entry.ID = CatalogueJson::leadingNumber(idText);
    return true;
}

}  // namespace

std::string CatalogueJson::cutAfterLastBracket(const std::string& text) {
    size_t last = text.rfind(']');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

bool CatalogueJson::read(const std::string& text, Result& out, std::string& error) {
    Json::Value root;
    if (!vesu::JsonText::parse(text, root, error)) return false;
    if (!root.isArray()) {
        error = "the catalogue is not a JSON array";
        return false;
    }
    // Filled locally and moved out at the end, so a failed read leaves the caller's `out`
    // untouched.
    Result result;
    result.elementCount = static_cast<int>(root.size());
    for (Json::ArrayIndex i = 0; i < root.size(); ++i) {
        DLCListProperties entry;
        std::string idText;
        if (!readEntry(root[i], static_cast<int>(i), entry, idText)) continue;
        // Own entry dropped after parsing, so it still counts in elementCount but not in entries
        // or ids, which stay parallel.
        if (entry.PACKAGE_NAME == kOwnPackage) continue;
        result.entries.push_back(std::move(entry));
        result.ids.push_back(std::move(idText));
    }
    out = std::move(result);
    return true;
}

int CatalogueJson::leadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping here keeps the next multiplication from overflowing on long digit runs. The
        // extra 1 lets "-2147483648" through whole, as its magnitude is one above INT_MAX;
        // "99999999999" stops at 9999999999 and is clamped to INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1) break;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}
