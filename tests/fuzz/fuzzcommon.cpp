/*
 * Sets up, once per process, what every fuzz target needs, and offers small helpers around it.
 * platform() keeps a core application and a FakePlatform as function statics and configures them
 * on its first call. writeInput and forgetBoxes both go through that one platform. split cuts the
 * input into text fields and trailing bytes, and fail ends the run with a message.
 */
#include "fuzzcommon.h"

#include "fakes.h"
#include "support/modlog.h"
#include "support/textlines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <cstdio>
#include <cstdlib>

namespace Fuzz {

// QCoreApplication keeps references to argc and argv, so they must be static to outlive this call.
// The lambda's result is a static too, so logging and the prompter are configured only on the
// first call.
FakePlatform &platform() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static FakePlatform fake;
    static bool once = [] {
        // Qt's warnings about odd files are expected here and would only slow the run down.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
        fake.prompter.defaultAnswer = Prompter::Answer::Ignore;
        // A log line per input would fill the disk over a long run.
        Log::setLevelInForce(-1);
        return true;
    }();
    (void)once;
    return fake;
}

QString writeInput(const QString &name, const QByteArray &bytes) {
    const QString path = platform().path(name);
    QFile file(path);
    // A short write is treated like a failed open, so no target ever runs on a partial input file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("cannot write the input file", path);
    return path;
}

void forgetBoxes() {
    FakePrompter &prompter = platform().prompter;
    prompter.drain();
    prompter.asked.clear();
    prompter.inputPrompts.clear();
}

// This always yields exactly count fields. For example, "a\nb" with count 3 gives "a", "b", a
// third field decoded from no bytes, and an empty rest: once no LF is left, the remainder becomes
// a field and rest stays empty.
Split split(const uint8_t *data, size_t size, int count) {
    Split out;
    QByteArrayView rest(reinterpret_cast<const char *>(data), qsizetype(size));
    for (int i = 0; i < count; ++i) {
        const qsizetype nl = rest.indexOf('\n');
        if (nl < 0) {
            out.fields << TextLines::decode(rest);
            rest = QByteArrayView();
            continue;
        }
        out.fields << TextLines::decode(rest.first(nl));
        rest = rest.sliced(nl + 1);
    }
    out.rest = rest.toByteArray();
    return out;
}

void fail(const char *what, const QString &detail) {
    std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n%s\n", what, qPrintable(detail));
    std::abort();
}

} // namespace Fuzz
