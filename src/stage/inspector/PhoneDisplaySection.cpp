/*
 * Offers four menus for the phone's display tweaks, all built by picker() and all filled by
 * refresh(). A choice copies the current tweaks, changes one field and stores the whole set; a
 * change of the look leads back to refresh(). The m_settings used here is this class's own, made
 * from the look settings and the device, and it hides the base member of that name, which
 * followLook() observes.
 */
#include "stage/inspector/PhoneDisplaySection.h"

#include <QComboBox>
#include <QSignalBlocker>
#include "ui/GlyphImages.h"

#include "device/viewer/DeviceViewerModel.h"
#include "stage/inspector/SectionHost.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

// The palette colour each accent gives the phone, shown as a dot in the menu.
QColor swatchColor(PhoneAccent accent) {
    switch (accent) {
    case PhoneAccent::system: break;
    case PhoneAccent::blue: return QColor(0x1A, 0x73, 0xE8);
    case PhoneAccent::green: return QColor(0x1E, 0x8E, 0x3E);
    case PhoneAccent::orange: return QColor(0xF2, 0x99, 0x00);
    case PhoneAccent::red: return QColor(0xD9, 0x30, 0x25);
    case PhoneAccent::purple: return QColor(0x8E, 0x24, 0xAA);
    case PhoneAccent::pink: return QColor(0xE9, 0x1E, 0x63);
    }
    // The system accent has no fixed colour and ends here with an invalid QColor; its menu item
    // gets a picture icon instead of a dot.
    return {};
}

}  // namespace

PhoneDisplaySection::PhoneDisplaySection(AppearanceSettings& appearance, DeviceViewerModel& device, QWidget* parent)
    : LookSectionPart(appearance, parent), m_settings{appearance, device} {
    m_section = hostSection(this, "Display");
    m_section->setToolTip(QStringLiteral("Mirovan puts these back when the phone disconnects"));
    m_textSize = picker("Text Size",
                        {{"Phone Default", int(PhoneTextSize::system)},
                         {"Small", int(PhoneTextSize::small)},
                         {"Large", int(PhoneTextSize::large)},
                         {"Larger", int(PhoneTextSize::larger)},
                         {"Largest", int(PhoneTextSize::largest)}},
                        [](PhoneTweaks& t, int v) { t.textSize = PhoneTextSize(v); });
    m_navigation = picker("Navigation",
                          {{"Phone Default", int(PhoneNavigation::system)},
                           {"Gestures", int(PhoneNavigation::gestures)},
                           {"Three Buttons", int(PhoneNavigation::buttons)}},
                          [](PhoneTweaks& t, int v) { t.navigation = PhoneNavigation(v); });
    m_rotation = picker("Rotation",
                        {{"Phone Default", int(PhoneRotation::system)},
                         {"Portrait", int(PhoneRotation::portrait)},
                         {"Landscape", int(PhoneRotation::landscape)}},
                        [](PhoneTweaks& t, int v) { t.rotation = PhoneRotation(v); });
    m_accent = picker("Accent Color",
                      {{"Wallpaper", int(PhoneAccent::system)},
                       {"Blue", int(PhoneAccent::blue)},
                       {"Green", int(PhoneAccent::green)},
                       {"Orange", int(PhoneAccent::orange)},
                       {"Red", int(PhoneAccent::red)},
                       {"Purple", int(PhoneAccent::purple)},
                       {"Pink", int(PhoneAccent::pink)}},
                      [](PhoneTweaks& t, int v) { t.accent = PhoneAccent(v); });
    m_accent->setItemIcon(0, symbolIcon("photo"));
    // Starts at 1 because item 0 is "Wallpaper", which therefore has to stay first. The other
    // colours are looked up by each item's stored value, so those entries can be reordered freely.
    for (int i = 1; i < m_accent->count(); ++i)
        m_accent->setItemIcon(
            i, QIcon(colorDotImage(swatchColor(PhoneAccent(m_accent->itemData(i).toInt())), 12, devicePixelRatioF())));
    // Comes last because it calls refresh(), which uses all four menus.
    followLook();
}

QComboBox* PhoneDisplaySection::picker(const char* title, const std::vector<std::pair<const char*, int>>& choices,
                                       std::function<void(PhoneTweaks&, int)> write) {
    auto* box = new QComboBox(m_section);
    for (const auto& [label, value] : choices)
        box->addItem(QString::fromUtf8(label), value);
    // activated is sent for the user's choice and not for setCurrentIndex(), so refresh() never
    // writes back through this handler. The write function is captured by copy because the handler
    // outlives this call.
    connect(box, &QComboBox::activated, this, [this, box, write](int index) {
        // Starting from the stored tweaks keeps the other three fields: choosing "Landscape"
        // leaves text size, navigation and accent as they were.
        PhoneTweaks tweaks = m_settings.phoneTweaks();
        write(tweaks, box->itemData(index).toInt());
        m_settings.setPhoneTweaks(tweaks);
    });
    m_section->addRow(title, box);
    return box;
}

void PhoneDisplaySection::refresh() {
    const PhoneTweaks tweaks = m_settings.phoneTweaks();
    // Silences the menus' index-change signals until the end of the method, while they are set
    // from the stored values.
    const QSignalBlocker b1(m_textSize), b2(m_navigation), b3(m_rotation), b4(m_accent);
    // The value is looked up in the item data, so PhoneTextSize::larger selects index 3 by its
    // place in the menu, whatever its number. A value the menu lacks gives -1, which leaves the
    // menu with no selection.
    m_textSize->setCurrentIndex(m_textSize->findData(int(tweaks.textSize)));
    m_navigation->setCurrentIndex(m_navigation->findData(int(tweaks.navigation)));
    m_rotation->setCurrentIndex(m_rotation->findData(int(tweaks.rotation)));
    m_accent->setCurrentIndex(m_accent->findData(int(tweaks.accent)));
}

}  // namespace mirovan
