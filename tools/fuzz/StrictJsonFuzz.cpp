// Feeds arbitrary bytes to the quick JSON reader of scene files and holds it
// to jsoncpp: whatever text it takes must read, through jsoncpp, as the very
// same tree (types included). It must also never crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/JsonText.h"
#include "engine/scenefile/SceneDocument.h"
#include "engine/scenefile/StrictJsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    Json::Value quick;
    if (!vesu::StrictJsonReader::readObject(text, vesu::SceneDocument::kMaxNesting, quick)) return 0;
    vesu::JsonText::Options options;
    options.failIfExtra = true;
    options.maxNesting = vesu::SceneDocument::kMaxNesting;
    Json::Value reference;
    std::string error;
    if (!vesu::JsonText::parse(text, reference, error, options) || !(quick == reference)) std::abort();
    return 0;
}
