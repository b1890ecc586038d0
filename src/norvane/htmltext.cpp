/*
 * Turns text into HTML for the report. EscapeHtml makes markup characters, controls and non-ASCII
 * show as plain text. EscapeFileText first shows a file's control characters as readable codes and
 * then passes the result to EscapeHtml. The two Encode functions build link targets by
 * percent-encoding the UTF-8 bytes of every character outside a fixed set. DefaultStyleBlock and
 * HtmlHeader give the page's opening.
 */
#include "norvane/htmltext.h"

namespace {
// Keeps ASCII letters, digits and path punctuation; space, '%', '#', '?', '&' and all non-ASCII
// are encoded.
bool keptInLink(char16_t c) {
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
        return true;
    return QStringView(u"-._~/:\\!$()*+,;@").contains(QChar(c));
}

// Each UTF-8 byte becomes an uppercase %XX; "é" (U+00E9) gives bytes C3 A9, which become "%C3%A9".
void appendPercentEncoded(QString &out, QStringView text) {
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toUtf8();
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out += QLatin1Char('%');
        out += QLatin1Char(hex[b >> 4]);
        out += QLatin1Char(hex[b & 0xF]);
    }
}
} // namespace

QString EscapeHtml(const QString &text) {
    QString out;
    // Reserves an extra eighth of the length for the entities that grow the text.
    out.reserve(text.size() + text.size() / 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'&') {
            out += QLatin1String("&amp;");
        } else if (c == u'<') {
            out += QLatin1String("&lt;");
        } else if (c == u'>') {
            out += QLatin1String("&gt;");
        } else if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') {
            // NUL and the other controls have no place in a page (a sparse log is all NULs): each
            // shows as one "?", so a line keeps its length.
            out += QLatin1Char('?');
        } else if (c < 0x7F) {
            out += QChar(c);
        } else {
            char32_t code = c;
            if (QChar::isHighSurrogate(c) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
                code = QChar::surrogateToUcs4(c, text.at(i + 1).unicode());
                ++i;
            }
            out += QLatin1String("&#") + QString::number(quint32(code)) + QLatin1Char(';');
        }
    }
    return out;
}

// A run of NULs is collapsed: three become "\x00 x 3" and one becomes "\x00". Char 31 becomes " |
// ", and another control such as 0x07 becomes "\x07". Tab, CR and LF are kept. None of
// EscapeHtml's "?" replacements apply afterwards, since no such controls remain.
QString EscapeFileText(const QString &text) {
    static const char hex[] = "0123456789ABCDEF";
    QString shown;
    shown.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const char16_t c = text.at(i).unicode();
        if (c == 31) {
            shown += QLatin1String(" | ");
            ++i;
        } else if (c == 0) {
            qsizetype end = i + 1;
            while (end < n && text.at(end).unicode() == 0)
                ++end;
            shown += QLatin1String("\\x00");
            if (end - i > 1)
                shown += QLatin1String(" x ") + QString::number(end - i);
            i = end;
        } else if (c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') {
            shown += QLatin1String("\\x") + QLatin1Char(hex[c >> 4]) + QLatin1Char(hex[c & 0xF]);
            ++i;
        } else {
            shown += text.at(i);
            ++i;
        }
    }
    return EscapeHtml(shown);
}

// "a b#" becomes "a%20b%23"; backslashes and colons stay, so "C:\Dir" is kept whole.
QString EncodeLinkTarget(const QString &text) {
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (keptInLink(text.at(i).unicode())) {
            out += text.at(i);
            ++i;
            continue;
        }
        // A run of characters to encode, so that surrogate pairs stay together.
        qsizetype j = i + 1;
        while (j < text.size() && !keptInLink(text.at(j).unicode()))
            ++j;
        appendPercentEncoded(out, QStringView(text).sliced(i, j - i));
        i = j;
    }
    return out;
}

// Splits at space, CR and LF and encodes each piece with EncodeLinkTarget; spaces become &nbsp;
// and line breaks are dropped, so "My Files\r\n" becomes "My&nbsp;Files".
QString EncodeForHtml(const QString &text) {
    QString out;
    qsizetype start = 0;
    auto flush = [&](qsizetype end) {
        if (end > start)
            out += EncodeLinkTarget(text.mid(start, end - start));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            flush(i);
            if (c == QLatin1Char(' '))
                out += QLatin1String("&nbsp;");
            start = i + 1;
        }
    }
    flush(text.size());
    return out;
}

// Each line ends in \r\n; HtmlHeader inserts the block unescaped.
QString DefaultStyleBlock() {
    static const char *const lines[] = {
        "<STYLE>",
        "BODY {  font-size:8pt; FONT-FAMILY:Verdana;  }",
        "NORMAL {    font-size:8pt; FONT-FAMILY:Verdana;  }",
        "A:link {        font-size:8pt; COLOR: blue;TEXT-DECORATION:none}",
        "A:visited { color: #003399; font-size:8pt;TEXT-DECORATION:none }",
        "A:hover {   color:#FF3300;TEXT-DECORATION:underline}",
        "TD {    font-size:8pt; valign=top; FONT-FAMILY:Verdana;  }",
        "H1 {    font-size:220%; FONT-WEIGHT:NORMAL; padding: 10px 0px 0px 0px; margin:0px; }",
        "H2 {    font-size:160%; FONT-WEIGHT:NORMAL; margin:0px 0px 0px 0px; padding:0px; }",
        "H3 {    font-size:120%; FONT-WEIGHT:BOLD; margin:0px 0px 0px 0px; padding:1px; "
        "letter-spacing:0.05em; }",
        "H4 {    font-size:140%; FONT-WEIGHT:NORMAL; margin:0px 0px 0px 0px; padding:1px; }",
        "H5 {    font-size:7pt; FONT-FAMILY:Arial; color:#00008B ; FONT-WEIGHT:NORMAL; margin:0px 0px "
        "0px 0px; padding: 0px 0px 0px 0px; }",
        "</STYLE>",
    };
    QString block;
    for (const char *line : lines)
        block += QLatin1String(line) + QLatin1String("\r\n");
    return block;
}

// The title is escaped once and used both in the title tag and in the H2 heading.
QString HtmlHeader(const QString &title, const QString &styleBlock) {
    const QString t = EscapeHtml(title);
    return QLatin1String("<HTML><head>\r\n<title>") + t + QLatin1String("</title>\r\n") + styleBlock +
           QLatin1String("</head>\r\n<BODY>\r\n\r\n<H2>") + t + QLatin1String("</h2>\r\n");
}
