/*
 * Builds the captions tab and keeps its list of lines matched to the project. Whether the
 * recording has a voice is asked once, at construction: without one, the generate, show and list
 * controls are never made and their pointers stay null. refresh updates the style first, then uses
 * the generate button as the sign that the rest exists. The rows are rebuilt when the sequence of
 * caption ids changes; otherwise only differing texts are written into the existing fields.
 */
#include "editor/inspector/EditorCaptionSection.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "editor/inspector/CaptionStyleSection.h"
#include "ui/InspectorStyle.h"
#include "editor/model/ClockText.h"
#include "editor/model/EditorModel.h"
#include "ui/SymbolIcons.h"

namespace mirovan {

EditorCaptionSection::EditorCaptionSection(EditorModel& editor, QWidget* parent)
    : InspectorPart(parent), m_editor(editor) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_section = new InspectorSection("Captions", this);

    if (editor.content().voice) {
        auto* generateRow = new QHBoxLayout;
        m_generate = new QPushButton(m_section);
        connect(m_generate, &QPushButton::clicked, this, [this] { m_editor.captions().transcribeCaptions(); });
        m_working = new QProgressBar(m_section);
        // A range of 0 to 0 makes the bar a busy indicator, with no share of the work done.
        // refresh shows it only during transcription.
        m_working->setRange(0, 0);
        m_working->setMaximumWidth(60);
        generateRow->addWidget(m_generate);
        generateRow->addWidget(m_working);
        generateRow->addStretch(1);
        m_section->addRow(generateRow);
        m_error = errorLabel({}, m_section);
        m_section->addRow(m_error);
        m_shows = new QCheckBox(QStringLiteral("Show Captions"), m_section);
        connect(m_shows, &QCheckBox::toggled, this, [this](bool on) { m_editor.captions().editShowsCaptions(on); });
        m_section->addRow(m_shows);
        m_rows = new QWidget(m_section);
        m_rowLayout = new QVBoxLayout(m_rows);
        m_rowLayout->setContentsMargins(0, 0, 0, 0);
        m_section->addRow(m_rows);
    } else {
        m_section->addRow(secondaryLabel("Record with the microphone on to get captions from your voice.", m_section));
    }
    m_add = new QPushButton(QStringLiteral("Add Caption at Playhead"), m_section);
    connect(m_add, &QPushButton::clicked, this,
            [this] { m_editor.captions().addCaptionAtPlayhead(m_editor.playhead().get()); });
    m_section->addRow(m_add);
    m_section->setFooter("Captions also show on the timeline. Drag them to change timing, double-click the lane to add "
                         "one.");
    layout->addWidget(m_section);

    m_style = new CaptionStyleSection(editor, this);
    layout->addWidget(m_style);
}

std::vector<QLineEdit*> EditorCaptionSection::lineFields() const {
    std::vector<QLineEdit*> fields;
    // Without a voice there is no row container, and the result is empty. Otherwise the fields
    // come in the order the rows were made, which refreshRows uses to pair them with the captions.
    if (m_rows)
        for (QLineEdit* field : m_rows->findChildren<QLineEdit*>())
            fields.push_back(field);
    return fields;
}

void EditorCaptionSection::refresh() {
    m_style->refresh();
    // The generate button is made together with the other voice controls, so this one test covers
    // every pointer used below.
    if (!m_generate)
        return;
    const ProjectEdits& edits = m_editor.edits();
    const bool hasLines = !edits.captions.empty();
    const bool transcribing = m_editor.captions().isTranscribing().get();
    m_generate->setText(hasLines ? QStringLiteral("Regenerate Captions") : QStringLiteral("Generate Captions"));
    // Disabled while a transcription runs, so a second one can't be started from here.
    m_generate->setEnabled(!transcribing);
    m_working->setVisible(transcribing);
    const auto& error = m_editor.captions().transcriptionError().get();
    m_error->setText(QString::fromStdString(error.value_or("")));
    m_error->setVisible(error.has_value());
    m_shows->setVisible(hasLines);
    {
        const QSignalBlocker quiet(m_shows);
        m_shows->setChecked(edits.showsCaptions);
    }
    m_rows->setVisible(hasLines);
    refreshRows();
}

void EditorCaptionSection::refreshRows() {
    const auto& lines = m_editor.edits().captions;
    std::vector<Uuid> ids;
    for (const CaptionLine& line : lines)
        ids.push_back(line.id);
    // Ids are compared in order, so a reordering counts as well. Going from captions a, b, c to a,
    // c rebuilds both remaining rows, while a new text for b keeps all three.
    if (ids != m_rowIDs) {
        // Lines came or went: the rows are laid out afresh (a row being typed in keeps
        // its line, so typing never comes here).
        while (QLayoutItem* item = m_rowLayout->takeAt(0)) {
            // A layout item does not own its widget, so both are deleted. The widget goes at once
            // and not through deleteLater, because lineFields runs below and would still find the
            // old fields and pair them with the wrong captions.
            delete item->widget();
            delete item;
        }
        for (const CaptionLine& line : lines) {
            auto* row = new QWidget(m_rows);
            auto* rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(0, 0, 0, 0);
            auto* time = new QLabel(QString::fromStdString(minutesAndSeconds(line.start)), row);
            QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            digits.setPointSizeF(captionFont().pointSizeF());
            time->setFont(digits);
            setSecondaryStyle(time);
            auto* field = new QLineEdit(row);
            field->setAccessibleName(QStringLiteral("Caption"));
            const Uuid id = line.id;
            // textEdited reports typing only, not setText, so filling the fields below sends no
            // edit back and needs no signal blocker.
            connect(field, &QLineEdit::textEdited, this, [this, id](const QString& text) {
                m_editor.edit("caption-" + id.text(),
                              [&](ProjectEdits& e) { EditorCaptions::setCaptionText(e, id, text.toStdString()); });
            });
            auto* remove = new QToolButton(row);
            remove->setAutoRaise(true);
            remove->setIcon(symbolIcon("minus.circle"));
            remove->setText(QStringLiteral("\u2212"));
            remove->setAccessibleName(QStringLiteral("Remove"));
            // The click only changes the project. The row with this button is deleted in a later
            // refresh, which the inspector queues, so the button outlives its own handler.
            connect(remove, &QToolButton::clicked, this, [this, id] {
                m_editor.edit(std::nullopt, [&](ProjectEdits& e) { EditorCaptions::removeCaption(e, id); });
            });
            rowLayout->addWidget(time);
            rowLayout->addWidget(field, 1);
            rowLayout->addWidget(remove);
            m_rowLayout->addWidget(row);
        }
        m_rowIDs = ids;
    }
    const auto fields = lineFields();
    for (size_t i = 0; i < lines.size() && i < fields.size(); ++i) {
        const QString text = QString::fromStdString(lines[i].text);
        // Setting equal text would still move the cursor to the end, which would disturb someone
        // typing in the middle of a line.
        if (fields[i]->text() != text)
            fields[i]->setText(text);
    }
}

}  // namespace mirovan
