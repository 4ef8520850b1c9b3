/*
 * Gathers a few facts about the program, the computer and the phone and turns them into a mailto
 * link with a prepared subject and body. SupportDiagnostics::current reads system files below a
 * given root and the phone's state from the viewer model; supportMailURL hands the filled struct
 * to supportMailBody and encodes the text. A file that can't be read doesn't stop the link: the
 * readers try a second source, then settle for a general word such as "Linux" or "Computer".
 */
#include "app/SupportMail.h"

#include <sys/utsname.h>

#include <QString>

#include "device/viewer/AppleDevices.h"
#include "device/viewer/DeviceViewerModel.h"
#include "platform/core/RegularFile.h"

namespace mirovan {
namespace {

constexpr uint64_t kSmallFileLimit = 64 << 10;
constexpr int kModelNameLimit = 64;

// A small text file of the system, or nothing.
std::string systemFile(const std::filesystem::path& file) {
    // A read that throws gives an empty string; the callers test for that and go on to their next
    // source or default.
    try {
        return readRegularFile(userChosenFile(file), kSmallFileLimit);
    } catch (const std::exception&) {
        return {};
    }
}

// Works byte by byte, so one UTF-8 character may become several escapes: "é" is the bytes C3 A9
// and gives "%C3%A9". The loop variable is unsigned because a negative char would index outside
// kHex.
std::string percentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return encoded;
}

// Up to the first zero byte, repaired, without control characters, trimmed, capped.
std::string cleanName(const std::string& bytes) {
    // Without a zero byte find returns npos, and substr then keeps the whole text.
    const std::string raw = bytes.substr(0, bytes.find('\0'));
    QString name = QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; });
    name = name.trimmed();
    // Cut at a whole character, never inside a surrogate pair.
    if (name.size() > kModelNameLimit) {
        // The loop counts code points while cut counts UTF-16 units, so a surrogate pair moves cut
        // by 2: 70 plain letters are cut at 64, 70 paired characters at 128.
        qsizetype cut = 0;
        for (int count = 0; count < kModelNameLimit && cut < name.size(); ++count)
            cut += (name.at(cut).isHighSurrogate() && cut + 1 < name.size()) ? 2 : 1;
        name.truncate(cut);
    }
    return name.toStdString();
}

}  // namespace

std::vector<std::string> SupportDiagnostics::lines() const {
    return {"Mirovan " + appVersion + " (" + build + ")", system, computer, "Phone: " + phone};
}

std::string phoneSummary(const DeviceViewerModel& device) {
    // The order is the priority: a simulator hides a connected iPhone, which in turn hides an
    // Android serial.
    if (device.apple().connectedSimulatorID.get())
        return "iOS Simulator";
    if (device.isShowingIPhone.get())
        return device.isMirroringIPhone.get() ? "iPhone, Mirroring" : "iPhone, cable";
    if (!device.connectedSerial.get())
        return "None connected";
    if (const auto& model = device.deviceModel.get(); model && !model->empty())
        return "Android, " + *model;
    return "Android";
}

std::string computerModelName(const std::filesystem::path& root) {
    for (const char* source : {"sys/class/dmi/id/product_name", "proc/device-tree/model"}) {
        const std::string name = cleanName(systemFile(root / source));
        if (!name.empty())
            return name;
    }
    return "Computer";
}

std::string systemDescription(const std::filesystem::path& root) {
    std::string pretty = "Linux";
    std::string release = systemFile(root / "etc/os-release");
    if (release.empty())
        release = systemFile(root / "usr/lib/os-release");
    for (std::size_t start = 0; start < release.size();) {
        // A last line without a newline gives npos, which min turns into the text's size; start
        // then becomes size + 1 and the loop ends.
        const std::size_t end = std::min(release.find('\n', start), release.size());
        std::string_view line(release.data() + start, end - start);
        if (line.starts_with("PRETTY_NAME=")) {
            line.remove_prefix(12);
            // A lone quote is both front and back, so the size check keeps it from counting as a
            // pair.
            if (line.size() >= 2 && (line.front() == '"' || line.front() == '\'') && line.back() == line.front())
                line = line.substr(1, line.size() - 2);
            const std::string name = cleanName(std::string(line));
            // An empty value leaves the name found so far; a later usable line replaces an earlier
            // one.
            if (!name.empty())
                pretty = name;
        }
        start = end + 1;
    }
    utsname kernel{};
    if (::uname(&kernel) == 0)
        return pretty + ", Linux " + kernel.release;
    return pretty;
}

SupportDiagnostics SupportDiagnostics::current(const std::string& version, const DeviceViewerModel& device,
                                               const std::filesystem::path& root) {
    SupportDiagnostics diagnostics;
    // An empty version leaves both fields at "?", so the first line reads "Mirovan ? (?)".
    if (!version.empty()) {
        diagnostics.appVersion = version;
        diagnostics.build = version;
    }
    diagnostics.system = systemDescription(root);
    diagnostics.computer = computerModelName(root);
    diagnostics.phone = phoneSummary(device);
    return diagnostics;
}

std::string supportMailBody(SupportMailKind kind, const SupportDiagnostics& diagnostics) {
    const std::vector<std::string> block = diagnostics.lines();
    // Feedback carries the program's version line alone, without the system, computer and phone.
    if (kind == SupportMailKind::feedback)
        return "\n\n--\n" + block.front();
    std::string body = "What happened:\n\n\nWhat you expected:\n\n\nSteps to reproduce:\n\n\n--";
    for (const std::string& line : block)
        body += "\n" + line;
    return body;
}

std::string supportMailURL(SupportMailKind kind, const SupportDiagnostics& diagnostics) {
    const std::string_view subject = kind == SupportMailKind::bugReport ? "Mirovan bug report" : "Mirovan feedback";
    // Subject and body are encoded separately, so the "&" and "=" written here remain the only
    // separators in the query.
    return "mailto:" + std::string(SupportLinks::mailAddress) + "?subject=" + percentEncoded(subject) +
           "&body=" + percentEncoded(supportMailBody(kind, diagnostics));
}

}  // namespace mirovan
