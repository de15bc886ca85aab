/*
 * Checks an MP3 held in memory by hopping from one frame header to the next, without decoding
 * audio. Tags at either end are left out first; then each computed frame length must land on
 * another header or exactly on the end. The first failure returns at once with its reason, leaving
 * `valid` false and `seconds` at 0.
 */
#include "engine/platform/Mp3Frames.h"

namespace vesu {

namespace {

std::size_t skipId3v2(const std::uint8_t* data, std::size_t size) {
    if (size < 10 || data[0] != 'I' || data[1] != 'D' || data[2] != '3') return 0;
    // The tag size is stored seven bits to a byte: bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, plus
    // the 10-byte header, so 267 bytes are skipped.
    return 10 + ((std::size_t(data[6] & 0x7f) << 21) | (std::size_t(data[7] & 0x7f) << 14) |
                 (std::size_t(data[8] & 0x7f) << 7) | std::size_t(data[9] & 0x7f));
}

}  // namespace

Mp3Frames Mp3Frames::walk(const std::uint8_t* data, std::size_t size) {
    static const int kBitrateV1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int kBitrateV2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    static const int kRateV1[4] = {44100, 48000, 32000, 0};

    Mp3Frames result;
    std::size_t end = size;
    if (end >= 128 && data[end - 128] == 'T' && data[end - 127] == 'A' && data[end - 126] == 'G') end -= 128;
    double samples = 0.0;
    std::size_t pos = skipId3v2(data, size);
    while (pos < end) {
        if (pos + 4 > end || data[pos] != 0xff || (data[pos + 1] & 0xe0) != 0xe0) {
            result.problem = "no frame header at byte " + std::to_string(pos);
            return result;
        }
        const int version = (data[pos + 1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
        const int layer = (data[pos + 1] >> 1) & 3;    // 1 = layer III
        const int bitrateIndex = data[pos + 2] >> 4;
        const int rateIndex = (data[pos + 2] >> 2) & 3;
        const int padding = (data[pos + 2] >> 1) & 1;
        const bool mpeg1 = version == 3;
        const int kbps = mpeg1 ? kBitrateV1[bitrateIndex] : kBitrateV2[bitrateIndex];
        int rate = kRateV1[rateIndex];
        if (version == 2) rate /= 2;
        if (version == 0) rate /= 4;
        // The tables hold 0 for unusable indexes; refusing them here also keeps the division below
        // from dividing by zero.
        if (version == 1 || layer != 1 || kbps == 0 || rate == 0) {
            result.problem = "bad frame header at byte " + std::to_string(pos);
            return result;
        }
        // At 128 kbps and 44100 Hz, 144 * 128000 / 44100 gives 417 in integer division, or 418
        // with padding.
        const std::size_t length = std::size_t((mpeg1 ? 144 : 72) * kbps * 1000 / rate + padding);
        if (pos + length > end) {
            result.problem = "truncated frame at byte " + std::to_string(pos);
            return result;
        }
        result.sampleRate = rate;
        result.channels = ((data[pos + 3] >> 6) == 3) ? 1 : 2;
        samples += mpeg1 ? 1152 : 576;
        ++result.frames;
        pos += length;
    }
    if (result.frames == 0) {
        result.problem = "no frames";
        return result;
    }
    result.valid = true;
    // The rate is the last frame's, so the length presumes one rate throughout: 1000 MPEG-1 frames
    // at 44100 Hz last about 26.12 seconds.
    result.seconds = samples / result.sampleRate;
    return result;
}

}  // namespace vesu
