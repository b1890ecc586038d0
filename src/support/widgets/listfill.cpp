#include "support/widgets/listfill.h"

#include "support/clspath.h"
#include "support/regularfile.h"
#include "support/textlines.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QTreeWidget>

#include <optional>

namespace {

// The non-blank lines of the file, or nothing when there is no such file or it cannot be read
// (the list is then left alone rather than emptied).
std::optional<QStringList> nonBlankLines(const QString &path) {
    if (path.isEmpty())
        return std::nullopt;
    QFile file(ResolvePath(path));
    if (!RegularFile::open(file, QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;

    QStringList lines;
    for (QByteArrayView rest(bytes); !rest.isEmpty();) {
        qsizetype end = rest.indexOf('\n');
        end = end < 0 ? rest.size() : end + 1;
        // Each line on its own, so one Latin-1 line does not turn its UTF-8 neighbours into Latin-1.
        const QString line = TextLines::decode(TextLines::withoutLineEnd(rest.first(end)));
        if (!line.trimmed().isEmpty())
            lines << line;
        rest = rest.sliced(end);
    }
    return lines;
}

// The names a folder list shows: the file names without their extension.
QStringList shownNames(const QString &folder, const QString &pattern) {
    QString dir = folder;
    if ((dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\'))) && dir != QLatin1String("/"))
        dir.chop(1);
    QStringList names;
    for (const QString &name : ListFileNames(dir, pattern)) {
        // A name too short to have lost an extension is no entry of its own.
        if (name.size() >= 4)
            names << name.chopped(4);
    }
    return names;
}

} // namespace

void FillListFromFile(QComboBox *list, const QString &path) {
    const auto lines = nonBlankLines(path);
    if (!list || !lines)
        return;
    list->clear();
    list->addItems(*lines);
    if (list->count() > 0)
        list->setCurrentIndex(0);
}

void FillListFromFile(QListWidget *list, const QString &path) {
    const auto lines = nonBlankLines(path);
    if (!list || !lines)
        return;
    list->clear();
    list->addItems(*lines);
    if (list->count() > 0)
        list->setCurrentRow(0);
}

void FillListWithFiles(QComboBox *list, const QString &folder, const QString &pattern) {
    if (!list)
        return;
    list->clear();
    list->addItems(shownNames(folder, pattern));
    // A non-editable combo box would pick the first name by itself; the caller decides instead.
    list->setCurrentIndex(-1);
}

void FillListWithFiles(QListWidget *list, const QString &folder, const QString &pattern) {
    if (!list)
        return;
    list->clear();
    list->addItems(shownNames(folder, pattern));
}

void FillListViewWithFiles(QTreeWidget *listView, const QString &folder, const QString &pattern) {
    if (!listView)
        return;
    listView->clear();
    QList<QTreeWidgetItem *> items;
    for (const QString &name : shownNames(folder, pattern))
        items << new QTreeWidgetItem(QStringList{name});
    listView->addTopLevelItems(items);
}
