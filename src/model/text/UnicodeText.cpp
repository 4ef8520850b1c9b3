/*
 * Scans, splits and maps UTF-8 text through ICU in two ways. The white space functions step
 * through the bytes by code point and copy slices of the input, while the case and composition
 * functions convert to UTF-16 and back. Whatever works on user-perceived characters goes through
 * one walker, which hands byte ranges to a callback and stops when that returns false. The
 * walker's break iterator is shared by all calls on a thread, so a callback must not start another
 * walk.
 */
#include "model/text/UnicodeText.h"

#include <algorithm>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

namespace mirovan {
namespace {

// Malformed bytes become U+FFFD here, so texts that pass through UTF-16 come back with them
// replaced, whereas the slicing functions below keep the original bytes.
icu::UnicodeString unicodeOf(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string utf8Of(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// The code point at `i`, moving past it; a malformed byte reads as U+FFFD.
char32_t nextCodePoint(std::string_view text, size_t& i) {
    // `i` must lie before the end of the text. At least one byte is consumed even when malformed,
    // which is what ends the callers' loops. ICU's index is 32-bit, which bounds the text's
    // length.
    int32_t index = static_cast<int32_t>(i);
    UChar32 c;
    U8_NEXT(text.data(), index, static_cast<int32_t>(text.size()), c);
    i = static_cast<size_t>(index);
    return c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
}

// Calls `visit(start, end)` with the byte range of each user-perceived character.
template <class Visit>
void forEachCluster(std::string_view text, Visit visit) {
    if (text.empty())
        return;
    UErrorCode status = U_ZERO_ERROR;
    // One iterator per thread: making one loads its rules each time.
    thread_local std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    // Creation reports into `status` only on a thread's first call; on later ones the null check
    // catches a missing iterator. The fallback visits code points instead: "e" with a combining
    // U+0301 gives the ranges 0–1 and 1–3 rather than 0–3.
    if (!breaks || U_FAILURE(status)) {
        utext_close(utext);
        for (size_t i = 0; i < text.size();) {
            const size_t start = i;
            nextCodePoint(text, i);
            if (!visit(start, i))
                return;
        }
        return;
    }
    breaks->setText(utext, status);
    // Boundaries in a UTF-8 UText are byte offsets, so they index `text` directly.
    for (int32_t start = breaks->first(), end = breaks->next(); end != icu::BreakIterator::DONE;
         start = end, end = breaks->next())
        if (!visit(static_cast<size_t>(start), static_cast<size_t>(end)))
            break;
    // The iterator keeps its own copy of the text's handle.
    utext_close(utext);
}

}  // namespace

bool isUnicodeWhiteSpace(char32_t codePoint) {
    return u_isUWhiteSpace(static_cast<UChar32>(codePoint));
}

std::vector<std::string> splitAtWhiteSpace(std::string_view text) {
    std::vector<std::string> pieces;
    std::string piece;
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        if (isUnicodeWhiteSpace(nextCodePoint(text, i))) {
            if (!piece.empty())
                pieces.push_back(std::move(piece));
            // A moved-from string has unspecified contents, so it is emptied before the next
            // piece.
            piece.clear();
        } else {
            piece.append(text.substr(start, i - start));
        }
    }
    if (!piece.empty())
        pieces.push_back(std::move(piece));
    return pieces;
}

std::string trimmedWhiteSpace(std::string_view text) {
    // These starting values make a blank or empty text fail `first < last` below. For "  ab " they
    // end as 2 and 4, which keeps two bytes.
    size_t first = text.size();
    size_t last = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        if (!isUnicodeWhiteSpace(nextCodePoint(text, i))) {
            first = std::min(first, start);
            last = i;
        }
    }
    return first < last ? std::string(text.substr(first, last - first)) : std::string();
}

std::string withoutWhiteSpace(std::string_view text) {
    std::string kept;
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        if (!isUnicodeWhiteSpace(nextCodePoint(text, i)))
            kept.append(text.substr(start, i - start));
    }
    return kept;
}

std::string upperCased(std::string_view text) {
    // The root locale is named because ICU's overload without one uses the process's default,
    // where Turkish would turn "i" into "İ".
    return utf8Of(unicodeOf(text).toUpper(icu::Locale::getRoot()));
}

std::string lowerCased(std::string_view text) {
    return utf8Of(unicodeOf(text).toLower(icu::Locale::getRoot()));
}

bool containsIgnoringCase(std::string_view text, std::string_view part, std::string_view locale) {
    // ICU's indexOf reports an empty part as not found, so this case is answered first.
    if (part.empty())
        return true;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale rules =
        icu::Locale::forLanguageTag(icu::StringPiece(locale.data(), static_cast<int32_t>(locale.size())), status);
    // Turkish and Azerbaijani fold "I" to dotless "ı", not "i".
    const std::string_view language = U_SUCCESS(status) ? rules.getLanguage() : "";
    const uint32_t folding = language == "tr" || language == "az" ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT;
    // Full folding lets "STRASSE" contain "straße", as both become "strasse". Nothing is
    // normalised, so a precomposed "é" does not match "e" with a combining accent.
    return unicodeOf(text).foldCase(folding).indexOf(unicodeOf(part).foldCase(folding)) >= 0;
}

std::string canonicallyComposed(std::string_view text) {
    const icu::UnicodeString s = unicodeOf(text);
    UErrorCode status = U_ZERO_ERROR;
    // ICU owns this shared instance; it must not be deleted.
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return utf8Of(s);
    const icu::UnicodeString composed = nfc->normalize(s, status);
    return utf8Of(U_SUCCESS(status) ? composed : s);
}

std::vector<std::string> graphemeClusters(std::string_view text) {
    std::vector<std::string> clusters;
    forEachCluster(text, [&](size_t start, size_t end) {
        clusters.emplace_back(text.substr(start, end - start));
        return true;
    });
    return clusters;
}

size_t graphemeCount(std::string_view text) {
    size_t count = 0;
    forEachCluster(text, [&](size_t, size_t) {
        ++count;
        return true;
    });
    return count;
}

bool isLetterOrNumber(std::string_view cluster) {
    if (cluster.empty())
        return false;
    size_t i = 0;
    const char32_t base = nextCodePoint(cluster, i);
    // The number mask covers more than decimal digits: "½" and "Ⅳ" count too. U+FFFD is a symbol,
    // so a malformed byte does not.
    return (U_GET_GC_MASK(static_cast<UChar32>(base)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

std::optional<size_t> firstLetterOrNumberOffset(std::string_view text) {
    std::optional<size_t> found;
    forEachCluster(text, [&](size_t start, size_t end) {
        if (isLetterOrNumber(text.substr(start, end - start)))
            found = start;
        // Stops at the first match: "¡Hola" gives 2, since "¡" takes two bytes.
        return !found;
    });
    return found;
}

}  // namespace mirovan
