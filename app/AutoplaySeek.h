// The bot's hide and seek: it searches by walking to the places one by one (they are objectives
// like any other) and reads the status line after each, until it says both friends are caught.
#pragma once

#include <functional>
#include <string>

namespace kd {
class Engine;
}

namespace kd::autoplay {

class SeekSkill {
public:
    // Says what the status line reports whenever it changes. It never takes the screen: the
    // search goes on by walking.
    void Watch(const Engine& engine, const std::function<void(const std::string&)>& say);

private:
    std::string last_;
    int places_ = 1 << 30;  // places left at the last report
};

}  // namespace kd::autoplay
