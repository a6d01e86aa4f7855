// The report of the balance sheet: assets on the left half, liabilities and net worth on the right, each
// half with its groups, drill-down titles and totals, paginating on its own.
#include <algorithm>

#include "platform/report/NumberFormat.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/Section.h"
#include "platform/report/TextMetrics.h"
#include "platform/ui/Dialogs.h"
#include "statements/AnnualStatementCommon.h"
#include "statements/UBALANCOPATRIMONIAL14.h"

using namespace report;

namespace {

// Used both in the page heading and in the landscape setup.
const char* const kTitulo = "ANEXO 14- BALANÇO PATRIMONIAL DO RPPS";
// In both masks the part after the semicolon formats negatives: plain amounts get a minus sign,
// while totals and the real sums get parentheses.
const char* const kMascara = "#,0.00;-#,0.00";
const char* const kMascaraTotal = "#,0.00;(#,0.00)";

const Font kFonte{"Roman 20cpi", 7};
const Font kNegrito{"Roman 20cpi", 7, true};
// Half a point smaller, used for the account titles of detail rows.
const Font kFonteConta{"Roman 20cpi", 6.5};
const Font kFonteTitulo{"Arial", 10, true};

const double kColuna = 26;       // width of an amount column
const double kPasso = 3;         // indentation of one level
const double kAltura = 3.4;      // height of a caption line
const double kFolga = 2;         // room between a caption and its amount

// Amount columns from the right edge: 0 the outer (groups and totals), 1 the middle (NOME1), 2 the inner.
double colunaX(double width, int coluna)
{
    // Example: width 190 puts column 0 at 164, column 1 at 138 and column 2 at 112.
    return width - kColuna * (coluna + 1);
}

std::string valor(Currency c, const char* mascara)
{
    return formatMask(c, mascara);
}

// A caption and its amount, right-aligned in one of the three columns. The caption takes what its line
// leaves free, up to its amount, and wraps there; a wrapped caption makes the line higher, pushing the lines
// below it down.
double legendaEValor(Band& b, const std::string& legenda, const std::string& quantia, const Font& fonte, int coluna)
{
    // The amount ends 1 unit inside its column's right edge. The caption box stops kFolga before
    // the amount and is never narrower than 1. Example with width 190, column 0 and an amount 15
    // wide: the right edge is at 189, the amount starts at 174, and the caption is 172 wide.
    const double direita = colunaX(b.width(), coluna) + kColuna - 1;
    const double largura = textWidth(quantia, fonte);
    const double fim = b.paragraph(0, 0.2, std::max(1.0, direita - largura - kFolga), legenda, fonte);
    b.text(direita - largura, 0.2, largura, quantia, fonte, Align::Right);
    // Callers size their band from this value.
    return fim;
}

Band linha(double width, const std::string& legenda, const Font& fonte, Currency soma, int coluna,
           const char* mascara)
{
    Band b(width, kAltura);
    const double fim = legendaEValor(b, legenda, valor(soma, mascara), fonte, coluna);
    // The band is at least kAltura high, or 0.3 below where the caption ends when it wraps
    // further.
    b.setMinHeight(std::max(kAltura, fim + 0.3));
    return b;
}

// A bold caption with its amount in the outer column.
Band linhaExterna(double width, const std::string& legenda, Currency soma, const char* mascara)
{
    return linha(width, legenda, kNegrito, soma, 0, mascara);
}

Band cabecalho(const report::EntityHeader& h, const PageInfo& info, double width)
{
    const annual::PageHeading topo{kTitulo, kFonteTitulo, kFonte, 40, "A T I V O  ", "P A S S I V O", kNegrito};
    return annual::TitleAndValueHeader(h, info, width, topo, kAltura, kColuna, kNegrito);
}

// What differs between the two halves.
struct Lado {
    db::ClientDataSet* cds;
    bool passivo;
    std::function<bool()> detalhe;
    std::vector<std::function<bool()>> cabecalhos;  // NOME1 to NOME6; empty: always printed
    std::function<bool()> rodapeTot;
    // The caption of the real-sum band, which prints under the rule rodapeTot.
    const char* somaReal;
};

Section secao(const Lado& lado)
{
    db::ClientDataSet& cds = *lado.cds;
    // Both lambdas capture the form's table by reference, so that table must outlive the section.
    auto texto = [&cds](size_t row, const char* campo) { return annual::TextAt(cds, row, campo); };
    auto regra = [&cds](const std::function<bool()>& r) { return annual::RuleAtRow(cds, r); };

    const annual::HalfFrame moldura{.line = linhaExterna,
                                    .lineHeight = kAltura,
                                    .columnWidth = kColuna,
                                    .amountMask = kMascara,
                                    .totalMask = kMascaraTotal,
                                    .realSumCaption = lado.somaReal,
                                    .realSumMask = kMascaraTotal,
                                    .realSumRule = lado.rodapeTot,
                                    .repeatGrupo = !lado.passivo};
    Section s = annual::FramedHalf(cds, moldura);

    const char* campos[] = {"NOME1", "NOME2", "NOME3", "NOME4", "NOME5", "NOME6"};
    for (int i = 0; i < 6; ++i) {
        const char* campo = campos[i];
        Group g;
        g.key = [texto, campo](size_t r) { return texto(r, campo); };
        // NOME1 is bold on both halves and NOME2 on the assets only. NOME1 sits in the middle
        // column and every deeper title in the inner one.
        const Font fonte = i == 0 || (i == 1 && !lado.passivo) ? kNegrito : kFonte;
        const int coluna = i == 0 ? 1 : 2;
        // The header's amount is the group's sum from GroupContext, masked with kMascara.
        g.header = [texto, campo, fonte, coluna](const GroupContext& c, double w) {
            return linha(w, texto(c.row, campo), fonte, c.sum(), coluna, kMascara);
        };
        // cabecalhos is read at indexes 0 to 5, so each Lado must carry six entries; a null entry
        // leaves headerVisible unset.
        if (lado.cabecalhos[static_cast<size_t>(i)]) {
            auto visivel = regra(lado.cabecalhos[static_cast<size_t>(i)]);
            g.headerVisible = [visivel](const GroupContext& c) { return visivel(c.row); };
        }
        // Continuation pages repeat the assets' NOME1 and NOME2 and the liabilities' NOME1 only.
        g.repeatHeader = i == 0 || (i == 1 && !lado.passivo);
        g.keepTogether = i == 0;
        // Indentation grows by kPasso per level: NOME1 at 3, NOME6 at 18 and detail rows at 21.
        g.indent = kPasso * (i + 1);
        s.groups.push_back(g);
    }

    s.detail = [&cds, texto](size_t r, double w) {
        Band b(w);
        // Detail rows read SALDO straight from row r rather than from a group sum.
        const std::string saldo = valor(cds.valueAt(static_cast<int>(r), "SALDO").asCurrency(), kMascara);
        const double fim = legendaEValor(b, texto(r, "TITCO"), saldo, kFonteConta, 2);
        // At least 3.0 high (kAltura - 0.4), which is tighter than group lines.
        b.setMinHeight(std::max(fim + 0.2, kAltura - 0.4));
        return b;
    };
    // The detail band prints only when TITCO is filled, which insere does only on level-7
    // drill-down rows.
    s.detailVisible = regra(lado.detalhe);
    s.detailIndent = kPasso * 7;
    return s;
}

}  // namespace

report::Document TFRMBALANCOPATRIMONIAL::relatorio()
{
    ReportLayout layout(annual::LandscapeSetup(kTitulo, cabecalho));

    // The first assets rule is null, so the assets' NOME1 header always prints.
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
    // Rules follow cabecalhos order: Band4 for NOME1, then Band11, 13, 14, 15 and 16 for NOME2 to
    // NOME6.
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

    // The assets section is laid out first, then the liabilities.
    annual::LayOutHalves(layout, secao(ativo), secao(passivo), 0.5);
    return layout.finish();
}

void TFRMBALANCOPATRIMONIAL::relatorioPrint()
{
    report::Document doc = relatorio();
    // EXERCICIO is set by FormCreate, which must have run for the name to carry the year.
    doc.fileName = "Anexo 14 - Balanço Patrimonial " + EXERCICIO;
    ui::dialogs().preview(doc);
}

bool TFRMBALANCOPATRIMONIAL::PPDETALHEATIVOBeforePrint()
{
    // Both detail rules test TITCO, the same field the detail band prints.
    return !annual::CurrentText(CDSATIVO, "TITCO").empty();
}

bool TFRMBALANCOPATRIMONIAL::PPDETALHEPASSIVOBeforePrint()
{
    return !annual::CurrentText(CDSPASSIVO, "TITCO").empty();
}

bool TFRMBALANCOPATRIMONIAL::ppGroupHeaderBand7BeforePrint()
{
    const std::string nome2 = annual::CurrentText(CDSATIVO, "NOME2");
    // A "." marks a single line with no second caption, as for DIFERIDO.
    return !nome2.empty() && nome2 != ".";
}

bool TFRMBALANCOPATRIMONIAL::ppGroupHeaderBand8BeforePrint()
{
    return !annual::CurrentText(CDSATIVO, "NOME3").empty();
}

bool TFRMBALANCOPATRIMONIAL::ppGroupHeaderBand9BeforePrint()
{
    return !annual::CurrentText(CDSATIVO, "NOME4").empty();
}

bool TFRMBALANCOPATRIMONIAL::ppGroupHeaderBand10BeforePrint()
{
    const std::string nome5 = annual::CurrentText(CDSATIVO, "NOME5");
    // Hides the level-5 title when it repeats the level-4 one, so an account titled like its
    // parent prints once. Band12 does the same for level 6 against level 5.
    return !nome5.empty() && nome5 != annual::CurrentText(CDSATIVO, "NOME4");
}

bool TFRMBALANCOPATRIMONIAL::ppGroupHeaderBand12BeforePrint()
{
    const std::string nome6 = annual::CurrentText(CDSATIVO, "NOME6");
    return !nome6.empty() && nome6 != annual::CurrentText(CDSATIVO, "NOME5");
}

bool TFRMBALANCOPATRIMONIAL::ppGroupHeaderBand4BeforePrint()
{
    // Among the liabilities lines, only RESULTADO DE EXERCÍCIOS FUTUROS has NOME1 ".".
    return annual::CurrentText(CDSPASSIVO, "NOME1") != ".";
}

bool TFRMBALANCOPATRIMONIAL::ppGroupHeaderBand11BeforePrint()
{
    const std::string nome2 = annual::CurrentText(CDSPASSIVO, "NOME2");
    return !nome2.empty() && nome2 != ".";
}

bool TFRMBALANCOPATRIMONIAL::ppGroupHeaderBand13BeforePrint()
{
    const std::string nome3 = annual::CurrentText(CDSPASSIVO, "NOME3");
    // On the liabilities, levels 3 and 4 are compared with the level above, while levels 5 and 6
    // only need to be filled; the assets do the opposite.
    return !nome3.empty() && nome3 != annual::CurrentText(CDSPASSIVO, "NOME2");
}

bool TFRMBALANCOPATRIMONIAL::ppGroupHeaderBand14BeforePrint()
{
    const std::string nome4 = annual::CurrentText(CDSPASSIVO, "NOME4");
    return !nome4.empty() && nome4 != annual::CurrentText(CDSPASSIVO, "NOME3");
}

bool TFRMBALANCOPATRIMONIAL::ppGroupHeaderBand15BeforePrint()
{
    return !annual::CurrentText(CDSPASSIVO, "NOME5").empty();
}

bool TFRMBALANCOPATRIMONIAL::ppGroupHeaderBand16BeforePrint()
{
    return !annual::CurrentText(CDSPASSIVO, "NOME6").empty();
}

bool TFRMBALANCOPATRIMONIAL::ppGroupFooterBand1BeforePrint()
{
    // The real-sum band follows rows with TOT "1"; compensated lines and the net-worth line carry
    // "2".
    return annual::CurrentText(CDSATIVO, "TOT") == "1";
}

bool TFRMBALANCOPATRIMONIAL::ppGroupFooterBand6BeforePrint()
{
    return annual::CurrentText(CDSPASSIVO, "TOT") == "1";
}
