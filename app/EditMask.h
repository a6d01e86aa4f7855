#pragma once
// Edit masks as the forms write them ("99.999.999/9999-99;0;_": the mask; whether its literal
// characters are stored; the character shown in unfilled places), for masked line edits.
#include <QChar>
#include <QString>
#include <string>
#include <vector>

struct TEditMask {
    QString QtMask;             // the same mask for QLineEdit::setInputMask
    std::vector<bool> Literal;  // per place of the shown text: a literal character of the mask
    std::vector<bool> Required; // per place of the shown text: a character must be typed there
    bool SaveLiterals = true;
    QChar Blank = QLatin1Char('_');

    static TEditMask Parse(const std::string& Mask);
    // Whether a place of the shown text holds a literal character of the mask.
    bool IsLiteral(qsizetype Place) const;
    // Whether every required place of the shown text holds a typed character; a text with nothing
    // typed at all passes too (the field is then empty).
    bool Filled(const QString& Shown) const;
    // The edit's text: the literals, the typed characters and a blank for each unfilled place.
    QString Text(const QString& Shown) const;
    // The field value of the shown text: typed characters (and literals when they are stored), an
    // unfilled place as a blank, trailing blanks dropped; empty when nothing is typed.
    std::string ValueOf(const QString& Shown) const;
};
