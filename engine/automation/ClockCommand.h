// The automation's clock command: sets the date and time the game sees (the device clock), for
// trying out what depends on the calendar (a day's reward, the turn of a year, a clock set back).
#pragma once

#include <nlohmann/json.hpp>

namespace kd {

//   {"cmd": "clock"}                                  -> {"ok": true, "now": "...", "dayOfYear": N}
//   {"cmd": "clock", "at": "2026-12-31T10:00"}        -> the clock reads that now and runs on
//   {"cmd": "clock", "at": null}                      -> the real clock again
nlohmann::ordered_json ClockCommand(const nlohmann::ordered_json& request);

}  // namespace kd
