#pragma once
// Anexo 13, the pension regime's financial balance: receipts (budget revenue collected, extra-budgetary
// receipts, cash of the previous year) on the left half of a landscape page, payments (budget expenses by
// category, extra-budgetary payments, cash for the next year) on the right. Creating the form computes
// every row from the diary (CONDIA_TCE) up to the end of the closing month, for the pension fund's
// managing unit. Each side ends with its own total; nothing balances them. The form is never shown.
#include <QWidget>
#include <string>

#include "platform/db/ClientDataSet.h"
#include "platform/db/Provider.h"
#include "platform/db/Query.h"
#include "platform/report/Document.h"

// The SQL texts of the computation, in the order they run.
namespace balanco_financeiro {

// Budget revenue titles of the period (group 1 of the receipts), with EXECUCAO zero.
std::string SqlReceitas(const std::string& EXERCICIO, const std::string& DATA_FINAL);
// Revenue collected up to DATA_FINAL under the revenue codes that begin like N2.
std::string SqlExecucaoReceita(const std::string& DATA_FINAL, const std::string& FILTRO_UG, const std::string& N2);
// Extra-budgetary receipts by level-5 account (NIVEL) of CONPLA_TCE.
std::string SqlReceitaExtra(const std::string& NIVEL, const std::string& EXERCICIO, const std::string& DATA_FINAL,
                            const std::string& FILTRO_UG);
// Cash of one kind (k = 0 to 3: Caixa, Bancos, Aplicações, Aplicações do RPPS) opened on 1 January.
std::string SqlDisponibilidadeAnterior(int k, const std::string& EXERCICIO, const std::string& FILTRO_UG);
// Budget payments by expense category.
std::string SqlDespesas(const std::string& DATA_FINAL, const std::string& FILTRO_UG);
// Extra-budgetary payments by level-5 account.
std::string SqlDespesaExtra(const std::string& NIVEL, const std::string& EXERCICIO, const std::string& DATA_FINAL,
                            const std::string& FILTRO_UG);
// Cash of one kind up to DATA_FINAL.
std::string SqlDisponibilidadeSeguinte(int k, const std::string& DATA_FINAL, const std::string& FILTRO_UG);

// The four kinds of cash: "Caixa", "Bancos C/Movimento", "Aplicações Financeiras", "Aplicações do RPPS".
const char* TipoDisponibilidade(int k);

}  // namespace balanco_financeiro

class TfrmbalancoFinanceiro : public QWidget {
public:
    explicit TfrmbalancoFinanceiro(QWidget* owner = nullptr);
    ~TfrmbalancoFinanceiro() override;

    // The creation event: computes both sides. An error ends the computation where it arose.
    void FormCreate();

    // The reconcile handler of both row tables (nothing is ever applied).
    void CDSATIVOReconcileError(const std::exception& E, db::ReconcileAction& Action);

    // The report: built from the two row tables as creation left them, then previewed.
    report::Document relatorio();
    void relatorioPrint();

    // Receipts: GRUPO, N1, NOME1, N2, NOME2, EXECUCAO. Payments: GRUPO, NOME1, FUNCAO, NOME, SALDO.
    db::Query SQLATIVO;
    db::Provider PROVATIVO;
    db::ClientDataSet CDSATIVO{"CDSATIVO"};
    db::Query SQLPASSIVO;
    db::Provider PROVPASSIVO;
    db::ClientDataSet CDSPASSIVO{"CDSPASSIVO"};

    // Statement state, set by every creation.
    std::string EXERCICIO;
    int MES_FINAL = 0;
    std::string DATA_FINAL;
    std::string FILTRO_UG;
    // The chart-of-accounts level the extra-budgetary rows are grouped by.
    const std::string NIVEL = "N5";

private:
    void appendAtivo(int GRUPO, const std::string& N1, const std::string& NOME1, const std::string& N2,
                     const std::string& NOME2, double EXECUCAO);
    void appendPassivo(int GRUPO, const std::string& NOME, const std::string& NOME1, Currency SALDO);
};

extern TfrmbalancoFinanceiro* frmbalancoFinanceiro;
