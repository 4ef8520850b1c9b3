#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "agent/tools/phone/PhoneToolsHost.h"

namespace mirovan {

std::string connectionStatusWord(const PhoneConnectionState& state);
std::string recorderStatusWord(const RecorderStatus& status);
std::string exporterStatusWord(const ExporterStatus& status);

// Everything the status lines show, read at one moment.
struct PhoneStatusReading {
    PhoneConnectionState connection;
    std::optional<std::string> deviceModel;
    Size videoSize;
    InputCapabilities capabilities;
    bool stageVisible = true;
    bool screenLocked = false;
    RecorderStatus recorder;
    std::optional<std::string> recorderWarning;
    bool isRehearsing = false;
    size_t takeStepCount = 0;
    ExporterStatus exporter;
    std::optional<std::string> lastProjectPath;
};

// The "key: value" lines of the status tool, joined by line feeds.
std::string phoneStatusText(const PhoneStatusReading& reading);

}  // namespace mirovan
