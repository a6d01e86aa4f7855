// The report of the statement of patrimonial variations: active variations on the left half, passive ones
// on the right, each half with its groups, their sums computed ahead, its totals, paginating on its own.
#include <algorithm>
#include <memory>

#include "app/udmPrev.h"
#include "platform/report/EntityHeader.h"
#include "platform/report/NumberFormat.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/Section.h"
#include "platform/report/TextMetrics.h"
#include "platform/ui/Dialogs.h"
#include "statements/UBALANCOECONOMICO15.h"

using namespace report;

namespace {

const char* const kTitulo = "ANEXO 15- DEMONSTRATIVO DAS VARIAÇÕES PATRIMONIAIS DO RPPS";
const char* const kMascara = "#,0.00;-#,0.00";
const char* const kMascaraTotal = "#,0.00;(#,0.00)";

const Font kFonte{"Arial", 7};
const Font kNegrito{"Arial", 7, true};
const Font kFonteTitulo{"Arial", 10, true};

const double kGap = 4;      // between the two halves
const double kColuna = 22;  // width of an amount column
const double kPasso = 3;    // indentation of one level
const double kAltura = 2.9; // height of a caption line

// Amount columns from the right edge: 0 the outer (GRUPO and totals), 1 the middle (NOME1), 2 the inner
// (NOME2 and the detail lines).
double colunaX(double width, int coluna)
{
    return width - kColuna * (coluna + 1);
}

// A caption and an amount in one of the three columns. The caption takes the room left of its amount and
// wraps there, so that a long caption prints whole.
Band linha(double width, const std::string& legenda, const Font& fonte, Currency soma, int coluna,
           const char* mascara)
{
    Band b(width, kAltura);
    const double fim = b.paragraph(0, 0.05, std::max(1.0, colunaX(width, coluna) - 1), legenda, fonte);
    b.text(colunaX(width, coluna), 0.05, kColuna - 1, formatMask(soma, mascara), fonte, Align::Right);
    b.setMinHeight(std::max(kAltura, fim + 0.05));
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
    b.text(0, y + 0.5, metade, "V A R I Ç Õ E S   A T I V A S", kNegrito, Align::Center);
    b.text(direita, y + 0.5, metade, "V A R I A Ç Õ E S   P A S S I V A S", kNegrito, Align::Center);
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
    bool passiva;
    std::function<bool()> detalhe;    // detail band rule
    std::function<bool()> nome2;      // NOME2 header rule
    const bool* sublinhado;           // the underline of the NOME2 header, set by its rule
    std::function<bool()> rodapeTot;  // TOT footer rule
    const char* legendaTot;
    const char* mascaraTot;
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
    const Font legenda = lado.passiva ? kFonte : kNegrito;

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
    const std::string legendaTot = lado.legendaTot;
    const char* mascaraTot = lado.mascaraTot;
    tot.footer = [legendaTot, mascaraTot](const GroupContext& g, double w) {
        Band b(w, kAltura + 1.5);
        b.rule(colunaX(w, 0), 0.3, w - 1);
        b.place(linha(w, legendaTot, kNegrito, g.sum(), 0, mascaraTot), 0, 0.8);
        return b;
    };
    tot.repeatHeader = false;

    Group grupo;
    grupo.key = [texto](size_t r) { return texto(r, "GRUPO"); };
    grupo.header = [texto](const GroupContext& g, double w) {
        return linha(w, texto(g.row, "GRUPO"), kNegrito, g.sum(), 0, kMascara);
    };
    grupo.footer = [](const GroupContext&, double w) { return Band(w, 1.2); };
    // A continuation page repeats the left side's GRUPO header only.
    grupo.repeatHeader = !lado.passiva;

    Group nome1;
    nome1.key = [texto](size_t r) { return texto(r, "NOME1"); };
    nome1.header = [texto, legenda](const GroupContext& g, double w) {
        return linha(w, texto(g.row, "NOME1"), legenda, g.sum(), 1, kMascara);
    };
    nome1.indent = kPasso;

    Group nome2;
    nome2.key = [texto](size_t r) { return texto(r, "NOME2"); };
    auto visivelNome2 = regra(lado.nome2);
    nome2.headerVisible = [visivelNome2](const GroupContext& g) { return visivelNome2(g.row); };
    const bool* sublinhado = lado.sublinhado;
    nome2.header = [texto, legenda, visivelNome2, sublinhado](const GroupContext& g, double w) {
        visivelNome2(g.row);
        Band b = linha(w, texto(g.row, "NOME2"), legenda, g.sum(), 2, kMascara);
        if (*sublinhado) {
            const double y = b.height();
            b.rule(colunaX(w, 2), y, colunaX(w, 1) - 1);
            b.setMinHeight(y + 0.6);
        }
        return b;
    };
    // Headers wait to be kept with the band that follows them. The header of a line without details is
    // the line itself: an empty footer places the waiting headers once each NOME2 group is done, so that
    // they do not pile up into one block that moves to the next page.
    nome2.footer = [](const GroupContext&, double w) { return Band(w, 0); };
    nome2.keepTogether = true;
    nome2.indent = kPasso * 2;

    s.groups = {tot, grupo, nome1, nome2};

    s.detail = [&cds, texto](size_t r, double w) {
        return linha(w, texto(r, "NOME3"), kFonte, cds.valueAt(static_cast<int>(r), "SALDO").asCurrency(), 2,
                     kMascara);
    };
    s.detailVisible = regra(lado.detalhe);
    s.detailIndent = kPasso * 3;

    s.summary = [](const GroupContext& all, double w) {
        Band b(w, kAltura + 2);
        b.rule(colunaX(w, 0), 0.5, w - 1);
        b.place(linha(w, "TOTAL", kNegrito, all.sum(), 0, kMascaraTotal), 0, 1);
        return b;
    };
    return s;
}

}  // namespace

report::Document TFRMBALANCOECONOMICO::relatorio()
{
    const report::EntityHeader h = entidade();
    PageSetup setup;
    setup.title = kTitulo;
    setup.orientation = Orientation::Landscape;
    setup.margin = 6.35;
    setup.previewZoom = PreviewZoom::PageWidth;
    setup.header = [h](const PageInfo& info, double width) { return cabecalho(h, info, width); };
    ReportLayout layout(setup);

    const Lado ativas{&CDSATIVO,
                      false,
                      [this] { return PPDETALHEATIVOBeforePrint(); },
                      [this] { return ppGroupHeaderBand7BeforePrint(); },
                      &LINHA1,
                      [this] { return ppGroupFooterBand1BeforePrint(); },
                      "TOTAL DAS VARIAÇÕES ATIVAS",
                      kMascaraTotal};
    const Lado passivas{&CDSPASSIVO,
                        true,
                        [this] { return PPDETALHEPASSIVOBeforePrint(); },
                        [this] { return ppGroupHeaderBand8BeforePrint(); },
                        &LINHA2,
                        [this] { return ppGroupFooterBand6BeforePrint(); },
                        "TOTAL DAS VARIAÇÕES PASSIVAS",
                        kMascara};

    const double metade = (layout.bodyWidth() - kGap) / 2;
    SideBySide lados = layout.body().split(metade, kGap, 0.5);
    secao(ativas).layout(lados.left);
    secao(passivas).layout(lados.right);
    layout.body().join(lados);
    return layout.finish();
}

void TFRMBALANCOECONOMICO::relatorioPrint()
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

bool TFRMBALANCOECONOMICO::PPDETALHEATIVOBeforePrint()
{
    return campo(CDSATIVO, "NOME3") != ".";
}

bool TFRMBALANCOECONOMICO::PPDETALHEPASSIVOBeforePrint()
{
    return campo(CDSPASSIVO, "NOME3") != ".";
}

bool TFRMBALANCOECONOMICO::ppGroupHeaderBand7BeforePrint()
{
    LINHA1 = campo(CDSATIVO, "NOME3") != ".";
    return campo(CDSATIVO, "NOME2") != ".";
}

bool TFRMBALANCOECONOMICO::ppGroupHeaderBand8BeforePrint()
{
    LINHA2 = campo(CDSPASSIVO, "NOME3") != ".";
    return campo(CDSPASSIVO, "NOME2") != ".";
}

bool TFRMBALANCOECONOMICO::ppGroupFooterBand1BeforePrint()
{
    return campo(CDSATIVO, "TOT") == "1";
}

bool TFRMBALANCOECONOMICO::ppGroupFooterBand6BeforePrint()
{
    return campo(CDSPASSIVO, "TOT") == "1";
}
