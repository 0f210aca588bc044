/*
 * Applies the request's optional "at" to the device clock, then reports the time in effect.
 */
#include "engine/automation/ClockCommand.h"

#include <string>

#include "engine/platform/Device.h"

namespace kd {

nlohmann::ordered_json ClockCommand(const nlohmann::ordered_json& request) {
    using Json = nlohmann::ordered_json;
    // A missing key differs from null: it leaves an earlier setting in place.
    if (request.contains("at")) {
        const Json& at = request["at"];
        if (at.is_null()) {
            Device::SetClockRunningFrom(std::nullopt);
        } else {
            // get<std::string>() would throw on another type; both refusals return before the
            // clock is changed.
            if (!at.is_string()) return Json{{"ok", false}, {"error", "\"at\" is a local date and time as text, or null"}};
            std::string why;
            const auto when = Device::ParseLocalTime(at.get<std::string>(), &why);
            if (!when) return Json{{"ok", false}, {"error", why}};
            Device::SetClockRunningFrom(when);
        }
    }
    // Read back from the device after any change, not echoed from the request.
    return Json{{"ok", true}, {"now", Device::FormatLocalTime(Device::Now())}, {"dayOfYear", Device::DayOfYear()}};
}

}  // namespace kd
