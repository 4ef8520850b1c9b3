#pragma once

#include <QWidget>

#include <filesystem>
#include <functional>

namespace mirovan {

class LibraryModel;
class StageRecorder;
class VideoImportFlow;

// Stand-in for the projects window's content until the library is built.
class LibraryView : public QWidget {
public:
    LibraryView(LibraryModel& library, StageRecorder& recorder, VideoImportFlow& importFlow,
                std::function<void(const std::filesystem::path&)> onOpen, QWidget* parent = nullptr)
        : QWidget(parent), library(library), recorder(recorder), importFlow(importFlow), onOpen(std::move(onOpen)) {}
    LibraryModel& library;
    StageRecorder& recorder;
    VideoImportFlow& importFlow;
    // Opens a project's editor.
    const std::function<void(const std::filesystem::path&)> onOpen;
};

}  // namespace mirovan
