#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/install/SmartMaskSetup.h"
#include "analysis/speech/Transcriber.h"
#include "editor/model/AudioOutput.h"
#include "editor/model/EditorAudio.h"
#include "editor/model/FramePipeline.h"
#include "editor/model/MaskAnalysis.h"
#include "editor/model/TakeRecorder.h"
#include "media/project/ProjectBundle.h"
#include "media/project/ProjectContent.h"
#include "model/project/recording/TapEvent.h"
#include "model/project/recording/TouchGesture.h"
#include "platform/core/DisplayLinkDriver.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Task.h"

namespace mirovan {

class BackgroundPictureSource;

// What an editor needs from the rest of the program, handed over when it opens.
struct EditorServices {
    explicit EditorServices(MainExecutor& executor) : main(executor) {}

    MainExecutor& main;
    // The camera chosen for camera takes in the stage look saved in the settings.
    std::string webcamDeviceID;
    // Background threads for mixing and drawing.
    Executor* workers = nullptr;
    // The sound: the mixer and where it plays (none: silent).
    EditorAudio::Mixer mixer;
    std::function<std::unique_ptr<AudioOutput>()> makeAudioOutput;
    // What draws the edit (none: no preview and no playback).
    std::function<std::unique_ptr<FramePipeline>(const ProjectContent&)> makePipeline;
    // The playback ticker.
    DisplayLinkFactory displayLink;
    // Camera takes: the recorder, and whether the camera and microphone may be used
    // (none: allowed).
    std::function<std::unique_ptr<TakeRecorder>(const ProjectBundle&)> makeTakeRecorder;
    std::function<bool()> cameraAllowed;
    std::function<bool()> microphoneAllowed;
    // Captions from the recording's voice (none: captions are never transcribed).
    std::shared_ptr<Transcriber> transcriber;
    // The smart-mask models' installer, shared by every editor (none: not offered).
    std::shared_ptr<SmartMaskSetup> smartMaskSetup;
    // The video analysis that picks and follows masks (none: neither is offered).
    std::shared_ptr<MaskAnalysis> maskAnalysis;
    // What each tap did to the screen, for zoom suggestions.
    using GrabEventFrames =
        std::function<Task<std::map<double, TapEffect>>(const std::vector<TouchGesture>&, const ProjectContent&)>;
    GrabEventFrames grabEventFrames;
    // The system clipboard.
    std::function<void(const std::string&)> setClipboardText;
    // The wallpaper and the look's own picture, for backgrounds drawn beside the
    // renderer's (none: those kinds show the first gradient).
    BackgroundPictureSource* backgroundPictures = nullptr;
};

}  // namespace mirovan
