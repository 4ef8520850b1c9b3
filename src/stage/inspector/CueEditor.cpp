/*
 * Edits the action of one cue in the settings, finding the cue by its id at every read and write
 * instead of holding a reference to it. The constructor builds the form for the action's type
 * once, and each edit goes through write(), which replaces the whole action. An observer brings
 * outside changes back into the package field and app picker, and calls onGone when the cue no
 * longer exists. Widgets are found by object name, so the names set in build() have to match those
 * used in the lookups.
 */
#include "stage/inspector/CueEditor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "stage/inspector/CuePresentation.h"
#include "ui/InspectorStyle.h"
#include "ui/Utf8Text.h"

namespace mirovan {
namespace {

constexpr int kWidth = 340;

std::string toUtf8(const QString& text) { return text.toUtf8().toStdString(); }

// Each item carries its enum value as an int, and handlers read that value rather than the row, so
// the order of the values can change freely.
template <class Enum, std::size_t N>
QComboBox* enumPicker(const QString& name, const std::array<Enum, N>& values, Enum chosen, QWidget* parent) {
    auto* picker = new QComboBox(parent);
    picker->setObjectName(name);
    for (Enum value : values)
        picker->addItem(fromUtf8(std::string(label(value))), int(value));
    // findData gives -1 for a value that is not in the list, which leaves the picker with nothing
    // selected.
    picker->setCurrentIndex(picker->findData(int(chosen)));
    return picker;
}

// A free coroutine that takes its arguments by value: they live in its frame while it waits,
// whereas references to a caller's locals would be dead by then.
Task<void> fetchApps(CueEditor::InstalledApps installedApps, std::function<void(std::vector<std::string>)> done) {
    std::vector<std::string> apps = co_await installedApps();
    done(std::move(apps));
}

}  // namespace

CueEditor::CueEditor(AppearanceSettings& settings, Uuid cue, InstalledApps installedApps, MainExecutor& main,
                     QWidget* parent)
    : QWidget(parent), m_settings(settings), m_cue(cue), m_installedApps(std::move(installedApps)), m_main(main) {
    setFixedWidth(kWidth);
    // A cue that is already gone leaves the editor without a form, and onGone is not called for it
    // here.
    if (const auto action = current())
        build(*action);
    // Another window, an undo or a look file may change or remove the cue meanwhile.
    m_looks = settings.observe([this](const Appearance&) {
        const auto action = current();
        if (!action) {
            if (onGone)
                onGone();
            return;
        }
        // Forms for other actions have no "Package" field, so the lookup gives null and the rest
        // is skipped.
        if (QLineEdit* package = field("Package"); package && std::holds_alternative<CueAction::OpenApp>(action->value)) {
            const QString text = fromUtf8(std::get<CueAction::OpenApp>(action->value).package);
            // The user's own typing comes back through this observer as well. The text is equal
            // then and stays untouched, since setText() would move the cursor to the end.
            if (package->text() != text) {
                const QSignalBlocker blocker(package);
                package->setText(text);
            }
            if (QComboBox* apps = picker("Installed Apps")) {
                const QSignalBlocker blocker(apps);
                // Row 0 is the "Choose…" entry, used for an empty package. A package that is not
                // in the list gives -1, so no app appears chosen.
                apps->setCurrentIndex(text.isEmpty() ? 0 : apps->findData(text));
            }
        }
    });
}

// Returns a copy, which stays valid when the settings change afterwards.
std::optional<CueAction> CueEditor::current() const {
    for (const Cue& cue : m_settings.value().cues)
        if (cue.id == m_cue)
            return cue.action;
    return std::nullopt;
}

void CueEditor::write(CueAction action) {
    bool found = false;
    m_settings.update([&](Appearance& look) {
        for (Cue& cue : look.cues)
            if (cue.id == m_cue) {
                cue.action = action;
                found = true;
            }
    });
    // found is read right after update() returns, so this relies on the function having run by
    // then. A cue removed in the meantime changes nothing in the look and is reported instead.
    if (!found && onGone)
        onGone();
}

// Null when the current form has no widget of that name and type.
QLineEdit* CueEditor::field(const QString& label) const { return findChild<QLineEdit*>(label); }
QComboBox* CueEditor::picker(const QString& label) const { return findChild<QComboBox*>(label); }

void CueEditor::build(const CueAction& action) {
    // Installs itself as the widget's layout. Qt accepts only one per widget, so build() must not
    // run twice.
    auto* form = new QFormLayout(this);
    // Adds one text row. Its handler outlives build(), so it copies make and the edit pointer
    // instead of referring to locals.
    const auto textField = [this, form](const QString& name, const std::string& text, const QString& placeholder,
                                        std::function<CueAction(std::string)> make) {
        auto* edit = new QLineEdit(fromUtf8(text), this);
        edit->setObjectName(name);
        edit->setPlaceholderText(placeholder);
        // textEdited fires for the user's typing but not for setText(), so text set by the
        // observer is not written back as an edit.
        connect(edit, &QLineEdit::textEdited, this, [this, edit, make](const QString& typed) {
            std::string value = toUtf8(typed);
            if (!isCueText(value)) {
                // Refused: the field goes back to what the cue holds.
                const QSignalBlocker blocker(edit);
                edit->setText(edit->property("accepted").toString());
                return;
            }
            // Stored before write(), which may call onGone; nothing touches the field after that
            // call.
            edit->setProperty("accepted", typed);
            write(make(std::move(value)));
        });
        // Gives the first refused edit a text to go back to.
        edit->setProperty("accepted", edit->text());
        form->addRow(name, edit);
        return edit;
    };
    const auto footer = [this, form](const char* text) {
        auto* note = secondaryLabel(text, this);
        note->setFont(captionFont());
        form->addRow(note);
    };
    // The payload's type picks the branch at compile time, so each branch can use the members of
    // its own type. A type without a branch adds no rows.
    std::visit(
        [&](const auto& payload) {
            using Payload = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<Payload, CueAction::Notification>) {
                textField("Title", payload.title, {}, [this](std::string title) {
                    // Reads the cue again at each edit, because the action from build() may be out
                    // of date. If the title was "A" and the text has since become "C", typing "AB"
                    // writes "AB" with "C"; a captured payload would bring the old text back. The
                    // result needs a name, since get_if returns a pointer into it.
                    const auto now = current().value_or(CueAction{CueAction::Notification{}});
                    auto notification = std::get_if<CueAction::Notification>(&now.value);
                    return CueAction{CueAction::Notification{std::move(title), notification ? notification->text : ""}};
                });
                // The mirror of the title: the typed text is joined with the title the cue holds
                // now.
                textField("Text", payload.text, {}, [this](std::string text) {
                    const auto now = current().value_or(CueAction{CueAction::Notification{}});
                    auto notification = std::get_if<CueAction::Notification>(&now.value);
                    return CueAction{CueAction::Notification{notification ? notification->title : "", std::move(text)}};
                });
            } else if constexpr (std::is_same_v<Payload, CueAction::OpenLink>) {
                textField("Link", payload.url, QStringLiteral("myapp://orders/42"),
                          [](std::string url) { return CueAction{CueAction::OpenLink{std::move(url)}}; });
            } else if constexpr (std::is_same_v<Payload, CueAction::TypeText>) {
                textField("Text", payload.text, {},
                          [](std::string text) { return CueAction{CueAction::TypeText{std::move(text)}}; });
                footer("Types into the field that has focus on the phone. Android can only type Latin letters, "
                       "digits and symbols this way.");
            } else if constexpr (std::is_same_v<Payload, CueAction::DarkMode> ||
                                 std::is_same_v<Payload, CueAction::AirplaneMode>) {
                constexpr bool dark = std::is_same_v<Payload, CueAction::DarkMode>;
                const QString name = dark ? QStringLiteral("Dark Mode") : QStringLiteral("Airplane Mode");
                auto* choice = enumPicker(name, std::array{CueSwitch::on, CueSwitch::off, CueSwitch::toggle},
                                          payload.state, this);
                // activated fires only when the user picks an item, so setting the index in code
                // does not write to the cue.
                connect(choice, &QComboBox::activated, this, [this, choice](int index) {
                    const auto state = CueSwitch(choice->itemData(index).toInt());
                    // Payload is still the type of this branch, so one handler writes a DarkMode
                    // or an AirplaneMode as needed.
                    write(CueAction{Payload{state}});
                });
                form->addRow(name, choice);
                if (!dark)
                    footer("Takes the phone offline. Connect it over USB: a Wi-Fi connection to Mirovan drops too.");
            } else if constexpr (std::is_same_v<Payload, CueAction::OpenApp>) {
                textField("Package", payload.package, QStringLiteral("com.example.app"),
                          [](std::string package) { return CueAction{CueAction::OpenApp{std::move(package)}}; });
                auto* apps = new QComboBox(this);
                apps->setObjectName(QStringLiteral("Installed Apps"));
                // Its data is an empty string, so picking this row clears the package. loadApps()
                // keeps the row when it fills the list.
                apps->addItem(QStringLiteral("Choose…"), QString());
                connect(apps, &QComboBox::activated, this, [this, apps](int index) {
                    // Only the cue is written here; the "Package" field above follows through the
                    // settings observer.
                    write(CueAction{CueAction::OpenApp{toUtf8(apps->itemData(index).toString())}});
                });
                form->addRow(QStringLiteral("Installed Apps"), apps);
                // Comes after the picker has its name and parent, because loadApps() finds it by
                // that name.
                loadApps();
            } else if constexpr (std::is_same_v<Payload, CueAction::PressKey>) {
                auto* choice = enumPicker(QStringLiteral("Button"),
                                          std::array{SystemKey::back, SystemKey::home, SystemKey::recents}, payload.key,
                                          this);
                connect(choice, &QComboBox::activated, this, [this, choice](int index) {
                    write(CueAction{CueAction::PressKey{SystemKey(choice->itemData(index).toInt())}});
                });
                form->addRow(QStringLiteral("Button"), choice);
            }
        },
        action.value);
}

void CueEditor::loadApps() {
    // Without a source of apps the picker keeps its single "Choose…" row, and the package can
    // still be typed.
    if (!m_installedApps)
        return;
    auto done = [this](std::vector<std::string> apps) {
        // Used without a null check: only the OpenApp branch of build() calls loadApps(), and it
        // has made this picker first.
        QComboBox* picker = this->picker("Installed Apps");
        const QSignalBlocker blocker(picker);
        // Clears everything after row 0, so filling the list again would not show names twice.
        while (picker->count() > 1)
            picker->removeItem(1);
        for (const std::string& app : apps)
            picker->addItem(fromUtf8(app), fromUtf8(app));
        // The package is read now rather than when loading began, as the user may have typed
        // another while the names were on their way.
        const auto action = current();
        const auto* open = action ? std::get_if<CueAction::OpenApp>(&action->value) : nullptr;
        // An empty package or another kind of action selects "Choose…"; a package missing from the
        // names gives -1 and selects nothing.
        picker->setCurrentIndex(!open || open->package.empty() ? 0 : picker->findData(fromUtf8(open->package)));
    };
    // Started on m_main because done changes widgets, which Qt allows only on the GUI thread.
    m_loading = spawn(m_main, fetchApps(m_installedApps, done));
}

}  // namespace mirovan
