/*
 * Gets the current moment from the system clock and reads stored dates, both as seconds since the
 * reference date with fractions kept.
 */
#include "model/project/recording/Date.h"

#include <chrono>

#include "model/project/DocumentDecoding.h"

namespace mirovan {

Date Date::now() {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return fromUnixSeconds(std::chrono::duration<double>(sinceEpoch).count());
}

Date JsonCoder<Date>::decode(JsonNode json) {
    return {requireFinite(decodeJson<double>(json), "date")};
}

}  // namespace mirovan
