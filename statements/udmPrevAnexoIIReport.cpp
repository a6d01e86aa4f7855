// The report of Annex II: the stored lines of the bimester with the entity's identification.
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
#include "statements/Uanexo4.h"
#include "statements/udmPrevAnexoII.h"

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

const char* const kDeclaracao =
    "Declaro, sob as penas da lei, que as informações prestadas neste demonstrativo representam dados reais do "
    "regime próprio de previdência do ente identificado nos itens 1 a 3.";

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

std::string valor(Currency c)
{
    return report::formatMask(c, kMascara);
}

// Columns of the body: the caption, then the two months right-aligned.
struct Colunas {
    double largura;
    double valor1Direita() const { return largura - 40; }
    double valor2Direita() const { return largura; }
    static constexpr double kLarguraValor = 36;
};

// A label and its value on one line; returns where the value ends.
double campo(Band& b, double x, double y, const std::string& rotulo, const std::string& texto, double largura)
{
    const double w = report::textWidth(rotulo, kTexto) + 1.5;
    b.text(x, y, w, rotulo, kTexto);
    b.text(x + w, y, std::max(0.0, largura - w), texto, kTexto);
    return x + largura;
}

// The report's values prepared before the layout (the report's BeforePrint).
struct Preparacao {
    std::string peri;
    std::string M1, M2;  // month titles of the amount columns, with the year
    report::EntityHeader cabecalho;
};

}  // namespace

report::Document TdmPrevAnexoII::relatorio()
{
    // relatorioBeforePrint: the period, the logo, the month titles.
    Preparacao p;
    const int indice = PrincipalPrev ? PrincipalPrev->cbBim->currentIndex() : M - 1;
    if (indice >= 0 && indice < 6) p.peri = kPeriodos[indice];
    const ReportLogo logo = dmPrev->ppLogo();
    const std::string ano = dmPrev->RETORNA_MEXER();
    std::pair<QString, QString> titulos = Tfrmanexo4::TitulosMeses(M);
    if (frmanexo4) titulos = {frmanexo4->ColumnTitle(1), frmanexo4->ColumnTitle(2)};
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

    // The data: the identification row and the stored lines of each section.
    CDSGERAL.close();
    CDSGERAL.open();
    auto geral = [this](const char* campo) {
        return CDSGERAL.isEmpty() ? std::string() : CDSGERAL.valueAt(0, campo).asString();
    };
    const std::vector<Linha> receita = linhas(CDSGRUPO1), despesa = linhas(CDSGRUPO2), resultado = linhas(CDSGRUPO3),
                             quantitativo = linhas(CDSGRUPO4), aliquotas = linhas(CDSGRUPO5);
    linhas(CDSGRUPO6);  // opened with the others; no section prints it

    report::PageSetup setup;
    setup.title = "DEMONSTRATIVO DAS RECEITAS E DESPESAS DO REGIME PRÓPRIO DE PREVIDÊNCIA SOCIAL";
    setup.header = [p](const report::PageInfo& info, double largura) {
        Band b(largura);
        const report::EntityBlock bloco = report::drawEntityHeader(b, p.cabecalho);
        const double w = largura - bloco.textLeft;
        double y = b.text(bloco.textLeft, bloco.textBottom, w,
                          "DEMONSTRATIVO DAS RECEITAS E DESPESAS DO REGIME PRÓPRIO DE ", kNegrito)
                       .bottom();
        y = b.text(bloco.textLeft, y, w, "PREVIDÊNCIA SOCIAL", kNegrito).bottom();
        b.text(bloco.textLeft, y, w - 50, p.peri, kNegrito);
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
    const Colunas col{layout.bodyWidth()};
    const double L = col.largura;
    const double h = report::lineHeight(kTexto);
    const double xUF = L - 80, xCNPJ = L - 55;

    // Identification blocks.
    Band id(L);
    double y = 1;
    y = id.text(0, y, L, "ENTE FEDERATIVO", kNegrito).bottom();
    campo(id, 0, y, "1.Nome:", geral("ENTE_NOME"), xUF - 2);
    campo(id, xUF, y, "2.UF:", geral("ENTE_UF"), xCNPJ - xUF - 2);
    campo(id, xCNPJ, y, "3.CNPJ:", geral("ENTE_CNPJ"), L - xCNPJ);
    y += h;
    campo(id, 0, y, "Endereço:", geral("ENTE_ENDER"), xCNPJ - 2);
    campo(id, xCNPJ, y, "CEP:", geral("ENTE_CEP"), L - xCNPJ);
    y += h + 0.5;
    id.rule(0, y, L);
    y += 0.5;
    y = id.text(0, y, L, "UNIDADE GESTORA", kNegrito).bottom();
    id.rule(0, y, L);
    y += 0.5;
    campo(id, 0, y, "Nome:", geral("UNIDADE_NOME"), xUF - 2);
    campo(id, xUF, y, "UF:", geral("UNIDADE_UF"), xCNPJ - xUF - 2);
    campo(id, xCNPJ, y, "CNPJ:", geral("UNIDADE_CNPJ"), L - xCNPJ);
    y += h;
    campo(id, 0, y, "Endereço:", geral("UNIDADE_ENDER"), xCNPJ - 2);
    campo(id, xCNPJ, y, "CEP:", geral("UNIDADE_CEP"), L - xCNPJ);
    y += h + 0.5;
    id.rule(0, y, L);
    y += 0.5;
    y = id.text(0, y, L, "DADOS DO DIRIGENTE DO ÓRGÃO OU ENTIDADE GESTORA DO REGIME PRÓPRIO", kNegrito).bottom();
    id.rule(0, y, L);
    y += 0.5;
    campo(id, 0, y, "Nome:", geral("UNIDADE_LEGAL"), xCNPJ - 2);
    campo(id, xCNPJ, y, "CPF:", geral("UNIDADE_CPF"), L - xCNPJ);
    y += h;
    campo(id, 0, y, "Cargo:", geral("UNIDADE_CARGO"), L);
    y += h;
    campo(id, 0, y, "DDD:", geral("UNIDADE_DDD"), 30);
    campo(id, 32, y, "Fone:", geral("UNIDADE_FONE"), 60);
    y += h;
    campo(id, 0, y, "Correio Eletrônico:", geral("UNIDADE_EMAIL"), L);
    y += h + 0.5;
    id.rule(0, y, L);
    id.setMinHeight(y + 0.5);
    corpo.add(id);

    // The five sections.
    auto titulo = [&](const std::string& legenda, const std::string& v1, const std::string& v2) {
        return [=](double largura) {
            Band b(largura);
            b.rule(0, 0.5, largura);
            b.text(0, 1, largura - 2 * Colunas::kLarguraValor, legenda, kNegrito);
            b.text(col.valor1Direita() - Colunas::kLarguraValor, 1, Colunas::kLarguraValor, v1, kNegrito, Align::Right);
            const double fim = b.text(col.valor2Direita() - Colunas::kLarguraValor, 1, Colunas::kLarguraValor, v2,
                                      kNegrito, Align::Right)
                                   .bottom();
            b.rule(0, fim + 0.5, largura);
            b.setMinHeight(fim + 1);
            return b;
        };
    };
    auto detalhe = [&](const std::vector<Linha>& ls, bool doisMeses) {
        return [&ls, doisMeses, col](size_t r, double largura) {
            Band b(largura);
            b.text(0, 0, largura - 2 * Colunas::kLarguraValor - 4, ls[r].DESCR, kTexto);
            if (doisMeses)
                b.text(col.valor1Direita() - Colunas::kLarguraValor, 0, Colunas::kLarguraValor, valor(ls[r].VALOR1),
                       kTexto, Align::Right);
            b.text(col.valor2Direita() - Colunas::kLarguraValor, 0, Colunas::kLarguraValor, valor(ls[r].VALOR2), kTexto,
                   Align::Right);
            return b;
        };
    };
    auto totais = [col](const report::GroupContext& ctx, double largura) {
        Band b(largura);
        b.text(0, 0.5, 40, "Totais", kNegrito);
        b.text(col.valor1Direita() - Colunas::kLarguraValor, 0.5, Colunas::kLarguraValor, valor(ctx.sum(0)), kNegrito,
               Align::Right);
        b.text(col.valor2Direita() - Colunas::kLarguraValor, 0.5, Colunas::kLarguraValor, valor(ctx.sum(1)), kNegrito,
               Align::Right);
        return b;
    };
    auto valores = [](const std::vector<Linha>& ls) {
        return [&ls](size_t r) { return std::vector<Currency>{ls[r].VALOR1, ls[r].VALOR2}; };
    };

    report::Section secaoReceita;
    secaoReceita.rowCount = receita.size();
    secaoReceita.amounts = valores(receita);
    secaoReceita.title = titulo("I. Receita", p.M1, p.M2);
    secaoReceita.detail = detalhe(receita, true);
    secaoReceita.summary = totais;
    secaoReceita.layout(corpo);

    report::Section secaoDespesa;
    secaoDespesa.rowCount = despesa.size();
    secaoDespesa.amounts = valores(despesa);
    secaoDespesa.title = titulo("II. Despesa", p.M1, p.M2);
    secaoDespesa.detail = detalhe(despesa, true);
    secaoDespesa.summary = totais;
    secaoDespesa.layout(corpo);

    // ppTitleBand3BeforePrint: the result I - II of each month.
    const std::vector<Currency> PPR = secaoReceita.totals(), PPD = secaoDespesa.totals();
    auto soma = [](const std::vector<Currency>& s, size_t i) { return i < s.size() ? s[i] : Currency(); };
    const std::string V1 = valor(soma(PPR, 0) - soma(PPD, 0)), V2 = valor(soma(PPR, 1) - soma(PPD, 1));

    report::Section secaoResultado;
    secaoResultado.rowCount = resultado.size();
    secaoResultado.title = titulo("III. Resultado Previdenciário (I-II)", V1, V2);
    secaoResultado.detail = detalhe(resultado, true);
    secaoResultado.layout(corpo);

    report::Section secaoQuantitativo;
    secaoQuantitativo.rowCount = quantitativo.size();
    secaoQuantitativo.title = titulo("Quantitativo", "", "");
    secaoQuantitativo.detail = detalhe(quantitativo, false);
    secaoQuantitativo.layout(corpo);

    report::Section secaoAliquotas;
    secaoAliquotas.rowCount = aliquotas.size();
    secaoAliquotas.title = titulo("Alíquotas", "", "");
    secaoAliquotas.detail = detalhe(aliquotas, false);
    secaoAliquotas.summary = [&](const report::GroupContext&, double largura) {
        Band b(largura);
        double y = 0.5;
        b.rule(0, y, largura);
        y = b.text(0, y + 0.5, largura, "Responsável pelas informações", kNegrito).bottom();
        b.rule(0, y, largura);
        y += 0.5;
        campo(b, 0, y, "Nome:", geral("UNIDADE_LEGAL"), xCNPJ - 2);
        campo(b, xCNPJ, y, "CPF:", geral("UNIDADE_CPF"), largura - xCNPJ);
        y += h;
        campo(b, 0, y, "Cargo:", geral("UNIDADE_CARGO"), largura);
        y += h;
        campo(b, 0, y, "DDD:", geral("UNIDADE_DDD"), 30);
        campo(b, 32, y, "Fone:", geral("UNIDADE_FONE"), 60);
        y += h;
        campo(b, 0, y, "Correio Eletrônico:", geral("UNIDADE_EMAIL"), xUF - 2);
        const double assinatura = report::textWidth("Assinatura:", kTexto) + 1.5;
        b.text(xUF, y, assinatura, "Assinatura:", kTexto);
        b.rule(xUF + assinatura, y + h - 0.5, largura, 0.5);
        y += h + 1;
        b.rule(0, y, largura);
        y = b.paragraph(0, y + 0.5, largura, kDeclaracao, kTexto, Align::Justify);
        b.setMinHeight(y + 0.5);
        return b;
    };
    secaoAliquotas.layout(corpo);

    return layout.finish();
}

void TdmPrevAnexoII::relatorioPrint()
{
    const report::Document doc = relatorio();
    ui::dialogs().preview(doc);
}
