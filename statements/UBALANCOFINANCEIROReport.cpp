// The report of the financial balance: receipts on the left half, payments on the right, each grouped with
// its sums and closed by its "TOTAL". A vertical rule runs between the halves from the side headings to the
// end of the body.
#include <algorithm>

#include "platform/report/NumberFormat.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/Section.h"
#include "platform/ui/Dialogs.h"
#include "statements/AnnualStatementCommon.h"
#include "statements/UBALANCOFINANCEIRO.h"

using namespace report;

namespace {

const char* const kTitulo = "ANEXO 13 - BALANÇO FINANCEIRO DO RPPS";
const char* const kMascara = "#,0.00;-#,0.00";
const char* const kMascaraTotal = "#,0.00;(#,0.00)";

const Font kFonte{"Roman 20cpi", 7};
const Font kNegrito{"Roman 20cpi", 7, true};
const Font kFonteTitulo{"Draft 10cpi", 12, true};
const Font kContador{"Arial", 10};

const double kColuna = 28;   // width of the amount column
const double kAltura = 3.4;  // height of a line
const double kRecuo = 4;     // indentation of the detail lines
// From the rule above the side headings to the foot of the page header.
const double kBlocoColunas = 0.5 + kAltura + 0.5 + kAltura + 0.5 + 1;

double colunaX(double width)
{
    return width - kColuna;
}

// A title and its amount on one line; the title wraps within its column.
Band linha(double width, const std::string& titulo, const Font& fonte, Currency valor, const char* mascara)
{
    Band b(width, kAltura);
    const double fim = b.paragraph(0, 0.2, std::max(1.0, colunaX(width) - 1), titulo, fonte);
    b.text(colunaX(width), 0.2, kColuna - 1, formatMask(valor, mascara), fonte, Align::Right);
    b.setMinHeight(std::max(kAltura, fim + 0.2));
    return b;
}

Band cabecalho(const report::EntityHeader& h, const PageInfo& info, double width)
{
    Band b(width);
    const annual::PageHeading topo{kTitulo, kFonteTitulo, kContador, 45, "R E C E I T A", "D E S P E S A", kNegrito};
    const double y = annual::DrawPageHeading(b, h, info, width, topo);
    const double m = annual::HalfWidth(width);
    const double direita = m + annual::kGap;
    b.rule(0, y + 0.5 + kAltura + 0.25, width);
    const double colunas = y + 0.5 + kAltura + 0.5;
    for (double x : {0.0, direita}) {
        b.text(x, colunas, colunaX(m) - 1, "T I T U L O S", kFonte);
        b.text(x + colunaX(m), colunas, kColuna - 1, "VALOR", kNegrito, Align::Right);
    }
    b.rule(0, colunas + kAltura + 0.5, width);
    b.setMinHeight(y + kBlocoColunas);
    return b;
}

// One side: a group with its sum ahead and a dotted rule under it, indented lines, and "TOTAL".
Section lado(const db::ClientDataSet& cds, const char* chave, const char* grupo, const char* linhaCampo,
             const char* valor)
{
    Section s = annual::RowsOf(cds, {valor});

    Group g;
    g.key = annual::FieldText(cds, chave);
    const auto titulo = annual::FieldText(cds, grupo);
    g.header = [titulo](const GroupContext& c, double w) {
        Band b = linha(w, titulo(c.row), kNegrito, c.sum(), kMascara);
        b.rule(colunaX(w), b.height(), w, 0.5, LineStyle::Dotted);
        b.setMinHeight(b.height() + 0.6);
        return b;
    };
    s.groups = {g};

    const auto nome = annual::FieldText(cds, linhaCampo);
    s.detail = [&cds, nome, valor](size_t r, double w) {
        return linha(w, nome(r), kFonte, cds.valueAt(static_cast<int>(r), valor).asCurrency(), kMascara);
    };
    s.detailIndent = kRecuo;

    s.summary = [](const GroupContext& todos, double w) {
        Band b(w, kAltura + 1.5);
        b.rule(colunaX(w), 0.4, w, 0.5, LineStyle::Dotted);
        b.place(linha(w, "TOTAL", kNegrito, todos.sum(), kMascaraTotal), 0, 0.8);
        return b;
    };
    return s;
}

Section receitas(const db::ClientDataSet& cds)
{
    Section s = lado(cds, "N1", "NOME1", "NOME2", "EXECUCAO");
    s.title = [](double w) {
        Band b(w, kAltura + 0.5);
        b.text(0, 0.2, w, "ORÇAMENTÁRIA", kNegrito);
        return b;
    };
    return s;
}

Section despesas(const db::ClientDataSet& cds)
{
    return lado(cds, "GRUPO", "NOME", "NOME1", "SALDO");
}

}  // namespace

report::Document TfrmbalancoFinanceiro::relatorio()
{
    PageSetup setup = annual::LandscapeSetup(kTitulo, cabecalho);
    setup.footer = [](const PageInfo&, double width) { return annual::RuleFooter(width); };
    // The rule between the halves, from the side headings to the end of the body.
    setup.decorate = [](Band& pagina, const PageInfo&, const PageArea& area) {
        annual::DrawMiddleRule(pagina, area, kBlocoColunas);
    };
    ReportLayout layout(setup);

    annual::LayOutHalves(layout, receitas(CDSATIVO), despesas(CDSPASSIVO), 0);
    // The closing rules of both halves.
    const double m = annual::HalfWidth(layout.bodyWidth());
    Band fecho(layout.bodyWidth(), 1);
    fecho.rule(0, 0.5, m);
    fecho.rule(m + annual::kGap, 0.5, layout.bodyWidth());
    layout.body().add(fecho);
    return layout.finish();
}

void TfrmbalancoFinanceiro::relatorioPrint()
{
    report::Document doc = relatorio();
    doc.fileName = "Anexo 13 - Balanço Financeiro " + EXERCICIO;
    ui::dialogs().preview(doc);
}
