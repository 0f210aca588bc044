// A level zone's configuration: when the level driver activates the zone, it switches the zone's
// objects, writes the first objective and copies the zone's talks into the dialogue box's tables for
// the current level. The driver reads its start marker, its instruction flag and its opening pose.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "game/dialogue/DialogueLine.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class ChatBox;
class GameManager;

class LevelEnbalesDisables : public kd::Component {
    KD_COMPONENT(LevelEnbalesDisables)
public:
    // One talk of the zone; the box must hold a talk at least as long at the same place.
    struct LevelTalk {
        struct Dialogues : DialogueLine {};
        std::vector<Dialogues> chatNum;  // the talk's lines in order
    };

    kd::Ref<kd::GameObject> LevelPosition;  // the player's start marker (position and rotation)
    std::vector<LevelTalk> talk;            // the level's talks, in the order they are held
    kd::Ref<ChatBox> chat;                  // the scene's dialogue box, found on start
    bool InstructionAtStart = false;        // the driver types the instruction at once
    std::string Initial_Info;               // the level's first objective (empty clears the line)

    void Start() override;

    void Enables();
    void Disables();
    // Plays the opening pose on `playerAnim` when one is authored; otherwise leaves it as it is.
    void PlayerAnimationAtInstructions(kd::Animator* playerAnim);

private:
    void PlayOpeningPoseOn(kd::GameObject* player);
    friend struct LevelEnbalesDisablesRegistration;

    ObjectList Level_Enables;                         // activated, in order, when the zone starts
    ObjectList Level_Disables;                        // then deactivated, in order
    kd::Ref<GameManager> GM;                          // the level driver, found on start
    int dialogueNum = 0;                              // copy cursor: line within the talk
    int talkNum = 0;                                  // copy cursor: talk
    kd::Asset<kd::AnimationClip> PlayerStartingAnimation;  // opening pose; only its name is used
};

}  // namespace kinday
