// Types a fixed statement into a label letter by letter, with a typing sound, after a delay.
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace kinday {

class T_Text : public kd::Component {
    KD_COMPONENT(T_Text)
public:
    std::string Statement;             // the text to type
    kd::Ref<kd::Text> MyText;          // the label; the letters are appended to what it shows
    float DelayTime = 0;               // seconds before the first letter
    kd::Asset<kd::AudioClip> clip;     // the typing sound

    static constexpr float kLetterTime = 0.06f;  // seconds per letter
    static constexpr float kClickVolume = 0.8f;

    void Start() override;
    // Types the statement again, behind what the label shows.
    void EnterStatement();
    // The typing sound, only while click sounds are on, like every other click of the game.
    void ButtonClick();

    kd::Routine StartText();
};

}  // namespace kinday
