// The report of Annex IV: the stored lines of the bimester between the entity's and the managing
// unit's identification, certificates and representatives. The blocks follow one another down
// the pages.
#include <QComboBox>
#include <memory>

#include "app/uPrincipalPrev.h"
#include "app/udmPrev.h"
#include "platform/report/EntityHeader.h"
#include "platform/report/NumberFormat.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/Section.h"
#include "platform/report/TextMetrics.h"
#include "platform/ui/Dialogs.h"
#include "statements/Uanexo2.h"
#include "statements/udmPrevAnexoIV.h"

namespace {

using report::Align;
using report::Band;
using report::Font;

const Font kTexto{"Roman 20cpi", 8};
const Font kNegrito{"Roman 20cpi", 8, true};
const Font kPaginas{"Arial", 10};
const char* const kMascara = "#,0.00";

const char* const kPeriodos[] = {
    "PERIODO: JANEIRO E FEVEREIRO", "PERIODO: MARÇO E ABRIL",      "PERIODO: MAIO E JUNHO",
    "PERIODO: JULHO E AGOSTO",      "PERIODO: SETEMBRO E OUTUBRO", "PERIODO: NOVEMBRO E DEZEMBRO",
};

const char* const kTitulo[] = {
    "COMPROVANTE DOS REPASSES DAS CONTRIBUIÇÕES ",
    "PREVIDÊNCIÁRIAS DEVIDAS AO REGIME PRÓPRIO DE ",
    "PREVIDÊNCIA SOCIAL",
};

const char* const kCertificadoEnte =
    "Certifico para os devidos fins, que este ente federativo repassou à Unidade Gestora abaixo, os valores "
    "relativos  às contribuições previdenciárias e que efetuou o pagamento direto dos benefícios de sua "
    "responsabilidade em conformidade com o demonstrativo acima, cujos documentos probantes encontram-se "
    "arquivados neste.";

const char* const kCertificadoUnidade =
    "Certifico para os devidos fins, que esta Unidade Gestora recebeu os repasses referentes às contribuições "
    "Previdenciarias em conformidade com as informações do ente federativo acima, bem como efetuou as retenções "
    "devidas pelos servidores e militares, inativos, e respectivos pensionistas, cujos documentos probantes "
    "encontram-se arquivados nesta.";

// One stored line of a section.
struct Linha {
    std::string DESCR;
    Currency VALOR1, VALOR2;
};

std::vector<Linha> linhas(db::ClientDataSet& ds)
{
    ds.close();
    ds.open();
    std::vector<Linha> out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out.push_back(Linha{ds.valueAt(r, "DESCR").asString(), Currency::fromDouble(ds.valueAt(r, "VALOR1").asDouble()),
                            Currency::fromDouble(ds.valueAt(r, "VALOR2").asDouble())});
    return out;
}

// The caption of the first row: an observation group holds one line.
std::string observacao(db::ClientDataSet& ds)
{
    const std::vector<Linha> ls = linhas(ds);
    return ls.empty() ? std::string() : ls.front().DESCR;
}

std::string valor(Currency c)
{
    return report::formatMask(c, kMascara);
}

// The amount columns: the first month's right edge 40 mm left of the second's.
constexpr double kLarguraValor = 36;
double valor1Direita(double largura)
{
    return largura - 40;
}

// A label and its value on one line.
void campo(Band& b, double x, double y, const std::string& rotulo, const std::string& texto, double largura)
{
    const double w = report::textWidth(rotulo, kTexto) + 1.5;
    b.text(x, y, w, rotulo, kTexto);
    b.text(x + w, y, std::max(0.0, largura - w), texto, kTexto);
}

// The report's values prepared before the layout (the report's BeforePrint).
struct Preparacao {
    std::string peri;
    std::string M1, M2;  // month titles of the amount columns, with the year (also M1B/M2B, M1C/M2C)
    report::EntityHeader cabecalho;
};

}  // namespace

report::Document TdmPrevAnexoIV::relatorio()
{
    // relatorioBeforePrint: the period, the logo, the month titles of the three amount sections.
    Preparacao p;
    const int indice = PrincipalPrev ? PrincipalPrev->cbBim->currentIndex() : M - 1;
    if (indice >= 0 && indice < 6) p.peri = kPeriodos[indice];
    const ReportLogo logo = dmPrev->ppLogo();
    const std::string ano = dmPrev->RETORNA_MEXER();
    std::pair<QString, QString> titulos = Tfrmanexo2::TitulosMeses(M);
    if (frmanexo2) titulos = {frmanexo2->ColumnTitle(1), frmanexo2->ColumnTitle(2)};
    p.M1 = titulos.first.toStdString() + "/" + ano;
    p.M2 = titulos.second.toStdString() + "/" + ano;
    const ::EntityHeader cliente = dmPrev->ppCliente();
    p.cabecalho.name = cliente.CLNT1;
    p.cabecalho.address = cliente.ENDERE;
    p.cabecalho.city = cliente.CID;
    p.cabecalho.taxNumber = cliente.CGC;
    p.cabecalho.year = cliente.MEXER;
    p.cabecalho.logo = std::make_shared<const std::vector<unsigned char>>(logo.LOGO);
    p.cabecalho.showLogo = logo.MOSTRA;

    // The data: the identification row, the stored lines of each section and the observations.
    CDSGERAL.close();
    CDSGERAL.open();
    auto geral = [this](const char* campo) {
        return CDSGERAL.isEmpty() ? std::string() : CDSGERAL.valueAt(0, campo).asString();
    };
    const std::vector<Linha> repassadas = linhas(CDSGRUPO1), diretos = linhas(CDSGRUPO2), retidos = linhas(CDSGRUPO3);
    const std::string obsEnte = observacao(CDSOBS1), obsUnidade = observacao(CDSOBS2);

    report::PageSetup setup;
    setup.title = "COMPROVANTE DOS REPASSES DAS CONTRIBUIÇÕES PREVIDÊNCIÁRIAS DEVIDAS AO REGIME PRÓPRIO DE "
                  "PREVIDÊNCIA SOCIAL";
    setup.header = [p](const report::PageInfo& info, double largura) {
        Band b(largura);
        const report::EntityBlock bloco = report::drawEntityHeader(b, p.cabecalho);
        const double w = largura - bloco.textLeft;
        double y = bloco.textBottom;
        for (const char* linha : kTitulo) y = b.text(bloco.textLeft, y, w, linha, kNegrito).bottom();
        b.text(bloco.textLeft, y, w - 50, p.peri, kNegrito);
        const double fim = b.text(largura - 50, y, 50, report::pageText("Página {n} de {m}", info), kPaginas,
                                  Align::Right)
                               .bottom();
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

    // A rule, a heading and a rule; returns the y under them.
    auto cabecalhoBloco = [&](Band& b, double y, const std::string& titulo) {
        b.rule(0, y, L);
        y = b.text(0, y + 0.5, L, titulo, kNegrito).bottom();
        b.rule(0, y, L);
        return y + 0.5;
    };
    // The representative's block of the entity (ENTE_) or of the managing unit (UNIDADE_).
    auto representante = [&](const std::string& titulo, const std::string& prefixo) {
        Band b(L);
        double y = cabecalhoBloco(b, 0.5, titulo);
        campo(b, 0, y, "Nome:", geral((prefixo + "LEGAL").c_str()), xCNPJ - 2);
        campo(b, xCNPJ, y, "CPF:", geral((prefixo + "CPF").c_str()), L - xCNPJ);
        y += h;
        campo(b, 0, y, "Cargo:", geral((prefixo + "CARGO").c_str()), L);
        y += h;
        campo(b, 0, y, "DDD:", geral((prefixo + "DDD").c_str()), 30);
        campo(b, 32, y, "Fone:", geral((prefixo + "FONE").c_str()), 60);
        y += h;
        campo(b, 0, y, "Correio Eletrônico:", geral((prefixo + "EMAIL").c_str()), xUF - 2);
        const double assinatura = report::textWidth("Assinatura:", kTexto) + 1.5;
        b.text(xUF, y, assinatura, "Assinatura:", kTexto);
        b.rule(xUF + assinatura, y + h - 0.5, L, 0.5);
        y += h + 1;
        b.rule(0, y, L);
        b.setMinHeight(y + 0.5);
        return b;
    };
    auto certificado = [&](const std::string& titulo, const std::string& texto) {
        Band b(L);
        const double y = b.paragraph(0, cabecalhoBloco(b, 0.5, titulo), L, texto, kTexto, Align::Justify);
        b.setMinHeight(y + 0.5);
        return b;
    };
    auto textoObservacao = [&](const std::string& texto) {
        Band b(L);
        b.setMinHeight(b.paragraph(0, 0.5, L, texto, kTexto) + 0.5);
        return b;
    };

    // The amount sections.
    auto titulo = [&](const std::string& legenda) {
        return [=, m1 = p.M1, m2 = p.M2](double largura) {
            Band b(largura);
            b.rule(0, 0.5, largura);
            b.text(0, 1, largura - 2 * kLarguraValor, legenda, kNegrito);
            b.text(valor1Direita(largura) - kLarguraValor, 1, kLarguraValor, m1, kNegrito, Align::Right);
            const double fim =
                b.text(largura - kLarguraValor, 1, kLarguraValor, m2, kNegrito, Align::Right).bottom();
            b.rule(0, fim + 0.5, largura);
            b.setMinHeight(fim + 1);
            return b;
        };
    };
    auto detalhe = [](const std::vector<Linha>& ls) {
        return [&ls](size_t r, double largura) {
            Band b(largura);
            b.text(0, 0, largura - 2 * kLarguraValor - 4, ls[r].DESCR, kTexto);
            b.text(valor1Direita(largura) - kLarguraValor, 0, kLarguraValor, valor(ls[r].VALOR1), kTexto,
                   Align::Right);
            b.text(largura - kLarguraValor, 0, kLarguraValor, valor(ls[r].VALOR2), kTexto, Align::Right);
            return b;
        };
    };
    auto totais = [](const report::GroupContext& ctx, double largura) {
        Band b(largura);
        b.text(0, 0.5, 40, "Totais", kNegrito);
        b.text(valor1Direita(largura) - kLarguraValor, 0.5, kLarguraValor, valor(ctx.sum(0)), kNegrito,
               Align::Right);
        b.text(largura - kLarguraValor, 0.5, kLarguraValor, valor(ctx.sum(1)), kNegrito, Align::Right);
        return b;
    };
    auto secao = [&](const std::vector<Linha>& ls, const std::string& legenda, bool comTotais) {
        report::Section s;
        s.rowCount = ls.size();
        s.amounts = [&ls](size_t r) { return std::vector<Currency>{ls[r].VALOR1, ls[r].VALOR2}; };
        s.title = titulo(legenda);
        s.detail = detalhe(ls);
        if (comTotais) s.summary = totais;
        s.layout(corpo);
    };

    // I. The federative entity.
    Band ente(L);
    double y = cabecalhoBloco(ente, 0.5, "I. ENTE FEDERATIVO");
    campo(ente, 0, y, "Nome:", geral("ENTE_NOME"), xUF - 2);
    campo(ente, xUF, y, "UF:", geral("ENTE_UF"), xCNPJ - xUF - 2);
    campo(ente, xCNPJ, y, "CNPJ:", geral("ENTE_CNPJ"), L - xCNPJ);
    y += h;
    campo(ente, 0, y, "Endereço:", geral("ENTE_ENDER"), xCNPJ - 2);
    campo(ente, xCNPJ, y, "CEP:", geral("ENTE_CEP"), L - xCNPJ);
    ente.setMinHeight(y + h + 0.5);
    corpo.add(ente);

    secao(repassadas, "1. Contribuições Repassadas", true);
    secao(diretos, "2. Pagamentos Diretos", false);
    corpo.add(certificado("3. Certificado do Ente", kCertificadoEnte));
    corpo.add(representante("4. Representante Legal", "ENTE_"));
    corpo.add(textoObservacao(obsEnte));

    // II. The managing unit.
    Band unidade(L);
    unidade.rule(0, 0.5, L);
    y = unidade.text(0, 1, xUF - 2, "II.  UNIDADE GESTORA", kNegrito).bottom();
    campo(unidade, xUF, 1, "UF:", geral("UNIDADE_UF"), xCNPJ - xUF - 2);
    campo(unidade, xCNPJ, 1, "CNPJ:", geral("UNIDADE_CNPJ"), L - xCNPJ);
    unidade.rule(0, y, L);
    y += 0.5;
    campo(unidade, 0, y, "Nome:", geral("UNIDADE_NOME"), xCNPJ - 2);
    campo(unidade, xCNPJ, y, "CEP:", geral("UNIDADE_CEP"), L - xCNPJ);
    y += h;
    campo(unidade, 0, y, "Endereço:", geral("UNIDADE_ENDER"), L);
    unidade.setMinHeight(y + h + 0.5);
    corpo.add(unidade);

    secao(retidos, "1. Valores Retidos", true);
    corpo.add(certificado("2. Certificado da Unidade Gestora", kCertificadoUnidade));
    corpo.add(representante("3. Representante Legal", "UNIDADE_"));
    corpo.add(textoObservacao(obsUnidade));

    return layout.finish();
}

void TdmPrevAnexoIV::relatorioPrint()
{
    const report::Document doc = relatorio();
    ui::dialogs().preview(doc);
}
