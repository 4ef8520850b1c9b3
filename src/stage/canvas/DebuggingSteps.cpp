/*
 * Builds the brand picker and, beneath it, a replaceable block of text for the chosen brand. The
 * constructor and setBrand() both end in showBrand(), which makes a fresh widget from m_brand and
 * hands it to the cross-fade slot; a segment's click takes the setBrand() path. m_brand is the one
 * record of the choice, so it has to be set before the block is built. The picker deals in
 * indices, which kBrands turns into brands.
 */
#include "stage/canvas/DebuggingSteps.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/CrossFadeSlot.h"
#include "ui/PlainLabel.h"
#include "ui/SegmentedPicker.h"

namespace mirovan {
namespace {

struct BrandText {
    const char* label;
    const char* description;
};

// Both strings are literals, so the pointers stay valid after the return.
BrandText brandText(AndroidBrand brand) {
    switch (brand) {
    case AndroidBrand::pixel: return {"Pixel", "Pixel, Motorola, Nothing, Sony and other near-stock Android"};
    case AndroidBrand::samsung: return {"Samsung", "Galaxy phones and tablets with One UI"};
    case AndroidBrand::xiaomi: return {"Xiaomi", "Xiaomi, Redmi and POCO with HyperOS or MIUI"};
    case AndroidBrand::oneplus: return {"OnePlus", "OnePlus, OPPO and realme with OxygenOS or ColorOS"};
    case AndroidBrand::other: return {"Other", "vivo, Huawei, Honor and anything else"};
    }
    // Reached only by a value that is none of the enumerators, which then gets an empty label and
    // description.
    return {"", ""};
}

// The order must match the enum's values counted from 0. A click reads kBrands[index], while
// setChosen() gets the brand cast to int: samsung is at index 1 here, so its value must be 1, or
// the picker would mark one brand and show the steps of another.
constexpr AndroidBrand kBrands[] = {AndroidBrand::pixel, AndroidBrand::samsung, AndroidBrand::xiaomi,
                                    AndroidBrand::oneplus, AndroidBrand::other};

}  // namespace

// Each string becomes one row and showBrand() adds its number, so the text carries none. The count
// may differ: xiaomi has five rows, the others four.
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
                "Also turn on USB debugging (Security settings), or taps from the computer won't work. It asks you to "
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

DebuggingSteps::DebuggingSteps(AndroidBrand brand, MainExecutor& main, QWidget* parent)
    : QWidget(parent), m_brand(brand) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    std::vector<std::string> labels;
    for (AndroidBrand each : kBrands)
        labels.emplace_back(brandText(each).label);
    // The segments follow the brands' order.
    m_picker = new SegmentedPicker("Phone", labels, this);
    // The picker got one label for each entry of kBrands, so a segment's index fits the array.
    m_picker->onChoose = [this](int index) { setBrand(kBrands[index]); };
    column->addWidget(m_picker);
    // The slot must exist before showBrand() below, which puts the first block in it.
    m_brandSlot = std::make_unique<CrossFadeSlot>(*column, 1, 0, main, response, damping);
    // setBrand() would return early here, since m_brand already equals `brand`; so the constructor
    // marks the segment and shows the block itself, without a fade.
    m_picker->setChosen(static_cast<int>(brand));
    showBrand(false);
}

// Defined here because the header only declares CrossFadeSlot, and unique_ptr needs the complete
// type to delete it.
DebuggingSteps::~DebuggingSteps() = default;

// Choosing the brand already shown does nothing, so a repeated click starts no new fade.
void DebuggingSteps::setBrand(AndroidBrand brand) {
    if (brand == m_brand)
        return;
    m_brand = brand;
    m_picker->setChosen(static_cast<int>(brand));
    showBrand(true);
}

QWidget& DebuggingSteps::brandSteps() const { return *m_brandSlot->widget(); }

bool DebuggingSteps::isFading() const { return m_brandSlot->isFading(); }

void DebuggingSteps::showBrand(bool animates) {
    // Only labels live in here, and a segment's click is what replaces them.
    auto* steps = new QWidget(this);
    auto* column = new QVBoxLayout(steps);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(wrappedPlainLabel(brandText(m_brand).description, steps));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(12);
    int number = 1;
    for (const std::string& instruction : debuggingInstructions(m_brand)) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        // Counts up with each row: the first reads "1.", the last for xiaomi "5.".
        auto* numberLabel = wrappedPlainLabel(QStringLiteral("%1.").arg(number++), steps);
        // One fixed width, aligned right, makes the full stops line up and the instructions start
        // at the same x.
        numberLabel->setFixedWidth(20);
        numberLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
        QFont bold = numberLabel->font();
        bold.setWeight(QFont::DemiBold);
        numberLabel->setFont(bold);
        row->addWidget(numberLabel, 0, Qt::AlignTop);
        // The stretch of 1 gives the text the rest of the row's width to wrap in.
        row->addWidget(wrappedPlainLabel(QString::fromStdString(instruction), steps), 1);
        lines->addLayout(row);
    }
    column->addLayout(lines);
    m_brandSlot->show(steps, animates);
}

}  // namespace mirovan
