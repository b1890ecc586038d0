// The timer file reader on any bytes. Besides crashes it checks the rules the windows rely on: the
// window size is never 0 after reading, and a value never holds a line end.

#include "fuzzcommon.h"
#include "timer/engine/clstimer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Fuzz::platform();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = Fuzz::writeInput(QStringLiteral("Fuzz.TMR"), bytes);

    clsTimer timer;
    timer.ReadFields(path);
    FUZZ_CHECK(timer.FormWidth != 0 && timer.FormHeight != 0, QString());
    for (const QString *text :
         {&timer.caption, &timer.TimerType, &timer.LaunchEXE, &timer.LaunchWAV, &timer.LaunchTMR,
          &timer.TimeCurrent, &timer.TimeElapsed, &timer.Category, &timer.TimeStart, &timer.TimeFinish})
        FUZZ_CHECK(!text->contains(QLatin1Char('\n')), text->left(80));
    Fuzz::forgetBoxes();
    return 0;
}
