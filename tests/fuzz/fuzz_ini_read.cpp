// The settings file reader on any bytes: the first input line names a section, the second a key,
// the rest is the file. Besides crashes and sanitizer reports it checks what every caller relies
// on: a value is never longer than 32000 characters and never holds a NUL or a line end.

#include "fuzzcommon.h"
#include "support/ini.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Fuzz::platform();
    const Fuzz::Split in = Fuzz::split(data, size, 2);
    const QString file = Fuzz::writeInput(QStringLiteral("timer.ini"), in.rest);

    const QStringList sections{in.fields.value(0), QStringLiteral("general"), QStringLiteral("Diary")};
    const QStringList keys{in.fields.value(1), QStringLiteral("csvfile"), QStringLiteral("dataPath")};
    for (const QString &section : sections) {
        INISectionExists(file, section);
        for (const QString &key : keys) {
            const QString value = ReadINI(file, section, key);
            FUZZ_CHECK(value.size() <= 32000, value.left(80));
            FUZZ_CHECK(!value.contains(QChar(0)), value.left(80));
            FUZZ_CHECK(!value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')),
                       value.left(80));
            // A key with a value exists.
            FUZZ_CHECK(value.isEmpty() || INIKeyExists(file, section, key), section + QLatin1Char('/') + key);
        }
    }
    Fuzz::forgetBoxes();
    return 0;
}
