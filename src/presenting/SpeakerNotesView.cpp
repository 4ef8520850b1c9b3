/*
 * Builds the two pages of the notes and keeps them in step. Text is typed in the editor, copied to
 * the prompt label when prompting begins, and moved by setting the scroll bar. Text and slider
 * changes share one deferred save, which reads the widgets only when it fires. setPrompting starts
 * and stops the ticker, and the ticker drives scrollStep, which moves the page only while playing.
 */
#include "presenting/SpeakerNotesView.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "services/ApplicationEvents.h"
#include "platform/core/Numeric.h"
#include "platform/core/SettingsStore.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

// The value is rounded and then held inside the range, so an odd setting still gives a usable
// position: for 14 to 64, 27.6 becomes 28 and 200 becomes 64.
QSlider* slider(int minimum, int maximum, double value, const QString& help) {
    auto* control = new QSlider(Qt::Horizontal);
    control->setRange(minimum, maximum);
    control->setValue(std::clamp(saturatingCast<int>(std::lround(value)), minimum, maximum));
    control->setFixedWidth(90);
    control->setToolTip(help);
    return control;
}

QToolButton* modeButton(const QString& title) {
    auto* button = new QToolButton;
    button->setText(title);
    button->setCheckable(true);
    return button;
}

}  // namespace

SpeakerNotesView::SpeakerNotesView(SettingsStore& settings, MainExecutor& executor, QWidget* parent)
    : QWidget(parent),
      m_settings(settings),
      m_editor(new QPlainTextEdit),
      m_prompt(new QScrollArea),
      m_promptText(new QLabel),
      m_pages(new QStackedWidget),
      m_write(modeButton(QStringLiteral("Write"))),
      m_promptMode(modeButton(QStringLiteral("Prompt"))),
      m_play(new QToolButton),
      m_reset(new QToolButton),
      m_speed(slider(10, 120, settings.doubleValue(kSpeedKey, kDefaultSpeed), QStringLiteral("Scroll speed"))),
      m_size(slider(14, 64, settings.doubleValue(kFontSizeKey, kDefaultFontSize), QStringLiteral("Text size"))),
      m_tick(new SteadyTicker(60, [this] { scrollStep(); }, {}, this)),
      m_save(executor, kSaveDelay, [this](std::monostate) { save(); }, &applicationWillTerminate()) {
    setMinimumSize(360, 280);
    // A button group is exclusive by default, so checking one mode unchecks the other, and the
    // toggled signal of m_promptMode alone is enough to follow both buttons.
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_write);
    modes->addButton(m_promptMode);
    m_write->setChecked(true);
    m_play->setIcon(symbolIcon("play.fill"));
    m_play->setToolTip(QStringLiteral("Play"));
    m_reset->setIcon(symbolIcon("backward.end.fill"));
    m_reset->setToolTip(QStringLiteral("Back to the Top"));

    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(10, 10, 10, 10);
    toolbar->setSpacing(10);
    toolbar->addWidget(m_write);
    toolbar->addWidget(m_promptMode);
    toolbar->addWidget(m_play);
    toolbar->addWidget(m_reset);
    toolbar->addStretch();
    toolbar->addWidget(m_speed);
    toolbar->addWidget(m_size);

    QFont editorFont = m_editor->font();
    editorFont.setPointSize(15);
    m_editor->setFont(editorFont);
    // Filled before textChanged is connected, so loading the notes does not schedule a save.
    m_editor->setPlainText(QString::fromStdString(settings.stringValue(kTextKey)));
    m_promptText->setWordWrap(true);
    m_promptText->setTextFormat(Qt::PlainText);
    m_promptText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The deep bottom margin gives the last lines room to scroll up the page.
    m_promptText->setContentsMargins(20, 20, 20, 420);
    m_prompt->setWidget(m_promptText);
    m_prompt->setWidgetResizable(true);
    m_pages->addWidget(m_editor);
    m_pages->addWidget(m_prompt);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(toolbar);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);
    layout->addWidget(m_pages, 1);

    // A keystroke only marks the notes as changed: reading out and writing 20 KB of notes
    // for every key would cost the typing.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { m_save.schedule({}); });
    connect(m_speed, &QSlider::valueChanged, this, [this] { m_save.schedule({}); });
    connect(m_size, &QSlider::valueChanged, this, [this] {
        showPromptText();
        m_save.schedule({});
    });
    connect(m_promptMode, &QToolButton::toggled, this, [this](bool on) { setPrompting(on); });
    connect(m_play, &QToolButton::clicked, this, [this] { toggleScrolling(); });
    connect(m_reset, &QToolButton::clicked, this, [this] { resetScroll(); });
    // Bound to the prompt page and its children, so Space still types a space in the editor.
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), m_prompt);
    space->setContext(Qt::WidgetWithChildrenShortcut);
    connect(space, &QShortcut::activated, this, [this] { toggleScrolling(); });
    setPrompting(false);
}

// Flushing here lets a pending save read the editor and sliders while they exist; the base class
// deletes them after this body.
SpeakerNotesView::~SpeakerNotesView() { m_save.flush(); }

void SpeakerNotesView::save() {
    m_settings.setString(kTextKey, m_editor->toPlainText().toStdString());
    m_settings.setDouble(kFontSizeKey, m_size->value());
    m_settings.setDouble(kSpeedKey, m_speed->value());
}

void SpeakerNotesView::showPromptText() {
    const QString text = m_editor->toPlainText();
    m_promptText->setText(text.isEmpty() ? QStringLiteral("Write your notes first.") : text);
    QFont font = m_promptText->font();
    font.setPointSize(m_size->value());
    font.setWeight(QFont::Medium);
    m_promptText->setFont(font);
}

void SpeakerNotesView::setPrompting(bool prompting) {
    // An exclusive group does not let its checked button be unchecked, so leaving Prompt means
    // checking Write. Either change makes m_promptMode emit toggled, which calls this method
    // again; by then the states match, so the nested call goes no deeper.
    if (prompting != m_promptMode->isChecked())
        (prompting ? m_promptMode : m_write)->setChecked(true);
    m_isPrompting = prompting;
    // Leaving Prompt pauses the scroll but keeps m_offset, so playing later goes on from the same
    // place.
    if (!prompting)
        m_isScrolling = false;
    m_play->setVisible(prompting);
    m_reset->setVisible(prompting);
    m_play->setIcon(symbolIcon(m_isScrolling ? "pause.fill" : "play.fill"));
    if (prompting) {
        showPromptText();
        m_pages->setCurrentWidget(m_prompt);
        m_prompt->setFocus();
        m_tick->start();
    } else {
        m_pages->setCurrentWidget(m_editor);
        m_tick->stop();
    }
}

void SpeakerNotesView::toggleScrolling() {
    if (!m_isPrompting)
        return;
    m_isScrolling = !m_isScrolling;
    m_play->setIcon(symbolIcon(m_isScrolling ? "pause.fill" : "play.fill"));
}

void SpeakerNotesView::resetScroll() {
    // Cleared together with the scroll bar; otherwise the next step would jump back to the old
    // position.
    m_offset = 0;
    m_prompt->verticalScrollBar()->setValue(0);
}

void SpeakerNotesView::scrollStep() {
    if (!m_isScrolling)
        return;
    // Speed is per second and the ticker runs 60 times a second, so 40 adds about 0.67 a tick. The
    // sum stays fractional and only the bar gets whole numbers: 0.67, 1.33 and 2 show as 1, 1 and
    // 2.
    m_offset += m_speed->value() / 60.0;
    m_prompt->verticalScrollBar()->setValue(saturatingCast<int>(std::lround(m_offset)));
}

}  // namespace mirovan
