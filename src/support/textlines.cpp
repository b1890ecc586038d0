/*
 * Converts between file bytes and text and writes whole files. Decoding tries UTF-8 and falls back
 * to Latin-1, encoding is always UTF-8, and replaceFile goes through QSaveFile, so the old file
 * stays in place until the new one is committed. The line helpers work on raw bytes, so callers
 * can split lines and test line ends before decoding.
 */
#include "support/textlines.h"

#include "support/regularfile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace TextLines {

QString decode(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // The fallback covers the whole view, so one bad byte turns every character of it into
    // Latin-1.
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

QByteArray encode(const QString &text) {
    return text.toUtf8();
}

QByteArray encodeLines(const QStringList &lines) {
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += encode(line) + kLineEnd;
    return bytes;
}

bool replaceFile(const QString &path, const QByteArray &bytes, QString *error, QFileDevice::FileError *code) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    if (code)
        *code = file.error() == QFileDevice::NoError ? QFileDevice::UnspecifiedError : file.error();
    file.cancelWriting();
    return false;
}

bool lacksFinalLineEnd(const QString &path) {
    QFile file(path);
    if (!RegularFile::open(file, QIODevice::ReadOnly) || file.size() <= 0 || !file.seek(file.size() - 1))
        return false;
    char last = 0;
    return file.getChar(&last) && last != '\n';
}

QByteArrayView withoutLineEnd(QByteArrayView line) {
    if (line.endsWith('\n'))
        line.chop(1);
    // A lone trailing CR is also stripped, even when no LF came before it.
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace TextLines
