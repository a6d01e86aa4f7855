/*
 * Builds the parts the bimonthly annex reports put together: the file name, the period label, the
 * entity header, the page header and footer bands, the identification and representative blocks,
 * and the sections of two monthly amounts. Each block helper takes a y and returns the y under
 * what it drew, so a caller can stack blocks down a band. When fields sit side by side, the taller
 * one decides where the next row starts. Lookups and line readers close and reopen their data set
 * before reading. The title, detail and section functions keep references to the lines vector, so
 * it must outlive the layout that calls them.
 */
#include "statements/BimonthlyAnnexReport.h"

#include <QComboBox>
#include <algorithm>
#include <memory>

#include "app/uPrincipalPrev.h"
#include "app/AmountOnLine.h"
#include "app/udmPrev.h"
#include "platform/report/NumberFormat.h"
#include "platform/report/TextMetrics.h"
#include "statements/BimonthlyAnnexForm.h"

namespace bimonthly {

using report::Align;
using report::Band;

namespace {

// The font of "Página n de m" in the page header: Arial 10, larger than the 8-point kTexto and
// kNegrito used for everything else.
const report::Font kPaginas{"Arial", 10};
// The mask that amount() passes to report::formatMask, so every printed amount uses the same
// format.
const char* const kMascara = "#,0.00";

// There is one label per bimester, in calendar order. periodLabel indexes this table only after
// checking that the index is between 0 and 5.
const char* const kPeriodos[] = {
    "PERIODO: JANEIRO E FEVEREIRO", "PERIODO: MARÇO E ABRIL",      "PERIODO: MAIO E JUNHO",
    "PERIODO: JULHO E AGOSTO",      "PERIODO: SETEMBRO E OUTUBRO", "PERIODO: NOVEMBRO E DEZEMBRO",
};

// The amount columns: the first month's right edge 40 mm left of the second's.
constexpr double kLarguraValor = 36;
// Returns the x of the first amount column's right edge. With a width of 190, this gives 150, so
// the first 36-wide column spans 114 to 150 and the second spans 154 to 190, with a 4 mm gap
// between them.
double valor1Direita(double largura)
{
    return largura - 40;
}

}  // namespace

// Bimestre is printed as given, without a range check. The year comes from dmPrev->RETORNA_MEXER
// each time the name is built.
std::string reportFileName(const std::string& Annex, int Bimestre)
{
    return Annex + " - " + std::to_string(Bimestre) + "º bimestre " + dmPrev->RETORNA_MEXER();
}

// Any index outside 0..5 gives an empty label instead of reading past the table. This includes -1,
// which a QComboBox reports when nothing is selected.
std::string periodLabel(int Indice)
{
    return Indice >= 0 && Indice < 6 ? kPeriodos[Indice] : std::string();
}

// The logo bytes are copied into a shared, immutable buffer. The header, and every page-header
// function that captures it, can then keep them alive without depending on the caller's vector.
report::EntityHeader entityHeader(const std::vector<unsigned char>& Logo, const std::string& ShowLogo)
{
    const ::EntityHeader cliente = dmPrev->ppCliente();
    report::EntityHeader cabecalho;
    cabecalho.name = cliente.CLNT1;
    cabecalho.address = cliente.ENDERE;
    cabecalho.city = cliente.CID;
    cabecalho.taxNumber = cliente.CGC;
    cabecalho.year = cliente.MEXER;
    cabecalho.logo = std::make_shared<const std::vector<unsigned char>>(Logo);
    cabecalho.showLogo = ShowLogo;
    return cabecalho;
}

AmountReportStart startAmountReport(int M, const BimonthlyAnnexForm* Form)
{
    AmountReportStart p;
    // With the main window present, the period follows its bimester list and M is ignored for the
    // period. Without the window, bimester M maps to index M - 1, so bimester 1 gives "PERIODO:
    // JANEIRO E FEVEREIRO".
    p.peri = periodLabel(PrincipalPrev ? PrincipalPrev->cbBim->currentIndex() : M - 1);
    const ReportLogo logo = dmPrev->ppLogo();
    const std::string ano = dmPrev->RETORNA_MEXER();
    std::pair<QString, QString> titulos = bimonthlyMonthTitles(M);
    // An open form's column titles replace the month names of M. This way the printed titles match
    // what the grid showed.
    if (Form) titulos = {Form->ColumnTitle(1), Form->ColumnTitle(2)};
    // Each title gets "/" and the exercise year appended, for example a month title followed by
    // "/" and the year.
    p.M1 = titulos.first.toStdString() + "/" + ano;
    p.M2 = titulos.second.toStdString() + "/" + ano;
    p.cabecalho = entityHeader(logo.LOGO, logo.MOSTRA);
    return p;
}

// The returned function captures Geral by reference, so the data set must outlive the function. It
// always reads row 0, and on an empty data set every field comes back as "".
Lookup firstRow(db::ClientDataSet& Geral)
{
    Geral.close();
    Geral.open();
    return [&Geral](const std::string& campo) {
        return Geral.isEmpty() ? std::string() : Geral.valueAt(0, campo).asString();
    };
}

std::function<Band(const report::PageInfo&, double)> pageHeader(report::EntityHeader Header,
                                                                std::vector<std::string> TitleLines,
                                                                std::string Period, bool RuleBelow)
{
    // The lambda owns moved copies of the header, titles and period, because it runs for each page
    // long after the call has returned.
    return [Header = std::move(Header), TitleLines = std::move(TitleLines), Period = std::move(Period),
            RuleBelow](const report::PageInfo& info, double largura) {
        Band b(largura);
        const report::EntityBlock bloco = report::drawEntityHeader(b, Header);
        // The title lines and period use whatever width remains to the right of the entity block.
        // Each line starts at the bottom of the one before it.
        const double w = largura - bloco.textLeft;
        double y = bloco.textBottom;
        for (const std::string& linha : TitleLines) y = b.text(bloco.textLeft, y, w, linha, kNegrito).bottom();
        // The period stops 50 mm short of the right edge. The page counter is printed in that
        // space on the same y.
        b.text(bloco.textLeft, y, w - 50, Period, kNegrito);
        const double fim = b.text(largura - 50, y, 50, report::pageText("Página {n} de {m}", info), kPaginas,
                                  Align::Right)
                               .bottom();
        // The rule and the band's height go under whichever is lower: the page counter or the
        // entity block. The rule sits 1 below it and the band ends 2 below it, so the rule stays
        // inside the band.
        if (RuleBelow) b.rule(0, std::max(fim, bloco.bottom) + 1, largura, 0.5);
        b.setMinHeight(std::max(fim, bloco.bottom) + 2);
        return b;
    };
}

Band pageFooter(const report::PageInfo&, double Width)
{
    // The band is 2 high and carries one 0.5 rule at y 1.
    Band b(Width, 2);
    b.rule(0, 1, Width, 0.5);
    return b;
}

double field(Band& b, double x, double y, const std::string& Label, const std::string& Text, double Width)
{
    // The label gets its measured width plus a 1.5 gap, and the value wraps in what is left.
    // Clamping to 1 keeps the width positive when a label is wider than the field. The function
    // returns the lower of the two bottoms.
    const double w = report::textWidth(Label, kTexto) + 1.5;
    const double fim = b.text(x, y, w, Label, kTexto).bottom();
    return std::max(fim, b.paragraph(x + w, y, std::max(1.0, Width - w), Text, kTexto));
}

double blockHeading(Band& b, double y, double Width, const std::string& Title)
{
    // The text sits 0.5 below the top rule. The value returned is 0.5 below the lower rule, which
    // is where the next content starts.
    b.rule(0, y, Width);
    y = b.text(0, y + 0.5, Width, Title, kNegrito).bottom();
    b.rule(0, y, Width);
    return y + 0.5;
}

double addressLines(Band& b, double y, double Width, const Lookup& Geral, const std::string& Prefix,
                    const char* const (&Labels)[3])
{
    // The three columns start at 0, at Width - 80 and at Width - 55, and each field stops 2 short
    // of the next column. With Width 190, the name gets 108, the state 23 and the tax number 55.
    const double xUF = Width - 80, xCNPJ = Width - 55;
    // A line that wraps pushes the next one down.
    y = std::max({field(b, 0, y, Labels[0], Geral(Prefix + "NOME"), xUF - 2),
                  field(b, xUF, y, Labels[1], Geral(Prefix + "UF"), xCNPJ - xUF - 2),
                  field(b, xCNPJ, y, Labels[2], Geral(Prefix + "CNPJ"), Width - xCNPJ)});
    // The second row puts the address across the first two columns and the CEP under the tax
    // number.
    return std::max(field(b, 0, y, "Endereço:", Geral(Prefix + "ENDER"), xCNPJ - 2),
                    field(b, xCNPJ, y, "CEP:", Geral(Prefix + "CEP"), Width - xCNPJ));
}

double contactLines(Band& b, double y, double Width, const Lookup& Geral, const std::string& Prefix)
{
    const double xCNPJ = Width - 55;
    // The layout has three rows: name and CPF, then the position across the full width, then the
    // area code (width 30) beside the phone, which starts at 32 (width 60).
    y = std::max(field(b, 0, y, "Nome:", Geral(Prefix + "LEGAL"), xCNPJ - 2),
                 field(b, xCNPJ, y, "CPF:", Geral(Prefix + "CPF"), Width - xCNPJ));
    y = field(b, 0, y, "Cargo:", Geral(Prefix + "CARGO"), Width);
    return std::max(field(b, 0, y, "DDD:", Geral(Prefix + "DDD"), 30),
                    field(b, 32, y, "Fone:", Geral(Prefix + "FONE"), 60));
}

double representative(Band& b, double Width, const std::string& Title, const Lookup& Geral,
                      const std::string& Prefix)
{
    const double xUF = Width - 80;
    const double h = report::lineHeight(kTexto);
    // The heading starts 0.5 below the band's top, and the contact lines follow directly under it.
    double y = contactLines(b, blockHeading(b, 0.5, Width, Title), Width, Geral, Prefix);
    const double fim = field(b, 0, y, "Correio Eletrônico:", Geral(Prefix + "EMAIL"), xUF - 2);
    const double assinatura = report::textWidth("Assinatura:", kTexto) + 1.5;
    // The signature label and its line share the e-mail's row in the state column. The rule is
    // drawn a little above the bottom of one text line.
    b.text(xUF, y, assinatura, "Assinatura:", kTexto);
    b.rule(xUF + assinatura, y + h - 0.5, Width, 0.5);
    // The closing rule goes 1 below whichever is lower: the e-mail (which may wrap) or one line of
    // text.
    y = std::max(fim, y + h) + 1;
    b.rule(0, y, Width);
    return y;
}

std::vector<AmountLine> amountLines(db::ClientDataSet& ds)
{
    ds.close();
    ds.open();
    std::vector<AmountLine> out;
    // Each record, in data-set order, is handed to amountsOfLine with its description and a
    // builder that reads VALOR1 and VALOR2 from that same row.
    for (int r = 0; r < ds.recordCount(); ++r) {
        const std::string descr = ds.valueAt(r, "DESCR").asString();
        out.push_back(amountsOfLine(descr, [&] {
            return AmountLine{descr, ds.valueAt(r, "VALOR1").asCurrency(), ds.valueAt(r, "VALOR2").asCurrency()};
        }));
    }
    return out;
}

std::string amount(Currency c)
{
    return report::formatMask(c, kMascara);
}

std::function<Band(double)> amountTitle(const std::string& Legend, const std::string& V1, const std::string& V2)
{
    // The legend, titles and widths are captured by value. The legend's width leaves room for both
    // amount columns.
    return [=](double largura) {
        Band b(largura);
        b.rule(0, 0.5, largura);
        b.text(0, 1, largura - 2 * kLarguraValor, Legend, kNegrito);
        b.text(valor1Direita(largura) - kLarguraValor, 1, kLarguraValor, V1, kNegrito, Align::Right);
        const double fim = b.text(largura - kLarguraValor, 1, kLarguraValor, V2, kNegrito, Align::Right).bottom();
        b.rule(0, fim + 0.5, largura);
        // The minimum height of fim + 1 keeps the lower rule, drawn at fim + 0.5, inside the band.
        b.setMinHeight(fim + 1);
        return b;
    };
}

std::function<Band(size_t, double)> amountDetail(const std::vector<AmountLine>& Lines, bool BothMonths)
{
    // Lines is captured by reference. Without BothMonths, the first amount column stays blank
    // while the second is still printed.
    return [&Lines, BothMonths](size_t r, double largura) {
        Band b(largura);
        // A long description (typed over a fixed one) wraps beside its amounts and makes the line higher.
        b.paragraph(0, 0, largura - 2 * kLarguraValor - 4, Lines[r].DESCR, kTexto);
        if (BothMonths)
            b.text(valor1Direita(largura) - kLarguraValor, 0, kLarguraValor, amount(Lines[r].VALOR1), kTexto,
                   Align::Right);
        b.text(largura - kLarguraValor, 0, kLarguraValor, amount(Lines[r].VALOR2), kTexto, Align::Right);
        return b;
    };
}

Band amountTotals(const report::GroupContext& ctx, double Width)
{
    Band b(Width);
    b.text(0, 0.5, 40, "Totais", kNegrito);
    // Sums 0 and 1 are VALOR1 and VALOR2, following the order in which amountSection lists a row's
    // amounts.
    b.text(valor1Direita(Width) - kLarguraValor, 0.5, kLarguraValor, amount(ctx.sum(0)), kNegrito, Align::Right);
    b.text(Width - kLarguraValor, 0.5, kLarguraValor, amount(ctx.sum(1)), kNegrito, Align::Right);
    return b;
}

report::Section amountSection(const std::vector<AmountLine>& Lines, const std::string& Legend, const std::string& V1,
                              const std::string& V2, bool WithTotals)
{
    report::Section s;
    s.rowCount = Lines.size();
    // The amounts are listed in the order VALOR1, VALOR2 for every row. These are the indices that
    // amountTotals sums.
    s.amounts = [&Lines](size_t r) { return std::vector<Currency>{Lines[r].VALOR1, Lines[r].VALOR2}; };
    s.title = amountTitle(Legend, V1, V2);
    // A section's detail lines always print both months.
    s.detail = amountDetail(Lines, true);
    if (WithTotals) s.summary = amountTotals;
    return s;
}

}  // namespace bimonthly
