// The timer file format on any bytes. Besides crashes it checks the rules the programs rely on: the
// timer's reader (through the text file access) and the editor's document read the same values; a
// document nobody changed gives back its exact bytes; every value written into the document, or
// into a new file, reads back the same (line breaks become blanks); the window size is never 0
// after reading, and a value never holds a line end.

#include "fuzzcommon.h"
#include "support/timerfileformat.h"

namespace {

// The values as they read back once written: a line break inside a text is written as a blank.
TimerFileValues asWritten(TimerFileValues values) {
    for (const TimerFileKeyInfo &key : TimerFileKeys()) {
        if (key.text)
            values.*key.text = TimerFileValue(values.*key.text);
    }
    return values;
}

// Sets every key of `document` to `values`, as an editor saving every field does.
void writeValues(TimerFileDocument &document, const TimerFileValues &values) {
    for (const TimerFileKeyInfo &key : TimerFileKeys()) {
        if (key.key == TimerFileKey::Sound)
            document.setSound(!values.soundFile.isEmpty(), values.soundFile);
        else if (key.key == TimerFileKey::RunWAV)
            continue;
        else if (key.text)
            document.setValue(key.key, values.*key.text);
        else if (key.flag)
            document.setFlag(key.key, values.*key.flag);
        else if (key.integer)
            document.setValue(key.key, QString::number(values.*key.integer));
        else
            document.setValue(key.key, values.title); // never read: changes nothing
    }
}

QString differences(const TimerFileValues &a, const TimerFileValues &b) {
    QStringList out;
    for (const TimerFileKeyInfo &key : TimerFileKeys()) {
        if (key.text && a.*key.text != b.*key.text)
            out << key.name + QLatin1Char(':') + (a.*key.text).left(40) + QLatin1Char('|') +
                       (b.*key.text).left(40);
        if ((key.flag && a.*key.flag != b.*key.flag) || (key.integer && a.*key.integer != b.*key.integer))
            out << key.name;
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Fuzz::platform();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = Fuzz::writeInput(QStringLiteral("Fuzz.TMR"), bytes);

    const TimerFileValues read = ReadTimerFileValues(path);
    FUZZ_CHECK(read.formWidth != 0 && read.formHeight != 0, QString());
    for (const TimerFileKeyInfo &key : TimerFileKeys()) {
        if (key.text)
            FUZZ_CHECK(!(read.*key.text).contains(QLatin1Char('\n')), (read.*key.text).left(80));
    }

    const TimerFileDocument document(bytes);
    FUZZ_CHECK(document.bytes() == bytes, QString());
    FUZZ_CHECK(document.values() == read, differences(document.values(), read));

    const TimerFileValues expected = asWritten(read);
    TimerFileDocument edited = document;
    writeValues(edited, read);
    const TimerFileValues editedValues = TimerFileDocument(edited.bytes()).values();
    FUZZ_CHECK(editedValues == expected, differences(editedValues, expected));
    const TimerFileValues editedFile =
        ReadTimerFileValues(Fuzz::writeInput(QStringLiteral("Edited.TMR"), edited.bytes()));
    FUZZ_CHECK(editedFile == expected, differences(editedFile, expected));

    TimerFileDocument fresh;
    writeValues(fresh, read);
    const TimerFileValues freshValues = TimerFileDocument(fresh.bytes()).values();
    FUZZ_CHECK(freshValues == expected, differences(freshValues, expected));
    FUZZ_CHECK(fresh.bytes().count("\r\n") == fresh.bytes().count('\n'), QString());

    Fuzz::forgetBoxes();
    return 0;
}
