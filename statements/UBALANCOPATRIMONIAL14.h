#pragma once
// Anexo 14, the pension regime's balance sheet: assets on the left half of a landscape page, liabilities
// and net worth on the right. Creating the form computes every line from the diary (CONDIA_TCE) up to the
// end of the closing month, for the pension fund's managing unit; some lines open down to the titles of
// the chart-of-accounts levels (CONPLA_TCE) under them. The form is never shown, only its report.
#include <QWidget>
#include <string>
#include <vector>

#include "platform/core/Currency.h"
#include "platform/db/ClientDataSet.h"
#include "platform/report/Document.h"

// One line of either side, as the two tables of lines give it.
struct LinhaBalanco {
    int ORDEM;
    const char* TOT;
    const char* GRUPO;
    const char* NOME1;
    const char* NOME2;
    int DETALHAMENTO;
    int DETALHAMENTOATE;
    const char* X;
};

// The assets lines and the liabilities lines, in the order they are inserted.
const std::vector<LinhaBalanco>& LinhasAtivo();
const std::vector<LinhaBalanco>& LinhasPassivo();

// The SQL texts of one line: the balance of a single-row line, or the drill-down to level L (2 to 7).
// On the liabilities side (Passivo) the balance is credit minus debit.
std::string SqlSaldoBalanco(bool Passivo, const std::string& X, const std::string& DATA_FINAL,
                            const std::string& FILTRO_UG);
std::string SqlDetalheBalanco(bool Passivo, int L, const std::string& X, const std::string& DATA_FINAL,
                              const std::string& FILTRO_UG);

class TFRMBALANCOPATRIMONIAL : public QWidget {
public:
    explicit TFRMBALANCOPATRIMONIAL(QWidget* owner = nullptr);
    ~TFRMBALANCOPATRIMONIAL() override;

    // The creation event: computes the whole statement. An error ends the computation where it arose.
    void FormCreate();
    // Appends one line, or the drill-down rows of one line, to the assets (INSERE) or the liabilities
    // (INSEREPASSIVO, opposite sign). X is a condition on CONDIA_TCE.BALCO; DETALHAMENTOATE is 0 for a
    // single row or the deepest level; DETALHAMENTO is the first level whose title is kept.
    void INSERE(int ORDEM, const std::string& TOT, const std::string& X, const std::string& GRUPO,
                const std::string& NOME1, const std::string& NOME2, int DETALHAMENTO, int DETALHAMENTOATE);
    void INSEREPASSIVO(int ORDEM, const std::string& TOT, const std::string& X, const std::string& GRUPO,
                       const std::string& NOME1, const std::string& NOME2, int DETALHAMENTO, int DETALHAMENTOATE);

    void CDSATIVOReconcileError(const std::exception& E, db::ReconcileAction& Action);
    void CDSPASSIVOReconcileError(const std::exception& E, db::ReconcileAction& Action);

    // The report: built from the two row tables as creation left them, then previewed.
    report::Document relatorio();
    void relatorioPrint();

    // Band rules: each reads the current row of its side's table; true when the band prints.
    bool PPDETALHEATIVOBeforePrint();
    bool PPDETALHEPASSIVOBeforePrint();
    bool ppGroupHeaderBand7BeforePrint();
    bool ppGroupHeaderBand8BeforePrint();
    bool ppGroupHeaderBand9BeforePrint();
    bool ppGroupHeaderBand10BeforePrint();
    bool ppGroupHeaderBand12BeforePrint();
    bool ppGroupHeaderBand4BeforePrint();
    bool ppGroupHeaderBand11BeforePrint();
    bool ppGroupHeaderBand13BeforePrint();
    bool ppGroupHeaderBand14BeforePrint();
    bool ppGroupHeaderBand15BeforePrint();
    bool ppGroupHeaderBand16BeforePrint();
    bool ppGroupFooterBand1BeforePrint();
    bool ppGroupFooterBand6BeforePrint();

    db::ClientDataSet CDSATIVO{"CDSATIVO"};
    db::ClientDataSet CDSPASSIVO{"CDSPASSIVO"};

    // Statement state, set by every creation.
    std::string EXERCICIO;
    int MES_FINAL = 0;
    std::string DATA_FINAL;
    std::string FILTRO_UG;
    Currency TOTAL_ATIVO;
    Currency TOTAL_PASSIVO;

private:
    void insere(db::ClientDataSet& cds, Currency& total, bool passivo, int ORDEM, const std::string& TOT,
                const std::string& X, const std::string& GRUPO, const std::string& NOME1, const std::string& NOME2,
                int DETALHAMENTO, int DETALHAMENTOATE);
};

extern TFRMBALANCOPATRIMONIAL* FRMBALANCOPATRIMONIAL;
