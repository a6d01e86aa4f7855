/*
 * Renders laid-out reports and checks the output: a PDF's extracted text and page breaks, one page
 * drawn to a QImage and a PNG, and where justified and right-aligned text ends. It also checks
 * which installed faces the report fonts resolve to, that text stands where the layout measured it
 * at several resolutions, and how the preview window opens, zooms, pages through and saves.
 * sampleReport() builds the shared fixture: an entity header with a logo and page counter on every
 * page, 90 amount rows and a closing justified paragraph, which together fill two pages. Document
 * units are millimetres, converted to pixels as mm / 25.4 × dpi.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <fstream>
#include <string>
#include <vector>

#include "platform/report/EntityHeader.h"
#include "platform/report/NumberFormat.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Renderer.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TextMetrics.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PreviewHook.h"
#include "support/LayoutCheck.h"
#include "support/QtApp.h"
#include "support/ReportFiles.h"
#include "support/TestDb.h"

using namespace report;

namespace {

const Font Body{"Roman 20cpi", 8};

ImageData redSquare()
{
    // Encodes a solid red 40×40 PNG in memory; the PNG test finds the logo by this red at the logo
    // frame's centre.
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return std::make_shared<const std::vector<unsigned char>>(bytes.begin(), bytes.end());
}

// An entity header, a title, and enough rows for two pages.
Document sampleReport(Orientation orientation = Orientation::Portrait, PreviewZoom zoom = PreviewZoom::Actual)
{
    EntityHeader entity{"PREFEITURA MUNICIPAL DE SÃO JOSÉ", "Rua das Flores, 100", "São José - SC",
                        "12.345.678/0001-90", "2019", redSquare(), "S"};
    PageSetup s;
    s.title = "Demonstrativo de teste";
    s.orientation = orientation;
    s.previewZoom = zoom;
    // entity is captured by value, so the header stays valid after sampleReport returns. The page
    // counter is right-aligned in the last 40 of the width at the entity block's text bottom, and
    // a rule 1 below the block closes the header.
    s.header = [entity](const PageInfo& info, double width) {
        Band b(width);
        EntityBlock block = drawEntityHeader(b, entity);
        b.text(width - 40, block.textBottom, 40, pageText("Página {n} de {m}", info), Font{"Arial", 10},
               Align::Right);
        b.rule(0, block.bottom + 1, width);
        return b;
    };
    ReportLayout layout(s);
    const double w = layout.bodyWidth();
    // 90 rows plus the closing paragraph give exactly two portrait pages, which several tests
    // assert.
    for (int i = 1; i <= 90; ++i) {
        Band row(w);
        row.text(0, 0, 100, "Receita " + std::to_string(i), Body);
        // Each row prints 1250.5 as "1.250,50", right-aligned in a 40-wide box at the right edge.
        row.text(w - 40, 0, 40, formatMask(Currency::parse("1250.5"), "#,0.00", brazilianSettings()), Body,
                 Align::Right);
        layout.body().add(row);
    }
    Band closing(w);
    closing.paragraph(0, 2, w,
                      "Declaro, sob as penas da lei, que as informações prestadas neste demonstrativo representam "
                      "dados reais do regime próprio de previdência do ente identificado nos itens 1 a 3.",
                      Body, Align::Justify);
    layout.body().add(closing);
    return layout.finish();
}

class ReportRenderTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::ensureQtApp(); }
};

TEST_F(ReportRenderTest, PdfHoldsTheTextsInReadingOrder)
{
    Document doc = sampleReport();
    ASSERT_EQ(doc.pages.size(), 2u);
    const std::string path = testsupport::artifactPath("sample.pdf");
    writePdf(doc, path);

    std::string text = testsupport::pdfText(path);
    // One form feed after each page.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2);
    std::vector<std::string> inOrder = {"PREFEITURA MUNICIPAL DE SÃO JOSÉ", "Rua das Flores, 100", "São José - SC",
                                        "12.345.678/0001-90", "Exercício: 2019", "Página 1 de 2",
                                        "Receita 1 ", "1.250,50", "Receita 2 ", "PREFEITURA MUNICIPAL DE SÃO JOSÉ",
                                        "Página 2 de 2", "Receita 90", "Declaro, sob as penas da lei",
                                        "itens 1 a 3."};
    // Each text is searched from where the previous match ended, so the list only passes in this
    // order. Page 2 repeats the entity header before its rows, and the blank in "Receita 1 " keeps
    // it from matching "Receita 10".
    size_t at = 0;
    for (const std::string& t : inOrder) {
        size_t found = text.find(t, at);
        ASSERT_NE(found, std::string::npos) << "\"" << t << "\" after offset " << at << " in:\n" << text;
        at = found + t.size();
    }
}

TEST_F(ReportRenderTest, PageRendersToPngWithTheLogo)
{
    Document doc = sampleReport();
    const double dpi = 100;
    QImage page = renderPage(doc, 0, dpi);
    // A portrait page is 210 × 297 mm; at 100 dpi that is 827 × 1169 pixels.
    EXPECT_EQ(page.width(), qRound(210 / 25.4 * dpi));
    EXPECT_EQ(page.height(), qRound(297 / 25.4 * dpi));
    // The logo sits in its 18 x 17.5 mm frame at the top-left margin.
    QColor logo = page.pixelColor(qRound((6.35 + 9) / 25.4 * dpi), qRound((6.35 + 8.75) / 25.4 * dpi));
    EXPECT_EQ(logo, QColor(Qt::red));
    // Some ink where the first row prints.
    int dark = 0;
    // Scans the band 30 to 40 mm from the top; more than 20 pixels darker than mid-grey means
    // something printed there.
    for (int x = 0; x < page.width(); ++x)
        for (int y = qRound(30 / 25.4 * dpi); y < qRound(40 / 25.4 * dpi); ++y) dark += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(dark, 20);

    const QString path = QString::fromStdString(testsupport::artifactPath("sample-page-1.png"));
    writePng(doc, 0, path.toStdString(), dpi);
    EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
}

TEST_F(ReportRenderTest, JustifiedLineReachesTheRightEdgeOfItsBox)
{
    // The rightmost ink of one line, drawn left-aligned and justified in a 150 mm box.
    auto rightmostInk = [](Align align) {
        Document doc;
        doc.pages.emplace_back();
        // Places one text in a box running from x = 20 to 170 mm, 5 high, on an otherwise empty
        // page.
        doc.pages[0].items.push_back(TextItem{Rect{20, 20, 150, 5}, "um dois tres quatro cinco", Body, align, false});
        QImage img = renderPage(doc, 0, 200);
        int right = -1;
        // Scans the top 30 mm at 200 dpi for pixels darker than grey 160 and converts the
        // rightmost one back to millimetres.
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < qRound(30 / 25.4 * 200); ++y)
                if (qGray(img.pixel(x, y)) < 160) right = std::max(right, x);
        return right / 200.0 * 25.4;
    };
    // Left-aligned, the short line ends before 100 mm. Justified or right-aligned, it must reach
    // the box's right edge, 20 + 150 = 170, within 1 mm.
    EXPECT_LT(rightmostInk(Align::Left), 100);
    EXPECT_NEAR(rightmostInk(Align::Justify), 170, 1.0);
    EXPECT_NEAR(rightmostInk(Align::Right), 170, 1.0);
}

// Each report face is one face of the installed packages, asked for by its own name, so that no machine draws
// it with a stand-in of other widths.
TEST_F(ReportRenderTest, ReportFacesAreTheInstalledFaces)
{
    struct Face {
        Font font;
        const char* family;
        const char* style;
    };
    const Face faces[] = {
        {{"Roman 20cpi", 7}, "DejaVu Sans Condensed", "Condensed"},
        {{"Roman 20cpi", 7, true}, "DejaVu Sans Condensed", "Condensed Bold"},
        {{"Roman 20cpi", 7, true, true}, "DejaVu Sans Condensed", "Condensed Bold Oblique"},
        {{"Draft 10cpi", 12, true}, "DejaVu Sans", "Bold"},
        {{"Arial", 10}, "DejaVu Sans", "Book"},
    };
    for (const Face& f : faces) {
        SCOPED_TRACE(f.font.family + (f.font.bold ? " bold" : "") + (f.font.italic ? " italic" : ""));
        // qtFont must name exactly one family with no fallbacks, and QFontInfo confirms that face
        // and style really resolved.
        const QFont asked = qtFont(f.font);
        EXPECT_EQ(asked.families(), QStringList{f.family});
        const QFontInfo drawn(asked);
        EXPECT_EQ(drawn.family().toStdString(), f.family);
        EXPECT_EQ(drawn.styleName().toStdString(), f.style);
    }
}

// The sample's pages as screens of several resolutions and the preview's zooms show them: every line of text
// drawn where the layout measured it.
TEST_F(ReportRenderTest, TextsStandWhereMeasuredAtEveryResolution)
{
    const Document doc = sampleReport();
    for (double dpi : {72.0, 96.0, 120.0, 144.0, 300.0})
        for (const Page& page : doc.pages)
            EXPECT_EQ(testsupport::screenFaults(page, dpi), std::vector<std::string>{}) << dpi << " dpi";
}

TEST_F(ReportRenderTest, PreviewOpensModalAndMaximisedAndPagesThrough)
{
    struct Case {
        Orientation orientation;
        PreviewZoom zoom;
    } cases[] = {{Orientation::Portrait, PreviewZoom::Actual}, {Orientation::Landscape, PreviewZoom::PageWidth}};
    // The hook called below must open a PreviewWindow, which the timer then looks for as the
    // active modal widget.
    installPreview();
    for (const Case& c : cases) {
        Document doc = sampleReport(c.orientation, c.zoom);
        std::vector<std::string> seen;
        bool checked = false;
        QTimer timer;
        // The preview runs modally, so checks run from a 20 ms timer inside its event loop.
        // checked keeps them to one run, and accept() closes the window so the hook returns.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* w = dynamic_cast<PreviewWindow*>(QApplication::activeModalWidget());
            if (!w || checked) return;
            checked = true;
            EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
            EXPECT_EQ(w->windowTitle().toStdString(), "Demonstrativo de teste");
            // Actual zoom is exactly 1, while PageWidth picks another factor.
            if (c.zoom == PreviewZoom::Actual) {
                EXPECT_DOUBLE_EQ(w->zoom(), 1.0);
            } else {
                EXPECT_NE(w->zoom(), 1.0);
                // The page's width fills the view as the window first shows.
                const QWidget* vista = w->findChild<QScrollArea*>()->viewport();
                const QLabel* pagina = dynamic_cast<QLabel*>(w->findChild<QScrollArea*>()->widget());
                ASSERT_NE(pagina, nullptr);
                // The page pixmap's device-independent width must lie between 85% of the
                // viewport's width and the full width.
                const double largura = pagina->pixmap().deviceIndependentSize().width();
                EXPECT_GT(largura, 0.85 * vista->width()) << "view " << vista->width();
                EXPECT_LE(largura, vista->width());
            }
            seen.push_back(w->pageLabel().toStdString());
            w->nextPage();
            seen.push_back(w->pageLabel().toStdString());
            w->nextPage();  // stays on the last page
            seen.push_back(w->pageLabel().toStdString());
            w->firstPage();
            seen.push_back(w->pageLabel().toStdString());
            w->accept();
        });
        timer.start(20);
        ui::previewHook()(doc);  // what the Qt dialogs call
        // Fails if the timer never found the modal preview.
        EXPECT_TRUE(checked);
        ASSERT_EQ(doc.pages.size(), 2u);
        EXPECT_EQ(seen, (std::vector<std::string>{"Página 1 de 2", "Página 2 de 2", "Página 2 de 2", "Página 1 de 2"}));
    }
}

// The size the window keeps where no window manager maximises it.
TEST_F(ReportRenderTest, PreviewCoversTheScreenWhereItIsNotMaximised)
{
    Document doc = sampleReport();
    PreviewWindow window(doc);
    const QScreen* tela = QGuiApplication::primaryScreen();
    ASSERT_NE(tela, nullptr);
    // Compared right after construction, with the window not yet shown.
    EXPECT_EQ(window.size(), tela->availableGeometry().size());
}

TEST_F(ReportRenderTest, PreviewSavesAsPdf)
{
    Document doc = sampleReport();
    PreviewWindow window(doc);
    testdb::TempDir dir;
    // The path is handed straight to saveTo; only the five-byte PDF signature at the file's start
    // is checked, not its pages.
    window.saveTo(QString::fromStdString(dir.file("salvo.pdf")));
    std::ifstream in(dir.file("salvo.pdf"), std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
}

}  // namespace
