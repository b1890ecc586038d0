/*
 * Wraps one QFile behind the line-based calls the programs use. openFile picks a mode and opens
 * through RegularFile, writeLine encodes through TextLines and flushes every line, and getLine
 * decodes one line per call. Failures never throw: open failures go to the shared log unless the
 * log itself is being written, write failures are queued as boxes, and read errors queue an Abort,
 * Retry or Ignore question whose answer runs the actions set by onReadError. appendLine and
 * dumpArray open and close around their work when the object was closed, and leave an already open
 * file open. ReadFileLines builds on this read loop.
 */
#include "support/cfileio.h"

#include "support/clog.h"
#include "support/clsarray.h"
#include "support/modlog.h"
#include "support/platform.h"
#include "support/programabort.h"
#include "support/prompter.h"
#include "support/regularfile.h"
#include "support/textlines.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Exposes the error reset QFileDevice keeps to itself, so a retried read starts clean.
class File : public QFile {
public:
    using QFile::QFile;
    using QFileDevice::unsetError;
};

// These are the texts shown after "Err = ": the first for an object open in a mode that forbids
// the call, the second for a closed object.
const QString kBadFileMode = QStringLiteral("Bad file mode");
const QString kBadFileNumber = QStringLiteral("Bad file name or number");

// The folder check comes before the file's own error text, and an empty error text becomes
// "Unknown error".
QString describe(const QFile &file) {
    if (QFileInfo(file.fileName()).isDir())
        return QStringLiteral("Is a directory");
    const QString text = file.errorString();
    return text.isEmpty() ? QStringLiteral("Unknown error") : text;
}

void logOpenFailure(const QString &text) {
    // An open failure met while writing the program log itself is not logged again: that would
    // loop on a folder that cannot be written.
    if (cLog::writingLog())
        return;
    Log::shared().log(text, 0);
}

} // namespace

cFileIO::cFileIO() = default;

// Closing here releases the file when the object ends, even if the caller never called closeFile.
cFileIO::~cFileIO() {
    closeFile();
}

void cFileIO::report(const QString &text) {
    Platform::prompter().enqueue(QString(), text);
}

bool cFileIO::Exists() const {
    if (m_fname.isEmpty())
        return false;
    const QFileInfo info(m_fname);
    return info.exists() && !info.isDir();
}

void cFileIO::init(const QString &fileName) {
    m_fname = fileName;
}

bool cFileIO::openFile(const QString &mode, bool ignoreError) {
    // Any file already open is closed, and an earlier read's failure flag is cleared, so each open
    // starts a new read.
    closeFile();
    m_readFailed = false;
    const QString m = mode.trimmed().toUpper();
    Mode wanted = Mode::None;
    QIODevice::OpenMode flags;
    if (m == QLatin1String("INPUT")) {
        wanted = Mode::Input;
        flags = QIODevice::ReadOnly;
    } else if (m == QLatin1String("OUTPUT")) {
        // Opened like an append and emptied once it is known to be a regular file: a truncating
        // open would block on a FIFO before anything could look at it.
        wanted = Mode::Output;
        flags = QIODevice::WriteOnly | QIODevice::Append;
    } else if (m == QLatin1String("APPEND")) {
        wanted = Mode::Append;
        flags = QIODevice::WriteOnly | QIODevice::Append;
    } else {
        // The object counts as open with no file: its writes then fail with their own boxes.
        report(QStringLiteral("Invalid method of opening file"));
        m_mode = Mode::None;
        m_open = true;
        m_moreData = false;
        return false;
    }

    auto file = std::make_unique<File>(m_fname);
    // With an empty file name the open is not tried, and the failure reads as a bad file name or
    // number; otherwise RegularFile::open is handed this text's address.
    QString error = kBadFileNumber;
    bool opened = !m_fname.isEmpty() && RegularFile::open(*file, flags, &error);
    // Only OUTPUT empties the file, after a successful open; if emptying fails, the file is closed
    // and the open counts as failed, with the file's own error.
    if (opened && wanted == Mode::Output && !file->resize(0)) {
        error = describe(*file);
        file->close();
        opened = false;
    }
    if (!opened) {
        m_openError = error;
        if (!ignoreError)
            logOpenFailure(QStringLiteral("cFileIO - An error occurred opening the file ") + m_fname +
                           QStringLiteral("\r\nErr = ") + m_openError);
        // A failed open leaves the object closed, because closeFile cleared m_open, so later
        // writes report a bad file name or number.
        m_moreData = false;
        return false;
    }
    m_file = std::move(file);
    m_mode = wanted;
    m_open = true;
    m_moreData = true;
    return true;
}

QString cFileIO::describeWriteError() const {
    if (!m_open)
        return kBadFileNumber;
    // The order matters: a closed object is a bad file number, while an object counted open with
    // no file (after an invalid mode) or opened for input is a bad file mode.
    if (!m_file || m_mode == Mode::Input || m_mode == Mode::None)
        return kBadFileMode;
    return describe(*m_file);
}

bool cFileIO::writeLine(const QString &txt) {
    if (!m_file || m_mode == Mode::Input || m_mode == Mode::None)
        return false;
    QByteArray bytes = TextLines::encode(txt);
    bytes += TextLines::kLineEnd;
    // A short write gives false, and so does a failed flush, so a line counts as written only once
    // it has reached the device.
    return m_file->write(bytes) == bytes.size() && m_file->flush();
}

bool cFileIO::printLine(const QString &txt, bool silent) {
    if (writeLine(txt))
        return true;
    if (!silent)
        report(QStringLiteral("An error occurred printing to file ") + m_fname +
               QStringLiteral("\r\nErr = ") + describeWriteError());
    return false;
}

bool cFileIO::appendLine(const QString &txt, bool silent) {
    const bool wasOpen = m_open;
    QString openError;
    // The open failure is kept apart so that the box names why the open failed, not the bad file
    // number a closed object would give.
    if (!wasOpen && !openFile(QStringLiteral("APPEND"), silent))
        openError = m_openError;
    const bool ok = openError.isEmpty() && writeLine(txt);
    if (!ok && !silent)
        report(QStringLiteral("An error occurred appending to file ") + m_fname +
               QStringLiteral("\r\nErr = ") + (openError.isEmpty() ? describeWriteError() : openError));
    // Only a file this call opened is closed again; a file the caller opened stays open.
    if (!wasOpen)
        closeFile();
    return ok;
}

bool cFileIO::dumpArray(const QStringList &arr, bool silent, const QString &prePendLine) {
    const bool wasOpen = m_open;
    if (!wasOpen && !openFile(QStringLiteral("APPEND"), silent)) {
        if (!silent)
            report(QStringLiteral("An error occurred appending to file ") + m_fname +
                   QStringLiteral("\r\nErr = ") + m_openError);
        return false;
    }
    bool ok = true;
    for (const QString &item : arr) {
        // Blank items are skipped and are not failures; the first line that fails stops the rest.
        if (item.trimmed().isEmpty())
            continue;
        if (!writeLine(prePendLine + item)) {
            ok = false;
            break;
        }
    }
    if (!ok && !silent)
        report(QStringLiteral("An error occurred appending to file ") + m_fname +
               QStringLiteral("\r\nErr = ") + describeWriteError());
    if (!wasOpen)
        closeFile();
    return ok;
}

bool cFileIO::dumpArray(const clsArray &arr, bool silent, const QString &prePendLine) {
    return dumpArray(arr.toStringList(), silent, prePendLine);
}

QString cFileIO::getLine() {
    QString failure;
    if (!m_open) {
        failure = kBadFileNumber;
    } else if (!m_file || m_mode != Mode::Input) {
        failure = kBadFileMode;
    } else {
        auto *file = static_cast<File *>(m_file.get());
        // Without this reset, error() could still hold an earlier failure, and every later line
        // would be taken for failed.
        file->unsetError();
        const QByteArray line = file->readLine();
        if (file->error() == QFileDevice::NoError) {
            // A line holding only a line end comes back non-empty from readLine, so only the end
            // of the file gives an empty array here.
            if (line.isEmpty()) {
                m_moreData = false;
                return QString();
            }
            return TextLines::decode(TextLines::withoutLineEnd(line));
        }
        failure = describe(*file);
    }
    m_moreData = false;
    m_readFailed = true;
    // The queued answer captures the name and copies of both actions, never this object, so it can
    // run after the object is gone.
    const QString name = m_fname;
    Platform::prompter().enqueue(
        QStringLiteral("Error reading from File"),
        QStringLiteral("An error occurred reading from the file ") + name + QStringLiteral("\r\nErr = ") +
            failure + QStringLiteral("Click OK to resume"),
        Prompter::Buttons::AbortRetryIgnore, Prompter::Icon::Critical,
        [name, retry = m_retry, ignore = m_ignore](Prompter::Answer answer) {
            if (answer == Prompter::Answer::Abort)
                ProgramAbort::end(QStringLiteral("READ ERROR - ABORT CHOSEN, ENDING THE PROGRAM: ") + name);
            else if (answer == Prompter::Answer::Retry && retry)
                retry();
            else if (answer == Prompter::Answer::Ignore && ignore)
                ignore();
        });
    return QString();
}

void cFileIO::onReadError(std::function<void()> retry, std::function<void()> ignore) {
    m_retry = std::move(retry);
    m_ignore = std::move(ignore);
}

void cFileIO::closeFile() {
    if (m_file)
        m_file->close();
    m_file.reset();
    m_mode = Mode::None;
    m_open = false;
}

void cFileIO::Clear() {
    // A folder of that name is never removed, and QFile::remove's result is not checked.
    if (!m_fname.isEmpty() && !QFileInfo(m_fname).isDir())
        QFile::remove(m_fname);
}

QString cFileIO::LoadFileToString(const QString &linefeedChar) {
    // A failed open gives the empty text with no linefeed, while an empty file gives one
    // linefeedChar, from the read loop's closing empty line.
    closeFile();
    QString text;
    if (!openFile(QStringLiteral("INPUT")))
        return text;
    while (m_moreData)
        text += getLine() + linefeedChar;
    return text;
}

std::optional<FileLines> ReadFileLines(const QString &path, qsizetype maxLines, const FileLinesUser &later) {
    // The answer to a read error's question comes long after this read: its actions keep what they
    // need, the lines read before the error among it.
    const auto read = std::make_shared<FileLines>();
    cFileIO file;
    file.init(path);
    file.onReadError(
        [path, maxLines, later] {
            if (const std::optional<FileLines> again = ReadFileLines(path, maxLines, later))
                later(*again);
        },
        [read, later] { later(*read); });
    if (!file.openFile(QStringLiteral("INPUT")))
        return *read;
    read->opened = true;
    while (file.moreData()) {
        // Once maxLines lines are kept, one more line is read only to learn whether the file goes
        // on. A non-empty line sets more, and so does an empty line that is not the end of the
        // file. The end of the file or a failed read leaves more false. With maxLines 0, one line
        // is read and none is kept.
        if (maxLines >= 0 && read->lines.size() == maxLines) {
            read->more = !file.getLine().isEmpty() || file.moreData();
            break;
        }
        read->lines << file.getLine();
    }
    file.closeFile();
    // The read loop always ends with an empty line of its own, and a failed read with the empty text.
    if (!read->lines.isEmpty() && read->lines.last().isEmpty())
        read->lines.removeLast();
    // The Ignore action still holds the shared record, so the lines read before the error outlive
    // this return.
    if (file.readFailed())
        return std::nullopt;
    return *read;
}
