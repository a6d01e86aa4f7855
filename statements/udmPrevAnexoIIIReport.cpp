// The report of Annex III: the typed lines of the bimester, the representative, and the
// declaration when the fund has nothing invested.
#include <QComboBox>
#include <memory>

#include "app/uPrincipalPrev.h"
#include "app/udmPrev.h"
#include "platform/report/EntityHeader.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/Section.h"
#include "platform/report/TextMetrics.h"
#include "platform/ui/Dialogs.h"
#include "statements/udmPrevAnexoIII.h"

namespace {

using report::Align;
using report::Band;
using report::Font;

const Font kTexto{"Roman 20cpi", 8};
const Font kNegrito{"Roman 20cpi", 8, true};
const Font kPaginas{"Arial", 10};

const char* const kPeriodos[] = {
    "PERIODO: JANEIRO E FEVEREIRO", "PERIODO: MARÇO E ABRIL",      "PERIODO: MAIO E JUNHO",
    "PERIODO: JULHO E AGOSTO",      "PERIODO: SETEMBRO E OUTUBRO", "PERIODO: NOVEMBRO E DEZEMBRO",
};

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

// A label and its value on one line.
void campo(Band& b, double x, double y, const std::string& rotulo, const std::string& texto, double largura)
{
    const double w = report::textWidth(rotulo, kTexto) + 1.5;
    b.text(x, y, w, rotulo, kTexto);
    b.text(x + w, y, std::max(0.0, largura - w), texto, kTexto);
}

}  // namespace

void TdmPrevAnexoIII::relatorioBeforePrint()
{
    // Any stored value of the bimester means that something is invested.
    db::Query& q = dmPrev->qratualiza;
    q.close();
    q.setSql("SELECT * FROM PREV_ANEXO5 WHERE BIM=" + std::to_string(M) + " AND VALOR1<>'' AND VALOR1 IS NOT NULL ");
    q.open();
    ppMemo2.clear();
    if (q.isEmpty()) ppMemo2.push_back(kDeclaracao);

    const int indice = PrincipalPrev ? PrincipalPrev->cbBim->currentIndex() : -1;
    peri = indice >= 0 && indice < 6 ? kPeriodos[indice] : std::string();

    const ReportLogo logo = dmPrev->ppLogo();
    LogoVisivel = logo.Visible();
    logo_ = logo.LOGO;

    M = BimestreEscolhido();
    for (db::ClientDataSet* grupo : Grupos()) {
        grupo->close();
        grupo->setParam("BIM", M);
        grupo->open();
    }
}

report::Document TdmPrevAnexoIII::relatorio()
{
    relatorioBeforePrint();

    const ::EntityHeader cliente = dmPrev->ppCliente();
    report::EntityHeader cabecalho;
    cabecalho.name = cliente.CLNT1;
    cabecalho.address = cliente.ENDERE;
    cabecalho.city = cliente.CID;
    cabecalho.taxNumber = cliente.CGC;
    cabecalho.year = cliente.MEXER;
    cabecalho.logo = std::make_shared<const std::vector<unsigned char>>(logo_);
    cabecalho.showLogo = LogoVisivel ? "S" : "";
    const std::string periodo = peri;

    CDSGERAL.close();
    CDSGERAL.open();
    const std::vector<Linha> grupo1 = linhas(CDSGRUPO1), grupo2 = linhas(CDSGRUPO2);
    const std::vector<std::string> memo = ppMemo2;

    report::PageSetup setup;
    setup.title = "DEMONSTRATIVO FINANCEIRO DO REGIME PRÓPRIO DE PREVIDÊNCIA SOCIAL";
    setup.header = [cabecalho, periodo](const report::PageInfo& info, double largura) {
        Band b(largura);
        const report::EntityBlock bloco = report::drawEntityHeader(b, cabecalho);
        const double w = largura - bloco.textLeft;
        double y =
            b.text(bloco.textLeft, bloco.textBottom, w, "DEMONSTRATIVO FINANCEIRO DO REGIME PRÓPRIO DE ", kNegrito)
                .bottom();
        y = b.text(bloco.textLeft, y, w, "PREVIDÊNCIA SOCIAL", kNegrito).bottom();
        b.text(bloco.textLeft, y, w - 50, periodo, kNegrito);
        const double fim = b.text(largura - 50, y, 50, report::pageText("Página {n} de {m}", info), kPaginas,
                                  Align::Right)
                               .bottom();
        b.rule(0, std::max(fim, bloco.bottom) + 1, largura, 0.5);
        b.setMinHeight(std::max(fim, bloco.bottom) + 2);
        return b;
    };
    setup.footer = [](const report::PageInfo&, double largura) {
        Band b(largura, 2);
        b.rule(0, 1, largura, 0.5);
        return b;
    };
    report::ReportLayout layout(setup);
    report::Column& corpo = layout.body();
    const double L = layout.bodyWidth();
    const double h = report::lineHeight(kTexto);
    const double xUF = L - 80, xCNPJ = L - 55;

    auto titulo = [](double largura) {
        Band b(largura, 1.5);
        b.rule(0, 0.75, largura);
        return b;
    };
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
        auto geral = [this, linhaGeral](const char* campoGeral) {
            return linhaGeral < CDSGERAL.recordCount() ? CDSGERAL.valueAt(linhaGeral, campoGeral).asString()
                                                       : std::string();
        };

        Band id(L);
        double y = 1;
        y = id.text(0, y, L, "I. ENTE FEDERATIVO", kNegrito).bottom();
        campo(id, 0, y, "Nome:", geral("ENTE_NOME"), xUF - 2);
        campo(id, xUF, y, "UF:", geral("ENTE_UF"), xCNPJ - xUF - 2);
        campo(id, xCNPJ, y, "CNPJ:", geral("ENTE_CNPJ"), L - xCNPJ);
        y += h;
        campo(id, 0, y, "Endereço:", geral("ENTE_ENDER"), xCNPJ - 2);
        campo(id, xCNPJ, y, "CEP:", geral("ENTE_CEP"), L - xCNPJ);
        id.setMinHeight(y + h + 0.5);
        corpo.add(id);

        report::Section secao1;
        secao1.rowCount = grupo1.size();
        secao1.title = titulo;
        secao1.detail = detalhe(grupo1);
        secao1.layout(corpo);

        report::Section secao2;
        secao2.rowCount = grupo2.size();
        secao2.title = titulo;
        secao2.detail = detalhe(grupo2);
        secao2.summary = [&](const report::GroupContext&, double largura) {
            Band b(largura);
            double yb = 0.5;
            b.rule(0, yb, largura);
            yb = b.text(0, yb + 0.5, largura, "Representante Legal", kNegrito).bottom();
            b.rule(0, yb, largura);
            yb += 0.5;
            campo(b, 0, yb, "Nome:", geral("UNIDADE_LEGAL"), xCNPJ - 2);
            campo(b, xCNPJ, yb, "CPF:", geral("UNIDADE_CPF"), largura - xCNPJ);
            yb += h;
            campo(b, 0, yb, "Cargo:", geral("UNIDADE_CARGO"), largura);
            yb += h;
            campo(b, 0, yb, "DDD:", geral("UNIDADE_DDD"), 30);
            campo(b, 32, yb, "Fone:", geral("UNIDADE_FONE"), 60);
            yb += h;
            campo(b, 0, yb, "Correio Eletrônico:", geral("UNIDADE_EMAIL"), xUF - 2);
            const double assinatura = report::textWidth("Assinatura:", kTexto) + 1.5;
            b.text(xUF, yb, assinatura, "Assinatura:", kTexto);
            b.rule(xUF + assinatura, yb + h - 0.5, largura, 0.5);
            yb += h + 1;
            b.rule(0, yb, largura);
            yb += 0.5;
            for (const std::string& linha : memo) yb = b.paragraph(0, yb, largura, linha, kTexto, Align::Justify);
            b.setMinHeight(yb + 0.5);
            return b;
        };
        secao2.layout(corpo);
    }

    return layout.finish();
}

void TdmPrevAnexoIII::relatorioPrint()
{
    const report::Document doc = relatorio();
    ui::dialogs().preview(doc);
}
