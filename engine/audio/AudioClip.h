// A sound file under content/ (audio/*.wav or *.ogg), named by an AudioSource's `clip` field.
#pragma once

#include <string>
#include <vector>

namespace kd {

class AudioClip {
public:
    static constexpr const char* kAssetKind = "audioClip";
    static std::vector<std::string> Extensions() { return {".wav", ".ogg"}; }

    // What a sound file's header says.
    struct Info {
        float seconds = 0;  // playing time
        int channels = 0;   // 1 mono, 2 stereo
        int rate = 0;       // samples per second
    };
    // Reads the header of a PCM WAV or Ogg Vorbis file. False (with `error`) when the file is
    // missing, truncated or neither format.
    static bool ReadInfo(const std::string& file, Info& out, std::string& error);
    // The same from the file's bytes (read through the content service).
    static bool ReadInfo(const std::vector<unsigned char>& bytes, Info& out, std::string& error);
};

}  // namespace kd
