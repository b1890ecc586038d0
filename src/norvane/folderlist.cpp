#include "norvane/folderlist.h"

#include "norvane/filecontent.h"
#include "norvane/info/fileinfo.h"
#include "support/appinfo.h"
#include "support/clspath.h"
#include "support/ini.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace {
QString normal(const QString &path) {
    return QDir::cleanPath(path);
}

bool listed(const QList<FolderEntry> &entries, const QString &path) {
    const QString p = normal(path);
    for (const FolderEntry &e : entries)
        if (normal(e.path) == p)
            return true;
    return false;
}

void addOnce(QList<FolderEntry> &entries, const FolderEntry &entry) {
    if (!entry.path.isEmpty() && !listed(entries, entry.path))
        entries.append(entry);
}

// The target of `path` when it is a symbolic link that leads out of `root` (or nowhere: a loop);
// empty for a folder that is no link, or a link that stays inside.
QString linkOutOf(const QString &path, const QString &root) {
    const QFileInfo info(path);
    if (!info.isSymLink())
        return QString();
    const QString target = info.canonicalFilePath();
    const QString canonicalRoot = CanonicalFolder(root);
    if (!target.isEmpty() && (target == canonicalRoot || LiesInside(target, canonicalRoot)))
        return QString();
    // The text as the link holds it ("../.."), as the file table shows links.
    QByteArray buffer(4096, Qt::Uninitialized);
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer.data(), size_t(buffer.size()));
    return n > 0 ? QFile::decodeName(buffer.first(n)) : info.symLinkTarget();
}

void addTree(QList<FolderEntry> &entries, const QString &root) {
    if (root.isEmpty())
        return;
    QStringList tree;
    AddFolderTree(tree, root);
    for (const QString &folder : tree) {
        // The tree's own root is taken as given, a link or not: it is where the programs are.
        FolderEntry entry{folder, {}, {}};
        if (folder != tree.first())
            entry.linkTarget = linkOutOf(folder, root);
        addOnce(entries, entry);
    }
}
} // namespace

FolderCandidates DefaultFolderCandidates(const QString &programFolder) {
    FolderCandidates c;
    c.programFolder = programFolder;
    // An installed program writes its settings, logs and timers in the per-user folder.
    if (AppInfo::programFolder() == programFolder && AppInfo::usesPerUserFolder())
        c.dataFolder = AppInfo::dataFolder();
    c.installTrees = {QStringLiteral("/opt/kestrix"), QStringLiteral("/usr/local/kestrix")};
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty())
        c.documentsTree = QDir(documents).filePath(QStringLiteral("vozidovirezizor"));
    return c;
}

QList<FolderEntry> BuildFolderList(const FolderCandidates &candidates) {
    QList<FolderEntry> entries;
    addOnce(entries, {candidates.programFolder, {}, {}});
    const QString data = ResolvePath(QDir(candidates.programFolder).filePath(QStringLiteral("data")));
    if (QFileInfo::exists(data))
        addOnce(entries, {data, {}, linkOutOf(data, candidates.programFolder)});
    const bool ownDataFolder = QFileInfo(candidates.dataFolder).isDir();
    if (ownDataFolder)
        addOnce(entries, {candidates.dataFolder, {}, {}});
    for (const QString &tree : candidates.installTrees)
        addTree(entries, tree);
    addTree(entries, candidates.documentsTree);
    // The saved timers (favourites, startup lists, the timers of the last run) of the data folder in
    // use. Listed after the trees, so that the folders listed before keep their numbers.
    const QString dataFolder = ownDataFolder ? candidates.dataFolder : candidates.programFolder;
    const QString timers = ResolvePath(QDir(dataFolder).filePath(QStringLiteral("MyTimers")));
    if (QFileInfo(timers).isDir())
        addOnce(entries, {timers, {}, linkOutOf(timers, dataFolder)});
    AddDataPaths(entries);
    return entries;
}

void AddDataPaths(QList<FolderEntry> &entries) {
    // Only the folders listed so far: a data folder's own settings are not followed.
    const qsizetype count = entries.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QString folder = entries.at(i).path;
        const QString ini = ResolvePath(QDir(folder).filePath(QStringLiteral("orlith.ini")));
        if (!QFileInfo(ini).isFile())
            continue;
        const QString value = ReadINI(ini, QStringLiteral("diary"), QStringLiteral("datapath"));
        if (value.isEmpty())
            continue;
        addOnce(entries, {QDir::cleanPath(QDir(folder).absoluteFilePath(value)), folder, {}});
    }
}
