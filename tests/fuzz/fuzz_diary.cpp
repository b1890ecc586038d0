// The diary scan on any month's file: the first input lines are the time, the caption and the
// category of a record of 5 March 2024, the rest is the file D202403.dat. AddDiaryRecord must add a
// record the duplicate test then finds, with an identifier no line of the file already has, and
// must add nothing for a record the file already holds.

#include "fakes.h"
#include "fuzzcommon.h"
#include "support/textlines.h"
#include "timer/records/diary.h"

#include <QDate>
#include <QFile>
#include <QSet>

namespace {

QSet<QString> identifiers(const QByteArray &bytes) {
    QSet<QString> ids;
    for (const QByteArray &line : bytes.split('\n')) {
        const qsizetype sep = line.indexOf(char(31));
        if (sep > 0)
            ids.insert(TextLines::decode(line.left(sep)));
    }
    return ids;
}

bool plain(const QString &field) {
    return !field.contains(kDiarySeparator) && !field.contains(QLatin1Char('\n')) &&
           !field.contains(QLatin1Char('\r'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FakePlatform &platform = Fuzz::platform();
    const Fuzz::Split in = Fuzz::split(data, size, 3);
    ResetDiaryForTest();
    SetDiaryFolder(platform.folder());
    const QString file = Fuzz::writeInput(QStringLiteral("D202403.dat"), in.rest);
    SetCurrentDiaryFile(file);

    DiaryRecord record;
    record.DateText = QStringLiteral("20240305");
    record.TimeText = in.fields.value(0);
    record.Text = in.fields.value(1);
    record.Category = in.fields.value(2);
    record.Minutes = QStringLiteral("1");
    record.Source = QStringLiteral("Timer");

    const std::optional<bool> before =
        DiaryFileHoldsRecord(file, record.DateText, record.TimeText, record.Text);
    FUZZ_CHECK(before.has_value(), file);
    GetUniqueID(file, QDate(2024, 3, 5), kDiarySeparator);
    AddDiaryRecord(record);

    QFile f(file);
    FUZZ_CHECK(f.open(QIODevice::ReadOnly), file);
    const QByteArray after = f.readAll();
    if (*before) {
        FUZZ_CHECK(after == in.rest, record.Text);
    } else if (plain(record.TimeText) && plain(record.Category) && !record.Text.contains(QLatin1Char('\n')) &&
               !record.Text.contains(QLatin1Char('\r')) && !record.ID.isEmpty()) {
        FUZZ_CHECK(DiaryRecordExists(record.DateText, record.TimeText, record.Text), record.Text);
        FUZZ_CHECK(!identifiers(in.rest).contains(record.ID), record.ID);
    }
    Fuzz::forgetBoxes();
    return 0;
}
