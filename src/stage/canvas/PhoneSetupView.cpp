#include "stage/canvas/PhoneSetupView.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirovan {

namespace {

struct BrandText {
    const char* label;
    const char* description;
};

BrandText brandText(AndroidBrand brand) {
    switch (brand) {
    case AndroidBrand::pixel: return {"Pixel", "Pixel, Motorola, Nothing, Sony and other near-stock Android"};
    case AndroidBrand::samsung: return {"Samsung", "Galaxy phones and tablets with One UI"};
    case AndroidBrand::xiaomi: return {"Xiaomi", "Xiaomi, Redmi and POCO with HyperOS or MIUI"};
    case AndroidBrand::oneplus: return {"OnePlus", "OnePlus, OPPO and realme with OxygenOS or ColorOS"};
    case AndroidBrand::other: return {"Other", "vivo, Huawei, Honor and anything else"};
    }
    return {"", ""};
}

constexpr AndroidSetupStep kSteps[] = {AndroidSetupStep::plugIn, AndroidSetupStep::enableDebugging,
                                       AndroidSetupStep::allowComputer};
constexpr AndroidBrand kBrands[] = {AndroidBrand::pixel, AndroidBrand::samsung, AndroidBrand::xiaomi,
                                    AndroidBrand::oneplus, AndroidBrand::other};

const char* rowText(AndroidSetupStep step) {
    switch (step) {
    case AndroidSetupStep::plugIn: return "Plug in the phone";
    case AndroidSetupStep::enableDebugging: return "Turn on debugging";
    case AndroidSetupStep::allowComputer: return "Allow this Mac";
    }
    return "";
}

// Outside words (a phone's model name) never pass as markup.
QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

}  // namespace

std::vector<std::string> debuggingInstructions(AndroidBrand brand) {
    switch (brand) {
    case AndroidBrand::pixel:
        return {"Open Settings \u203A About phone.", "Tap Build number 7 times, then enter your PIN.",
                "Open Settings \u203A System \u203A Developer options.", "Turn on USB debugging."};
    case AndroidBrand::samsung:
        return {"Open Settings \u203A About phone \u203A Software information.",
                "Tap Build number 7 times, then enter your PIN.",
                "Scroll to the bottom of Settings and open Developer options.", "Turn on USB debugging."};
    case AndroidBrand::xiaomi:
        return {"Open Settings \u203A About phone.", "Tap OS version (or MIUI version) 7 times.",
                "Open Settings \u203A Additional settings \u203A Developer options.", "Turn on USB debugging.",
                "Also turn on USB debugging (Security settings), or taps from the Mac won't work. It asks you to "
                "sign in to a Mi account."};
    case AndroidBrand::oneplus:
        return {"Open Settings \u203A About device \u203A Version.", "Tap Build number 7 times, then enter your PIN.",
                "Open Settings \u203A Additional settings (or System settings) \u203A Developer options.",
                "Turn on USB debugging."};
    case AndroidBrand::other:
        return {"Open Settings \u203A About phone. On some phones it's under Software information or Version.",
                "Find Build number (or Software version) and tap it 7 times.",
                "Search Settings for Developer options and open it.", "Turn on USB debugging."};
    }
    return {};
}

PhoneSetupView::PhoneSetupView(DeviceViewerModel& device, std::function<void()> onDone, QWidget* parent)
    : QWidget(parent), device(device), m_onDone(std::move(onDone)) {
    setFixedSize(760, 520);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* sidebar = new QWidget(this);
    sidebar->setFixedWidth(250);
    sidebar->setAutoFillBackground(true);
    sidebar->setBackgroundRole(QPalette::AlternateBase);
    auto* rows = new QVBoxLayout(sidebar);
    rows->setContentsMargins(16, 16, 16, 16);
    rows->setSpacing(6);
    for (AndroidSetupStep step : kSteps) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* badge = new QLabel(sidebar);
        badge->setFixedSize(28, 28);
        badge->setAlignment(Qt::AlignCenter);
        auto* label = plainLabel(rowText(step), sidebar);
        row->addWidget(badge);
        row->addWidget(label, 1);
        rows->addLayout(row);
        m_badges.push_back(badge);
        m_rowLabels.push_back(label);
    }
    rows->addStretch();
    layout->addWidget(sidebar);

    m_detail = new QWidget(this);
    m_detailLayout = new QVBoxLayout(m_detail);
    m_detailLayout->setContentsMargins(28, 28, 28, 28);
    m_detailLayout->setSpacing(16);
    layout->addWidget(m_detail, 1);
    setState({});
}

void PhoneSetupView::setState(const PhoneSetupState& state) {
    const auto previous = m_current;
    m_state = state;
    m_current = currentAndroidSetupStep(state.pluggedBrand.has_value(), state.devices);
    // The instructions start from the detected brand each time their step is reached.
    if (m_current == AndroidSetupStep::enableDebugging && previous != m_current)
        m_brand = state.pluggedBrand.value_or(AndroidBrand::pixel);
    for (std::size_t i = 0; i < m_badges.size(); ++i) {
        const AndroidSetupStep step = kSteps[i];
        const bool done = !m_current || step < *m_current;
        const bool isCurrent = m_current == step;
        QLabel* badge = m_badges[i];
        badge->setText(done ? QStringLiteral("\u2713") : QString::number(i + 1));
        const char* fill = done ? "#34c759" : isCurrent ? "palette(highlight)" : "rgba(128,128,128,46)";
        const char* ink = done || isCurrent ? "white" : "palette(mid)";
        badge->setStyleSheet(QStringLiteral("border-radius: 14px; background: %1; color: %2; font-weight: 600;")
                                 .arg(fill, ink));
        QFont font = m_rowLabels[i]->font();
        font.setBold(isCurrent);
        m_rowLabels[i]->setFont(font);
        m_rowLabels[i]->setEnabled(isCurrent);
    }
    rebuildDetail();
}

void PhoneSetupView::showBrand(AndroidBrand brand) {
    m_brand = brand;
    rebuildDetail();
}

void PhoneSetupView::rebuildDetail() {
    while (QLayoutItem* item = m_detailLayout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const auto header = [this](const QString& title, const QString& explanation) {
        auto* heading = plainLabel(title, m_detail);
        QFont font = heading->font();
        font.setPointSizeF(font.pointSizeF() * 1.5);
        font.setBold(true);
        heading->setFont(font);
        m_detailLayout->addWidget(heading);
        m_detailLayout->addWidget(plainLabel(explanation, m_detail));
    };
    const auto note = [this](const QString& text) { m_detailLayout->addWidget(plainLabel(text, m_detail)); };

    if (!m_current) {
        header(QStringLiteral("You're all set"),
               m_state.deviceName ? QString::fromStdString(*m_state.deviceName) +
                                        QStringLiteral(" is connected. You can close this window.")
                                  : QStringLiteral("Your phone is connected."));
        auto* done = new QPushButton(QStringLiteral("Done"), m_detail);
        done->setDefault(true);
        done->setAutoDefault(true);
        connect(done, &QPushButton::clicked, this, [this] {
            if (m_onDone)
                m_onDone();
        });
        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(done);
        m_detailLayout->addLayout(row);
        done->setFocus();
    } else if (*m_current == AndroidSetupStep::plugIn) {
        header(QStringLiteral("Plug in your phone"),
               QStringLiteral("Use a USB cable that carries data. Some cables only charge, so try another one if "
                              "nothing happens."));
        note(QStringLiteral("Using an iPhone? Plug it in, tap Trust on the iPhone, then pick it in the device menu."));
    } else if (*m_current == AndroidSetupStep::enableDebugging) {
        header(QStringLiteral("Turn on USB debugging"),
               QStringLiteral("A one-time switch in the phone's Developer options. Pick your phone below."));
        auto* picker = new QHBoxLayout;
        auto* group = new QButtonGroup(m_detail);
        for (AndroidBrand brand : kBrands) {
            auto* segment = new QPushButton(brandText(brand).label, m_detail);
            segment->setCheckable(true);
            segment->setChecked(brand == m_brand);
            group->addButton(segment);
            connect(segment, &QPushButton::clicked, this, [this, brand] { showBrand(brand); });
            picker->addWidget(segment);
        }
        m_detailLayout->addLayout(picker);
        m_detailLayout->addWidget(plainLabel(brandText(m_brand).description, m_detail));
        int number = 1;
        for (const std::string& line : debuggingInstructions(m_brand))
            m_detailLayout->addWidget(
                plainLabel(QStringLiteral("%1. %2").arg(number++).arg(QString::fromStdString(line)), m_detail));
        note(QStringLiteral("Mirovan connects on its own as soon as it's on. You can turn USB debugging off "
                            "anytime."));
    } else {
        header(QStringLiteral("Tap Allow on the phone"),
               QStringLiteral("Unlock the phone. It asks \u201CAllow USB debugging?\u201D. Check Always allow from "
                              "this computer, then tap Allow."));
        note(QStringLiteral("No prompt? Unplug the cable and plug it in again while the phone is unlocked."));
    }
    m_detailLayout->addStretch();
}

}  // namespace mirovan
