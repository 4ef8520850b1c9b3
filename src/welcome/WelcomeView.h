#pragma once

#include <QWidget>

namespace mirovan {

class AnalyticsService;
class SceneOpener;
class SettingsStore;
class VideoImportFlow;

// Stand-in for the welcome window's content until the welcome pages are built.
class WelcomeView : public QWidget {
public:
    WelcomeView(AnalyticsService& analytics, SettingsStore& settings, VideoImportFlow& importFlow,
                SceneOpener& scenes, QWidget* parent = nullptr)
        : QWidget(parent), analytics(analytics), settings(settings), importFlow(importFlow), scenes(scenes) {}
    AnalyticsService& analytics;
    SettingsStore& settings;
    VideoImportFlow& importFlow;
    SceneOpener& scenes;
};

}  // namespace mirovan
