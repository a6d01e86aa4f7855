// The report of the statement of patrimonial variations: active variations on the left half, passive ones
// on the right, each half with its groups, their sums computed ahead, its totals, paginating on its own.
#include <algorithm>

#include "platform/report/NumberFormat.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/Section.h"
#include "platform/report/TextMetrics.h"
#include "platform/ui/Dialogs.h"
#include "statements/AnnualStatementCommon.h"
#include "statements/UBALANCOECONOMICO15.h"

using namespace report;

namespace {

const char* const kTitulo = "ANEXO 15- DEMONSTRATIVO DAS VARIAÇÕES PATRIMONIAIS DO RPPS";
const char* const kMascara = "#,0.00;-#,0.00";
const char* const kMascaraTotal = "#,0.00;(#,0.00)";

const Font kFonte{"Arial", 7};
const Font kNegrito{"Arial", 7, true};
const Font kFonteTitulo{"Arial", 10, true};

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

// A bold caption with its amount in the outer column.
Band linhaExterna(double width, const std::string& legenda, Currency soma, const char* mascara)
{
    return linha(width, legenda, kNegrito, soma, 0, mascara);
}

Band cabecalho(const report::EntityHeader& h, const PageInfo& info, double width)
{
    const annual::PageHeading topo{kTitulo, kFonteTitulo, kFonte, 40, "V A R I Ç Õ E S   A T I V A S",
                                   "V A R I A Ç Õ E S   P A S S I V A S", kNegrito};
    return annual::TitleAndValueHeader(h, info, width, topo, kAltura, kColuna, kNegrito);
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
    auto texto = [&cds](size_t row, const char* campo) { return annual::TextAt(cds, row, campo); };
    auto regra = [&cds](const std::function<bool()>& r) { return annual::RuleAtRow(cds, r); };
    const Font legenda = lado.passiva ? kFonte : kNegrito;

    // A continuation page repeats the left side's GRUPO header only.
    const annual::HalfFrame moldura{.line = linhaExterna,
                                    .lineHeight = kAltura,
                                    .columnWidth = kColuna,
                                    .amountMask = kMascara,
                                    .totalMask = kMascaraTotal,
                                    .realSumCaption = lado.legendaTot,
                                    .realSumMask = lado.mascaraTot,
                                    .realSumRule = lado.rodapeTot,
                                    .repeatGrupo = !lado.passiva};
    Section s = annual::FramedHalf(cds, moldura);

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

    s.groups.push_back(nome1);
    s.groups.push_back(nome2);

    s.detail = [&cds, texto](size_t r, double w) {
        return linha(w, texto(r, "NOME3"), kFonte, cds.valueAt(static_cast<int>(r), "SALDO").asCurrency(), 2,
                     kMascara);
    };
    s.detailVisible = regra(lado.detalhe);
    s.detailIndent = kPasso * 3;
    return s;
}

}  // namespace

report::Document TFRMBALANCOECONOMICO::relatorio()
{
    ReportLayout layout(annual::LandscapeSetup(kTitulo, cabecalho));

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

    annual::LayOutHalves(layout, secao(ativas), secao(passivas), 0.5);
    return layout.finish();
}

void TFRMBALANCOECONOMICO::relatorioPrint()
{
    report::Document doc = relatorio();
    doc.fileName = "Anexo 15 - Variações Patrimoniais " + EXERCICIO;
    ui::dialogs().preview(doc);
}

bool TFRMBALANCOECONOMICO::PPDETALHEATIVOBeforePrint()
{
    return annual::CurrentText(CDSATIVO, "NOME3") != ".";
}

bool TFRMBALANCOECONOMICO::PPDETALHEPASSIVOBeforePrint()
{
    return annual::CurrentText(CDSPASSIVO, "NOME3") != ".";
}

bool TFRMBALANCOECONOMICO::ppGroupHeaderBand7BeforePrint()
{
    LINHA1 = annual::CurrentText(CDSATIVO, "NOME3") != ".";
    return annual::CurrentText(CDSATIVO, "NOME2") != ".";
}

bool TFRMBALANCOECONOMICO::ppGroupHeaderBand8BeforePrint()
{
    LINHA2 = annual::CurrentText(CDSPASSIVO, "NOME3") != ".";
    return annual::CurrentText(CDSPASSIVO, "NOME2") != ".";
}

bool TFRMBALANCOECONOMICO::ppGroupFooterBand1BeforePrint()
{
    return annual::CurrentText(CDSATIVO, "TOT") == "1";
}

bool TFRMBALANCOECONOMICO::ppGroupFooterBand6BeforePrint()
{
    return annual::CurrentText(CDSPASSIVO, "TOT") == "1";
}
