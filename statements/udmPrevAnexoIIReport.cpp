// The report of Annex II: the stored lines of the bimester with the entity's identification.
#include <QComboBox>

#include "app/uPrincipalPrev.h"
#include "app/AmountOnLine.h"
#include "app/udmPrev.h"
#include "platform/report/TextMetrics.h"
#include "platform/ui/Dialogs.h"
#include "statements/BimonthlyAnnexReport.h"
#include "statements/Uanexo4.h"
#include "statements/udmPrevAnexoII.h"

namespace {

using report::Align;
using report::Band;

const char* const kDeclaracao =
    "Declaro, sob as penas da lei, que as informações prestadas neste demonstrativo representam dados reais do "
    "regime próprio de previdência do ente identificado nos itens 1 a 3.";

}  // namespace

using namespace bimonthly;

// Lays out the identification block and then the five sections in their order. The third section's
// title carries the per-month result of the first two sections' totals.
report::Document TdmPrevAnexoII::relatorio()
{
    // relatorioBeforePrint: the period, the logo, the month titles.
    const AmountReportStart p = startAmountReport(M, frmanexo4);

    // The data: the identification row and the stored lines of each section.
    const Lookup geral = firstRow(CDSGERAL);
    const std::vector<AmountLine> receita = amountLines(CDSGRUPO1), despesa = amountLines(CDSGRUPO2),
                                  resultado = amountLines(CDSGRUPO3), quantitativo = amountLines(CDSGRUPO4),
                                  aliquotas = amountLines(CDSGRUPO5);
    amountLines(CDSGRUPO6);  // opened with the others; no section prints it

    report::PageSetup setup;
    setup.title = "DEMONSTRATIVO DAS RECEITAS E DESPESAS DO REGIME PRÓPRIO DE PREVIDÊNCIA SOCIAL";
    setup.header = pageHeader(p.cabecalho,
                              {"DEMONSTRATIVO DAS RECEITAS E DESPESAS DO REGIME PRÓPRIO DE ", "PREVIDÊNCIA SOCIAL"},
                              p.peri, true);
    setup.footer = pageFooter;
    report::ReportLayout layout(setup);
    report::Column& corpo = layout.body();
    const double L = layout.bodyWidth();

    // Identification blocks.
    Band id(L);
    double y = 1;
    y = id.text(0, y, L, "ENTE FEDERATIVO", kNegrito).bottom();
    // Each block is followed by a gap of 0.5 before the next heading.
    y = addressLines(id, y, L, geral, "ENTE_", {"1.Nome:", "2.UF:", "3.CNPJ:"}) + 0.5;
    y = blockHeading(id, y, L, "UNIDADE GESTORA");
    y = addressLines(id, y, L, geral, "UNIDADE_", {"Nome:", "UF:", "CNPJ:"}) + 0.5;
    y = blockHeading(id, y, L, "DADOS DO DIRIGENTE DO ÓRGÃO OU ENTIDADE GESTORA DO REGIME PRÓPRIO");
    y = contactLines(id, y, L, geral, "UNIDADE_");
    y = field(id, 0, y, "Correio Eletrônico:", geral("UNIDADE_EMAIL"), L) + 0.5;
    // A rule under the contact lines closes the identification block.
    id.rule(0, y, L);
    id.setMinHeight(y + 0.5);
    corpo.add(id);

    // The five sections.
    const report::Section secaoReceita = amountSection(receita, TituloGrupo(1), p.M1, p.M2, true);
    // The revenue section is built first and laid out inside amountsOfLine under its totals label;
    // its totals are read back at 211.
    amountsOfLine("Totais de " + TituloGrupo(1), [&] { secaoReceita.layout(corpo); });
    const report::Section secaoDespesa = amountSection(despesa, TituloGrupo(2), p.M1, p.M2, true);
    amountsOfLine("Totais de " + TituloGrupo(2), [&] { secaoDespesa.layout(corpo); });

    // ppTitleBand3BeforePrint: the result I - II of each month.
    const std::vector<Currency> PPR = secaoReceita.totals(), PPD = secaoDespesa.totals();
    // A missing column reads as zero instead of going out of range. For example, PPR = {1000, 800}
    // and PPD = {600} give V1 = 400 and V2 = 800.
    auto soma = [](const std::vector<Currency>& s, size_t i) { return i < s.size() ? s[i] : Currency(); };
    // The results are used only as the amounts in the title of section 3.
    const auto [V1, V2] = amountsOfLine(TituloGrupo(3), [&] {
        return std::pair{amount(soma(PPR, 0) - soma(PPD, 0)), amount(soma(PPR, 1) - soma(PPD, 1))};
    });

    report::Section secaoResultado;
    secaoResultado.rowCount = resultado.size();
    secaoResultado.title = amountTitle(TituloGrupo(3), V1, V2);
    secaoResultado.detail = amountDetail(resultado, true);
    secaoResultado.layout(corpo);

    report::Section secaoQuantitativo;
    secaoQuantitativo.rowCount = quantitativo.size();
    // The quantity and rate sections have titles without amounts.
    secaoQuantitativo.title = amountTitle(TituloGrupo(4), "", "");
    secaoQuantitativo.detail = amountDetail(quantitativo, false);
    secaoQuantitativo.layout(corpo);

    report::Section secaoAliquotas;
    secaoAliquotas.rowCount = aliquotas.size();
    secaoAliquotas.title = amountTitle(TituloGrupo(5), "", "");
    secaoAliquotas.detail = amountDetail(aliquotas, false);
    // Closes the report with the person responsible for the information, followed by the
    // declaration, which is always printed, justified.
    secaoAliquotas.summary = [&](const report::GroupContext&, double largura) {
        Band b(largura);
        const double yb = representative(b, largura, "Responsável pelas informações", geral, "UNIDADE_");
        b.setMinHeight(b.paragraph(0, yb + 0.5, largura, kDeclaracao, kTexto, Align::Justify) + 0.5);
        return b;
    };
    secaoAliquotas.layout(corpo);

    return layout.finish();
}

void TdmPrevAnexoII::relatorioPrint()
{
    report::Document doc = relatorio();
    doc.fileName = bimonthly::reportFileName("Anexo II", M);
    ui::dialogs().preview(doc);
}
