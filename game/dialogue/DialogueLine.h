// One line of a conversation, as the level zones author it and the dialogue box plays it. The zone
// records and the box's records are distinct named types with these same ten fields, so copying a
// line from zone to box is one assignment of this part.
#pragma once

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"

namespace kinday {

struct DialogueLine {
    std::string chat;                             // the text of the line
    kd::Asset<kd::Sprite> img;                    // the portrait shown beside it
    bool AllowWin = false;                        // last line only: closing the talk wins the level
    kd::Ref<kd::GameObject> AfterTalkCheckPoint;  // last line only: activated when the talk is closed
    bool Me = false;                              // play PlayerAnim on Player when the line shows
    kd::Ref<kd::GameObject> Player;               // our speaker, with an Animator
    kd::Asset<kd::AnimationClip> PlayerAnim;      // its name is the state played on Player
    bool Other = false;                           // play OppAnim on OtherPerson when the line shows
    kd::Ref<kd::GameObject> OtherPerson;          // the other speaker, with an Animator
    kd::Asset<kd::AnimationClip> OppAnim;         // its name is the state played on OtherPerson
};

// Registers the ten line fields, in their order, on a record type derived from DialogueLine.
template <class T>
void RegisterLineFields(kd::TypeBuilder<T>& t) {
    t.template Field<std::string>("chat", &T::chat);
    t.template Field<kd::Asset<kd::Sprite>>("img", &T::img);
    t.template Field<bool>("AllowWin", &T::AllowWin);
    t.template Field<kd::Ref<kd::GameObject>>("AfterTalkCheckPoint", &T::AfterTalkCheckPoint);
    t.template Field<bool>("Me", &T::Me);
    t.template Field<kd::Ref<kd::GameObject>>("Player", &T::Player);
    t.template Field<kd::Asset<kd::AnimationClip>>("PlayerAnim", &T::PlayerAnim);
    t.template Field<bool>("Other", &T::Other);
    t.template Field<kd::Ref<kd::GameObject>>("OtherPerson", &T::OtherPerson);
    t.template Field<kd::Asset<kd::AnimationClip>>("OppAnim", &T::OppAnim);
}

}  // namespace kinday
