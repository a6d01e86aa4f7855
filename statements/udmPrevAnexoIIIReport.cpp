// The report of Annex III: the typed lines of the bimester, the representative, and the
// declaration when the fund has nothing invested.
#include <QComboBox>

#include "app/uPrincipalPrev.h"
#include "app/udmPrev.h"
#include "platform/report/TextMetrics.h"
#include "platform/ui/Dialogs.h"
#include "statements/BimonthlyAnnexData.h"
#include "statements/BimonthlyAnnexReport.h"
#include "statements/udmPrevAnexoIII.h"

namespace {

using report::Align;
using report::Band;

// Where a line's typed value starts, from the left edge of the body.
constexpr double kColunaValor = 80;

// One stored line of a section: its caption and its value as typed.
struct Linha {
    std::string DESCR, VALOR1;
};

std::vector<Linha> linhas(const db::ClientDataSet& ds)
{
    std::vector<Linha> out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out.push_back(Linha{ds.valueAt(r, "DESCR").asString(), ds.valueAt(r, "VALOR1").asString()});
    return out;
}

}  // namespace

using namespace bimonthly;

// Counts the bimester's stored values that are filled in (VALOR1 neither empty nor null); when
// there are none, the declaration becomes the only memo line and prints under the representative.
// The memo is cleared first so that repeated runs do not add the declaration twice.
void TdmPrevAnexoIII::relatorioBeforePrint()
{
    // Any stored value of the bimester means that something is invested.
    db::Query& q = dmPrev->qratualiza;
    q.close();
    q.setSql("SELECT * FROM PREV_ANEXO5 WHERE BIM=" + std::to_string(M) + " AND VALOR1<>'' AND VALOR1 IS NOT NULL ");
    q.open();
    ppMemo2.clear();
    if (q.isEmpty()) ppMemo2.push_back(kDeclaracao);

    // Without the main form there is no combo to read, so the period label is built from index -1.
    peri = periodLabel(PrincipalPrev ? PrincipalPrev->cbBim->currentIndex() : -1);

    const ReportLogo logo = dmPrev->ppLogo();
    LogoVisivel = logo.Visible();
    logo_ = logo.LOGO;

    // Each group data set is closed, given the bimester as its BIM parameter and reopened, so the
    // sections hold that bimester's stored lines.
    M = chosenBimester();
    for (db::ClientDataSet* grupo : Grupos()) {
        grupo->close();
        grupo->setParam("BIM", M);
        grupo->open();
    }
}

// Runs relatorioBeforePrint on every call, so each report queries the data again and rebuilds the
// memo.
report::Document TdmPrevAnexoIII::relatorio()
{
    relatorioBeforePrint();

    const report::EntityHeader cabecalho = entityHeader(logo_, LogoVisivel ? "S" : "");

    // Reopening CDSGERAL reads the identification rows as they are now.
    CDSGERAL.close();
    CDSGERAL.open();
    // The detail callbacks built below hold references to these two vectors, so the vectors must
    // stay alive while the sections are laid out; here they live until the function returns.
    const std::vector<Linha> grupo1 = linhas(CDSGRUPO1), grupo2 = linhas(CDSGRUPO2);
    const std::vector<std::string> memo = ppMemo2;

    report::PageSetup setup;
    setup.title = "DEMONSTRATIVO FINANCEIRO DO REGIME PRÓPRIO DE PREVIDÊNCIA SOCIAL";
    setup.header = pageHeader(cabecalho, {"DEMONSTRATIVO FINANCEIRO DO REGIME PRÓPRIO DE ", "PREVIDÊNCIA SOCIAL"},
                              peri, true);
    setup.footer = pageFooter;
    report::ReportLayout layout(setup);
    report::Column& corpo = layout.body();
    const double L = layout.bodyWidth();

    // A section title is only a thin band with a horizontal rule across its middle (at 0.75 of
    // 1.5).
    auto titulo = [](double largura) {
        Band b(largura, 1.5);
        b.rule(0, 0.75, largura);
        return b;
    };
    // Prints the caption from 0 up to kColunaValor - 2 and the value from kColunaValor to the
    // right edge. The band takes the taller of the two wrapped paragraphs, so a caption ending at
    // 12 beside a value ending at 4 gives a band 12 high.
    auto detalhe = [](const std::vector<Linha>& ls) {
        return [&ls](size_t r, double largura) {
            Band b(largura);
            const double fimDescr = b.paragraph(0, 0, kColunaValor - 2, ls[r].DESCR, kTexto);
            const double fimValor = b.paragraph(kColunaValor, 0, largura - kColunaValor, ls[r].VALOR1, kTexto);
            b.setMinHeight(std::max(fimDescr, fimValor));
            return b;
        };
    };

    // The detail band prints once per identification row; without a row it still prints once, blank.
    const int vezes = std::max(1, CDSGERAL.recordCount());
    for (int linhaGeral = 0; linhaGeral < vezes; ++linhaGeral) {
        // Returns an empty string once the row index is past the last record, so the single blank
        // pass with no identification rows prints empty fields.
        const Lookup geral = [this, linhaGeral](const std::string& campoGeral) {
            return linhaGeral < CDSGERAL.recordCount() ? CDSGERAL.valueAt(linhaGeral, campoGeral).asString()
                                                       : std::string();
        };

        Band id(L);
        double y = 1;
        y = id.text(0, y, L, "I. ENTE FEDERATIVO", kNegrito).bottom();
        y = addressLines(id, y, L, geral, "ENTE_", {"Nome:", "UF:", "CNPJ:"});
        id.setMinHeight(y + 0.5);
        corpo.add(id);

        // The first section has no summary; only the second one closes with the representative.
        report::Section secao1;
        secao1.rowCount = grupo1.size();
        secao1.title = titulo;
        secao1.detail = detalhe(grupo1);
        secao1.layout(corpo);

        report::Section secao2;
        secao2.rowCount = grupo2.size();
        secao2.title = titulo;
        secao2.detail = detalhe(grupo2);
        // Prints the representative block, then each memo line justified, each one starting where
        // the previous ended. Without the declaration, only the representative prints.
        secao2.summary = [&](const report::GroupContext&, double largura) {
            Band b(largura);
            double yb = representative(b, largura, "Representante Legal", geral, "UNIDADE_") + 0.5;
            for (const std::string& linha : memo) yb = b.paragraph(0, yb, largura, linha, kTexto, Align::Justify);
            b.setMinHeight(yb + 0.5);
            return b;
        };
        secao2.layout(corpo);
    }

    return layout.finish();
}

// The file name is built from the annex name and the bimester M.
void TdmPrevAnexoIII::relatorioPrint()
{
    report::Document doc = relatorio();
    doc.fileName = bimonthly::reportFileName("Anexo III", M);
    ui::dialogs().preview(doc);
}
