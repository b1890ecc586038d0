#pragma once
// Reading back the timer files the example scenarios and the wizard write.
#include "fakes.h"

#include "timer/engine/timerfile.h"

#include <QDir>
#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>

// The "Key=value" lines of a timer file, in file order.
inline QList<QPair<QString, QString>> timerFileLines(const QString &name) {
    QList<QPair<QString, QString>> lines;
    const QString text = QString::fromUtf8(readAll(TimerFilePath(name)));
    for (const QString &line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        lines.append({line.left(eq), line.mid(eq + 1)});
    }
    return lines;
}

inline QMap<QString, QString> timerFile(const QString &name) {
    QMap<QString, QString> values;
    for (const auto &[key, value] : timerFileLines(name))
        values.insert(key, value);
    return values;
}

// The timer files in MyTimers, sorted by name.
inline QStringList timerFiles() {
    return QDir(TimerFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
