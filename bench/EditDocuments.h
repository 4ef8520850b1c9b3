#pragma once

#include "model/project/edit/ProjectEdits.h"

namespace mirovan {

// Edit documents for the editor's benchmarks.

// Many blocks of every kind, as a long, worked-over project has.
inline ProjectEdits heavyDocument() {
    ProjectEdits edits;
    for (int i = 0; i < 200; ++i)
        edits.slices.push_back(
            {Uuid::random(), i * 10.0, i * 10.0 + 8, static_cast<double>(1 + i % 3), false, i % 5 == 0});
    for (int i = 0; i < 300; ++i) {
        ZoomBlock zoom;
        zoom.start = i * 6.0;
        zoom.end = zoom.start + 2;
        zoom.target = {0.3, 0.7};
        edits.zooms.push_back(zoom);
    }
    for (int i = 0; i < 100; ++i) {
        MaskRegion mask;
        mask.start = i * 12.0;
        mask.end = mask.start + 5;
        mask.rect = {{0.1, 0.1}, {0.3, 0.05}};
        edits.masks.push_back(mask);
    }
    for (int i = 0; i < 500; ++i)
        edits.captions.push_back({Uuid::random(), i * 3.6, i * 3.6 + 3, "a caption line of about eight words here"});
    for (int i = 0; i < 100; ++i)
        edits.webcamCues.push_back({Uuid::random(), i * 18.0, i * 18.0 + 2, WebcamMode::hidden});
    for (int i = 0; i < 500; ++i)
        edits.webcamMoves.push_back({i * 3.5, {0.8, 0.7}, 0.26, 1, i % 2 == 0, WebcamStyle{}});
    for (int i = 0; i < 20; ++i) {
        CameraTake take;
        take.start = i * 90.0;
        take.length = take.duration = 30;
        for (int s = 0; s < 5; ++s)
            take.video.push_back(
                {"take-" + std::to_string(i) + "-" + std::to_string(s) + ".mp4", s * 6.0, s * 6.0 + 6, 1280, 720});
        take.voice = AudioTrackInfo{"take-" + std::to_string(i) + ".pcm", 0, 48000, 1, 1'440'000};
        for (int m = 0; m < 10; ++m)
            take.moves.push_back({m * 3.0, {0.2, 0.2}, 0.3, 1, false, std::nullopt});
        edits.cameraTakes.push_back(take);
    }
    edits.removedFlags = {1, 2, 3};
    return edits;
}

// A mask followed through `minutes` of recording: a key per frame at 60 frames a second.
inline MaskRegion followedMask(double minutes, int index) {
    MaskRegion mask;
    mask.start = 0;
    mask.end = minutes * 60;
    mask.rect = {{0.1, 0.1 * index}, {0.2, 0.05}};
    std::vector<MaskKey> keys;
    const int count = static_cast<int>(minutes * 3600);
    keys.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        keys.push_back({i / 60.0, {{0.1 + 0.0001 * (i % 500), 0.1 * index}, {0.2, 0.05}}, i % 90 < 3});
    mask.track = std::move(keys);
    return mask;
}

// The heavy document plus five masks followed through `minutes` (none for 0: the peer).
inline ProjectEdits documentWithFollowedMasks(double minutes) {
    ProjectEdits edits = heavyDocument();
    if (minutes > 0)
        for (int i = 0; i < 5; ++i)
            edits.masks.push_back(followedMask(minutes, i));
    return edits;
}

// A ten-minute project as people make them: a few cuts, zooms, captions and cues, and
// five masks followed through the whole recording.
inline ProjectEdits tenMinuteProject() {
    ProjectEdits edits;
    for (int i = 0; i < 20; ++i)
        edits.slices.push_back({Uuid::random(), i * 30.0, i * 30.0 + 28, 1, false, false});
    for (int i = 0; i < 15; ++i) {
        ZoomBlock zoom;
        zoom.start = i * 40.0;
        zoom.end = zoom.start + 3;
        edits.zooms.push_back(zoom);
    }
    for (int i = 0; i < 40; ++i)
        edits.captions.push_back({Uuid::random(), i * 15.0, i * 15.0 + 3, "a caption line of about eight words here"});
    for (int i = 0; i < 3; ++i)
        edits.webcamCues.push_back({Uuid::random(), i * 200.0, i * 200.0 + 2, WebcamMode::hidden});
    for (int i = 0; i < 5; ++i)
        edits.masks.push_back(followedMask(10, i));
    return edits;
}

}  // namespace mirovan
