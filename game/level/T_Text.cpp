/*
 * Types Statement into MyText one character at a time, with a click for each. Start and
 * EnterStatement launch the same routine, which waits for DelayTime before the first letter.
 */
#include "game/level/T_Text.h"

#include "game/frontend/ClickSound.h"
#include "game/level/ObjectLists.h"

namespace kinday {

void T_Text::Start() { StartCoroutine(StartText()); }

void T_Text::EnterStatement() { StartCoroutine(StartText()); }

void T_Text::ButtonClick() { PlayClickIfSoundOn(*this, clip, kClickVolume); }

kd::Routine T_Text::StartText() {
    co_await kd::WaitForSeconds{DelayTime};
    // Advances by whole characters, not bytes: a two-byte letter is added in one piece with one
    // click. An empty Statement types nothing.
    for (size_t i = 0; i < Statement.size();) {
        const size_t length = Utf8CharacterLength(Statement, i);
        MyText->text += Statement.substr(i, length);
        i += length;
        ButtonClick();
        co_await kd::WaitForSeconds{kLetterTime};
    }
}

KD_REGISTER(T_Text) {
    t.Field("Statement", &T_Text::Statement);
    t.Field("MyText", &T_Text::MyText);
    t.Field("DelayTime", &T_Text::DelayTime);
    t.Field("clip", &T_Text::clip);
    t.Op("EnterStatement", &T_Text::EnterStatement);
    t.Op("ButtonClick", &T_Text::ButtonClick);
}

}  // namespace kinday
