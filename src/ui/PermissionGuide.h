#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

namespace mirovan {

// The permissions a feature may lack. On Linux only the camera is one: screen capture and
// input to other programs need no grant, and the microphone goes through the sound server.
enum class SystemPermission { camera };

struct PermissionTexts {
    QString instruction;  // what to do, as the panel's headline
    QString reason;       // why Mirovan asks
    QString how;          // where on this system the grant is made
};
PermissionTexts permissionTexts(SystemPermission permission);

// A small floating panel near the bottom of the screen that tells the user what to allow
// and why, looking once a second until the permission is there; then it closes itself,
// brings the program forward and runs what waited for it. One guidance at a time: a new
// one ends the last, dropping its completion.
class PermissionGuide {
public:
    static constexpr int kPollIntervalMs = 1000;
    using GrantCheck = std::function<bool(SystemPermission)>;

    explicit PermissionGuide(GrantCheck isGranted);
    ~PermissionGuide();
    PermissionGuide(const PermissionGuide&) = delete;
    PermissionGuide& operator=(const PermissionGuide&) = delete;

    // The program's guide, asking the desktop's device permissions.
    static PermissionGuide& shared();

    // Ends any earlier guidance, shows the panel and starts looking; `completion` runs once
    // the permission is granted.
    void guide(SystemPermission permission, std::function<void()> completion);
    // Runs `action` now when the permission is there, else once the guide sees it granted.
    void whenGranted(SystemPermission permission, std::function<void()> action);
    // Removes the panel and stops looking; the completion does not run.
    void close();
    // One look: when granted, closes the guide, activates the program and runs the completion.
    void poll();

    QWidget* panel() const { return m_panel; }
    std::optional<SystemPermission> permission() const { return m_permission; }
    bool isPolling() const { return m_timer.isActive(); }

private:
    void show(SystemPermission permission);

    GrantCheck m_isGranted;
    QPointer<QWidget> m_panel;
    QTimer m_timer;
    std::function<void()> m_completion;
    std::optional<SystemPermission> m_permission;
};

}  // namespace mirovan
