// The general mission step of a level: the player walking (or driving) into it loses the controls
// for a while, may see a dialogue camera move, is turned and plays a task animation, may finish the
// level, open the next conversation or send companions walking, and the task switches an early and
// a late pair of object lists. Every entry runs the whole sequence again.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class GameManager;
class Reference;

class KitchenTask : public kd::Component {
    KD_COMPONENT(KitchenTask)
public:
    // A companion sent walking, with where it walks to.
    struct AIWalk {
        kd::Ref<kd::GameObject> Model;        // carries a NavMeshAgent and a NavMeshTest walker
        kd::Ref<kd::GameObject> Destination;  // where it walks to (its position)
    };

    kd::Ref<GameManager> GM;          // the level driver, found on start
    kd::Ref<Reference> Ref;           // the scene's Reference, found on start
    std::string Info;                 // objective hint written on start; empty leaves the line
    ObjectList EnableObjects;         // activated at waitTime + 0.5 s after entry
    ObjectList DisableObject;         // then deactivated
    ObjectList LateEnableObjects;     // activated at LateWaitTime after entry
    ObjectList LateDisableObject;     // then deactivated
    bool Dialogue = false;            // open the next conversation; its end gives the controls back
    kd::Asset<kd::AnimationClip> TaskAnim;  // optional: the state played on the player after waitTime
    bool OnCar = false;               // met in the car: brake it for 2 s and hide the driving canvas
    bool levelFinish = false;         // entering wins the level
    float waitTime = 0;               // seconds of the first wait
    float LateWaitTime = 0;           // seconds from entry to the late step
    bool WalkAfterTalk = false;       // send WalkModels walking (after the talk with Dialogue)
    bool Safai = false;               // scene data only
    bool RootMotion = false;          // the player's animation moves it from entry to the late step
    bool CamMoveLeft = false;         // run the left-circling dialogue camera
    bool CamMoveRight = false;        // run the right-circling dialogue camera
    kd::Ref<kd::GameObject> Camlerp;       // optional: the pose the camera glides to
    kd::Ref<kd::GameObject> chatPosition;  // optional: the rotation the player is turned to
    std::vector<AIWalk> WalkModels;   // companions to send walking
    bool UseFade = false;             // entering fades the screen out and in

    static constexpr float kListDelay = 0.5f;     // from the end of the first wait to the early lists
    static constexpr float kBrakeSeconds = 2.0f;
    static constexpr float kBrakeDrag = 6.0f;
    static constexpr float kRideDrag = 0.05f;

    void Start() override;
    void OnTriggerEnter(kd::Collider* other) override;

    kd::Routine WaitforTask();
    kd::Routine LateEnablesDisables();
    void Enable();
    void Disable();
    void LateEnable();
    void LateDisable();
    void RideAgain();

private:
    friend struct KitchenTaskRegistration;
    template <class Fn>
    void EachCompanion(const char* where, Fn&& fn);
    void HandWalkersToTheBox();
    void StartCameraMoves();
    void StartWalkers();

    kd::Ref<kd::GameObject> tempPlayer;  // the object whose collider entered
};

}  // namespace kinday
