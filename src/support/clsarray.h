#pragma once

#include <QString>
#include <QStringList>

// A growable list of texts with positions counted from 1: folder listings, the timer file editor's
// list and the report tool's process names pass through it.
class clsArray {
public:
    // Empties the list. `sze` is only a room hint (0 counts as 1).
    void init(int sze = 0);

    // Appends `txt` as the new last item. Inserting at a position was never built: any `ndx` but 1
    // shows a box saying so, and the text is still appended.
    void Add(const QString &txt, int ndx = 1);

    int Count() const { return int(m_items.size()); }

    // The text at `ndx`; the empty text outside 1 to Count.
    QString Item(int ndx) const;

    // Replaces the text at `ndx`. A position outside 1 to Count changes nothing and gives false.
    bool setItem(int ndx, const QString &txt);

    // The lowest position whose text equals `txt`, or 0. Without `caseSens` both texts are compared
    // in upper case. The search always starts at 1: `startIndex` is kept for callers that pass it
    // and has no effect.
    int GetIndexByText(const QString &txt, int startIndex = 1, bool caseSens = false) const;

    QStringList toStringList() const { return m_items; }

private:
    QStringList m_items;
};
