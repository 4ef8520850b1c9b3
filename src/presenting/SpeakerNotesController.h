#pragma once

namespace mirovan {

// Stand-in until presenting is built: the speaker-notes panel, not made yet.
class SpeakerNotesController {};

}  // namespace mirovan
