#include "stage/inspector/LookPresetSection.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include "stage/inspector/FilePanel.h"
#include "stage/inspector/SectionHost.h"

namespace mirovan {
namespace {

const QString kLookFilter = QStringLiteral("Mirovan looks (*.mirovanlook)");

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
    section->setFooter(
        "Saves the background, frame, phone size and touches to a file you can reuse or send to a teammate.");

    connect(m_save, &QPushButton::clicked, this, [this] {
        m_chooseSaveFile(window(), [this](std::filesystem::path file) {
            // A failed write leaves nothing behind (the write is atomic) and says nothing.
            AppearanceSettings::exportLook(look(), file);
        });
    });
    connect(m_apply, &QPushButton::clicked, this, [this] {
        m_chooseOpenFile(window(), [this](std::filesystem::path file) { m_settings.applyLookFile(file); });
    });
}

void LookPresetSection::chooseLookToSave(QWidget* parent, std::function<void(std::filesystem::path)> chosen) {
    auto* panel = new QFileDialog(parent);
    panel->setAcceptMode(QFileDialog::AcceptSave);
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
