#pragma once

#include <vector>

#include "ui/InspectorForm.h"
#include "platform/core/Signal.h"

class QLabel;

namespace mirovan {

class DeviceViewerModel;
class ViewOnlyBadge;

// "iPhone": what the stage knows of an iPhone shown through iPhone Mirroring or a cable:
// the model its frame is drawn for, the picture's resolution and whether clicks reach it.
// It has no controls; the values follow the live picture.
class IPhoneSection : public InspectorPart {
public:
    explicit IPhoneSection(DeviceViewerModel& device, QWidget* parent = nullptr);
    void refresh() override;

    QLabel* model() const { return m_model; }
    QLabel* resolution() const { return m_resolution; }
    // "Click to tap" while mirroring; the "View Only" badge otherwise.
    QLabel* control() const { return m_control; }
    ViewOnlyBadge* viewOnlyBadge() const { return m_viewOnly; }
    QString footerText() const;

private:
    DeviceViewerModel& m_device;
    InspectorSection* m_section;
    QLabel* m_model;
    QLabel* m_resolution;
    QLabel* m_control;
    ViewOnlyBadge* m_viewOnly;
    std::vector<Connection> m_connections;
};

}  // namespace mirovan
