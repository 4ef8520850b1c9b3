/*
 * Turns each failure code into a fixed sentence, which the constructor hands to std::runtime_error
 * as the text of what().
 */
#include "analysis/smartmask/AnalysisError.h"

namespace mirovan {

namespace {

const char* describe(AnalysisError::Code code) {
    switch (code) {
    case AnalysisError::Code::missingValue: return "A network's answer lacks a value or has the wrong size.";
    case AnalysisError::Code::unreadableFrame: return "No readable frame lies near the asked time.";
    case AnalysisError::Code::unsupported: return "The picture could not be prepared for the network.";
    }
    // Reached only by a value outside the enumerators.
    return "The analysis failed.";
}

}  // namespace

AnalysisError::AnalysisError(Code code) : std::runtime_error(describe(code)), m_code(code) {}

}  // namespace mirovan
