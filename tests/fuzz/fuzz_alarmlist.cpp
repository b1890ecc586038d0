// The daily alarm list reader on any bytes: ReadAlarmList, then ReadAlarmLine on every line. A
// line the editor wrote reads back as written; any time read is a valid time of day.

#include "fuzzcommon.h"
#include "timer/alarms/alarmlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Fuzz::platform();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = Fuzz::writeInput(QStringLiteral("alarms.lis"), bytes);

    const std::optional<QStringList> lines = ReadAlarmList(path);
    FUZZ_CHECK(lines.has_value(), path);
    for (const QString &line : *lines) {
        const AlarmLine alarm = ReadAlarmLine(line);
        FUZZ_CHECK(!alarm.time || alarm.time->isValid(), line.left(80));
        if (alarm.time && (alarm.flag == QLatin1Char('0') || alarm.flag == QLatin1Char('1')) &&
            !alarm.details.contains(QLatin1Char('\r'))) {
            // What the editor would write for this alarm reads back the same.
            const AlarmLine again = ReadAlarmLine(AlarmLineText(alarm.flag, *alarm.time, alarm.details));
            FUZZ_CHECK(again.flag == alarm.flag && again.time == alarm.time && again.details == alarm.details,
                       line.left(80));
        }
    }
    Fuzz::forgetBoxes();
    return 0;
}
