#include "platform/report/TextMetrics.h"

#include <QFontMetricsF>
#include <QImage>
#include <QStringList>
#include <map>
#include <memory>
#include <tuple>

namespace report {

namespace {

constexpr double MmPerInch = 25.4;

// A device at the reference resolution, used only for its dots per inch.
const QImage& referenceDevice()
{
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        int dpm = static_cast<int>(ReferenceDpi / 0.0254 + 0.5);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return device;
}

const QFontMetricsF& metrics(const Font& font)
{
    using Key = std::tuple<std::string, double, bool, bool>;
    static std::map<Key, std::unique_ptr<QFontMetricsF>> cache;
    Key key{font.family, font.points, font.bold, font.italic};
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, std::make_unique<QFontMetricsF>(qtFont(font), &referenceDevice())).first;
    return *it->second;
}

double toMm(double referencePixels)
{
    return referencePixels * MmPerInch / ReferenceDpi;
}

double width(const QString& s, const QFontMetricsF& fm)
{
    return toMm(fm.horizontalAdvance(s));
}

bool isBlank(QChar c)
{
    return c == ' ' || c == '\t';
}

std::string withoutTrailingBlanks(const QString& s)
{
    int end = s.size();
    while (end > 0 && isBlank(s[end - 1])) --end;
    return s.left(end).toStdString();
}

// Greedy breaking of one paragraph (no line breaks inside).
void wrapParagraph(const QString& para, const QFontMetricsF& fm, double maxWidth, std::vector<WrappedLine>& out)
{
    QString line;
    bool lineStarted = false;  // a word is on the line
    int i = 0;
    const int n = para.size();
    // Blanks leading the paragraph stay on its first line.
    while (i < n && isBlank(para[i])) line += para[i++];
    while (i < n) {
        int wordStart = i;
        while (i < n && !isBlank(para[i])) ++i;
        QString word = para.mid(wordStart, i - wordStart);
        int blankStart = i;
        while (i < n && isBlank(para[i])) ++i;
        QString blanksAfter = para.mid(blankStart, i - blankStart);

        if (lineStarted && width(line + word, fm) > maxWidth) {
            out.push_back({withoutTrailingBlanks(line), false});
            line.clear();
            lineStarted = false;
        }
        // A word wider than a whole line is cut where it must be.
        while (!lineStarted && width(line + word, fm) > maxWidth && word.size() > 1) {
            int fit = 1;
            while (fit < word.size() && width(line + word.left(fit + 1), fm) <= maxWidth) ++fit;
            out.push_back({(line + word.left(fit)).toStdString(), false});
            line.clear();
            word = word.mid(fit);
        }
        line += word;
        lineStarted = true;
        // Blanks after the word count only when another word follows on this line.
        if (i < n) line += blanksAfter;
    }
    out.push_back({withoutTrailingBlanks(line), true});
}

// The installed face that draws a report's family: the condensed printer face (20 characters an inch) and
// the rest, each one face of the packages that scripts/install-deps installs, asked for by its own name, so
// that a report lays out alike on every machine.
const char* installedFace(const std::string& family)
{
    if (family == "Roman 20cpi") return "DejaVu Sans Condensed";
    return "DejaVu Sans";
}

}  // namespace

QFont qtFont(const Font& font)
{
    QFont f;
    f.setFamilies({QString::fromUtf8(installedFace(font.family))});
    f.setPointSizeF(font.points);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: "fi" stays two letters, so the text of a PDF can be searched and copied.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::ForceOutline | QFont::PreferNoShaping));
    return f;
}

double lineHeight(const Font& font)
{
    return toMm(metrics(font).lineSpacing());
}

double ascent(const Font& font)
{
    return toMm(metrics(font).ascent());
}

double textWidth(const std::string& text, const Font& font)
{
    return width(QString::fromStdString(text), metrics(font));
}

std::vector<WrappedLine> wrapText(const std::string& text, const Font& font, double maxWidth)
{
    QString all = QString::fromStdString(text);
    all.replace("\r\n", "\n");
    all.replace('\r', '\n');
    std::vector<WrappedLine> out;
    const QFontMetricsF& fm = metrics(font);
    for (const QString& para : all.split('\n')) wrapParagraph(para, fm, maxWidth, out);
    return out;
}

}  // namespace report
