/*
 * Reads and writes timer files made of "Key=value" lines. A single table, indexed by each key's
 * enum value, gives the key's spelling, its value type and the TimerFileValues member it fills
 * through member pointers. The splitter, the reader and StoreTimerFileValue use this table to turn
 * lines into values, with the later line winning. TimerFileDocument keeps each line's original
 * bytes and line end, and it uses the same splitter and conversion tests to find the line the
 * reader would take. Edits therefore change only that line, and an unchanged document writes back
 * byte for byte.
 */
#include "support/timerfileformat.h"

#include "support/cfileio.h"
#include "support/pathtext.h"
#include "support/regularfile.h"
#include "support/textlines.h"

#include <QFile>
#include <QLocale>

#include <array>
#include <climits>
#include <cmath>

namespace {

using V = TimerFileValues;
using T = TimerFileValueType;

// The window size given when a file sets none or sets 0.
constexpr int kDefaultWidth = 2760;
constexpr int kDefaultHeight = 4080;

// Each maker fills only the member pointer of its own type and leaves the other two null;
// StoreTimerFileValue dereferences only the pointer its type names.
constexpr TimerFileKeyInfo textKey(TimerFileKey key, const char *name, QString V::*field) {
    return {key, QLatin1String(name), QLatin1String(), T::Text, field, nullptr, nullptr};
}

constexpr TimerFileKeyInfo flagKey(TimerFileKey key, const char *name, bool V::*field,
                                   const char *other = nullptr) {
    return {key, QLatin1String(name), QLatin1String(other), T::Flag, nullptr, field, nullptr};
}

constexpr TimerFileKeyInfo integerKey(TimerFileKey key, const char *name, int V::*field) {
    return {key, QLatin1String(name), QLatin1String(), T::Integer, nullptr, nullptr, field};
}

using K = TimerFileKey;

// The entries must stand in the enum's order, because TimerFileKeyInfoOf indexes by the key's
// value. "Sound" and "RunWAV" share soundFile, so the later line of either wins. "Type" has no
// field and is never stored.
constexpr std::array<TimerFileKeyInfo, 22> kKeys = {
    textKey(K::Title, "Title", &V::title),
    textKey(K::Start, "Start", &V::start),
    textKey(K::Stop, "Stop", &V::stop),
    textKey(K::Category, "Category", &V::category),
    flagKey(K::LogDiary, "LogDiary", &V::logDiary, "logDiary"),
    textKey(K::Current, "CURRENT", &V::current),
    flagKey(K::Running, "Running", &V::running),
    flagKey(K::Popup, "Popup", &V::popup),
    flagKey(K::Restart, "Restart", &V::restart),
    textKey(K::RunEXE, "RunEXE", &V::runExe),
    textKey(K::RunTMR, "RunTMR", &V::runTmr),
    textKey(K::Sound, "Sound", &V::soundFile),
    textKey(K::RunWAV, "RunWAV", &V::soundFile),
    textKey(K::Time, "Time", &V::time),
    textKey(K::TimerType, "TimerType", &V::timerType),
    {K::Type, QLatin1String("Type"), QLatin1String(), T::Ignored},
    flagKey(K::Countdown, "Countdown", &V::countdown),
    integerKey(K::FormX, "FormX", &V::formX),
    integerKey(K::FormY, "FormY", &V::formY),
    integerKey(K::FormWidth, "FormWidth", &V::formWidth),
    integerKey(K::FormHeight, "FormHeight", &V::formHeight),
    flagKey(K::Hidden, "Hidden", &V::hidden),
};

// A key's entry is found by its number.
constexpr bool keysInOrder() {
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        if (std::size_t(kKeys[i].key) != i)
            return false;
    }
    return true;
}
// An entry placed out of order fails compilation here instead of silently reading into the wrong
// field.
static_assert(keysInOrder());

std::optional<double> number(const QString &text) {
    bool ok = false;
    // The C locale keeps "1.5" valid whatever the user's locale. Surrounding blanks are allowed,
    // but infinite or NaN results count as no number.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Whether the reader stores `value` for `key`: texts always, flags and integers when they convert.
bool converts(TimerFileKey key, const QString &value) {
    // Used by lastLineSetting, so a line whose value the reader would drop is never taken as the
    // setting line.
    switch (TimerFileKeyInfoOf(key).type) {
    case T::Flag:
        return ReadTimerFileFlag(value).has_value();
    case T::Integer:
        return ReadTimerFileInteger(value).has_value();
    case T::Text:
    case T::Ignored:
        break;
    }
    return true;
}

} // namespace

std::span<const TimerFileKeyInfo> TimerFileKeys() {
    return kKeys;
}

const TimerFileKeyInfo &TimerFileKeyInfoOf(TimerFileKey key) {
    return kKeys[std::size_t(key)];
}

QString TimerFileKeyName(TimerFileKey key) {
    return TimerFileKeyInfoOf(key).name;
}

std::optional<TimerFileKey> FindTimerFileKey(const QString &text) {
    for (const TimerFileKeyInfo &info : kKeys) {
        if (text == info.name || (!info.otherSpelling.isEmpty() && text == info.otherSpelling))
            return info.key;
    }
    return std::nullopt;
}

std::optional<bool> ReadTimerFileFlag(const QString &value) {
    const QString word = value.trimmed();
    if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Any other number also works as a flag: "0" and "0.0" give false, while "-1" or "2" give
    // true.
    if (const auto n = number(word))
        return *n != 0.0;
    return std::nullopt;
}

std::optional<int> ReadTimerFileInteger(const QString &value) {
    const auto n = number(value);
    if (!n)
        return std::nullopt;
    // std::round rounds halves away from zero, so "2.5" gives 3 and "-2.5" gives -3. A result
    // outside the int range gives nothing rather than wrapping.
    const double rounded = std::round(*n);
    if (rounded < double(INT_MIN) || rounded > double(INT_MAX))
        return std::nullopt;
    return int(rounded);
}

bool StoreTimerFileValue(TimerFileValues &values, TimerFileKey key, const QString &value) {
    const TimerFileKeyInfo &info = TimerFileKeyInfoOf(key);
    switch (info.type) {
    case T::Text:
        values.*info.text = value;
        return true;
    case T::Flag:
        if (const auto on = ReadTimerFileFlag(value)) {
            values.*info.flag = *on;
            return true;
        }
        return false;
    case T::Integer:
        if (const auto n = ReadTimerFileInteger(value)) {
            values.*info.integer = *n;
            return true;
        }
        return false;
    // The Type entry lands here and reports false, just like a value that did not convert.
    case T::Ignored:
        break;
    }
    return false;
}

void ApplyTimerFileDefaults(TimerFileValues &values) {
    if (values.formHeight == 0)
        values.formHeight = kDefaultHeight;
    if (values.formWidth == 0)
        values.formWidth = kDefaultWidth;
}

bool TimerFileRunsProgram(const QString &runExe) {
    const QString program = runExe.trimmed();
    return !program.isEmpty() && program != QLatin1String("0");
}

TimerFileLineSplitter::Line TimerFileLineSplitter::next(const QString &line) {
    // Only the first "=" splits, so "RunEXE=a=b" gives the value "a=b". The key is not trimmed, so
    // "Title =x" has the key text "Title ", which matches no key.
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return {m_key, line, true};
    m_key = line.left(equals);
    return {m_key, line.mid(equals + 1), false};
}

void TimerFileReader::readLine(const QString &line) {
    const TimerFileLineSplitter::Line split = m_splitter.next(line);
    // Lines of unknown keys are skipped. A continuation line stores its whole text as its key's
    // value, replacing the earlier one.
    if (const auto key = FindTimerFileKey(split.keyText))
        StoreTimerFileValue(m_values, *key, split.value);
}

namespace {

TimerFileValues valuesOfLines(const QStringList &lines, TimerFileValues values) {
    // The reader holds a reference to this by-value copy, so the caller's `start` is never
    // changed.
    TimerFileReader reader(values);
    for (const QString &line : lines)
        reader.readLine(line);
    ApplyTimerFileDefaults(values);
    return values;
}

} // namespace

std::optional<TimerFileValues>
ReadTimerFileValues(const QString &path, const TimerFileValues &start,
                    const std::function<void(const TimerFileValues &)> &later) {
    // The callback captures `start` and `later` by value, so it does not depend on this call's
    // arguments still existing. It rebuilds the values from whatever lines it is handed.
    const std::optional<FileLines> read = ReadFileLines(path, -1, [start, later](const FileLines &again) {
        if (later)
            later(valuesOfLines(again.lines, start));
    });
    if (!read)
        return std::nullopt;
    return valuesOfLines(read->lines, start);
}

TimerFileValues ReadTimerFileValues(const QString &path, const TimerFileValues &start) {
    return ReadTimerFileValues(path, start, {}).value_or(valuesOfLines({}, start));
}

TimerFileValues TimerFileValuesOfLines(const QStringList &lines) {
    return valuesOfLines(lines, {});
}

QString TimerFileValue(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString TimerFileLine(TimerFileKey key, const QString &value) {
    return TimerFileKeyName(key) + QLatin1Char('=') + TimerFileValue(value);
}

QByteArray TimerFileBytes(const QStringList &lines) {
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += TextLines::encode(TimerFileValue(line));
        bytes += TextLines::kLineEnd;
    }
    return bytes;
}

bool WriteTimerFileLines(const QString &path, const QStringList &lines, QString *error) {
    return TextLines::replaceFile(path, TimerFileBytes(lines), error);
}

// --- the document ---------------------------------------------------------------------------------

TimerFileDocument::TimerFileDocument(const QByteArray &bytes) {
    // Split as the text file access reads: at LF only, a CR before it being part of the line end.
    qsizetype from = 0;
    // Empty input gives no lines, and input ending in LF gives no empty line after it, so bytes()
    // returns exactly what came in.
    while (from < bytes.size()) {
        qsizetype newline = bytes.indexOf('\n', from);
        const bool ended = newline >= 0;
        if (!ended)
            newline = bytes.size();
        Line line;
        line.bytes = bytes.mid(from, newline - from);
        // A CR counts as part of the line end only right before the LF or at the very end of the
        // input; CRs elsewhere stay in the line's bytes.
        if (line.bytes.endsWith('\r')) {
            line.bytes.chop(1);
            line.end = "\r";
        }
        if (ended)
            line.end += '\n';
        line.text = TextLines::decode(line.bytes);
        m_lines.append(line);
        from = newline + 1;
    }
}

std::optional<TimerFileDocument> TimerFileDocument::read(const QString &path) {
    QFile file(path);
    if (!RegularFile::open(file, QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return TimerFileDocument(bytes);
}

bool TimerFileDocument::write(const QString &path, QString *error) const {
    return TextLines::replaceFile(path, bytes(), error);
}

QByteArray TimerFileDocument::bytes() const {
    QByteArray out;
    for (const Line &line : m_lines)
        out += line.bytes + line.end;
    return out;
}

QStringList TimerFileDocument::lines() const {
    QStringList out;
    out.reserve(m_lines.size());
    for (const Line &line : m_lines)
        out << line.text;
    return out;
}

TimerFileValues TimerFileDocument::values() const {
    return TimerFileValuesOfLines(lines());
}

qsizetype TimerFileDocument::lastLineSetting(TimerFileKey key) const {
    qsizetype found = -1;
    TimerFileLineSplitter splitter;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const TimerFileLineSplitter::Line split = splitter.next(m_lines[i].text);
        // This uses the same splitter and conversion test as the reader, so the index found is the
        // line whose value values() reports. A later line that does not convert is passed over,
        // because the reader ignores it too.
        if (FindTimerFileKey(split.keyText) == key && converts(key, split.value))
            found = i;
    }
    return found;
}

QByteArray TimerFileDocument::lineEnd() const {
    // Added lines copy the end of the last line that has an LF, for example a plain LF in a file
    // that uses LF. Only a file with no such line gets CR LF.
    for (auto line = m_lines.crbegin(); line != m_lines.crend(); ++line) {
        if (line->end.endsWith('\n'))
            return line->end;
    }
    return QByteArray(TextLines::kLineEnd);
}

TimerFileDocument::Line TimerFileDocument::keyLine(const QString &keyText, const QString &value,
                                                   const QByteArray &end) const {
    Line line;
    line.text = keyText + QLatin1Char('=') + TimerFileValue(value);
    line.bytes = TextLines::encode(line.text);
    line.end = end;
    return line;
}

void TimerFileDocument::rewrite(qsizetype index, const QString &value) {
    // The key as the file spells it, also when the line continued a line of the key.
    TimerFileLineSplitter splitter;
    QString keyText;
    // The splitter must run from the first line, because a continuation line takes its key from
    // the lines above it. The rewritten line then carries "Key=" itself, keeping the old spelling
    // and the old line end.
    for (qsizetype i = 0; i <= index; ++i)
        keyText = splitter.next(m_lines[i].text).keyText;
    m_lines[index] = keyLine(keyText, value, m_lines[index].end);
}

void TimerFileDocument::insertAfter(qsizetype index, TimerFileKey key, const QString &value) {
    const QByteArray end = lineEnd();
    // A last line without its line end gets one, so the new line stays a line of its own.
    if (!m_lines[index].end.endsWith('\n'))
        m_lines[index].end = end;
    m_lines.insert(index + 1, keyLine(TimerFileKeyName(key), value, end));
}

void TimerFileDocument::append(TimerFileKey key, const QString &value) {
    if (m_lines.isEmpty())
        m_lines.append(keyLine(TimerFileKeyName(key), value, lineEnd()));
    else
        insertAfter(m_lines.size() - 1, key, value);
}

void TimerFileDocument::setValue(TimerFileKey key, const QString &value) {
    const qsizetype index = lastLineSetting(key);
    if (index >= 0)
        rewrite(index, value);
    else
        append(key, value);
}

void TimerFileDocument::setFlag(TimerFileKey key, bool on) {
    setValue(key, FlagText(on));
}

void TimerFileDocument::setSound(bool on, const QString &file) {
    const QString onText = FlagText(on);
    const QString path = on ? file : QString();
    const qsizetype sound = lastLineSetting(K::Sound);
    const qsizetype wave = lastLineSetting(K::RunWAV);
    // With neither line present, both are appended with "Sound" first, so "RunWAV" is the line
    // read last.
    if (sound < 0 && wave < 0) {
        append(K::Sound, onText);
        append(K::RunWAV, path);
        return;
    }
    // With only "RunWAV" present, sound is -1 and wave is greater, so only that line is rewritten
    // and no "Sound" line is added.
    if (sound >= 0)
        rewrite(sound, onText);
    if (wave > sound)
        rewrite(wave, path);
    else
        insertAfter(sound, K::RunWAV, path);
}

std::optional<TimerKind> TimerKindOfWord(const QString &word) {
    // Upper-casing lets "timer", "Counter" and "alarm" all match. Blanks are not trimmed.
    const QString upper = word.toUpper();
    if (upper == QLatin1String("TIMER") || upper == QLatin1String("COUNTER"))
        return TimerKind::Counter;
    if (upper == QLatin1String("STOPWATCH"))
        return TimerKind::Stopwatch;
    if (upper == QLatin1String("ALARM"))
        return TimerKind::Alarm;
    return std::nullopt;
}

QString TimerKindWord(TimerKind kind) {
    switch (kind) {
    case TimerKind::Counter:
        return QStringLiteral("TIMER");
    case TimerKind::Alarm:
        return QStringLiteral("ALARM");
    case TimerKind::Stopwatch:
        break;
    }
    return QStringLiteral("STOPWATCH");
}
