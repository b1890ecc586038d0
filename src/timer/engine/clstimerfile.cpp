#include "timer/engine/clstimer.h"

#include "support/cfileio.h"

#include <QLocale>

#include <climits>
#include <cmath>
#include <iterator>
#include <optional>

// The reading of a timer file's lines on its own: it needs nothing but the text file access, so the
// fuzz target of the timer file reader builds it without the windows.

namespace {

constexpr int kDefaultHeight = 4080;
constexpr int kDefaultWidth = 2760;

std::optional<double> number(const QString &text) {
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void readFlag(bool &field, const QString &value) {
    const QString word = value.trimmed();
    if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        field = true;
    else if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        field = false;
    else if (const auto n = number(word))
        field = *n != 0.0;
}

void readInteger(int &field, const QString &value) {
    const auto n = number(value);
    if (!n)
        return;
    const double rounded = std::round(*n);
    if (rounded < double(INT_MIN) || rounded > double(INT_MAX))
        return;
    field = int(rounded);
}

// Where a key's value goes. Keys are compared exactly, as the files have always been read:
// "title=" is not the caption.
struct Target {
    QString *text = nullptr;
    bool *flag = nullptr;
    int *integer = nullptr;
};

Target targetOf(clsTimer &t, const QString &key) {
    static const QString kText[] = {
        QStringLiteral("Title"),    QStringLiteral("Start"),     QStringLiteral("Stop"),
        QStringLiteral("Category"), QStringLiteral("CURRENT"),   QStringLiteral("RunEXE"),
        QStringLiteral("RunTMR"),   QStringLiteral("Sound"),     QStringLiteral("RunWAV"),
        QStringLiteral("Time"),     QStringLiteral("TimerType"),
    };
    QString *texts[] = {&t.caption,     &t.TimeStart,   &t.TimeFinish, &t.Category,
                        &t.TimeCurrent, &t.LaunchEXE,   &t.LaunchTMR,  &t.LaunchWAV,
                        &t.LaunchWAV,   &t.TimeElapsed, &t.TimerType};
    static_assert(std::size(kText) == std::size(texts));
    for (std::size_t i = 0; i < std::size(kText); ++i)
        if (key == kText[i])
            return {texts[i], nullptr, nullptr};

    if (key == QLatin1String("LogDiary") || key == QLatin1String("logDiary"))
        return {nullptr, &t.IsLaunchRecordDiary, nullptr};
    if (key == QLatin1String("Running"))
        return {nullptr, &t.IsRunning, nullptr};
    if (key == QLatin1String("Popup"))
        return {nullptr, &t.IsLaunchPopUp, nullptr};
    if (key == QLatin1String("Restart"))
        return {nullptr, &t.IsRestart, nullptr};
    if (key == QLatin1String("Countdown"))
        return {nullptr, &t.IsCountdown, nullptr};
    if (key == QLatin1String("Hidden"))
        return {nullptr, &t.IsHidden, nullptr};

    if (key == QLatin1String("FormX"))
        return {nullptr, nullptr, &t.FormX};
    if (key == QLatin1String("FormY"))
        return {nullptr, nullptr, &t.FormY};
    if (key == QLatin1String("FormWidth"))
        return {nullptr, nullptr, &t.FormWidth};
    if (key == QLatin1String("FormHeight"))
        return {nullptr, nullptr, &t.FormHeight};
    return {};
}

void store(clsTimer &t, const QString &key, const QString &value) {
    const Target target = targetOf(t, key);
    if (target.text)
        *target.text = value;
    else if (target.flag)
        readFlag(*target.flag, value);
    else if (target.integer)
        readInteger(*target.integer, value);
}

} // namespace

void clsTimer::ReadFields(const QString &path) {
    cFileIO file;
    file.init(path);
    if (file.openFile(QStringLiteral("INPUT"))) {
        QString key;
        while (file.moreData()) {
            const QString line = file.getLine();
            // The read loop hands out one empty line after the last: it marks the end, and taking
            // it as data would empty whatever the file's last line set.
            if (!file.moreData())
                break;
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals >= 0) {
                key = line.left(equals);
                store(*this, key, line.mid(equals + 1));
            } else if (!key.isEmpty()) {
                store(*this, key, line);
            }
        }
        file.closeFile();
    }

    if (FormHeight == 0)
        FormHeight = kDefaultHeight;
    if (FormWidth == 0)
        FormWidth = kDefaultWidth;
}
