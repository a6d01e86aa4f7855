// The report of the financial balance: receipts on the left half, payments on the right, each grouped with
// its sums and closed by its "TOTAL". A vertical rule runs between the halves from the side headings to the
// end of the body.
#include <memory>

#include "app/udmPrev.h"
#include "platform/report/EntityHeader.h"
#include "platform/report/NumberFormat.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/Section.h"
#include "platform/ui/Dialogs.h"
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

const double kGap = 4;       // between the two halves
const double kColuna = 28;   // width of the amount column
const double kAltura = 3.4;  // height of a line
const double kRecuo = 4;     // indentation of the detail lines
// From the rule above the side headings to the foot of the page header.
const double kBlocoColunas = 0.5 + kAltura + 0.5 + kAltura + 0.5 + 1;

double metade(double width)
{
    return (width - kGap) / 2;
}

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
    b.text(width - 45, 0, 45, pageText("Pag. {nn} de {mm}", info), kContador, Align::Right);
    double y = bloco.bottom + 1;
    y = b.text(0, y, width, kTitulo, kFonteTitulo, Align::Center).bottom() + 1;
    b.rule(0, y, width);
    const double m = metade(width);
    const double direita = m + kGap;
    b.text(0, y + 0.5, m, "R E C E I T A", kNegrito, Align::Center);
    b.text(direita, y + 0.5, m, "D E S P E S A", kNegrito, Align::Center);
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

// The rule between the halves, from the side headings to the end of the body.
void regua(Band& pagina, const PageArea& area)
{
    const double topo = area.top - kBlocoColunas;
    const double fim = std::max(area.contentBottom, area.top);
    const double x = area.left + metade(area.width) + kGap / 2;
    pagina.line(x, topo, x, fim);
}

std::function<std::string(size_t)> texto(const db::ClientDataSet& cds, const char* campo)
{
    return [&cds, campo](size_t row) { return cds.valueAt(static_cast<int>(row), campo).asString(); };
}

// One side: a group with its sum ahead and a dotted rule under it, indented lines, and "TOTAL".
Section lado(const db::ClientDataSet& cds, const char* chave, const char* grupo, const char* linhaCampo,
             const char* valor)
{
    Section s;
    s.rowCount = cds.active() ? static_cast<size_t>(cds.recordCount()) : 0;
    s.printWhenEmpty = false;
    s.amounts = [&cds, valor](size_t row) {
        return std::vector<Currency>{cds.valueAt(static_cast<int>(row), valor).asCurrency()};
    };

    Group g;
    g.key = texto(cds, chave);
    const auto titulo = texto(cds, grupo);
    g.header = [titulo](const GroupContext& c, double w) {
        Band b = linha(w, titulo(c.row), kNegrito, c.sum(), kMascara);
        b.rule(colunaX(w), b.height(), w, 0.5, LineStyle::Dotted);
        b.setMinHeight(b.height() + 0.6);
        return b;
    };
    s.groups = {g};

    const auto nome = texto(cds, linhaCampo);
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
    const report::EntityHeader h = entidade();
    PageSetup setup;
    setup.title = kTitulo;
    setup.orientation = Orientation::Landscape;
    setup.margin = 6.35;
    setup.previewZoom = PreviewZoom::PageWidth;
    setup.header = [h](const PageInfo& info, double width) { return cabecalho(h, info, width); };
    setup.footer = [](const PageInfo&, double width) {
        Band b(width, 1.5);
        b.rule(0, 0.5, width);
        return b;
    };
    setup.decorate = [](Band& pagina, const PageInfo&, const PageArea& area) { regua(pagina, area); };
    ReportLayout layout(setup);

    SideBySide lados = layout.body().split(metade(layout.bodyWidth()), kGap, 0);
    receitas(CDSATIVO).layout(lados.left);
    despesas(CDSPASSIVO).layout(lados.right);
    layout.body().join(lados);
    // The closing rules of both halves.
    Band fecho(layout.bodyWidth(), 1);
    fecho.rule(0, 0.5, metade(layout.bodyWidth()));
    fecho.rule(metade(layout.bodyWidth()) + kGap, 0.5, layout.bodyWidth());
    layout.body().add(fecho);
    return layout.finish();
}

void TfrmbalancoFinanceiro::relatorioPrint()
{
    const report::Document doc = relatorio();
    ui::dialogs().preview(doc);
}
