/*
 * Reads whole files into strings, through a replaceable reader or straight from disk. The reader
 * is the only shared state, and a mutex guards the pointer to it.
 */
#include "engine/gfx/FileBytes.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

namespace vesu {

namespace {

std::mutex readerLock;
// Shared, so a reader replaced while a decoder thread uses it stays alive until that read ends.
std::shared_ptr<const FileBytes::Reader> installedReader;

}  // namespace

bool FileBytes::read(const std::string& path, std::string& bytes, std::string& why) {
    // The lock covers only the pointer copy, so slow reads on several threads do not wait for each
    // other.
    std::shared_ptr<const Reader> reader;
    {
        std::lock_guard<std::mutex> lock(readerLock);
        reader = installedReader;
    }
    bytes.clear();
    return reader ? (*reader)(path, bytes, why) : readFromDisk(path, bytes, why);
}

bool FileBytes::readFromDisk(const std::string& path, std::string& bytes, std::string& why) {
    bytes.clear();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        why = error ? error.message() : "not a file";
        return false;
    }
    // Opened at the end so that tellg gives the size; the read then has to seek back to 0. An
    // empty file succeeds with empty bytes.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        why = std::strerror(errno);
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size < 0) {
        why = "cannot tell its size";
        return false;
    }
    bytes.resize(std::size_t(size));
    in.seekg(0);
    if (!in.read(&bytes[0], size)) {
        bytes.clear();
        why = "read error";
        return false;
    }
    return true;
}

void FileBytes::setReader(Reader reader) {
    std::lock_guard<std::mutex> lock(readerLock);
    // An empty function is stored as a null pointer, which read() takes to mean disk.
    installedReader = reader ? std::make_shared<const Reader>(std::move(reader)) : nullptr;
}

}  // namespace vesu
