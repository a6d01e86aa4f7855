// The report of the balance sheet: assets on the left half, liabilities and net worth on the right, each
// half with its groups, drill-down titles and totals, paginating on its own.
#include <memory>

#include "app/udmPrev.h"
#include "platform/report/EntityHeader.h"
#include "platform/report/NumberFormat.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/Section.h"
#include "platform/report/TextMetrics.h"
#include "platform/ui/Dialogs.h"
#include "statements/UBALANCOPATRIMONIAL14.h"

using namespace report;

namespace {

const char* const kTitulo = "ANEXO 14- BALANÇO PATRIMONIAL DO RPPS";
const char* const kMascara = "#,0.00;-#,0.00";
const char* const kMascaraTotal = "#,0.00;(#,0.00)";

const Font kFonte{"Arial", 7};
const Font kNegrito{"Arial", 7, true};
const Font kFonteConta{"Arial", 6.5};
const Font kFonteTitulo{"Arial", 10, true};

const double kGap = 4;           // between the two halves
const double kColuna = 26;       // width of an amount column
const double kPasso = 3;         // indentation of one level
const double kAltura = 3.4;      // height of a caption line

// Amount columns from the right edge: 0 the outer (groups and totals), 1 the middle (NOME1), 2 the inner.
double colunaX(double width, int coluna)
{
    return width - kColuna * (coluna + 1);
}

std::string valor(Currency c, const char* mascara)
{
    return formatMask(c, mascara);
}

// A caption and an amount in one of the three columns.
Band linha(double width, const std::string& legenda, const Font& fonte, Currency soma, int coluna,
           const char* mascara)
{
    Band b(width, kAltura);
    b.text(0, 0.2, std::max(0.0, colunaX(width, 2) - 1), legenda, fonte);
    b.text(colunaX(width, coluna), 0.2, kColuna - 1, valor(soma, mascara), fonte, Align::Right);
    return b;
}

report::EntityHeader entidade()
{
    const ::EntityHeader cliente = dmPrev->ppCliente();
    const ReportLogo logo = dmPrev->ppLogo();
    report::EntityHeader h;
    h.name = cliente.CLNT1;
    h.address = cliente.ENDERE;
    h.city = cliente.CID;
    h.taxNumber = cliente.CGC;
    h.year = cliente.MEXER;
    h.showLogo = logo.MOSTRA;
    if (!logo.LOGO.empty()) h.logo = std::make_shared<const std::vector<unsigned char>>(logo.LOGO);
    return h;
}

Band cabecalho(const report::EntityHeader& h, const PageInfo& info, double width)
{
    Band b(width);
    const EntityBlock bloco = drawEntityHeader(b, h);
    b.text(width - 40, 0, 40, pageText("Pag. {nn} de {mm}", info), kFonte, Align::Right);
    double y = bloco.bottom + 1;
    y = b.text(0, y, width, kTitulo, kFonteTitulo, Align::Center).bottom() + 1;
    b.rule(0, y, width);
    const double metade = (width - kGap) / 2;
    const double direita = metade + kGap;
    b.text(0, y + 0.5, metade, "A T I V O  ", kNegrito, Align::Center);
    b.text(direita, y + 0.5, metade, "P A S S I V O", kNegrito, Align::Center);
    y += 0.5 + kAltura;
    for (double x : {0.0, direita}) {
        b.text(x, y, metade / 2, "T I T U L O S", kNegrito);
        b.text(x + metade - kColuna, y, kColuna - 1, "VALOR", kNegrito, Align::Right);
    }
    y += kAltura;
    b.rule(0, y, width);
    b.setMinHeight(y + 1);
    return b;
}

// What differs between the two halves.
struct Lado {
    db::ClientDataSet* cds;
    bool passivo;
    std::function<bool()> detalhe;
    std::vector<std::function<bool()>> cabecalhos;  // NOME1 to NOME6; empty: always printed
    std::function<bool()> rodapeTot;
    const char* somaReal;
};

Section secao(const Lado& lado)
{
    db::ClientDataSet& cds = *lado.cds;
    auto texto = [&cds](size_t row, const char* campo) {
        return cds.valueAt(static_cast<int>(row), campo).asString();
    };
    // A band rule reads the current row of its side's table.
    auto regra = [&cds](const std::function<bool()>& r) {
        return [&cds, r](size_t row) {
            cds.setRecNo(static_cast<int>(row) + 1);
            return r();
        };
    };

    Section s;
    s.rowCount = cds.active() ? static_cast<size_t>(cds.recordCount()) : 0;
    s.printWhenEmpty = false;
    s.amounts = [&cds](size_t row) {
        return std::vector<Currency>{cds.valueAt(static_cast<int>(row), "SALDO").asCurrency()};
    };

    Group tot;
    tot.key = [texto](size_t r) { return texto(r, "TOT"); };
    {
        auto visivel = regra(lado.rodapeTot);
        tot.footerVisible = [visivel](const GroupContext& g) { return visivel(g.row); };
    }
    const std::string somaReal = lado.somaReal;
    tot.footer = [somaReal](const GroupContext& g, double w) {
        Band b(w, kAltura + 1.5);
        b.rule(colunaX(w, 0), 0.3, w - 1);
        b.place(linha(w, somaReal, kNegrito, g.sum(), 0, kMascaraTotal), 0, 0.8);
        return b;
    };
    tot.repeatHeader = false;

    Group grupo;
    grupo.key = [texto](size_t r) { return texto(r, "GRUPO"); };
    grupo.header = [texto](const GroupContext& g, double w) {
        return linha(w, texto(g.row, "GRUPO"), kNegrito, g.sum(), 0, kMascara);
    };
    grupo.footer = [](const GroupContext&, double w) { return Band(w, 1.2); };
    grupo.repeatHeader = !lado.passivo;

    s.groups = {tot, grupo};
    const char* campos[] = {"NOME1", "NOME2", "NOME3", "NOME4", "NOME5", "NOME6"};
    for (int i = 0; i < 6; ++i) {
        const char* campo = campos[i];
        Group g;
        g.key = [texto, campo](size_t r) { return texto(r, campo); };
        const Font fonte = i == 0 || (i == 1 && !lado.passivo) ? kNegrito : kFonte;
        const int coluna = i == 0 ? 1 : 2;
        g.header = [texto, campo, fonte, coluna](const GroupContext& c, double w) {
            return linha(w, texto(c.row, campo), fonte, c.sum(), coluna, kMascara);
        };
        if (lado.cabecalhos[static_cast<size_t>(i)]) {
            auto visivel = regra(lado.cabecalhos[static_cast<size_t>(i)]);
            g.headerVisible = [visivel](const GroupContext& c) { return visivel(c.row); };
        }
        // Continuation pages repeat the assets' NOME1 and NOME2 and the liabilities' NOME1 only.
        g.repeatHeader = i == 0 || (i == 1 && !lado.passivo);
        g.keepTogether = i == 0;
        g.indent = kPasso * (i + 1);
        s.groups.push_back(g);
    }

    s.detail = [&cds, texto](size_t r, double w) {
        Band b(w);
        const double fim = b.paragraph(0, 0.2, std::max(1.0, colunaX(w, 2) - 1), texto(r, "TITCO"), kFonteConta);
        b.text(colunaX(w, 2), 0.2, kColuna - 1, valor(cds.valueAt(static_cast<int>(r), "SALDO").asCurrency(), kMascara),
               kFonteConta, Align::Right);
        b.setMinHeight(std::max(fim + 0.2, kAltura - 0.4));
        return b;
    };
    s.detailVisible = regra(lado.detalhe);
    s.detailIndent = kPasso * 7;

    s.summary = [](const GroupContext& all, double w) {
        Band b(w, kAltura + 2);
        b.rule(colunaX(w, 0), 0.5, w - 1);
        b.place(linha(w, "TOTAL", kNegrito, all.sum(), 0, kMascaraTotal), 0, 1);
        return b;
    };
    return s;
}

}  // namespace

report::Document TFRMBALANCOPATRIMONIAL::relatorio()
{
    const report::EntityHeader h = entidade();
    PageSetup setup;
    setup.title = kTitulo;
    setup.orientation = Orientation::Landscape;
    setup.margin = 6.35;
    setup.previewZoom = PreviewZoom::PageWidth;
    setup.header = [h](const PageInfo& info, double width) { return cabecalho(h, info, width); };
    ReportLayout layout(setup);

    const Lado ativo{&CDSATIVO,
                     false,
                     [this] { return PPDETALHEATIVOBeforePrint(); },
                     {nullptr,
                      [this] { return ppGroupHeaderBand7BeforePrint(); },
                      [this] { return ppGroupHeaderBand8BeforePrint(); },
                      [this] { return ppGroupHeaderBand9BeforePrint(); },
                      [this] { return ppGroupHeaderBand10BeforePrint(); },
                      [this] { return ppGroupHeaderBand12BeforePrint(); }},
                     [this] { return ppGroupFooterBand1BeforePrint(); },
                     "SOMA DO ATIVO REAL LÍQUIDO"};
    const Lado passivo{&CDSPASSIVO,
                       true,
                       [this] { return PPDETALHEPASSIVOBeforePrint(); },
                       {[this] { return ppGroupHeaderBand4BeforePrint(); },
                        [this] { return ppGroupHeaderBand11BeforePrint(); },
                        [this] { return ppGroupHeaderBand13BeforePrint(); },
                        [this] { return ppGroupHeaderBand14BeforePrint(); },
                        [this] { return ppGroupHeaderBand15BeforePrint(); },
                        [this] { return ppGroupHeaderBand16BeforePrint(); }},
                       [this] { return ppGroupFooterBand6BeforePrint(); },
                       "SOMA DO PASSIVO REAL"};

    const double metade = (layout.bodyWidth() - kGap) / 2;
    SideBySide lados = layout.body().split(metade, kGap, 0.5);
    secao(ativo).layout(lados.left);
    secao(passivo).layout(lados.right);
    layout.body().join(lados);
    return layout.finish();
}

void TFRMBALANCOPATRIMONIAL::relatorioPrint()
{
    const report::Document doc = relatorio();
    ui::dialogs().preview(doc);
}

namespace {
std::string campo(const db::ClientDataSet& cds, const char* nome)
{
    return cds.fieldByName(nome).asString();
}
}  // namespace

bool TFRMBALANCOPATRIMONIAL::PPDETALHEATIVOBeforePrint()
{
    return !campo(CDSATIVO, "TITCO").empty();
}

bool TFRMBALANCOPATRIMONIAL::PPDETALHEPASSIVOBeforePrint()
{
    return !campo(CDSPASSIVO, "TITCO").empty();
}

bool TFRMBALANCOPATRIMONIAL::ppGroupHeaderBand7BeforePrint()
{
    const std::string nome2 = campo(CDSATIVO, "NOME2");
    return !nome2.empty() && nome2 != ".";
}

bool TFRMBALANCOPATRIMONIAL::ppGroupHeaderBand8BeforePrint()
{
    return !campo(CDSATIVO, "NOME3").empty();
}

bool TFRMBALANCOPATRIMONIAL::ppGroupHeaderBand9BeforePrint()
{
    return !campo(CDSATIVO, "NOME4").empty();
}

bool TFRMBALANCOPATRIMONIAL::ppGroupHeaderBand10BeforePrint()
{
    const std::string nome5 = campo(CDSATIVO, "NOME5");
    return !nome5.empty() && nome5 != campo(CDSATIVO, "NOME4");
}

bool TFRMBALANCOPATRIMONIAL::ppGroupHeaderBand12BeforePrint()
{
    const std::string nome6 = campo(CDSATIVO, "NOME6");
    return !nome6.empty() && nome6 != campo(CDSATIVO, "NOME5");
}

bool TFRMBALANCOPATRIMONIAL::ppGroupHeaderBand4BeforePrint()
{
    return campo(CDSPASSIVO, "NOME1") != ".";
}

bool TFRMBALANCOPATRIMONIAL::ppGroupHeaderBand11BeforePrint()
{
    const std::string nome2 = campo(CDSPASSIVO, "NOME2");
    return !nome2.empty() && nome2 != ".";
}

bool TFRMBALANCOPATRIMONIAL::ppGroupHeaderBand13BeforePrint()
{
    const std::string nome3 = campo(CDSPASSIVO, "NOME3");
    return !nome3.empty() && nome3 != campo(CDSPASSIVO, "NOME2");
}

bool TFRMBALANCOPATRIMONIAL::ppGroupHeaderBand14BeforePrint()
{
    const std::string nome4 = campo(CDSPASSIVO, "NOME4");
    return !nome4.empty() && nome4 != campo(CDSPASSIVO, "NOME3");
}

bool TFRMBALANCOPATRIMONIAL::ppGroupHeaderBand15BeforePrint()
{
    return !campo(CDSPASSIVO, "NOME5").empty();
}

bool TFRMBALANCOPATRIMONIAL::ppGroupHeaderBand16BeforePrint()
{
    return !campo(CDSPASSIVO, "NOME6").empty();
}

bool TFRMBALANCOPATRIMONIAL::ppGroupFooterBand1BeforePrint()
{
    return campo(CDSATIVO, "TOT") == "1";
}

bool TFRMBALANCOPATRIMONIAL::ppGroupFooterBand6BeforePrint()
{
    return campo(CDSPASSIVO, "TOT") == "1";
}
