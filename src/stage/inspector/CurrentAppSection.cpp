/*
 * Shows the app in front on the device and acts on it: switching its language, restarting it,
 * resetting its permissions or clearing its data. While the section is visible, a loop asks the
 * device for the foreground app again and again. The device's observable values then call
 * refresh(), which rebuilds both pickers from the current state. User actions go the other way, as
 * tasks started through run(), and clearing data first passes a confirmation box. A simulator
 * session swaps the plain app label for a picker of its apps.
 */
#include "stage/inspector/CurrentAppSection.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>

#include "device/viewer/AppleDevices.h"
#include "device/viewer/DeviceViewerModel.h"
#include "platform/core/Sleep.h"
#include "stage/inspector/DeviceButtonTile.h"
#include "stage/inspector/SectionHost.h"
#include "ui/Utf8Text.h"

namespace mirovan {
namespace {

// Counted from the end of one query to the start of the next.
constexpr Seconds kRefreshInterval{2.0};
constexpr const char* kAndroidLanguageTip =
    "Switches just this app to another language, the rest of the phone stays as it is. Needs Android 13";
constexpr const char* kSimulatorLanguageTip = "Relaunches just this app in another language";

}  // namespace

CurrentAppSection::CurrentAppSection(DeviceViewerModel& device, QWidget* parent)
    : InspectorPart(parent), m_device(device), m_main(device.mainExecutor()) {
    auto* section = hostSection(this, "Current App");

    auto* appRow = new QWidget(section);
    auto* appLayout = new QHBoxLayout(appRow);
    appLayout->setContentsMargins(0, 0, 0, 0);
    m_app = new QLabel(appRow);
    m_app->setTextFormat(Qt::PlainText);  // the name comes from the phone
    m_app->setMinimumWidth(10);
    appLayout->addWidget(m_app);
    m_appPicker = new QComboBox(appRow);
    m_appPicker->setMinimumWidth(10);
    // activated comes only from a choice by the user, so filling the picker in refresh() selects
    // no app. The session is tested again because it may have ended since the list was filled.
    connect(m_appPicker, &QComboBox::activated, this, [this](int index) {
        const QString id = m_appPicker->itemData(index).toString();
        if (!id.isEmpty() && onSimulator())
            m_device.apple().apps().selectApp(id.toStdString());
    });
    appLayout->addWidget(m_appPicker);
    section->addRow("App", appRow);

    m_language = new QComboBox(section);
    connect(m_language, &QComboBox::activated, this, [this](int index) {
        const QStringList chosen = m_language->itemData(index).toStringList();
        // A language item carries exactly two strings, tag and name. Anything else, such as the
        // separator without data, is ignored.
        if (chosen.size() != 2)
            return;
        run(m_device.setAppLanguage(AppLanguage{chosen[0].toStdString(), chosen[1].toStdString()}, std::nullopt));
    });
    section->addRow("Language", m_language);

    m_tileGrid = new QWidget(section);
    auto* grid = new QGridLayout(m_tileGrid);
    grid->setContentsMargins(0, 2, 0, 2);
    grid->setSpacing(6);
    // Each acts when the tile is released, on the app shown at that moment.
    const auto onRelease = [this](auto action) {
        // The tile reports true when pressed and false when released. Without a foreground app the
        // release does nothing.
        return [this, action](bool down) {
            if (const auto& package = m_device.foregroundPackage().get(); !down && package)
                action(*package);
        };
    };
    // The order of these three matters: the tooltips below reach Permissions as index 1 and Clear
    // Data as index 2, and the index is also the grid column.
    m_tiles.push_back(new DeviceButtonTile(
        "Restart", "arrow.clockwise",
        onRelease([this](const std::string& package) { run(m_device.restartApp(package)); }), m_tileGrid));
    m_tiles.push_back(new DeviceButtonTile(
        "Permissions", "hand.raised",
        onRelease([this](const std::string& package) { run(m_device.resetPermissions(package)); }), m_tileGrid));
    m_tiles[1]->setToolTip(QStringLiteral("Revokes what the app was allowed, so it asks again"));
    m_tiles.push_back(new DeviceButtonTile(
        "Clear Data", "trash", onRelease([this](const std::string& package) { confirmClear(package); }), m_tileGrid));
    m_tiles[2]->setToolTip(QStringLiteral("Brings the app back to its first launch"));
    for (int column = 0; column < 3; ++column) {
        grid->addWidget(m_tiles[static_cast<std::size_t>(column)], 0, column);
        grid->setColumnStretch(column, 1);
    }
    section->addRow(m_tileGrid);

    // The app, its language, the simulator's app list and the session can each change alone, and
    // each affects what is shown, so all four lead to the same full refresh.
    m_connections.push_back(device.foregroundPackage().observe([this](const auto&) { refresh(); }));
    m_connections.push_back(device.appLanguage().observe([this](const auto&) { refresh(); }));
    m_connections.push_back(device.apple().apps().simulatorApps.observe([this](const auto&) { refresh(); }));
    m_connections.push_back(device.apple().connectedSimulatorID.observe([this](const auto&) { refresh(); }));
    refresh();
}

// Finished tasks are swept out before the new one is added, so the list doesn't grow with every
// click. Tasks still running are kept, and several may run side by side.
void CurrentAppSection::run(Task<void> action) {
    std::erase_if(m_actions, [](const TaskHandle& task) { return task.isDone(); });
    m_actions.push_back(spawn(m_main, std::move(action)));
}

bool CurrentAppSection::onSimulator() const { return m_device.hasSimulatorSession(); }

void CurrentAppSection::confirmClear(const std::string& package) {
    // While a box is up, further requests are dropped, so its question keeps naming the app it was
    // opened for.
    if (m_confirmation)
        return;
    // A simulator's app goes by its display name.
    std::string name = package;
    // The display name is used only if the current app is still the one asked about; otherwise the
    // package id stays in the title.
    if (onSimulator())
        if (const auto app = m_device.apple().apps().currentApp(); app && app->id == package)
            name = app->name;
    const QString title = QStringLiteral("Clear all data of %1?").arg(fromUtf8(name));
    auto* box = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::Cancel, window());
    box->setTextFormat(Qt::PlainText);  // the name comes from the phone
    box->setInformativeText(QStringLiteral("The app loses its accounts, settings and files on the %1. "
                                           "This can't be undone.")
                                .arg(onSimulator() ? QStringLiteral("simulator") : QStringLiteral("phone")));
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* clear = box->addButton(QStringLiteral("Clear Data"), QMessageBox::DestructiveRole);
    // The package is copied, so the data cleared belongs to the app named in the box, even if
    // another app has come to the front meanwhile. Cancel has no handler and just closes the box.
    connect(clear, &QPushButton::clicked, this, [this, package] { run(m_device.clearAppData(package)); });
    m_confirmation = box;
    // open() returns at once; the answer arrives through the clicked signal.
    box->open();
}

QMessageBox* CurrentAppSection::confirmation() const {
    return m_confirmation;
}

// Rebuilds everything from the device's current values and keeps nothing from the previous call,
// so it can run after any change and in any order.
void CurrentAppSection::refresh() {
    const auto& package = m_device.foregroundPackage().get();
    const bool simulator = onSimulator();
    const QString name = package ? fromUtf8(*package) : QStringLiteral("\u2014");
    // Cut in the middle, so both ends of a long package name stay readable. The floor of 60 pixels
    // keeps some text when the label is still narrow: a width of 10 is treated as 60. The tooltip
    // has the full name.
    m_app->setText(m_app->fontMetrics().elidedText(name, Qt::ElideMiddle, std::max(60, m_app->width())));
    m_app->setToolTip(package ? name : QString());
    m_app->setVisible(!simulator);
    m_appPicker->setVisible(simulator);
    {
        // Clearing and refilling would otherwise signal index changes that no user made.
        const QSignalBlocker blocker(m_appPicker);
        m_appPicker->clear();
        if (simulator)
            for (const SimulatorApp& app : m_device.apple().apps().simulatorApps.get())
                m_appPicker->addItem(fromUtf8(app.name), fromUtf8(app.id));
        // An app missing from the list gives -1, which leaves the picker without a selection, just
        // as having no app does.
        m_appPicker->setCurrentIndex(package ? m_appPicker->findData(fromUtf8(*package)) : -1);
        m_appPicker->setEnabled(m_appPicker->count() > 0);
    }
    m_language->setToolTip(QString::fromUtf8(simulator ? kSimulatorLanguageTip : kAndroidLanguageTip));

    // Stays in force to the end of the method, so it also covers the selection of the current
    // language below.
    const QSignalBlocker blocker(m_language);
    m_language->clear();
    // Tag first, then name: the activated handler reads them in this order, and findData() below
    // compares against the same pair.
    const auto addLanguage = [this](const AppLanguage& language) {
        m_language->addItem(fromUtf8(language.name), QStringList{fromUtf8(language.tag), fromUtf8(language.name)});
    };
    const AppLanguage system = AppLanguage::lookup("");
    addLanguage(system);
    // Index 1 is right below the system entry, which must already be in the list.
    m_language->insertSeparator(1);
    for (const AppLanguage& language : AppLanguage::all())
        addLanguage(language);
    const AppLanguage current = m_device.appLanguage().get().value_or(system);
    const auto& offered = AppLanguage::all();
    // A current language outside the offered ones is appended. Without its own item findData()
    // would return -1 and the picker would look empty.
    if (current != system && std::find(offered.begin(), offered.end(), current) == offered.end())
        addLanguage(current);
    m_language->setCurrentIndex(
        m_language->findData(QStringList{fromUtf8(current.tag), fromUtf8(current.name)}));
    // Without a foreground app there is nothing to act on, so the language picker and the tiles
    // are disabled together.
    m_language->setEnabled(package.has_value());
    m_tileGrid->setEnabled(package.has_value());
}

// Has no end of its own and runs until its task is dropped. Each query is awaited before the
// pause, so two never overlap: one that takes half a second makes the next start 2.5 seconds after
// it did.
Task<void> CurrentAppSection::refreshWhileShown(DeviceViewerModel& device) {
    for (;;) {
        co_await device.refreshForegroundApp();
        co_await sleepFor(device.mainExecutor(), kRefreshInterval);
    }
}

void CurrentAppSection::showEvent(QShowEvent* event) {
    InspectorPart::showEvent(event);
    // The test keeps a repeated show event from starting a second loop beside the first.
    if (!m_refreshing)
        m_refreshing = spawn(m_main, refreshWhileShown(m_device));
}

void CurrentAppSection::hideEvent(QHideEvent* event) {
    InspectorPart::hideEvent(event);
    // Dropping the handle also empties m_refreshing, which lets the next show event start a new
    // loop. That loop queries at once, before its first pause.
    m_refreshing.reset();
}

}  // namespace mirovan
