#pragma once
// Anexo 12, the pension fund's budget balance: budget revenues (forecast, collected, difference) on the
// left half of a landscape page, budget expenses (authorised, committed, difference) on the right, from
// 1 January to the end of the month in which the diary was closed, balanced by a deficit line under the
// revenues or a surplus line under the expenses. Creating the form computes everything; the only lasting
// effect is the normalisation of the expense items' special-credit flag (DESDIS.ESPECIAL). The form is
// never shown, only its report.
#include <QWidget>
#include <string>
#include <vector>

#include "platform/core/Currency.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Provider.h"
#include "platform/db/Query.h"
#include "platform/report/Document.h"

// The SQL texts of the computation, in the order it runs them.
namespace balanco_orcamentario {
// Two-character prefixes of the revenue items (not extra-budgetary) without a title in RECTAB.
extern const char* const SqlTitulosReceita;
// The four statements that derive ESPECIAL from CREDITO, over the expense items of every company.
const std::vector<std::string>& SqlNormalizaEspecial();
// Revenue rows by first- and second-level code; Filtro joins the join condition ("" or " AND (B.EMPRESA=..)").
std::string SqlReceitas(const std::string& EXERCICIO, const std::string& DATA_FINAL, const std::string& Filtro);
// Balance of the financial-movement accounts (61217...) by title, up to DATA_FINAL.
std::string SqlMovFinanceira(const std::string& DATA_FINAL, const std::string& FILTRO_UG);
// Expense rows by category, group and modality under the two kinds of credit.
std::string SqlDespesas(const std::string& EXERCICIO, const std::string& DATA_FINAL, const std::string& Filtro);

// The sums of one side: PREVISÃO, EXECUÇÃO, DIFERENÇA.
struct Somas {
    Currency PREVISAO, EXECUCAO, DIFERENCA;
};

// The twelve texts of the summary band.
struct Resultado {
    std::string PDEFICIT, EDEFICIT, DDEFICIT, RPTOTAL, RETOTAL, RDTOTAL;
    std::string PSUPERAVIT, ESUPERAVIT, DSUPERAVIT, DPTOTAL, DETOTAL, DDTOTAL;
};

// Deficit, surplus and totals of the revenue sums R against the expense sums D, formatted with "#,0.00"
// in the regional settings. A TOTAL adds the deficit or surplus as printed (two decimals).
Resultado CalculaResultado(const Somas& R, const Somas& D);
}  // namespace balanco_orcamentario

class TFrmBalancoOrcamentario : public QWidget {
public:
    explicit TFrmBalancoOrcamentario(QWidget* owner = nullptr);
    ~TFrmBalancoOrcamentario() override;

    // The creation event: checks the revenue titles, normalises the special-credit flags, fills both
    // sides and sets the result texts. Stops after the closing-month check when the diary is not
    // closed; an error ends the computation where it arose and goes on to the caller.
    void FormCreate();

    void CDSATIVOReconcileError(const std::exception& E, db::ReconcileAction& Action);
    void CDSPASSIVOReconcileError(const std::exception& E, db::ReconcileAction& Action);

    // The report: built from the two sides and the result texts as creation left them, then previewed.
    report::Document relatorio();
    void relatorioPrint();

    // Revenue side: N1, NOME1, N2, NOME2, PREVISAO, EXECUCAO, DIFERENCA.
    db::Query SQLATIVO{nullptr, "SQLATIVO"};
    db::Provider PROVATIVO{nullptr, "PROVATIVO"};
    db::ClientDataSet CDSATIVO{"CDSATIVO"};
    // Expense side: TIPO, ORDEM, CATEGORIA, GRUPO, MODALIDADE, the three amounts and the looked-up names
    // NCATEGORIA, NGRUPO, NMODALIDADE.
    db::Query SQLPASSIVO{nullptr, "SQLPASSIVO"};
    db::Provider PROVPASSIVO{nullptr, "PROVPASSIVO"};
    db::ClientDataSet CDSPASSIVO{"CDSPASSIVO"};
    // Names of the expense classification.
    db::Provider DataSetProvider1{nullptr, "DataSetProvider1"};
    db::Provider DataSetProvider2{nullptr, "DataSetProvider2"};
    db::Provider DataSetProvider3{nullptr, "DataSetProvider3"};
    db::ClientDataSet CDSLOOKCATEGORIA{"CDSLOOKCATEGORIA"};
    db::ClientDataSet CDSLOOKGRUPO{"CDSLOOKGRUPO"};
    db::ClientDataSet CDSLOOKMODALIDADE{"CDSLOOKMODALIDADE"};

    // The summary band's texts; empty until the computation reaches its end.
    balanco_orcamentario::Resultado RESULTADO;

    // Working values of the computation.
    std::string EXERCICIO;
    int MES_FINAL = 0;
    std::string DATA_FINAL;
    std::string FILTRO;
    std::string FILTRO_UG;
    balanco_orcamentario::Somas RECEITA;
    balanco_orcamentario::Somas DESPESA;

private:
    // True when every revenue item's two-character prefix has its title; otherwise warns with the list.
    bool VERIFICA_TITULOS_RECEITA();
    // Fetches the expense rows, binds the three names of each and opens CDSPASSIVO.
    void abrePassivo();
    void bindConnection();
};

extern TFrmBalancoOrcamentario* FrmBalancoOrcamentario;
