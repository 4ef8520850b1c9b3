#pragma once

#include <QVariantAnimation>
#include <QWidget>

#include "media/recording/StageRecorder.h"
#include "platform/core/Signal.h"

namespace mirovan {

// The recorder's state as a glyph: a ring around a red dot when not recording, a
// pulsing red dot while recording, a grey pause disc while paused. The owner sizes it.
class RecordingIndicator : public QWidget {
public:
    enum class Glyph { record, recording, paused };
    static Glyph glyphFor(StageRecorder::State::Kind kind);

    explicit RecordingIndicator(StageRecorder& recorder, QWidget* parent = nullptr);

    Glyph glyph() const { return m_glyph; }
    bool isPulsing() const { return m_pulse.state() == QAbstractAnimation::Running; }
    QSize sizeHint() const override { return {14, 14}; }

    static QColor red() { return QColor(255, 59, 48); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void follow(StageRecorder::State::Kind kind);
    void updatePulse();

    Glyph m_glyph = Glyph::record;
    QVariantAnimation m_pulse;
    Connection m_watch;
};

}  // namespace mirovan
