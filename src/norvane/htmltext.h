#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Texts of the report page: what the page shows is escaped so that a file holding markup or a
// script shows as text, and link targets are encoded so that no character ends the attribute.

// "&", "<" and ">" as entities; characters outside ASCII as numeric character references, so the
// page is plain ASCII whatever the files hold. Other ASCII characters are copied.
QString EscapeHtml(const QString &text);

// A line of a file as the report shows it, then escaped as EscapeHtml does: the diary's field
// separator (character 31) as " | ", a run of NULs as "\x00" (with " x " and its length when it is
// longer than one: a sparse log is all NULs), the other controls but tab, CR and LF as "\x" and two
// upper-case hex digits.
QString EscapeFileText(const QString &text);

// A link target for an unquoted attribute: letters, digits and "-._~/:\!$()*+,;@" are copied,
// every other byte of the UTF-8 text is percent-encoded ("#", "?", "%", "&", blanks included).
QString EncodeLinkTarget(const QString &text);

// The mail body of the mail link: a blank becomes "&nbsp;", CR and LF are dropped, and what would
// end the attribute or change the address's meaning is percent-encoded as in EncodeLinkTarget.
QString EncodeForHtml(const QString &text);

// The style block used when "style.css" is missing: thirteen lines, each followed by CR LF.
QString DefaultStyleBlock();

// The page head for `title` (escaped here) with the given style block, CR LF line ends.
QString HtmlHeader(const QString &title, const QString &styleBlock);
