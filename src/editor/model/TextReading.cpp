/*
 * Wraps the text recognition so that its errors become an empty list.
 */
#include "editor/model/TextReading.h"

#include <exception>
#include <utility>

namespace mirovan {

Task<std::vector<TextLine>> readTextOrNone(MaskAnalysis& analysis, const ProjectContent& content, double time) {
    std::vector<TextLine> lines;
    try {
        // The cancel handler stands before the general one, so a cancel isn't taken for a failed
        // read.
        lines = co_await analysis.recognizeText(content, time);
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception&) {
        lines.clear();
    }
    co_return lines;
}

}  // namespace mirovan
