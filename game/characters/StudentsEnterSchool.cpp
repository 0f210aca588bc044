/*
 * Each run of OnObj activates one student and starts the next run, until count passes the end of
 * the list.
 */
#include "game/characters/StudentsEnterSchool.h"

#include "engine/core/GameObject.h"

namespace kinday {

void StudentsEnterSchool::Start() { StartCoroutine(OnObj()); }

kd::Routine StudentsEnterSchool::OnObj() {
    co_await kd::WaitForSeconds{kInterval};
    // Also covers an empty list, which ends the chain at once.
    if (count < 0 || count >= static_cast<int>(Students.size())) co_return;
    Students[static_cast<size_t>(count)]->SetActive(true);
    ++count;
    StartCoroutine(OnObj());
}

KD_REGISTER(StudentsEnterSchool) {
    t.Field("Students", &StudentsEnterSchool::Students);
    t.Field("count", &StudentsEnterSchool::count);
}

}  // namespace kinday
