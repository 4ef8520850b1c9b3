#pragma once

#include <QFrame>
#include <QImage>

#include <functional>
#include <optional>

#include "media/recording/RecordingSettings.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Task.h"

class QLabel;

namespace mirovan {

// The card shown once a recording is saved: its thumbnail, "Recording saved" with the
// duration and bundle name, and what can be done with it: edit it, show it in the file
// manager, browse all projects, move it to the trash, or close the card. The thumbnail
// is decoded off the main thread; a card closed first never receives it.
class RecordingDoneCard : public QFrame {
public:
    struct Actions {
        std::function<void()> edit;
        std::function<void()> reveal;
        std::function<void()> library;
        std::function<void()> trash;
        std::function<void()> dismiss;
    };

    RecordingDoneCard(RecordedClip clip, Actions actions, MainExecutor& main, Executor& background,
                      QWidget* parent = nullptr);
    ~RecordingDoneCard() override;

    const RecordedClip& clip() const { return m_clip; }
    const std::optional<QImage>& thumbnail() const { return m_thumbnail; }
    QString subtitle() const;

    static constexpr int cardWidth = 260;


private:
    void showThumbnail(std::optional<QImage> image);

    RecordedClip m_clip;
    Actions m_actions;
    std::optional<QImage> m_thumbnail;
    QLabel* m_picture = nullptr;
    QLabel* m_subtitle = nullptr;
    TaskHandle m_loading;
};

}  // namespace mirovan
