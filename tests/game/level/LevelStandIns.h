// Test-side versions of components that other parts of the game supply (cameras, outfits, walkers,
// car seats, racers, the eye-blink scene, the player's movers), registered under the names and
// fields the level flow reaches them by. Each records what was done to it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace kinday::test {

class RPGCamera : public kd::Component {
    KD_COMPONENT(RPGCamera)
public:
    kd::Ref<kd::GameObject> target;
};

class CameraLerp : public kd::Component {
    KD_COMPONENT(CameraLerp)
public:
    kd::Ref<kd::GameObject> Pos;
};

// Both dialogue arcs: `chat` holds the arc for a conversation until FunStopChat.
class CameraMoveLeft : public kd::Component {
    KD_COMPONENT(CameraMoveLeft)
public:
    bool chat = false;
    int stops = 0;
    void FunStopChat() { ++stops; chat = false; }
};

class CameraMoveRight : public kd::Component {
    KD_COMPONENT(CameraMoveRight)
public:
    bool chat = false;
    int stops = 0;
    void FunStopChat() { ++stops; chat = false; }
};

class NavMeshTest : public kd::Component {
    KD_COMPONENT(NavMeshTest)
public:
    kd::Ref<kd::GameObject> Destination;
};

class PlayerTexture : public kd::Component {
    KD_COMPONENT(PlayerTexture)
public:
    std::vector<int> worn;  // outfits put on, in order
    void Texture1() { worn.push_back(1); }
    void Texture2() { worn.push_back(2); }
    void Texture3() { worn.push_back(3); }
};

class CarPlayer : public kd::Component {
    KD_COMPONENT(CarPlayer)
public:
    kd::Ref<kd::GameObject> temp;
};

class RacerJump : public kd::Component {
    KD_COMPONENT(RacerJump)
public:
    bool run = true;
    void Stop() { run = false; }
};

class EyeCutScene : public kd::Component {
    KD_COMPONENT(EyeCutScene)
public:
    std::string Statement;
    float TextTime = 0;
    std::string statementAtStart;  // what its own start saw
    void Start() override { statementAtStart = Statement; }
};

class PlayerAnimationC : public kd::Component {
    KD_COMPONENT(PlayerAnimationC)
};
class PlayerInputControllerC : public kd::Component {
    KD_COMPONENT(PlayerInputControllerC)
};
class PlayerMove : public kd::Component {
    KD_COMPONENT(PlayerMove)
};

}  // namespace kinday::test
