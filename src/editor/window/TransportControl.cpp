/*
 * Shows the playback buttons and the time readout, and keeps them in step with the editor model.
 * Clicks act only on the model's playback and playhead; the widgets are not changed there. Changes
 * to the playhead, the playing state or the edits come back through observers, which all lead to
 * refresh(), where the whole display is worked out anew from the model.
 */
#include "editor/window/TransportControl.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include "editor/model/ClockText.h"
#include "editor/model/EditorModel.h"
#include "editor/timeline/ObserveModel.h"
#include "ui/SymbolIcons.h"

namespace mirovan {

namespace {

// The play button: a white symbol on a 26-point accent circle, clickable within it.
class CircleButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Highlight));
        painter.drawEllipse(QRectF(rect()));
        const int side = 12;
        // The symbol's name travels as a dynamic property that refresh() sets, so the button needs
        // no state of its own.
        const std::string name = property("symbol").toString().toStdString();
        const QPixmap symbol = symbolPixmap(name, side, Qt::white, devicePixelRatioF());
        painter.drawPixmap(QRect((width() - side) / 2, (height() - side) / 2, side, side), symbol);
    }
    // Leaves out the corners of the square widget: at 26 by 26, the point (2, 2) lies about 15.6
    // from the centre, beyond the radius of 13.
    bool hitButton(const QPoint& point) const override {
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        return circle.contains(point);
    }
};

}  // namespace

std::string TransportControl::timeTemplate(double outputDuration) {
    std::string text = formatClock(outputDuration);
    // Only digits are replaced, so separators keep their width: "2:07" becomes "0:00 / 0:00".
    for (char& c : text)
        if (c >= '0' && c <= '9')
            c = '0';
    return text + " / " + text;
}

TransportControl::TransportControl(EditorModel& editor, QWidget* parent) : QWidget(parent), m_editor(editor) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_start = new QToolButton(this);
    m_start->setObjectName(QStringLiteral("go-to-start"));
    m_start->setAutoRaise(true);
    m_start->setFixedSize(22, 22);
    m_start->setIcon(symbolIcon("backward.end.fill"));
    m_start->setToolTip(QStringLiteral("Go to the start"));
    m_start->setAccessibleName(QStringLiteral("Go to Start"));
    // A click must not take the keyboard focus, or Space would press this button instead of
    // reaching the editor's key map.
    m_start->setFocusPolicy(Qt::NoFocus);
    connect(m_start, &QToolButton::clicked, this, [this] {
        // Stopped first, so that playback is not still advancing when the playhead is set to 0.
        m_editor.playback().stop();
        m_editor.setPlayhead(0);
    });
    row->addWidget(m_start);

    m_play = new CircleButton(this);
    m_play->setObjectName(QStringLiteral("play"));
    m_play->setFixedSize(26, 26);
    m_play->setFocusPolicy(Qt::NoFocus);
    connect(m_play, &QToolButton::clicked, this, [this] {
        if (m_editor.playback().isPlaying().get())
            m_editor.playback().stop();
        else
            m_editor.playback().play();
    });
    row->addWidget(m_play);

    m_readout = new QLabel(this);
    m_readout->setTextFormat(Qt::PlainText);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // 12 pixels at 96 per inch are 9 points.
    font.setPointSizeF(12 * 0.75);
    font.setWeight(QFont::Medium);
    m_readout->setFont(font);
    m_readout->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(m_readout);

    m_observers.push_back(observeModel(editor.playhead(), [this](double) { refresh(); }));
    m_observers.push_back(observeModel(editor.playback().isPlaying(), [this](bool) { refresh(); }));
    // Edits can change the output duration, and with it the readout and its width.
    m_observers.push_back(observeModel(editor.editsRevision(), [this](int) { refresh(); }));
    refresh();
}

void TransportControl::refresh() {
    const bool playing = m_editor.playback().isPlaying().get();
    const double playhead = m_editor.playhead().get();
    const double duration = m_editor.outputDuration();
    // Disabled only when stopped at exactly 0; during playback it stays enabled even at 0, since
    // it also stops.
    m_start->setEnabled(playing || playhead != 0);
    m_play->setProperty("symbol", playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"));
    m_play->setToolTip(playing ? QStringLiteral("Pause (Space)") : QStringLiteral("Play (Space)"));
    m_play->setAccessibleName(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
    // Setting a dynamic property does not repaint the button by itself.
    m_play->update();
    m_readout->setText(QString::fromStdString(formatClock(playhead) + " / " + formatClock(duration)));
    // Digits of the fixed font are of equal width: the template's width holds any playhead.
    m_readout->setMinimumWidth(m_readout->fontMetrics().horizontalAdvance(
        QString::fromStdString(timeTemplate(duration))));
}

}  // namespace mirovan
