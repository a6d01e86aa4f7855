// A sum of the ledger that the program cannot hold stops an annual statement with the line named.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "StatementFixture.h"
#include "platform/core/Exceptions.h"
#include "statements/UBALANCOFINANCEIRO.h"

namespace {

class LedgerSumTest : public statementtest::StatementTest<TfrmbalancoFinanceiro, &frmbalancoFinanceiro> {
protected:
    LedgerSumTest() : StatementTest("anexo13_ledger.sql") {}

    // Runs the step on a new form: it must stop with the message, and nothing is shown.
    void expectStopped(const std::function<void(TfrmbalancoFinanceiro&)>& passo, const std::string& mensagem)
    {
        bool stopped = false;
        testprog::runProgram(testprog::kLauncher, [&] {
            TfrmbalancoFinanceiro form(PrincipalPrev);
            try {
                passo(form);
            } catch (const EAmountOutOfRange& e) {
                stopped = true;
                EXPECT_EQ(std::string(e.what()), mensagem);
            }
        });
        EXPECT_TRUE(stopped);
        EXPECT_TRUE(dialogs.shown().empty());
    }
};

TEST_F(LedgerSumTest, ReceiptSumOutOfRangeNamesTheLine)
{
    // Two receipts the diary can hold; with the fixture's 1.150,50 the sum is 20.000.000.001.150,48.
    for (const char* dia : {"10.01.2012", "11.01.2012"})
        inst.exec(std::string("INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI, CODRE, HISTORICO) VALUES ('") +
                  dia + "', 10, 7, '191140101', 9999999999999.99, 0, '1210.29.07.00', 'Receita realizada')");
    expectStopped([](TfrmbalancoFinanceiro& form) { form.FormCreate(); },
                  "Valor fora da faixa permitida (de -99.999.999.999,99 a 99.999.999.999,99): "
                  "20000000001150.48\rLinha: \"RECEITA DE CONTRIBUIÇÕES\"");
}

TEST_F(LedgerSumTest, ReceiptsInRangeWhoseTotalIsNotStopTheReportAtTheTotal)
{
    // 60 billion under each of two revenue titles: each line holds, their sum does not.
    for (const char* codre : {"1210.29.07.00", "7210.29.01.00"})
        inst.exec(std::string("INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI, CODRE, HISTORICO) VALUES "
                              "('10.01.2012', 10, 7, '191140101', 60000000000, 0, '") +
                  codre + "', 'Receita realizada')");
    expectStopped(
        [](TfrmbalancoFinanceiro& form) {
            form.FormCreate();
            form.relatorio();
        },
        "Valor fora da faixa permitida (de -99.999.999.999,99 a 99.999.999.999,99): "
        "60000001230.75 + 60000000500\rLinha: \"TOTAL\"");
}

}  // namespace
