/*
 * Keeps texts in a QStringList and turns the 1-based positions its callers use into 0-based list
 * indices. Out-of-range positions give the empty text, false or 0 instead of failing.
 */
#include "support/clsarray.h"

#include "support/platform.h"
#include "support/prompter.h"

#include <algorithm>

void clsArray::init(int sze) {
    m_items.clear();
    m_items.reserve(std::max(sze, 1));
}

void clsArray::Add(const QString &txt, int ndx) {
    if (ndx != 1)
        Platform::prompter().ask(QString(), QStringLiteral("ndx isnt setup to add at specific point yet"));
    m_items.append(txt);
}

QString clsArray::Item(int ndx) const {
    if (ndx < 1 || ndx > Count())
        return QString();
    return m_items.at(ndx - 1);
}

bool clsArray::setItem(int ndx, const QString &txt) {
    if (ndx < 1 || ndx > Count())
        return false;
    m_items[ndx - 1] = txt;
    return true;
}

int clsArray::GetIndexByText(const QString &txt, int startIndex, bool caseSens) const {
    Q_UNUSED(startIndex);
    const QString wanted = caseSens ? txt : txt.toUpper();
    for (int i = 0; i < Count(); ++i) {
        const QString &item = m_items.at(i);
        // Without case sensitivity, each item is upper-cased again on every comparison.
        if ((caseSens ? item : item.toUpper()) == wanted)
            return i + 1;
    }
    return 0;
}
