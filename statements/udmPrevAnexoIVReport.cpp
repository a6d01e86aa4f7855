// The report of Annex IV: the stored lines of the bimester between the entity's and the managing
// unit's identification, certificates and representatives. The blocks follow one another down
// the pages.
#include <QComboBox>
#include <algorithm>

#include "app/uPrincipalPrev.h"
#include "app/AmountOnLine.h"
#include "app/udmPrev.h"
#include "platform/report/TextMetrics.h"
#include "platform/ui/Dialogs.h"
#include "statements/BimonthlyAnnexReport.h"
#include "statements/Uanexo2.h"
#include "statements/udmPrevAnexoIV.h"

namespace {

using report::Align;
using report::Band;

// The header's title split over three lines; setup.title at 549 is the same text in one piece.
const char* const kTitulo[] = {
    "COMPROVANTE DOS REPASSES DAS CONTRIBUIÇÕES ",
    "PREVIDÊNCIÁRIAS DEVIDAS AO REGIME PRÓPRIO DE ",
    "PREVIDÊNCIA SOCIAL",
};

// Printed after the entity's two sections as item 3.
const char* const kCertificadoEnte =
    "Certifico para os devidos fins, que este ente federativo repassou à Unidade Gestora abaixo, os valores "
    "relativos  às contribuições previdenciárias e que efetuou o pagamento direto dos benefícios de sua "
    "responsabilidade em conformidade com o demonstrativo acima, cujos documentos probantes encontram-se "
    "arquivados neste.";

// Printed after the withheld-amounts section as the managing unit's item 2.
const char* const kCertificadoUnidade =
    "Certifico para os devidos fins, que esta Unidade Gestora recebeu os repasses referentes às contribuições "
    "Previdenciarias em conformidade com as informações do ente federativo acima, bem como efetuou as retenções "
    "devidas pelos servidores e militares, inativos, e respectivos pensionistas, cujos documentos probantes "
    "encontram-se arquivados nesta.";

// The caption of the first row: an observation group holds one line.
std::string observacao(db::ClientDataSet& ds)
{
    // An empty observation group yields an empty string, so its band prints blank.
    const std::vector<bimonthly::AmountLine> ls = bimonthly::amountLines(ds);
    return ls.empty() ? std::string() : ls.front().DESCR;
}

}  // namespace

using namespace bimonthly;

// Appends the blocks down the body in a fixed order. The entity's part comes first:
// identification, sections 1 and 2, certificate, representative and observation. The managing
// unit's part follows: identification, the group 4 section, certificate, representative and
// observation.
report::Document TdmPrevAnexoIV::relatorio()
{
    // relatorioBeforePrint: the period, the logo, the month titles of the three amount sections
    // (also M1B/M2B, M1C/M2C).
    const AmountReportStart p = startAmountReport(M, frmanexo2);

    // The data: the identification row, the stored lines of each section and the observations.
    const Lookup geral = firstRow(CDSGERAL);
    const std::vector<AmountLine> repassadas = amountLines(CDSGRUPO1), diretos = amountLines(CDSGRUPO2),
                                  retidos = amountLines(CDSGRUPO3);
    const std::string obsEnte = observacao(CDSOBS1), obsUnidade = observacao(CDSOBS2);

    report::PageSetup setup;
    setup.title = "COMPROVANTE DOS REPASSES DAS CONTRIBUIÇÕES PREVIDÊNCIÁRIAS DEVIDAS AO REGIME PRÓPRIO DE "
                  "PREVIDÊNCIA SOCIAL";
    setup.header = pageHeader(p.cabecalho, {std::begin(kTitulo), std::end(kTitulo)}, p.peri, false);
    setup.footer = pageFooter;
    report::ReportLayout layout(setup);
    report::Column& corpo = layout.body();
    const double L = layout.bodyWidth();
    // The UF and CNPJ columns are placed from the right edge. With L = 190, UF starts at 110 and
    // CNPJ at 135, leaving the UF field 23 wide.
    const double xUF = L - 80, xCNPJ = L - 55;

    // The representative's block of the entity (ENTE_) or of the managing unit (UNIDADE_).
    auto representante = [&](const std::string& titulo, const std::string& prefixo) {
        Band b(L);
        // The band is as tall as the representative block plus a gap of 0.5.
        b.setMinHeight(representative(b, L, titulo, geral, prefixo) + 0.5);
        return b;
    };
    auto certificado = [&](const std::string& titulo, const std::string& texto) {
        Band b(L);
        // The heading starts at 0.5, and the certificate text starts where the heading ends.
        const double y = b.paragraph(0, blockHeading(b, 0.5, L, titulo), L, texto, kTexto, Align::Justify);
        b.setMinHeight(y + 0.5);
        return b;
    };
    auto textoObservacao = [&](const std::string& texto) {
        Band b(L);
        b.setMinHeight(b.paragraph(0, 0.5, L, texto, kTexto) + 0.5);
        return b;
    };

    // The amount sections.
    auto secao = [&](const std::vector<AmountLine>& ls, const std::string& legenda, bool comTotais) {
        // Each section is built and laid out inside amountsOfLine under its totals label.
        // Contributions passed on and amounts withheld print totals; direct payments do not.
        amountsOfLine("Totais de " + legenda, [&] { amountSection(ls, legenda, p.M1, p.M2, comTotais).layout(corpo); });
    };

    // I. The federative entity.
    Band ente(L);
    double y = blockHeading(ente, 0.5, L, "I. ENTE FEDERATIVO");
    y = addressLines(ente, y, L, geral, "ENTE_", {"Nome:", "UF:", "CNPJ:"});
    ente.setMinHeight(y + 0.5);
    corpo.add(ente);

    secao(repassadas, TituloGrupo(1), true);
    secao(diretos, TituloGrupo(2), false);
    corpo.add(certificado("3. Certificado do Ente", kCertificadoEnte));
    corpo.add(representante("4. Representante Legal", "ENTE_"));
    corpo.add(textoObservacao(obsEnte));

    // II. The managing unit.
    Band unidade(L);
    unidade.rule(0, 0.5, L);
    // The title row is as tall as its tallest cell: the heading, UF or CNPJ.
    y = std::max({unidade.text(0, 1, xUF - 2, "II.  UNIDADE GESTORA", kNegrito).bottom(),
                  field(unidade, xUF, 1, "UF:", geral("UNIDADE_UF"), xCNPJ - xUF - 2),
                  field(unidade, xCNPJ, 1, "CNPJ:", geral("UNIDADE_CNPJ"), L - xCNPJ)});
    unidade.rule(0, y, L);
    y += 0.5;
    // The name runs up to the CNPJ column, and the CEP sits under CNPJ.
    y = std::max(field(unidade, 0, y, "Nome:", geral("UNIDADE_NOME"), xCNPJ - 2),
                 field(unidade, xCNPJ, y, "CEP:", geral("UNIDADE_CEP"), L - xCNPJ));
    y = field(unidade, 0, y, "Endereço:", geral("UNIDADE_ENDER"), L);
    unidade.setMinHeight(y + 0.5);
    corpo.add(unidade);

    secao(retidos, TituloGrupo(4), true);
    corpo.add(certificado("2. Certificado da Unidade Gestora", kCertificadoUnidade));
    corpo.add(representante("3. Representante Legal", "UNIDADE_"));
    corpo.add(textoObservacao(obsUnidade));

    return layout.finish();
}

// The file name is built from the annex name and the bimester M.
void TdmPrevAnexoIV::relatorioPrint()
{
    report::Document doc = relatorio();
    doc.fileName = bimonthly::reportFileName("Anexo IV", M);
    ui::dialogs().preview(doc);
}
