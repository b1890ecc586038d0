// The settings file writer on any file: the first three input lines are a section, a key and a
// value, the rest is the file. A write that succeeds must read back as INIValueAfterWrite says,
// leave a second key it writes afterwards alone, and change nothing when repeated.

#include "fuzzcommon.h"
#include "support/ini.h"

#include <QFile>

namespace {

QByteArray contents(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Fuzz::platform();
    const Fuzz::Split in = Fuzz::split(data, size, 3);
    const QString file = Fuzz::writeInput(QStringLiteral("timer.ini"), in.rest);
    const QString section = in.fields.value(0);
    const QString key = in.fields.value(1);
    const QString value = in.fields.value(2);
    const QString where = section + QLatin1Char('/') + key + QLatin1Char('=') + value;

    if (WriteINI(section, key, value, file)) {
        FUZZ_CHECK(ReadINI(file, section, key) == INIValueAfterWrite(value), where);
        const QByteArray written = contents(file);
        FUZZ_CHECK(WriteINI(section, key, value, file), where);
        FUZZ_CHECK(contents(file) == written, where);

        // A second key of another section: both read back.
        const QString other = section.trimmed() + QStringLiteral("x");
        if (WriteINI(other, QStringLiteral("Second"), QStringLiteral("2"), file)) {
            FUZZ_CHECK(ReadINI(file, other, QStringLiteral("Second")) == QLatin1String("2"), where);
            FUZZ_CHECK(ReadINI(file, section, key) == INIValueAfterWrite(value), where);
        }
    }
    Fuzz::forgetBoxes();
    return 0;
}
