/*
 * Translates a form's edit mask into a Qt input mask, and records for each place of the shown text
 * whether it is a literal and whether it must be typed. The other members read an edit's display
 * text against those two vectors, so Parse builds everything they use: IsLiteral, Filled, Text and
 * ValueOf only consult Literal, Required, Blank and SaveLiterals.
 */
#include "app/EditMask.h"

#include <QStringList>

namespace {

// Mask characters that stand for a typed character, with the mask character Qt uses for the same.
QChar qtPlaceholder(QChar c)
{
    switch (c.toLatin1()) {
    case '0': return QLatin1Char('9');  // digit required
    case '9': return QLatin1Char('0');  // digit allowed
    case 'L': return QLatin1Char('A');  // letter required
    case 'l': return QLatin1Char('a');
    case 'A': return QLatin1Char('N');  // letter or digit required
    case 'a': return QLatin1Char('n');
    case 'C': return QLatin1Char('X');  // any character required
    case 'c': return QLatin1Char('x');
    case '#': return QLatin1Char('#');  // digit or sign allowed
    default: return QChar();
    }
}

// These are the characters that Qt's input mask reads as commands; a literal among them is escaped
// with a backslash.
const QString kQtSpecial = QStringLiteral("AaNnXx90DdHhBb#><!\\[]{}");

}  // namespace

TEditMask TEditMask::Parse(const std::string& Mask)
{
    TEditMask m;
    const QStringList parts = QString::fromStdString(Mask).split(QLatin1Char(';'));
    const QString mask = parts.value(0);
    // Only a second part of exactly "0" (after trimming) turns off storing literals; a missing
    // part keeps the default, true.
    if (parts.size() > 1) m.SaveLiterals = parts[1].trimmed() != QLatin1String("0");
    // Only the first character of the third part counts; an empty third part keeps '_'.
    if (parts.size() > 2 && !parts[2].isEmpty()) m.Blank = parts[2][0];
    for (qsizetype i = 0; i < mask.size(); ++i) {
        QChar c = mask[i];
        // Case conversion takes no place: "<>" ends it, as "!" does in Qt; "!" (optional places shown
        // as leading blanks) has no counterpart.
        if (c == QLatin1Char('<') && i + 1 < mask.size() && mask[i + 1] == QLatin1Char('>')) {
            m.QtMask += QLatin1Char('!');
            ++i;
            continue;
        }
        if (c == QLatin1Char('>') || c == QLatin1Char('<')) {
            m.QtMask += c;
            continue;
        }
        if (c == QLatin1Char('!')) continue;
        bool literal = true;
        bool required = false;
        // A backslash makes the next character a literal; a backslash at the very end falls
        // through and becomes a literal itself.
        if (c == QLatin1Char('\\') && i + 1 < mask.size()) {
            c = mask[++i];
        } else if (QChar q = qtPlaceholder(c); !q.isNull()) {
            m.QtMask += q;
            literal = false;
            required = QStringLiteral("0LAC").contains(c);
        }
        if (literal) {
            if (kQtSpecial.contains(c)) m.QtMask += QLatin1Char('\\');
            m.QtMask += c;
        }
        // Case marks and "!" push nothing, so the vectors have one entry per shown place:
        // "00000\-999;1;_" gives QtMask "99999-000;_" and Literal false×5, true, false×3.
        m.Literal.push_back(literal);
        m.Required.push_back(required);
    }
    // The trailing ";<blank>" tells Qt which character to show in empty places.
    m.QtMask += QLatin1Char(';') + m.Blank;
    return m;
}

bool TEditMask::IsLiteral(qsizetype Place) const
{
    return Place >= 0 && static_cast<size_t>(Place) < Literal.size() && Literal[static_cast<size_t>(Place)];
}

bool TEditMask::Filled(const QString& Shown) const
{
    bool typed = false;
    bool missing = false;
    for (size_t i = 0; i < Literal.size(); ++i) {
        if (Literal[i]) continue;
        const qsizetype place = static_cast<qsizetype>(i);
        // Places beyond the end of the shown text count as unfilled.
        const bool blank = place >= Shown.size() || Shown[place] == Blank;
        if (!blank) typed = true;
        else if (Required[i]) missing = true;
    }
    return !typed || !missing;
}

QString TEditMask::Text(const QString& Shown) const
{
    QString text;
    for (qsizetype i = 0; i < Shown.size(); ++i) {
        const bool literal = IsLiteral(i);
        text += !literal && Shown[i] == Blank ? QChar(QLatin1Char(' ')) : Shown[i];
    }
    return text;
}

std::string TEditMask::ValueOf(const QString& Shown) const
{
    QString value;
    bool typed = false;
    for (qsizetype i = 0; i < Shown.size(); ++i) {
        const bool literal = IsLiteral(i);
        if (literal) {
            if (SaveLiterals) value += Shown[i];
        } else if (Shown[i] == Blank) {
            value += QLatin1Char(' ');
        } else {
            value += Shown[i];
            typed = true;
        }
    }
    // Example: "12345-___" with SaveLiterals true gives "12345-   ", which is chopped to "12345-".
    if (!typed) return {};
    while (value.endsWith(QLatin1Char(' '))) value.chop(1);
    return value.toStdString();
}
