#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

class FakePlatform;

// What every fuzz target shares: a core application, the seams' doubles with a temporary program
// folder, and one scratch file the input is written to.
namespace Fuzz {

// Sets everything up once; later calls return the same platform.
FakePlatform &platform();

// A file in the program folder holding `bytes`; its path.
QString writeInput(const QString &name, const QByteArray &bytes);

// Forgets the boxes asked and queued, so a long run does not grow with them.
void forgetBoxes();

// Splits the input at its first `count` LF bytes: the pieces before them (decoded as the text file
// access decodes a line) and the rest as bytes.
struct Split {
    QStringList fields;
    QByteArray rest;
};
Split split(const uint8_t *data, size_t size, int count);

// Stops the run with a message the fuzzer shows with the input that caused it.
[[noreturn]] void fail(const char *what, const QString &detail = QString());

} // namespace Fuzz

#define FUZZ_CHECK(condition, detail)                                                                        \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            Fuzz::fail(#condition, detail);                                                                  \
    } while (false)
