#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/look/AppearanceSettings.h"
#include "model/phone/Cue.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"

class QComboBox;
class QLineEdit;

namespace mirovan {

// The payload of one cue of the look, found by the cue's id on every write: a cue that
// was deleted meanwhile is written nowhere, and the editor asks to close. Text holding a
// NUL is refused (it cannot reach the phone's shell). Every change is written at once.
class CueEditor : public QWidget {
public:
    using InstalledApps = std::function<Task<std::vector<std::string>>()>;

    CueEditor(AppearanceSettings& settings, Uuid cue, InstalledApps installedApps, MainExecutor& main,
              QWidget* parent = nullptr);

    // Called when the cue is gone from the look.
    std::function<void()> onGone;

    const Uuid& cue() const { return m_cue; }
    // The editor's fields by their labels ("Title", "Text", "Link", "Package").
    QLineEdit* field(const QString& label) const;
    // Its pickers ("Dark Mode", "Airplane Mode", "Button", "Installed Apps").
    QComboBox* picker(const QString& label) const;

private:
    std::optional<CueAction> current() const;
    void write(CueAction action);
    void build(const CueAction& action);
    void loadApps();

    AppearanceSettings& m_settings;
    Uuid m_cue;
    InstalledApps m_installedApps;
    MainExecutor& m_main;
    std::optional<TaskHandle> m_loading;
    Connection m_looks;
};

}  // namespace mirovan
