// The report of the budget balance: revenues on the left half, expenses on the right, each with its
// groups, sums and "SOMA", then the deficit, surplus and totals under both halves. Vertical rules run
// between the columns and between the halves from the column headings to the end of the body.
#include <algorithm>
#include <iterator>

#include "platform/report/NumberFormat.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/Section.h"
#include "platform/ui/Dialogs.h"
#include "statements/AnnualStatementCommon.h"
#include "statements/UBALANCOORCAMENTARIO.h"

using namespace report;

namespace {

const char* const kTitulo = "ANEXO 12 - BALANÇO ORÇAMENTÁRIO DO RPPS";
const char* const kMascara = "#,0.00;-#,0.00";
const char* const kMascaraSoma = "#,0.00;(#,0.00)";
const char* const kValores[] = {"PREVISAO", "EXECUCAO", "DIFERENCA"};

const Font kFonte{"Roman 20cpi", 7};
const Font kNegrito{"Roman 20cpi", 7, true};
const Font kNegritoItalico{"Roman 20cpi", 7, true, true};
const Font kLado{"Roman 20cpi", 10, true};
const Font kFonteTitulo{"Draft 10cpi", 12, true};
const Font kContador{"Arial", 10};

const double kColuna = 23;    // width of an amount column
const double kAltura = 3.4;   // height of a line
const double kPasso = 2.5;    // indentation of one level
// From the rule above the side headings to the foot of the page header.
const double kBlocoColunas = 0.5 + 5 + kAltura + 0.5 + 1;

// Left edge of amount column k (0 PREVISÃO, 1 EXECUÇÃO, 2 DIFERENÇA) in a band of that width.
double colunaX(double width, int k)
{
    return width - kColuna * (3 - k);
}

// A title and three amounts on one line; the title wraps within its column.
Band linha(double width, const std::string& titulo, const Font& fonte, const std::vector<Currency>& valores,
           const char* mascara, Align alinhamento = Align::Left)
{
    Band b(width, kAltura);
    const double fim = b.paragraph(0, 0.2, std::max(1.0, colunaX(width, 0) - 1), titulo, fonte, alinhamento);
    for (int k = 0; k < 3; ++k) {
        const Currency v = static_cast<size_t>(k) < valores.size() ? valores[static_cast<size_t>(k)] : Currency();
        b.text(colunaX(width, k), 0.2, kColuna - 1, formatMask(v, mascara), fonte, Align::Right);
    }
    b.setMinHeight(std::max(kAltura, fim + 0.2));
    return b;
}

Band cabecalho(const report::EntityHeader& h, const PageInfo& info, double width)
{
    Band b(width);
    const annual::PageHeading topo{kTitulo, kFonteTitulo, kContador, 45, "R E C E I T A S", "D E S P E S A S", kLado};
    const double y = annual::DrawPageHeading(b, h, info, width, topo);
    const double m = annual::HalfWidth(width);
    const double direita = m + annual::kGap;
    const double colunas = y + 0.5 + 5;
    for (double x : {0.0, direita}) {
        b.text(x, colunas, colunaX(m, 0) - 1, "T I T U L O S", kNegrito);
        const char* titulos[] = {"PREVISÃO", "EXECUÇÃO", "DIFERENÇA"};
        for (int k = 0; k < 3; ++k) b.text(x + colunaX(m, k), colunas, kColuna - 1, titulos[k], kNegrito, Align::Right);
    }
    const double fim = colunas + kAltura + 0.5;
    b.rule(0, fim, width);
    b.setMinHeight(y + kBlocoColunas);
    return b;
}

// Rules between the halves and between the columns, from the column headings to the end of the body.
void reguas(Band& pagina, const PageArea& area)
{
    annual::DrawMiddleRule(pagina, area, kBlocoColunas);
    const double topo = area.top - kBlocoColunas;
    const double fim = std::max(area.contentBottom, area.top);
    const double m = annual::HalfWidth(area.width);
    const double colunas = topo + 0.5 + 5;
    for (double x : {area.left, area.left + m + annual::kGap})
        for (int k = 0; k < 3; ++k) pagina.line(x + colunaX(m, k) - 0.5, colunas, x + colunaX(m, k) - 0.5, fim);
}

// "SOMA" under a dotted rule, with the side's totals.
Band soma(const GroupContext& todos, double w)
{
    Band b(w, kAltura + 1.5);
    b.rule(colunaX(w, 0), 0.4, w, 0.5, LineStyle::Dotted);
    b.place(linha(w, "SOMA", kNegrito, todos.sums, kMascaraSoma), 0, 0.8);
    return b;
}

// A side's rows: the amounts that groups and "SOMA" add up, read from the row's fields.
Section lado(const db::ClientDataSet& cds)
{
    Section s = annual::RowsOf(cds, {std::begin(kValores), std::end(kValores)});
    s.summary = soma;
    return s;
}

Section receitas(const db::ClientDataSet& cds)
{
    Section s = lado(cds);
    Group n1;
    n1.key = annual::FieldText(cds, "N1");
    const auto nome1 = annual::FieldText(cds, "NOME1");
    n1.header = [nome1](const GroupContext& g, double w) { return linha(w, nome1(g.row), kNegrito, g.sums, kMascara); };
    s.groups = {n1};
    const auto nome2 = annual::FieldText(cds, "NOME2");
    s.detail = [&cds, nome2](size_t r, double w) {
        std::vector<Currency> v;
        for (const char* campo : kValores) v.push_back(cds.valueAt(static_cast<int>(r), campo).asCurrency());
        return linha(w, nome2(r), kFonte, v, kMascara);
    };
    s.detailIndent = kPasso;
    return s;
}

Section despesas(const db::ClientDataSet& cds)
{
    Section s = lado(cds);
    struct Nivel {
        const char* chave;
        const char* titulo;
        Font fonte;
    };
    const Nivel niveis[] = {{"TIPO", "TIPO", kNegritoItalico},
                            {"CATEGORIA", "NCATEGORIA", kNegrito},
                            {"GRUPO", "NGRUPO", kFonte}};
    double indent = 0;
    for (const Nivel& n : niveis) {
        Group g;
        g.key = annual::FieldText(cds, n.chave);
        const auto titulo = annual::FieldText(cds, n.titulo);
        const Font fonte = n.fonte;
        g.header = [titulo, fonte](const GroupContext& c, double w) {
            return linha(w, titulo(c.row), fonte, c.sums, kMascara);
        };
        g.keepTogether = true;
        g.indent = indent;
        indent += kPasso;
        s.groups.push_back(g);
    }
    const auto modalidade = annual::FieldText(cds, "NMODALIDADE");
    s.detail = [&cds, modalidade](size_t r, double w) {
        std::vector<Currency> v;
        for (const char* campo : kValores) v.push_back(cds.valueAt(static_cast<int>(r), campo).asCurrency());
        return linha(w, modalidade(r), kFonte, v, kMascara);
    };
    s.detailIndent = indent;
    return s;
}

// One result line of a half: a rule, then the caption and its three texts, bold and right-aligned.
void resultado(Band& b, double x, double y, double m, const std::string& legenda, const std::string& p,
               const std::string& e, const std::string& d)
{
    b.rule(x, y, x + m);
    b.text(x, y + 0.4, colunaX(m, 0) - 2, legenda, kNegrito, Align::Right);
    const std::string* textos[] = {&p, &e, &d};
    for (int k = 0; k < 3; ++k) b.text(x + colunaX(m, k), y + 0.4, kColuna - 1, *textos[k], kNegrito, Align::Right);
}

Band sumario(const balanco_orcamentario::Resultado& r, double width)
{
    Band b(width);
    const double m = annual::HalfWidth(width);
    const double direita = m + annual::kGap;
    const double y1 = 1, y2 = 1 + kAltura + 1;
    resultado(b, 0, y1, m, "DEFICIT", r.PDEFICIT, r.EDEFICIT, r.DDEFICIT);
    resultado(b, 0, y2, m, "TOTAL", r.RPTOTAL, r.RETOTAL, r.RDTOTAL);
    resultado(b, direita, y1, m, "SUPERAVIT", r.PSUPERAVIT, r.ESUPERAVIT, r.DSUPERAVIT);
    resultado(b, direita, y2, m, "TOTAL", r.DPTOTAL, r.DETOTAL, r.DDTOTAL);
    b.setMinHeight(y2 + kAltura + 1);
    return b;
}

}  // namespace

report::Document TFrmBalancoOrcamentario::relatorio()
{
    PageSetup setup = annual::LandscapeSetup(kTitulo, cabecalho);
    setup.footer = [](const PageInfo&, double width) { return annual::RuleFooter(width); };
    setup.decorate = [](Band& pagina, const PageInfo&, const PageArea& area) { reguas(pagina, area); };
    ReportLayout layout(setup);

    annual::LayOutHalves(layout, receitas(CDSATIVO), despesas(CDSPASSIVO), 0);
    layout.body().add(sumario(RESULTADO, layout.bodyWidth()));
    return layout.finish();
}

void TFrmBalancoOrcamentario::relatorioPrint()
{
    report::Document doc = relatorio();
    doc.fileName = "Anexo 12 - Balanço Orçamentário " + EXERCICIO;
    ui::dialogs().preview(doc);
}
