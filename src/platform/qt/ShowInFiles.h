#pragma once

#include <filesystem>
#include <functional>
#include <string>

class QDBusConnection;

namespace mirovan {

// Shows `file` selected in the desktop's file manager ("Show in Files"), through the
// freedesktop FileManager1 interface on the session bus. When no file manager answers,
// the folder holding the file is opened instead. Main thread; returns at once (the
// answer arrives on the event loop).
void showInFiles(const std::filesystem::path& file);

// The same on `bus`, with `openFolder` called when the file manager does not answer.
void showInFiles(const std::filesystem::path& file, const QDBusConnection& bus,
                 std::function<void(const std::filesystem::path& folder)> openFolder);

// Opens an address (a mail link, a web page, a file's URL) with the desktop's default
// application: xdg-open, given the address as its one argument, never through a shell.
// Returns at once; when xdg-open is missing or finds nothing to open the address with,
// the open-failure handler is told, on the main thread.
void openWithDesktop(const std::string& address);

// The program's answer to an address nothing could open (it tells the user); none by
// default. Main thread.
void setOpenFailureHandler(std::function<void(const std::string& address)> handler);

// Opens a folder with the desktop's default application (xdg-open, given the folder as
// its one argument; no shell).
void openFolder(const std::filesystem::path& folder);

}  // namespace mirovan
