/*
 * Passes on the engine's writable path unchanged, asked for on each call.
 */
#include "Classes/FileOperation.h"

#include "engine/platform/FileUtils.h"

std::string FileOperation::getFilePath() { return vesu::FileUtils::getInstance().getWritablePath(); }
