#include "support/programabort.h"

#include "support/modlog.h"

#include <cstdio>
#include <cstdlib>

namespace {
std::function<void()> &saveBeforeEnd() {
    static std::function<void()> save;
    return save;
}
bool g_ending = false;
} // namespace

namespace ProgramAbort {

void setSaveBeforeEnd(std::function<void()> save) {
    saveBeforeEnd() = std::move(save);
}

void end(const QString &reason) {
    // A save that meets a read error of its own and is aborted again ends at once.
    if (!g_ending) {
        g_ending = true;
        WriteLog(reason, 0);
        if (const auto &save = saveBeforeEnd())
            save();
    }
    // Neither return nor exit(): returning would resume the loops below and the read the user gave
    // up, and exit() would run static destructors under live windows. Every file is closed by now
    // (each write opens and closes its own); only stdio buffers are left to flush.
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace ProgramAbort
