/*
 * Moves a look between the settings and a file, with two buttons that each ask a chooser function
 * for a path and do the work in its callback. Saving exports the current look; applying hands the
 * file to the settings together with the rules for finding and checking its picture, then shows or
 * clears the notice from the outcome. No control mirrors the look, so the constructor doesn't call
 * followLook().
 */
#include "stage/inspector/LookPresetSection.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "media/recording/StageRecorder.h"
#include "media/scene/BackgroundPictureSource.h"
#include "platform/qt/StandardFolders.h"
#include "stage/inspector/FilePanel.h"
#include "stage/inspector/SectionHost.h"
#include "ui/InspectorStyle.h"

namespace mirovan {
namespace {

const QString kLookFilter = QStringLiteral("Mirovan looks (*.mirovanlook)");

// A look file's picture is read as the stage reads its background, from the look file's
// folder or Pictures › Mirovan.
LookFilePictures programLookFilePictures() {
    LookFilePictures pictures;
    // Only a filesystem error is absorbed, leaving programFolder at its default; any other
    // exception passes to the caller.
    try {
        pictures.programFolder = StageRecorder::recordingsFolder(StandardFolders::pictures());
    } catch (const std::filesystem::filesystem_error&) {
        // No pictures folder: only the look file's own folder.
    }
    // Runs the stage's own background loader and keeps just whether it gave a picture, so a file
    // the stage couldn't show is not reported as decodable.
    pictures.decodes = [](const std::filesystem::path& file) {
        return BackgroundPictureSource::loadBackgroundImage(file.string()).has_value();
    };
    return pictures;
}

}  // namespace

LookPresetSection::LookPresetSection(AppearanceSettings& settings, ChooseFile chooseSaveFile, ChooseFile chooseOpenFile,
                                     QWidget* parent)
    : LookSectionPart(settings, parent),
      m_chooseSaveFile(std::move(chooseSaveFile)),
      m_chooseOpenFile(std::move(chooseOpenFile)) {
    auto* section = hostSection(this, "Look Presets");
    auto* buttons = new QHBoxLayout;
    m_save = new QPushButton(QStringLiteral("Save Look…"), section);
    m_save->setAccessibleName(QStringLiteral("Save Look"));
    m_apply = new QPushButton(QStringLiteral("Apply Look…"), section);
    m_apply->setAccessibleName(QStringLiteral("Apply Look"));
    for (QPushButton* button : {m_save, m_apply}) {
        button->setFocusPolicy(Qt::TabFocus);
        buttons->addWidget(button);
    }
    section->addRow(buttons);
    m_notice = secondaryLabel({}, section);
    m_notice->setAccessibleName(QStringLiteral("Look File Notice"));
    // Hidden until an applied file reports a refused picture.
    m_notice->hide();
    section->addRow(m_notice);
    section->setFooter(
        "Saves the background, frame, phone size and touches to a file you can reuse or send to a teammate.");

    connect(m_save, &QPushButton::clicked, this, [this] {
        // look() is read inside the callback, so the file gets the look as it is when the path is
        // chosen, not when the button was clicked.
        m_chooseSaveFile(window(), [this](std::filesystem::path file) {
            // A failed write leaves nothing behind (the write is atomic) and says nothing.
            AppearanceSettings::exportLook(look(), file);
        });
    });
    connect(m_apply, &QPushButton::clicked, this, [this] {
        m_chooseOpenFile(window(), [this](std::filesystem::path file) {
            const auto outcome = m_settings.applyLookFile(file, programLookFilePictures());
            // Both text and visibility follow the latest outcome: a file without a refusal empties
            // and hides the notice an earlier one left.
            m_notice->setText(QString::fromStdString(outcome.pictureRefusal.value_or("")));
            m_notice->setVisible(outcome.pictureRefusal.has_value());
        });
    });
}

void LookPresetSection::chooseLookToSave(QWidget* parent, std::function<void(std::filesystem::path)> chosen) {
    auto* panel = new QFileDialog(parent);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    // Added when the typed name has no ending: "Office" becomes "Office.mirovanlook".
    panel->setDefaultSuffix(QStringLiteral("mirovanlook"));
    panel->selectFile(QStringLiteral("My Look.mirovanlook"));
    openFilePanel(panel, kLookFilter, std::move(chosen));
}

void LookPresetSection::chooseLookToApply(QWidget* parent, std::function<void(std::filesystem::path)> chosen) {
    auto* panel = new QFileDialog(parent);
    panel->setFileMode(QFileDialog::ExistingFile);
    openFilePanel(panel, kLookFilter, std::move(chosen));
}

}  // namespace mirovan
