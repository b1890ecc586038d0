// The text file access on any bytes: the read loop of cFileIO, the whole-file and line-by-line
// loads of LoadTextFile and the decoding every reader shares. The read loop must hand out one line
// per LF, one for a last line without its LF, and the empty text at the end.

#include "fuzzcommon.h"
#include "support/cfileio.h"
#include "support/textlines.h"
#include "support/textload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Fuzz::platform();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = Fuzz::writeInput(QStringLiteral("text.txt"), bytes);

    cFileIO file;
    file.init(path);
    FUZZ_CHECK(file.openFile(QStringLiteral("INPUT")), path);
    qsizetype lines = 0;
    QString last;
    while (file.moreData()) {
        last = file.getLine();
        FUZZ_CHECK(!last.contains(QLatin1Char('\n')), last.left(80));
        ++lines;
    }
    file.closeFile();
    const qsizetype expected = bytes.count('\n') + (bytes.isEmpty() || bytes.endsWith('\n') ? 0 : 1) + 1;
    FUZZ_CHECK(lines == expected, QStringLiteral("%1 lines, expected %2").arg(lines).arg(expected));
    FUZZ_CHECK(last.isEmpty(), last.left(80));

    // Decoding never loses a line: as UTF-8 when valid, otherwise byte for byte as Latin-1.
    const QString text = TextLines::decode(bytes);
    FUZZ_CHECK(text.count(QLatin1Char('\n')) == bytes.count('\n'), QString());

    LoadTextFile(path);
    LoadTextFile(path, true, true, 0);
    LoadTextFile(path, true, false, 1);
    const QString loaded = file.LoadFileToString(QStringLiteral("\n"));
    FUZZ_CHECK(loaded.count(QLatin1Char('\n')) == expected, QString());
    file.closeFile();
    Fuzz::forgetBoxes();
    return 0;
}
