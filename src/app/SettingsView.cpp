/*
 * Lays out the settings as one column of groups and connects the check boxes to what they control.
 * Each box reads its state once and writes back at every toggle, so there is no separate save
 * step, and a change made elsewhere does not move the box. The hot key list is likewise read only
 * while the view is built. The services and settings are held by reference and must outlive the
 * view.
 */
#include "app/SettingsView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/LinkCommandGate.h"
#include "app/ServerFileRow.h"
#include "app/agent/AgentAccessView.h"
#include "platform/core/SettingsStore.h"
#include "services/AnalyticsService.h"
#include "services/CrashReporter.h"
#include "services/GlobalHotKeys.h"

namespace mirovan {
namespace {

// Made without a parent: the layout it is added to hands it to that layout's widget, which then
// deletes it.
QLabel* footnote(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

}  // namespace

SettingsView::SettingsView(MCPController& mcp, AnalyticsService& analytics, CrashReporter& crashes,
                           const GlobalHotKeys& hotKeys, DeviceViewerModel& device, SettingsStore& settings,
                           QWidget* parent)
    : QWidget(parent),
      m_usage(new QCheckBox(QStringLiteral("Share anonymous usage statistics"))),
      m_crashes(new QCheckBox(QStringLiteral("Send crash reports"))),
      m_links(new QCheckBox(QStringLiteral("Let links record and act on the phone"))) {
    setFixedWidth(460);
    auto* layout = new QVBoxLayout(this);
    // Keeps the view from being made smaller than its content needs.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    layout->addSpacing(4);
    layout->addWidget(new AgentAccessView(mcp));
    layout->addSpacing(4);

    auto* privacy = new QGroupBox(QStringLiteral("Privacy"));
    auto* privacyRows = new QVBoxLayout(privacy);
    // setChecked() emits toggled when it changes a box, so these calls must stay above the
    // connects below; otherwise opening the view would call setEnabled() on the services.
    m_usage->setChecked(analytics.isEnabled());
    m_crashes->setChecked(crashes.isEnabled());
    privacyRows->addWidget(m_usage);
    privacyRows->addWidget(m_crashes);
    privacyRows->addWidget(footnote(QStringLiteral(
        "Helps decide what to build next. Mirovan only counts actions like recordings and exports. Recordings, "
        "screenshots, file names and anything on your phone screen never leave your computer.")));
    // Links come from any program or web page, so what they may do stays off by default.
    m_links->setChecked(settings.boolValue(LinkCommandGate::kAllowAllKey, false));
    privacyRows->addWidget(m_links);
    privacyRows->addWidget(
        footnote(QStringLiteral("\"mirovan:\" links from other programs and web pages may then "
                                "start a recording, play a cue on the phone and save a shot or a "
                                "screenshot.")));
    // Reading and writing use the same LinkCommandGate key, so the box shows what was stored last.
    connect(m_links, &QCheckBox::toggled, this,
            [&settings](bool on) { settings.setBool(LinkCommandGate::kAllowAllKey, on); });
    layout->addWidget(privacy);
    // Only a change by the user reaches the services, not the initial state.
    connect(m_usage, &QCheckBox::toggled, this, [&analytics](bool on) { analytics.setEnabled(on); });
    connect(m_crashes, &QCheckBox::toggled, this, [&crashes](bool on) { crashes.setEnabled(on); });

    auto* keys = new QGroupBox(QStringLiteral("Hot Keys"));
    // Each key beside what it does, in the order they were registered; then those the
    // display refused, marked unavailable.
    auto* keyRows = new QGridLayout(keys);
    keyRows->setColumnStretch(0, 1);
    int row = 0;
    // `row` runs on across both lists, and only the second addWidget() moves it on, so both labels
    // share a line. Three registered keys and one refused take rows 0 to 2 and row 3.
    const auto addRow = [&](const GlobalHotKeys::Binding& binding) {
        keyRows->addWidget(new QLabel(QString::fromStdString(binding.name)), row, 0);
        auto* combination = new QLabel(QString::fromStdString(GlobalHotKeys::describe(binding)));
        combination->setForegroundRole(QPalette::PlaceholderText);
        keyRows->addWidget(combination, row++, 1, Qt::AlignRight);
    };
    for (const auto& [id, binding] : hotKeys.bindings())
        addRow(binding);
    for (const GlobalHotKeys::Binding& binding : hotKeys.refused())
        addRow(binding);
    // Still 0 only when both lists were empty; the note then spans both columns.
    if (row == 0)
        keyRows->addWidget(footnote(QStringLiteral("No hot keys are registered yet.")), 0, 0, 1, 2);
    layout->addWidget(keys);

    // The layout installs itself on the group box and the row is reparented to it, so neither
    // needs a pointer here.
    auto* phone = new QGroupBox(QStringLiteral("Android Phone"));
    (new QVBoxLayout(phone))->addWidget(new ServerFileRow(device));
    layout->addWidget(phone);
}

}  // namespace mirovan
