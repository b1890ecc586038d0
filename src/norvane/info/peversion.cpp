#include "norvane/info/peversion.h"

#include "support/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <optional>

namespace {

// The file is read a piece at a time; each piece is checked against the file's size first, so a
// damaged or hostile file can neither make us read past its end nor allocate more than it holds.
class PeFile {
public:
    explicit PeFile(const QString &path) : m_file(path) {}

    bool open() {
        // Checked on the descriptor: a FIFO put in the file's place after a look at its name would
        // otherwise hold the open for good.
        if (!RegularFile::open(m_file, QIODevice::ReadOnly))
            return false;
        m_size = m_file.size();
        return true;
    }

    std::optional<QByteArray> read(quint64 offset, quint64 length) {
        if (offset > quint64(m_size) || length > quint64(m_size) - offset)
            return std::nullopt;
        if (!m_file.seek(qint64(offset)))
            return std::nullopt;
        QByteArray bytes = m_file.read(qint64(length));
        if (quint64(bytes.size()) != length)
            return std::nullopt;
        return bytes;
    }

private:
    QFile m_file;
    qint64 m_size = 0;
};

quint16 u16(const QByteArray &b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray &b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}

struct Section {
    quint32 virtualAddress;
    quint32 virtualSize;
    quint32 rawSize;
    quint32 rawOffset;
};

// Where `length` bytes at `rva` lie in the file: inside the file-backed part of one section.
std::optional<quint64> fileOffset(const QList<Section> &sections, quint32 rva, quint64 length) {
    for (const Section &s : sections) {
        if (rva < s.virtualAddress)
            continue;
        const quint64 into = quint64(rva) - s.virtualAddress;
        if (into + length <= s.rawSize)
            return quint64(s.rawOffset) + into;
    }
    return std::nullopt;
}

constexpr quint32 kSubdirectory = 0x80000000u;
constexpr quint32 kVersionType = 16;
constexpr quint64 kMaxVersionData = 1 << 20;

// One entry of a resource directory: its name or id and what it points at, relative to the start
// of the resource data.
struct DirEntry {
    quint32 name;
    quint32 target;
};

std::optional<QList<DirEntry>> readDirectory(PeFile &file, quint64 base, quint32 offset) {
    const auto header = file.read(base + offset, 16);
    if (!header)
        return std::nullopt;
    const quint32 count = quint32(u16(*header, 12)) + u16(*header, 14);
    const auto raw = file.read(base + offset + 16, quint64(count) * 8);
    if (!raw)
        return std::nullopt;
    QList<DirEntry> entries;
    entries.reserve(count);
    for (quint32 i = 0; i < count; ++i)
        entries.append({u32(*raw, i * 8), u32(*raw, i * 8 + 4)});
    return entries;
}

// The version resource's bytes: type 16, its first name, that name's first language.
std::optional<QByteArray> versionData(PeFile &file) {
    const auto dos = file.read(0, 64);
    if (!dos || dos->at(0) != 'M' || dos->at(1) != 'Z')
        return std::nullopt;
    const quint64 pe = u32(*dos, 0x3C);
    const auto coff = file.read(pe, 24);
    if (!coff || !coff->startsWith(QByteArrayView("PE\0\0", 4)))
        return std::nullopt;
    const quint16 sectionCount = u16(*coff, 6);
    const quint16 optionalSize = u16(*coff, 20);
    const auto optional = file.read(pe + 24, optionalSize);
    if (!optional || optionalSize < 2)
        return std::nullopt;
    qsizetype directories = 0;
    qsizetype countAt = 0;
    switch (u16(*optional, 0)) {
    case 0x10B: // PE32
        countAt = 92;
        directories = 96;
        break;
    case 0x20B: // PE32+
        countAt = 108;
        directories = 112;
        break;
    default:
        return std::nullopt;
    }
    const qsizetype resourceSlot = directories + 2 * 8;
    if (optional->size() < resourceSlot + 8 || u32(*optional, countAt) < 3)
        return std::nullopt;
    const quint32 resourceRva = u32(*optional, resourceSlot);
    if (resourceRva == 0)
        return std::nullopt;

    const auto table = file.read(pe + 24 + optionalSize, quint64(sectionCount) * 40);
    if (!table)
        return std::nullopt;
    QList<Section> sections;
    for (quint16 i = 0; i < sectionCount; ++i) {
        const qsizetype at = qsizetype(i) * 40;
        sections.append(
            {u32(*table, at + 12), u32(*table, at + 8), u32(*table, at + 16), u32(*table, at + 20)});
    }
    const auto base = fileOffset(sections, resourceRva, 16);
    if (!base)
        return std::nullopt;

    // Exactly three levels (type, name, language), each step taking one entry: a directory that
    // points back at itself or at its parent fails the kind expected at the next level instead
    // of looping.
    const auto types = readDirectory(file, *base, 0);
    if (!types)
        return std::nullopt;
    std::optional<quint32> names;
    for (const DirEntry &e : *types) {
        if (e.name == kVersionType && (e.target & kSubdirectory)) {
            names = e.target & ~kSubdirectory;
            break;
        }
    }
    if (!names)
        return std::nullopt;
    const auto nameEntries = readDirectory(file, *base, *names);
    if (!nameEntries || nameEntries->isEmpty() || !(nameEntries->first().target & kSubdirectory))
        return std::nullopt;
    const auto languages = readDirectory(file, *base, nameEntries->first().target & ~kSubdirectory);
    if (!languages || languages->isEmpty() || (languages->first().target & kSubdirectory))
        return std::nullopt;
    const auto dataEntry = file.read(*base + languages->first().target, 16);
    if (!dataEntry)
        return std::nullopt;
    const quint32 dataRva = u32(*dataEntry, 0);
    const quint32 dataSize = u32(*dataEntry, 4);
    if (dataSize == 0 || dataSize > kMaxVersionData)
        return std::nullopt;
    const auto dataOffset = fileOffset(sections, dataRva, dataSize);
    if (!dataOffset)
        return std::nullopt;
    return file.read(*dataOffset, dataSize);
}

// One block of the version data: a length, a value length, a type, a UTF-16 key ending in a zero,
// then the value and the children, each starting on a 32-bit boundary of the data.
struct Block {
    QString key;
    qsizetype valueAt = 0;
    qsizetype childrenAt = 0;
    qsizetype end = 0;
};

qsizetype align4(qsizetype at) {
    return (at + 3) & ~qsizetype(3);
}

std::optional<Block> readBlock(const QByteArray &data, qsizetype at, qsizetype limit) {
    if (at < 0 || at + 6 > limit)
        return std::nullopt;
    const quint16 length = u16(data, at);
    const quint16 valueLength = u16(data, at + 2);
    const quint16 type = u16(data, at + 4);
    Block block;
    block.end = at + length;
    if (length < 6 || block.end > limit)
        return std::nullopt;
    qsizetype pos = at + 6;
    while (true) {
        if (pos + 2 > block.end)
            return std::nullopt;
        const char16_t c = u16(data, pos);
        pos += 2;
        if (c == 0)
            break;
        block.key += QChar(c);
    }
    block.valueAt = align4(pos);
    // Text values count UTF-16 units, binary ones bytes.
    const qsizetype valueBytes = type == 1 ? qsizetype(valueLength) * 2 : qsizetype(valueLength);
    block.childrenAt = std::min(align4(block.valueAt + valueBytes), block.end);
    block.valueAt = std::min(block.valueAt, block.end);
    return block;
}

// The children of a block, in order; stops at the first damaged one.
QList<Block> children(const QByteArray &data, const Block &parent) {
    QList<Block> result;
    qsizetype at = parent.childrenAt;
    // A block is at least 8 bytes, so a parent of a few kilobytes holds a bounded number.
    while (at + 6 <= parent.end && result.size() < 4096) {
        const auto child = readBlock(data, at, parent.end);
        if (!child)
            break;
        result << *child;
        at = align4(child->end);
    }
    return result;
}

// A String's text, up to its first zero character (some writers count its length in bytes,
// others in characters, so the block's end is the only bound trusted).
QString textValue(const QByteArray &data, const Block &block) {
    QString text;
    for (qsizetype pos = block.valueAt; pos + 2 <= block.end; pos += 2) {
        const char16_t c = u16(data, pos);
        if (c == 0)
            break;
        text += QChar(c);
    }
    return text;
}

bool keyIs(const Block &block, const char *key) {
    return block.key.compare(QLatin1String(key), Qt::CaseInsensitive) == 0;
}

} // namespace

bool ReadVersionResource(const QString &path, VersionStrings *out) {
    VersionStrings found;
    if (out)
        *out = found;
    // Only regular files are opened: a FIFO would block, a folder has nothing to read.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    PeFile file(path);
    if (!file.open())
        return false;
    const auto data = versionData(file);
    if (!data)
        return false;
    const auto root = readBlock(*data, 0, data->size());
    if (!root)
        return false;

    std::optional<Block> stringFileInfo;
    bool haveTranslation = false;
    for (const Block &child : children(*data, *root)) {
        if (keyIs(child, "StringFileInfo") && !stringFileInfo) {
            stringFileInfo = child;
        } else if (keyIs(child, "VarFileInfo") && !haveTranslation) {
            for (const Block &var : children(*data, child)) {
                if (keyIs(var, "Translation") && var.valueAt + 4 <= var.end) {
                    const quint16 language = u16(*data, var.valueAt);
                    const quint16 codePage = u16(*data, var.valueAt + 2);
                    found.translation = QStringLiteral("%1%2")
                                            .arg(language, 4, 16, QLatin1Char('0'))
                                            .arg(codePage, 4, 16, QLatin1Char('0'))
                                            .toUpper();
                    haveTranslation = true;
                    break;
                }
            }
        }
    }
    if (!haveTranslation) {
        if (out)
            *out = found;
        return false;
    }
    if (stringFileInfo) {
        // The table named by the translation; when the file names none of its own tables (a
        // mismatch some resource compilers write), its first table still tells its version.
        const QList<Block> tables = children(*data, *stringFileInfo);
        std::optional<Block> table;
        for (const Block &t : tables) {
            if (t.key.compare(found.translation, Qt::CaseInsensitive) == 0) {
                table = t;
                break;
            }
        }
        if (!table && !tables.isEmpty())
            table = tables.first();
        if (table) {
            for (const Block &entry : children(*data, *table)) {
                if (keyIs(entry, "FileVersion") && found.fileVersion.isEmpty())
                    found.fileVersion = textValue(*data, entry);
                else if (keyIs(entry, "ProductVersion") && found.productVersion.isEmpty())
                    found.productVersion = textValue(*data, entry);
            }
        }
    }
    if (out)
        *out = found;
    return !found.productVersion.trimmed().isEmpty();
}

QString GetExeVersion(const QString &path) {
    VersionStrings strings;
    return ReadVersionResource(path, &strings) ? strings.fileVersion : QString();
}
