/*
 * Formats a moment with ICU's medium date and short time styles, using the root locale's patterns
 * when the language tag cannot be parsed.
 */
#include "model/text/LocalizedDate.h"

#include <memory>

#include <unicode/datefmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace mirovan {

std::string abbreviatedDateAndShortTime(double unixSeconds, std::string_view locale, std::string_view timeZone) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale rules =
        icu::Locale::forLanguageTag(icu::StringPiece(locale.data(), static_cast<int32_t>(locale.size())), status);
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
        icu::DateFormat::kMedium, icu::DateFormat::kShort, U_SUCCESS(status) ? rules : icu::Locale::getRoot()));
    if (!format)
        return {};
    // The format takes ownership of the zone, so nothing here deletes it.
    format->adoptTimeZone(icu::TimeZone::createTimeZone(
        icu::UnicodeString::fromUTF8(icu::StringPiece(timeZone.data(), static_cast<int32_t>(timeZone.size())))));
    icu::UnicodeString text;
    // ICU counts dates in milliseconds since 1970, so 1.5 s goes in as 1500.
    format->format(unixSeconds * 1000.0, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace mirovan
