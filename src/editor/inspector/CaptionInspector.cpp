/*
 * Edits one caption, found by its id in the project's captions each time rather than held by
 * pointer. Typing goes to the editor on each text change, and refresh brings the stored text back
 * without disturbing a field that already matches. The timing and style sections are parts, so the
 * base class refreshes them. didAppear has to run after the first refresh, since it judges
 * emptiness by what the field holds.
 */
#include "editor/inspector/CaptionInspector.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "editor/inspector/CaptionStyleSection.h"
#include "editor/inspector/InspectorHeader.h"
#include "ui/InspectorStyle.h"
#include "editor/inspector/InspectorTexts.h"
#include "editor/inspector/TimingSection.h"
#include "editor/model/EditorModel.h"
#include "editor/timeline/TimelinePalette.h"

namespace mirovan {

CaptionInspector::CaptionInspector(EditorModel& editor, const Uuid& caption, QWidget* parent)
    : BlockInspector(editor, "Caption", "text.bubble", LanePalette::captions(), parent), m_caption(caption) {
    auto* words = new InspectorSection("Text", this);
    m_text = new QPlainTextEdit(words);
    m_text->setAccessibleName(QStringLiteral("Caption"));
    m_text->setPlaceholderText(QStringLiteral("What's said here"));
    m_text->setTabChangesFocus(true);
    const int line = m_text->fontMetrics().lineSpacing();
    // Room for two to five lines plus 12 pixels: with a line spacing of 16 the field is 44 to 92
    // pixels high.
    m_text->setMinimumHeight(2 * line + 12);
    m_text->setMaximumHeight(5 * line + 12);
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        // The key carries the caption's id, so every keystroke in one caption passes the same key.
        // The caption list's fields build the same key.
        const std::string text = m_text->toPlainText().toStdString();
        m_editor.edit("caption-" + m_caption.text(),
                      [&](ProjectEdits& e) { EditorCaptions::setCaptionText(e, m_caption, text); });
    });
    words->addRow(m_text);
    addSection(words);
    addSection(new TimingSection(editor, {BlockKind::caption, caption}, this));
    addSection(new CaptionStyleSection(editor, this));

    auto* actions = new InspectorSection({}, this);
    m_shows = new QCheckBox(QStringLiteral("Show Captions"), actions);
    connect(m_shows, &QCheckBox::toggled, this, [this](bool on) { m_editor.captions().editShowsCaptions(on); });
    actions->addRow(m_shows);
    auto* remove = new QPushButton(QStringLiteral("Delete Caption"), actions);
    setDestructive(remove);
    connect(remove, &QPushButton::clicked, this, [this] {
        m_editor.edit(std::nullopt, [&](ProjectEdits& e) { EditorCaptions::removeCaption(e, m_caption); });
    });
    actions->addRow(remove);
    addSection(actions);
}

void CaptionInspector::refresh() {
    BlockInspector::refresh();
    const auto& captions = m_editor.edits().captions;
    const auto line = std::find_if(captions.begin(), captions.end(), [&](const CaptionLine& c) { return c.id == m_caption; });
    // The caption may be gone while this inspector is still up, for example just after its delete
    // button was clicked. The controls then keep what they last showed.
    if (line == captions.end())
        return;
    const EditTimeline cut = m_editor.timeline();
    header()->setDetail(spanText(cut.clampedOutputTime(line->start), cut.clampedOutputTime(line->end)));
    const QString text = QString::fromStdString(line->text);
    // Setting the text resets the cursor, so it is done only on a real difference. While the user
    // types, the stored text equals the field's and the cursor stays put.
    if (m_text->toPlainText() != text) {
        const QSignalBlocker quiet(m_text);
        m_text->setPlainText(text);
        m_text->moveCursor(QTextCursor::End);
    }
    const QSignalBlocker quiet(m_shows);
    m_shows->setChecked(m_editor.edits().showsCaptions);
}

void CaptionInspector::didAppear() {
    if (m_text->toPlainText().isEmpty())
        m_text->setFocus(Qt::OtherFocusReason);
}

}  // namespace mirovan
