#pragma once

#include <jni.h>

#include "ZvNative/ZvAnalytic.h"

// Event parameters as a new local Java String[] of key, value, key, value ...
// in the parameters' key order: a string as itself, an integer in decimal, a
// nested dictionary as "Dictionary", an array as "Array", anything else as
// "Unknown Object". Null when the parameters are missing or empty, or no Java
// environment can be had; null and "failed to create a new jobjectArray" in
// the engine log when the array cannot be made. Each pair is logged.
// Any thread (it attaches the calling thread when needed).
jobjectArray jobjectArrayFromDictionary(const ZvAnalytic::Parameters* dictionary);
