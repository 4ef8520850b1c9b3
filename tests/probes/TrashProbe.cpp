// Moves its one argument to the trash in a process of its own, so each test gives the
// trash a data folder of its choosing (GLib reads XDG_DATA_HOME once per process).
// Exit status 0 when moved, 1 when refused (the reason on standard error).
#include <cstdio>
#include <exception>

#include "platform/qt/Trash.h"

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    try {
        mirovan::moveToTrash(argv[1]);
        return 0;
    } catch (const std::exception& error) {
        std::fputs(error.what(), stderr);
        return 1;
    }
}
