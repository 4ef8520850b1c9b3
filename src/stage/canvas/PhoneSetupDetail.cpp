/*
 * Builds the whole pane in the constructor from the step it is given; a pane isn't switched to
 * another step later. Each branch calls the `header` lambda for the symbol, title and explanation,
 * then adds what its step needs, and a step of none means the phone is ready. As every branch
 * calls `header`, m_symbol is set for any step. Two panes meet only in replaceSymbolOf(), which
 * starts the springs of both symbols.
 */
#include "stage/canvas/PhoneSetupDetail.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "stage/canvas/DebuggingSteps.h"
#include "stage/canvas/PhoneSetupColors.h"
#include "ui/PlainLabel.h"
#include "ui/SpringSymbol.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

// No step means done and gets the check mark; this test must come before the switch, which reads
// the optional's value.
const char* stepSymbol(std::optional<AndroidSetupStep> step) {
    if (!step)
        return "checkmark.circle.fill";
    switch (*step) {
    case AndroidSetupStep::plugIn: return "cable.connector";
    case AndroidSetupStep::enableDebugging: return "hammer";
    case AndroidSetupStep::allowComputer: return "hand.tap";
    }
    return "";
}


}  // namespace

PhoneSetupDetail::PhoneSetupDetail(std::optional<AndroidSetupStep> step, std::optional<AndroidBrand> brand,
                                   const std::optional<std::string>& deviceName, std::function<void()> onDone,
                                   MainExecutor& main, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // This lambda runs only inside the constructor. It adds to `column` at once, so it has to be
    // called before the branch adds its own widgets, or the heading would end up below them.
    const auto header = [this, column, step, &main](const QString& title, const QString& explanation) {
        auto* heading = new QVBoxLayout;
        heading->setSpacing(10);
        // The system's highlight colour marks a step still to do, green the finished state.
        const QColor tint = step ? palette().color(QPalette::Highlight) : kSetupDoneGreen;
        m_symbol = new SpringSymbol(symbolPixmap(stepSymbol(step), 34, tint, devicePixelRatioF()), main, this);
        heading->addWidget(m_symbol);
        auto* titleLabel = wrappedPlainLabel(title, this);
        QFont font = titleLabel->font();
        // Relative to the label's own font: 10 points become 15.
        font.setPointSizeF(font.pointSizeF() * 1.5);
        font.setWeight(QFont::DemiBold);
        titleLabel->setFont(font);
        heading->addWidget(titleLabel);
        heading->addWidget(wrappedPlainLabel(explanation, this));
        column->addLayout(heading);
    };
    const auto note = [this, column](const QString& text) { column->addWidget(wrappedPlainLabel(text, this)); };

    if (!step) {
        header(QStringLiteral("You're all set"),
               deviceName
                   ? QString::fromStdString(*deviceName) + QStringLiteral(" is connected. You can close this window.")
                   : QStringLiteral("Your phone is connected."));
        auto* done = new QPushButton(QStringLiteral("Done"), this);
        done->setDefault(true);
        done->setAutoDefault(true);
        // The connection owns the callback from here on. It may be empty, and then the button does
        // nothing.
        connect(done, &QPushButton::clicked, this, [onDone = std::move(onDone)] {
            if (onDone)
                onDone();
        });
        auto* row = new QHBoxLayout;
        // The stretch before the button pushes it to the far end of the row.
        row->addStretch();
        row->addWidget(done);
        column->addLayout(row);
        done->setFocus();
    } else if (*step == AndroidSetupStep::plugIn) {
        header(QStringLiteral("Plug in your phone"),
               QStringLiteral("Use a USB cable that carries data. Some cables only charge, so try another one if "
                              "nothing happens."));
        // This computer shows no iPhone: the note says so rather than how to trust one.
        note(QStringLiteral("Using an iPhone? This computer shows Android phones only; iPhones need a Mac."));
    } else if (*step == AndroidSetupStep::enableDebugging) {
        header(QStringLiteral("Turn on USB debugging"),
               QStringLiteral("A one-time switch in the phone's Developer options. Pick your phone below."));
        // Starts on pixel when no brand was seen on USB; the picker can still change it.
        m_debuggingSteps = new DebuggingSteps(brand.value_or(AndroidBrand::pixel), main, this);
        column->addWidget(m_debuggingSteps);
        note(QStringLiteral("Mirovan connects on its own as soon as it's on. You can turn USB debugging off "
                            "anytime."));
    } else {
        // Takes whatever step is left, which is allowComputer. A new step would land here too and
        // show this text, so it needs a branch of its own above.
        header(QStringLiteral("Tap Allow on the phone"),
               QStringLiteral("Unlock the phone. It asks \u201CAllow USB debugging?\u201D. Check Always allow from "
                              "this computer, then tap Allow."));
        note(QStringLiteral("No prompt? Unplug the cable and plug it in again while the phone is unlocked."));
    }
    // Takes up the spare height, so the content stays together at the top.
    column->addStretch();
}

// Call it while `before` and its symbol still exist. Both springs get the same response and
// damping and start together, so the two symbols change in step.
void PhoneSetupDetail::replaceSymbolOf(PhoneSetupDetail& before) {
    // The symbol before shrinks to half as it fades, the new one grows from half.
    before.symbol().springScale(1, 0.5, response, damping);
    symbol().springScale(0.5, 1, response, damping);
}

}  // namespace mirovan
