/*
 * Works out a sound file's length, channel count and sample rate from its bytes without decoding
 * the audio. ReadInfo looks at the leading magic bytes and passes the buffer to the WAV or the Ogg
 * reader; the path overload loads the file and calls the other one. The readers rely on the
 * minimum sizes checked there. A false return comes with `error` set, while `out` may already be
 * partly filled.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace kd {

namespace {

// Little-endian whatever the host's byte order; the top byte is widened first because shifting a
// value of 128 or more that far would not fit an int.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint64_t U64(const unsigned char* p) { return U32(p) | (uint64_t(U32(p + 4)) << 32); }

bool ReadWav(const std::vector<unsigned char>& b, AudioClip::Info& out, std::string& error) {
    uint32_t byteRate = 0, dataBytes = 0;
    bool haveFmt = false, haveData = false;
    // Chunks start after the 12-byte RIFF/WAVE header, each with a 4-byte name and a 4-byte size
    // before its body.
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = U32(&b[at + 4]);
        const unsigned char* body = b.data() + at + 8;
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16 && at + 8 + 16 <= b.size()) {
            out.channels = U16(body + 2);
            out.rate = static_cast<int>(U32(body + 4));
            byteRate = U32(body + 8);
            haveFmt = true;
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            // A streamed file may declare more data than it holds; trust what is there.
            dataBytes = static_cast<uint32_t>(std::min<size_t>(size, b.size() - (at + 8)));
            haveData = true;
        }
        at += 8 + size + (size & 1);
    }
    if (!haveFmt || !haveData || byteRate == 0 || out.rate <= 0 || out.channels <= 0) {
        error = "not a playable WAV file (no fmt or data chunk)";
        return false;
    }
    // Bytes over bytes per second: 176400 data bytes at a byte rate of 88200 last 2 seconds.
    out.seconds = static_cast<float>(dataBytes) / static_cast<float>(byteRate);
    return true;
}

bool ReadOgg(const std::vector<unsigned char>& b, AudioClip::Info& out, std::string& error) {
    // The identification header carries the rate; the last page's granule position is the length
    // in samples.
    static const unsigned char kVorbis[] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
    auto id = std::search(b.begin(), b.end(), std::begin(kVorbis), std::end(kVorbis));
    // The fields read below need 16 bytes from the match: 7 of signature, 4 of version, 1 of
    // channels and 4 of rate.
    if (id == b.end() || b.end() - id < 16) {
        error = "not an Ogg Vorbis file";
        return false;
    }
    const unsigned char* h = &*id + 7;
    out.channels = h[4];
    out.rate = static_cast<int>(U32(h + 5));
    uint64_t samples = 0;
    // Scans backwards from the last place where a 27-byte page header can fit, so the first match
    // is the last page.
    for (size_t at = b.size() >= 27 ? b.size() - 27 : 0;; --at) {
        if (std::memcmp(&b[at], "OggS", 4) == 0) {
            samples = U64(&b[at + 6]);
            break;
        }
        if (at == 0) break;
    }
    // A granule position with all bits set means that no packet ends on that page, so it gives no
    // length.
    if (out.rate <= 0 || out.channels <= 0 || samples == 0 || samples == ~uint64_t(0)) {
        error = "Ogg Vorbis file without a usable length";
        return false;
    }
    out.seconds = static_cast<float>(static_cast<double>(samples) / out.rate);
    return true;
}

}  // namespace

bool AudioClip::ReadInfo(const std::string& file, Info& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file;
        return false;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ReadInfo(bytes, out, error);
}

bool AudioClip::ReadInfo(const std::vector<unsigned char>& bytes, Info& out, std::string& error) {
    out = Info{};
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
        return ReadWav(bytes, out, error);
    if (bytes.size() >= 27 && std::memcmp(bytes.data(), "OggS", 4) == 0) return ReadOgg(bytes, out, error);
    error = "neither a WAV nor an Ogg file";
    return false;
}

}  // namespace kd
