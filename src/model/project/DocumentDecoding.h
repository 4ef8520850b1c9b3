#pragma once

#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/JsonCoding.h"
#include "platform/core/UnknownKeys.h"
#include "platform/core/Uuid.h"

namespace mirovan {

// Reading rules shared by the project documents beyond the plain coders: times must be
// finite (an infinite or NaN time would turn into endless durations or huge buffers
// later), lengths and sizes not negative, file names stored in a document must name a
// file inside the bundle, and ids must identify one record each. Records keep the keys a
// newer version added.

// A finite number or a JsonDecodeError naming `key`.
double requireFinite(double value, std::string_view key);

// Required time in seconds; missing, null, not a number or not finite fails.
double readTime(const JsonObjectReader& reader, std::string_view key);
// Optional time: absent or null gives the fallback; a present value must be finite.
double readTime(const JsonObjectReader& reader, std::string_view key, double fallback);
// Required length of time, or amount: finite and not negative.
double readNonNegative(const JsonObjectReader& reader, std::string_view key);
// Required size whose sides are finite and not negative.
Size readSize(const JsonObjectReader& reader, std::string_view key);
// Optional list of times: absent or null gives an empty list; every element must be finite.
std::vector<double> readTimes(const JsonObjectReader& reader, std::string_view key);

// True for a single plain file name: not empty, not "." or "..", no "/" and no NUL, so it
// cannot reach outside the folder it is looked up in. A backslash is an ordinary
// character in a Linux file name.
bool isPlainFileName(std::string_view name);

// Required file name that passes isPlainFileName.
std::string readFileName(const JsonObjectReader& reader, std::string_view key);
// Optional file name: absent or null gives nothing; a present one must pass isPlainFileName.
std::optional<std::string> readOptionalFileName(const JsonObjectReader& reader, std::string_view key);

// Required identifier of a record; the nil UUID identifies nothing and fails.
Uuid readId(const JsonObjectReader& reader, std::string_view key = "id");

// The members of a record's object that are not among its coding keys, kept so that keys a
// newer version adds survive a load and a save.
UnknownKeys collectUnknownKeys(JsonNode json, std::span<const std::string_view> codingKeys);
// A record's written object with its kept members beside its own; an own member wins over
// a kept one of the same name.
Json withUnknownKeys(Json known, const UnknownKeys& unknownKeys);

// Gives each record whose id an earlier record already took a fresh id, and logs it: the
// editor selects and changes records by id, so two alike would act as one. `taken` holds
// the ids seen so far and gains these.
void logRenewedId(std::string_view listName, std::size_t index, const Uuid& repeated);
template <class Record>
void renewRepeatedIds(std::vector<Record>& records, std::set<Uuid>& taken, std::string_view listName) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        while (!taken.insert(records[i].id).second) {
            logRenewedId(listName, i, records[i].id);
            records[i].id = Uuid::random();
        }
    }
}
}  // namespace mirovan
