#pragma once
// Anexo 15, the pension regime's statement of patrimonial variations: active variations on the left half
// of a landscape page, passive variations on the right. Creating the form computes every line from the
// diary (CONDIA_TCE, entry types 4 to 33) up to the end of the closing month, for the pension fund's
// managing unit; a result line on each side takes the difference that balances the two. The form is
// never shown, only its report.
#include <QWidget>
#include <string>
#include <vector>

#include "platform/core/Currency.h"
#include "platform/db/ClientDataSet.h"
#include "platform/report/Document.h"

// One line of either side, as the two tables of lines give it.
struct LinhaVariacao {
    int ORDEM;
    const char* GRUPO;
    const char* NOME1;
    const char* NOME2;
    const char* NOME3;
    const char* X;
};

// The active and the passive variation lines, in the order they are inserted (all with TOT "1").
const std::vector<LinhaVariacao>& LinhasVariacoesAtivas();
const std::vector<LinhaVariacao>& LinhasVariacoesPassivas();

// The SQL text of one line's balance: credit minus debit on the active side, debit minus credit on the
// passive side (Passiva).
std::string SqlSaldoVariacao(bool Passiva, const std::string& X, const std::string& DATA_FINAL,
                             const std::string& FILTRO_UG);

class TFRMBALANCOECONOMICO : public QWidget {
public:
    explicit TFRMBALANCOECONOMICO(QWidget* owner = nullptr);
    ~TFRMBALANCOECONOMICO() override;

    // The creation event: computes the whole statement. An error ends the computation where it arose.
    void FormCreate();
    // Appends one line to the active side (INSERE) or to the passive side (INSEREPASSIVO, opposite
    // sign) and adds its amount to the side's total. X is a condition on CONDIA_TCE.BALCO.
    void INSERE(int ORDEM, const std::string& TOT, const std::string& X, const std::string& GRUPO,
                const std::string& NOME1, const std::string& NOME2, const std::string& NOME3);
    void INSEREPASSIVO(int ORDEM, const std::string& TOT, const std::string& X, const std::string& GRUPO,
                       const std::string& NOME1, const std::string& NOME2, const std::string& NOME3);

    // The reconcile event of both row tables (they are never saved, so nothing reaches it).
    void CDSPASSIVOReconcileError(const std::exception& E, db::ReconcileAction& Action);

    // The report: built from the two row tables as creation left them, then previewed.
    report::Document relatorio();
    void relatorioPrint();

    // Band rules: each reads the current row of its side's table; true when the band prints. The NOME2
    // header rules also decide whether the header's underline (LINHA1 left, LINHA2 right) prints.
    bool PPDETALHEATIVOBeforePrint();
    bool PPDETALHEPASSIVOBeforePrint();
    bool ppGroupHeaderBand7BeforePrint();
    bool ppGroupHeaderBand8BeforePrint();
    bool ppGroupFooterBand1BeforePrint();
    bool ppGroupFooterBand6BeforePrint();
    bool LINHA1 = false;
    bool LINHA2 = false;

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
    void insere(db::ClientDataSet& cds, Currency& total, bool passiva, int ORDEM, const std::string& TOT,
                const std::string& X, const std::string& GRUPO, const std::string& NOME1, const std::string& NOME2,
                const std::string& NOME3);
};

extern TFRMBALANCOECONOMICO* FRMBALANCOECONOMICO;
