// The files the build puts beside the programs: the generated sounds, the help page, the
// what's-new text and the programs' icon. The programs open them by exact name, so a wrong letter case, a
// broken header or a sound the player cuts short is a fault a user would meet.

#include <QtTest>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>

namespace {

// Reads each shipped file straight from the folder the build names as PROGRAM_FOLDER and checks it
// by its content. Sounds go through parseWave, which fills a Wave with the format fields and the
// 16-bit samples; sounds() then checks format, length, silent tail, loudness and soft edges
// against the rows of sounds_data. Text files must match their copies under SOURCE_ASSETS byte for
// byte. The help page and the what's-new text get extra checks on references, in-page links, line
// endings and the version string. readShipped returns an empty array when a file can't be opened,
// so a missing file fails a later parse or size check.
constexpr int kSampleRate = 44100;
constexpr int kFullScale = 32767;

QString programFolder() {
    return QString::fromUtf8(PROGRAM_FOLDER);
}

// Holds the format chunk's values as read, without checking them. samples always reads the data
// chunk as signed little-endian 16-bit values, whatever bitsPerSample says; sounds() checks for 16
// afterwards.
struct Wave {
    quint16 format = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint32 byteRate = 0;
    quint16 blockAlign = 0;
    quint16 bitsPerSample = 0;
    QList<qint16> samples;
};

// le16 and le32 do no bounds checks, so callers must already know that two or four bytes exist at
// `at`. parseWave checks that the chunk header and the chunk body fit before it reads either.
quint16 le16(const QByteArray &bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}
quint32 le32(const QByteArray &bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// Walks every chunk of a RIFF/WAVE file. Returns an empty text when the chunks exactly cover the
// file and both "fmt " and "data" were found, otherwise what is wrong.
QString parseWave(const QByteArray &bytes, Wave &wave) {
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return QStringLiteral("not a RIFF/WAVE file");
    // The RIFF size counts everything after its own field, so a 1000-byte file must declare 992.
    if (le32(bytes, 4) != quint32(bytes.size() - 8))
        return QStringLiteral("RIFF size %1 does not match file size %2")
            .arg(le32(bytes, 4))
            .arg(bytes.size());

    bool haveFormat = false;
    bool haveData = false;
    qsizetype at = 12;
    while (at < bytes.size()) {
        if (at + 8 > bytes.size())
            return QStringLiteral("truncated chunk header at %1").arg(at);
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = le32(bytes, at + 4);
        const qsizetype body = at + 8;
        // The sum is taken in qsizetype, so a huge declared size can't wrap around and slip past
        // this check.
        if (body + qsizetype(size) > bytes.size())
            return QStringLiteral("chunk '%1' runs past the end of the file").arg(QString::fromLatin1(id));
        if (id == "fmt ") {
            // A PCM format chunk needs 16 bytes. Any extra bytes of a longer chunk are skipped by
            // the step at the end of the loop.
            if (size < 16)
                return QStringLiteral("format chunk too short");
            wave.format = le16(bytes, body);
            wave.channels = le16(bytes, body + 2);
            wave.sampleRate = le32(bytes, body + 4);
            wave.byteRate = le32(bytes, body + 8);
            wave.blockAlign = le16(bytes, body + 12);
            wave.bitsPerSample = le16(bytes, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return QStringLiteral("data chunk before format chunk");
            if (size % 2 != 0)
                return QStringLiteral("data size %1 is not whole 16-bit samples").arg(size);
            // Two bytes per sample: 88200 data bytes give 44100 samples, which is one second at
            // kSampleRate. A second data chunk would replace these samples.
            wave.samples.resize(size / 2);
            for (qsizetype i = 0; i < wave.samples.size(); ++i)
                wave.samples[i] = qint16(le16(bytes, body + 2 * i));
            haveData = true;
        }
        // Chunks are padded to an even length. A 9-byte chunk whose header starts at 12 moves `at`
        // to 12 + 8 + 9 + 1 = 30.
        at = body + size + (size & 1);
    }
    // This can only fail when the last chunk has an odd size and its pad byte is missing, which
    // leaves `at` one past the end.
    if (at != bytes.size())
        return QStringLiteral("chunks end at %1, file at %2").arg(at).arg(bytes.size());
    if (!haveFormat || !haveData)
        return QStringLiteral("missing format or data chunk");
    return {};
}

// The sample is widened before abs, so -32768 gives 32768 instead of overflowing qint16.
int magnitude(qint16 sample) {
    return std::abs(int(sample));
}

QByteArray readShipped(const QString &name) {
    QFile file(QDir(programFolder()).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

class TestShippedFiles : public QObject {
    Q_OBJECT

private slots:
    void sounds_data();
    void sounds();
    void texts_data();
    void texts();
    void helpPageIsSelfContained();
    void whatsNewIsPlainAsciiWithCrLf();
};

void TestShippedFiles::sounds_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("minSeconds");
    QTest::addColumn<double>("maxSeconds");
    QTest::addColumn<bool>("audible");
    // The fraction is scaled by kFullScale: 0.3 allows a peak of up to 9830.
    QTest::addColumn<double>("maxPeak"); // fraction of full scale

    // Lengths include the silent tail the player needs.
    QTest::newRow("soft click") << "soft.wav" << 0.3 << 0.5 << true << 0.3;
    QTest::newRow("silence") << "silence.wav" << 0.5 << 1.0 << false << 0.0;
    QTest::newRow("alarm") << "STEAMBLO.WAV" << 2.0 << 3.0 << true << 0.95;
    QTest::newRow("hit") << "hit1.WAV" << 0.35 << 1.0 << true << 0.95;
    QTest::newRow("beep") << "beep.wav" << 0.4 << 0.55 << true << 0.95;
}

void TestShippedFiles::sounds() {
    QFETCH(QString, name);
    QFETCH(double, minSeconds);
    QFETCH(double, maxSeconds);
    QFETCH(bool, audible);
    QFETCH(double, maxPeak);

    // Compared exactly: a name that differs only in letter case is a different file here.
    QVERIFY2(QDir(programFolder()).entryList(QDir::Files).contains(name), qPrintable(name));

    const QByteArray bytes = readShipped(name);
    Wave wave;
    const QString error = parseWave(bytes, wave);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QCOMPARE(wave.format, quint16(1));
    QCOMPARE(wave.channels, quint16(1));
    QCOMPARE(wave.sampleRate, quint32(kSampleRate));
    QCOMPARE(wave.bitsPerSample, quint16(16));
    QCOMPARE(wave.blockAlign, quint16(2));
    QCOMPARE(wave.byteRate, quint32(kSampleRate * 2));

    // For example, 22050 samples make 0.5 seconds.
    const double seconds = double(wave.samples.size()) / kSampleRate;
    QVERIFY2(seconds >= minSeconds && seconds <= maxSeconds, qPrintable(QString::number(seconds)));

    // The player drops roughly the last 200 ms, so that much must be silence the user never misses.
    const auto lastSound =
        std::find_if(wave.samples.crbegin(), wave.samples.crend(), [](qint16 s) { return s != 0; });
    // Counts the zero samples at the end. For an all-zero file find_if reaches crend, so the tail
    // equals the whole length. The minimum is 0.25 × 44100 = 11025 samples.
    const qsizetype silentTail = lastSound - wave.samples.crbegin();
    QVERIFY2(silentTail >= qsizetype(0.25 * kSampleRate), qPrintable(QString::number(silentTail)));

    if (!audible) {
        // A silent sound must be zero from its first sample to its last.
        QCOMPARE(silentTail, wave.samples.size());
        return;
    }

    int peak = 0;
    for (qint16 s : wave.samples)
        peak = std::max(peak, magnitude(s));
    // 5% of full scale is about 1638, so a peak of 1638 fails and 1639 passes.
    QVERIFY2(peak >= 0.05 * kFullScale, qPrintable(QStringLiteral("too quiet: %1").arg(peak)));
    QVERIFY2(peak <= maxPeak * kFullScale, qPrintable(QStringLiteral("too loud or clipping: %1").arg(peak)));

    // A sound that starts or stops on a large sample is heard as a click.
    const int gentle = kFullScale / 50;
    // gentle is 32767 / 50 = 655. Both dereferences are sound here: the tail check guarantees
    // samples exist, and a peak of at least 1639 guarantees lastSound points at a non-zero sample.
    QVERIFY2(magnitude(wave.samples.first()) <= gentle, qPrintable(QString::number(wave.samples.first())));
    QVERIFY2(magnitude(*lastSound) <= gentle, qPrintable(QString::number(*lastSound)));
}

void TestShippedFiles::texts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<qsizetype>("minBytes");

    QTest::newRow("help page") << "help-timer.html" << qsizetype(8000);
    QTest::newRow("what's new") << "WHATSNEW.TXT" << qsizetype(500);
    QTest::newRow("program icon") << "timer.svg" << qsizetype(500);
}

void TestShippedFiles::texts() {
    QFETCH(QString, name);
    QFETCH(qsizetype, minBytes);

    QVERIFY2(QDir(programFolder()).entryList(QDir::Files).contains(name), qPrintable(name));
    const QByteArray bytes = readShipped(name);
    // An unreadable file reads as empty, so it fails here as well as at the listing check.
    QVERIFY2(bytes.size() >= minBytes, qPrintable(QString::number(bytes.size())));
    QVERIFY2(!bytes.contains('\0'), "binary content in a text file");

    // The copy must follow its source, or an edit of the text never reaches the program folder.
    QFile source(QStringLiteral(SOURCE_ASSETS "/%1").arg(name));
    QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(source.fileName()));
    // SOURCE_ASSETS is the source folder of these files; a stale copy in the program folder fails
    // this comparison.
    QVERIFY(source.readAll() == bytes);
}

void TestShippedFiles::helpPageIsSelfContained() {
    const QString page = QString::fromUtf8(readShipped(QStringLiteral("help-timer.html")));
    QVERIFY(page.startsWith(QStringLiteral("<!DOCTYPE html>"), Qt::CaseInsensitive));
    QVERIFY(page.contains(QStringLiteral("</html>"), Qt::CaseInsensitive));
    QVERIFY(page.contains(QStringLiteral("<title>"), Qt::CaseInsensitive));

    // Opened from disk, possibly offline: nothing may be fetched from elsewhere. Its pictures are
    // shipped beside it.
    for (const QString &reference :
         {QStringLiteral("<link"), QStringLiteral("url("), QStringLiteral("@import")})
        QVERIFY2(!page.contains(reference, Qt::CaseInsensitive), qPrintable(reference));
    static const QRegularExpression source(QStringLiteral("src=\"([^\"]*)\""),
                                           QRegularExpression::CaseInsensitiveOption);
    // Every "src=" must be a double-quoted attribute that the pattern captures, so a single-quoted
    // or unquoted source can't escape the checks below.
    QCOMPARE(page.count(QStringLiteral("src="), Qt::CaseInsensitive), page.count(source));
    int pictures = 0;
    for (auto match = source.globalMatch(page); match.hasNext(); ++pictures) {
        const QString file = match.next().captured(1);
        // A colon would mean a scheme or a drive, and a leading slash an absolute path. Only
        // relative names, looked up in the program folder, are accepted.
        QVERIFY2(!file.contains(QLatin1Char(':')) && !file.startsWith(QLatin1Char('/')), qPrintable(file));
        const QFileInfo shipped(QDir(programFolder()).filePath(file));
        QVERIFY2(shipped.isFile() && shipped.size() > 0, qPrintable(file));
    }
    QVERIFY(pictures > 0);

    // The host runs up to the first slash, quote, whitespace or '>' and is lower-cased before the
    // comparison. Only example.com and its subdomains are allowed.
    static const QRegularExpression address(QStringLiteral("(?:https?|ftp)://([^/\"'\\s>]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (auto match = address.globalMatch(page); match.hasNext();) {
        const QString host = match.next().captured(1).toLower();
        QVERIFY2(host == QLatin1String("example.com") || host.endsWith(QLatin1String(".example.com")),
                 qPrintable(host));
    }

    // Every in-page link must land somewhere.
    static const QRegularExpression anchor(QStringLiteral("href=\"#([^\"]+)\""));
    // The fragment must appear exactly as id="target", with case sensitivity; an id in single
    // quotes does not count.
    for (auto match = anchor.globalMatch(page); match.hasNext();) {
        const QString target = match.next().captured(1);
        QVERIFY2(page.contains(QStringLiteral("id=\"%1\"").arg(target)), qPrintable(target));
    }
}

void TestShippedFiles::whatsNewIsPlainAsciiWithCrLf() {
    const QByteArray text = readShipped(QStringLiteral("WHATSNEW.TXT"));
    QVERIFY(!text.isEmpty());

    // Each LF must follow a CR and each CR must precede an LF, so "\r\r\n" fails on its first CR
    // and a lone trailing CR fails as a bare CR.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text.at(i));
        QVERIFY2(byte < 0x80, qPrintable(QStringLiteral("non-ASCII byte at %1").arg(i)));
        if (byte == '\n')
            QVERIFY2(i > 0 && text.at(i - 1) == '\r', qPrintable(QStringLiteral("bare LF at %1").arg(i)));
        if (byte == '\r')
            QVERIFY2(i + 1 < text.size() && text.at(i + 1) == '\n',
                     qPrintable(QStringLiteral("bare CR at %1").arg(i)));
    }
    // The last line must be ended too, not just separated from the one before.
    QVERIFY(text.endsWith("\r\n"));

    // Written for the version the programs report, in the same form as the About box.
    const QString version = QStringLiteral("%1.%2 (build %3)")
                                .arg(TIMER_VERSION_MAJOR)
                                .arg(TIMER_VERSION_MINOR)
                                .arg(TIMER_VERSION_REVISION);
    // Latin-1 decoding is exact here, since the loop above has already rejected any byte of 0x80
    // or more.
    QVERIFY2(QString::fromLatin1(text).contains(version), qPrintable(version));
}

// The test only reads files, so it needs no GUI application object.
QTEST_GUILESS_MAIN(TestShippedFiles)
#include "tst_shippedfiles.moc"
