#pragma once

#include <vector>

#include "analysis/speech/Transcriber.h"
#include "platform/core/Completion.h"

namespace mirovan {

// A transcriber that answers when the test says: each request waits for `speech`.
class FakeTranscriber final : public Transcriber {
public:
    Task<std::vector<CaptionLine>> captions(const ProjectContent&) override {
        ++requests;
        co_return co_await speech.wait();
    }

    Completion<std::vector<CaptionLine>> speech;
    int requests = 0;
};

}  // namespace mirovan
