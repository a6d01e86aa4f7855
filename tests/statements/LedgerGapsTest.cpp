// The financial balance, the balance sheet and the statement of patrimonial variations over diary entries
// that leave their debit or their credit empty: such an entry counts with its one amount, on its line, in
// the group sums and in the totals, as the ledger read with the empty column as zero gives them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "StatementFixture.h"
#include "app/BaseDados.h"
#include "statements/UBALANCOECONOMICO15.h"
#include "statements/UBALANCOFINANCEIRO.h"
#include "statements/UBALANCOPATRIMONIAL14.h"
#include "support/PageModel.h"

namespace {

using statementtest::amount;
using statementtest::Rows;
using testsupport::amountBeside;

// Adds a currency field over every record of the dataset by index, so each test can check that a
// side's rows add up to the total its report prints; an empty dataset gives the
// default-constructed Currency.
Currency soma(const db::ClientDataSet& cds, const char* campo)
{
    Currency s;
    for (int r = 0; r < cds.recordCount(); ++r) s += cds.valueAt(r, campo).asCurrency();
    return s;
}

// The balance of the pension fund's entries that a condition selects, an empty column read as zero.
Currency razao(const std::string& saldo, const std::string& condicao, const std::string& juncao = "")
{
    // The join text, when given, goes between the table and WHERE, so a condition can use the
    // joined columns. The caller's condition follows the fixed ones with AND, so it must not be
    // empty. Only entries of UG 7 dated up to 29.02.2012 are summed.
    const DataPacket p = DM->Conexao.select("SELECT SUM(" + saldo + ") FROM CONDIA_TCE " + juncao +
                                            " WHERE CONDIA_TCE.UG = 7 AND CONDIA_TCE.DATAE <= '29.02.2012' AND " +
                                            condicao);
    // SUM without GROUP BY yields one row of one column; at() throws if the packet comes back
    // without it.
    return p.rows.at(0).at(0).asCurrency();
}

// Credit minus debit, a NULL side read as 0. An entry with debit NULL and credit 80,00 gives 0 +
// 80 − 0 = 80,00 rather than NULL, which would make SUM skip it.
const std::string kCredito = "COALESCE(CONDIA_TCE.CREDI, 0) - COALESCE(CONDIA_TCE.DEBIT, 0)";
// Debit minus credit, a NULL side read as 0. The receipt of 65,00 with an empty credit gives 65 −
// 0 = 65,00.
const std::string kDebito = "COALESCE(CONDIA_TCE.DEBIT, 0) - COALESCE(CONDIA_TCE.CREDI, 0)";

// --- Financial balance ---

class BalancoFinanceiroGapsTest : public statementtest::StatementTest<TfrmbalancoFinanceiro> {
protected:
    BalancoFinanceiroGapsTest() : StatementTest("anexo13_ledger.sql") {}
};

// Flattens the receipts side into (GRUPO, NOME2, EXECUCAO) triples in record order, so the whole
// side meets a literal table in one comparison and a failure prints both tables.
Rows recebimentos(const db::ClientDataSet& cds)
{
    Rows out;
    for (int r = 0; r < cds.recordCount(); ++r)
        out.push_back({cds.valueAt(r, "GRUPO").asString(), cds.valueAt(r, "NOME2").asString(),
                       amount(cds.valueAt(r, "EXECUCAO").asCurrency())});
    return out;
}

// Same as recebimentos, except that the payments side carries its name in NOME1 and its amount in
// SALDO.
Rows pagamentos(const db::ClientDataSet& cds)
{
    Rows out;
    for (int r = 0; r < cds.recordCount(); ++r)
        out.push_back({cds.valueAt(r, "GRUPO").asString(), cds.valueAt(r, "NOME1").asString(),
                       amount(cds.valueAt(r, "SALDO").asCurrency())});
    return out;
}

TEST_F(BalancoFinanceiroGapsTest, EntriesWithAnEmptySideCountOnTheirLinesAndInBothTotals)
{
    // Category '9' gives the payment whose CDCATEC starts with 9 its line name, "RESERVA DE
    // CONTINGÊNCIA", expected below at 80,00.
    inst.exec("INSERT INTO TABCATEGORIA (CATEGORIA, NOME) VALUES ('9', 'RESERVA DE CONTINGÊNCIA')");
    // Collected revenue of titles 19 with no credit column; the only entry of its category, paid with no
    // debit column; an extra-budgetary receipt and payment beside entries of both columns; cash of 1 January.
    for (const char* valores :
         {"('10.02.2012', 15, 7, '191140101', 65.00, NULL, '1990.99.00.00', NULL)",
          "('10.02.2012', 20, 7, '292130101', NULL, 80.00, NULL, '9.9.99.99.00')",
          "('20.02.2012', 12, 7, '612170101', NULL, 90.00, NULL, NULL)",
          "('20.02.2012', 21, 7, '512170101', 60.00, NULL, NULL, NULL)",
          "('01.01.2012', 1, 7, '111130101', 120.00, NULL, NULL, NULL)"})
        inst.exec(std::string("INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI, CODRE, CDCATEC) VALUES ") +
                  valores);

    // Declared outside the callback, so the report built inside it can still be checked after
    // runProgram returns.
    report::Document doc;
    testprog::runProgram(testprog::kLauncher, [&] {
        TfrmbalancoFinanceiro f(PrincipalPrev);
        f.FormCreate();
        // The order of these rows matters: the checks below read receipts row 3 (OUTRAS RECEITAS
        // CORRENTES) and row 11 (Aplicações Financeiras) by index.
        EXPECT_EQ(recebimentos(f.CDSATIVO), (Rows{
                                                {"1", "RECEITA TRIBUTÁRIA", "0,00"},
                                                {"1", "RECEITA DE CONTRIBUIÇÕES", "1.150,50"},
                                                {"1", "RECEITA PATRIMONIAL", "80,25"},
                                                {"1", "OUTRAS RECEITAS CORRENTES", "65,00"},
                                                {"1", "RECEITA DE CONTRIBUIÇÕES INTRA-ORÇAMENTÁRIAS", "500,00"},
                                                {"2", "Créditos Previdenciários", "500,00"},
                                                {"2", "Consignações", "310,00"},
                                                {"2", "Depósitos de Terceiros", "75,00"},
                                                {"2", "Repasse Previdenciário Recebido", "2.890,00"},
                                                {"3", "Caixa", "350,00"},
                                                {"3", "Bancos C/Movimento", "4.600,00"},
                                                {"3", "Aplicações Financeiras", "120,00"},
                                                {"3", "Aplicações do RPPS", "10.000,00"},
                                            }));
        EXPECT_EQ(pagamentos(f.CDSPASSIVO), (Rows{
                                                {"1", "DESPESAS CORRENTES", "2.500,00"},
                                                {"1", "DESPESAS DE CAPITAL", "1.800,00"},
                                                {"1", "RESERVA DE CONTINGÊNCIA", "80,00"},
                                                {"2", "Créditos Previdenciários", "2.000,00"},
                                                {"2", "Consignações", "150,00"},
                                                {"2", "Depósitos de Terceiros", "75,00"},
                                                {"2", "Repasse Previdenciário Concedido", "1.260,00"},
                                                {"3", "Caixa", "330,00"},
                                                {"3", "Bancos C/Movimento", "5.350,00"},
                                                {"3", "Aplicações Financeiras", "820,00"},
                                                {"3", "Aplicações do RPPS", "9.879,50"},
                                            }));
        // The lines the gaps touch, against the ledger itself.
        EXPECT_EQ(amount(f.CDSATIVO.valueAt(3, "EXECUCAO").asCurrency()),
                  amount(razao(kDebito, "CONDIA_TCE.IE <= 33 AND CONDIA_TCE.BALCO LIKE '19114%' AND "
                                        "CONDIA_TCE.CODRE LIKE '19%'")));
        // The 01.01.2012 entry of 120,00 has an empty credit and is the cash line of 1 January;
        // kDebito reads it as 120 − 0.
        EXPECT_EQ(amount(f.CDSATIVO.valueAt(11, "EXECUCAO").asCurrency()),
                  amount(razao(kDebito, "CONDIA_TCE.DATAE = '01.01.2012' AND CONDIA_TCE.BALCO LIKE '11113%'")));
        // Payments row 2 is the contingency reserve; the payment with only a credit of 80,00 is
        // read with kCredito as 80 − 0 = 80,00.
        EXPECT_EQ(amount(f.CDSPASSIVO.valueAt(2, "SALDO").asCurrency()),
                  amount(razao(kCredito, "CONDIA_TCE.IE <= 33 AND CONDIA_TCE.BALCO LIKE '29213%' AND "
                                         "CONDIA_TCE.CDCATEC LIKE '9%'")));
        // Group 1 gives 0 + 1.150,50 + 80,25 + 65,00 + 500,00 = 1.795,75, group 2 gives 3.775,00
        // and group 3 gives 15.070,00, for a total of 20.640,75.
        EXPECT_EQ(amount(soma(f.CDSATIVO, "EXECUCAO")), "20.640,75");
        // Payments: 4.380,00 + 3.485,00 + 16.379,50 = 24.244,50. The two sides are not required to
        // be equal.
        EXPECT_EQ(amount(soma(f.CDSPASSIVO, "SALDO")), "24.244,50");
        doc = f.relatorio();
    });
    testsupport::expectCleanLayout(doc, doc.title);
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page& page = doc.pages[0];
    // 3.775,00 is the sum of receipts group 2. The receipts heading is spelled with a hyphen and
    // the payments heading at 245 without, and each lookup must match its side's spelling.
    EXPECT_EQ(amountBeside(page, "EXTRA-ORÇAMENTÁRIA", false), "3.775,00");
    // The label "TOTAL" appears on both sides; the false and true lookups return 20.640,75 and
    // 24.244,50, matching soma over each dataset.
    EXPECT_EQ(amountBeside(page, "TOTAL", false), "20.640,75");
    EXPECT_EQ(amountBeside(page, "EXTRA ORÇAMENTÁRIA", true), "3.485,00");
    EXPECT_EQ(amountBeside(page, "TOTAL", true), "24.244,50");
}

// --- Balance sheet ---

class BalancoPatrimonialGapsTest : public statementtest::StatementTest<TFRMBALANCOPATRIMONIAL> {
protected:
    BalancoPatrimonialGapsTest() : StatementTest("anexo14_ledger.sql") {}
};

// Each line's balance from the ledger, keyed by ORDEM as the rows carry it.
std::map<int, Currency> balancoPorOrdem(const std::vector<LinhaBalanco>& linhas, bool passivo)
{
    std::map<int, Currency> out;
    for (const LinhaBalanco& l : linhas)
        out[l.ORDEM] += razao(passivo ? kCredito : kDebito, "CONDIA_TCE.IE <= 33 AND (" + std::string(l.X) + ")",
                              l.DETALHAMENTOATE > 0 ? "JOIN CONPLA_TCE A ON A.BALCO = CONDIA_TCE.BALCO" : "");
    return out;
}

// Rows of the dataset that share an ORDEM are added in the same way, so each key compares
// one-to-one with balancoPorOrdem.
std::map<int, Currency> linhasPorOrdem(const db::ClientDataSet& cds)
{
    std::map<int, Currency> out;
    for (int r = 0; r < cds.recordCount(); ++r)
        out[static_cast<int>(cds.valueAt(r, "ORDEM").asInteger())] += cds.valueAt(r, "SALDO").asCurrency();
    return out;
}

TEST_F(BalancoPatrimonialGapsTest, EntriesWithAnEmptySideCountOnTheirLinesAndBothTotals)
{
    // The account is inserted at level 7 with its parents N2 to N6, so that the drill-down lists
    // it as a row of its own, titled "Fundo Multimercado", carrying the 640,00 debit below.
    inst.exec("INSERT INTO CONPLA_TCE (BALCO, TITCO, NIVEL, N2, N3, N4, N5, N6) VALUES ('111140103', "
              "'Fundo Multimercado', 7, '110000000', '111000000', '111100000', '111140000', '111140100')");
    // An account of its own in a drill-down, a single line and a liability, each with one column empty.
    for (const char* valores : {"('10.02.2012', 16, 7, '111140103', 640.00, NULL)",
                                "('10.02.2012', 16, 7, '121100001', 700.00, NULL)",
                                "('10.02.2012', 16, 7, '222410001', NULL, 260.00)"})
        inst.exec(std::string("INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES ") + valores);

    report::Document doc;
    testprog::runProgram(testprog::kLauncher, [&] {
        TFRMBALANCOPATRIMONIAL f(PrincipalPrev);
        f.FormCreate();
        // locate moves the dataset's cursor, and fieldByName on the next line reads the row under
        // that cursor, so the balance check depends on this lookup succeeding.
        EXPECT_TRUE(f.CDSATIVO.locate("TITCO", {Value("Fundo Multimercado")}));
        EXPECT_EQ(amount(f.CDSATIVO.fieldByName("SALDO").asCurrency()), "640,00");

        const std::map<int, Currency> ativo = balancoPorOrdem(LinhasAtivo(), false);
        // Not const, because the net worth is written into it after the totals are taken.
        std::map<int, Currency> passivo = balancoPorOrdem(LinhasPassivo(), true);
        Currency totalAtivo, totalPassivo;
        for (const auto& [ordem, saldo] : ativo) totalAtivo += saldo;
        for (const auto& [ordem, saldo] : passivo) totalPassivo += saldo;
        // The net worth is set after both totals are summed, so totalPassivo leaves it out.
        // Assigning through operator[] replaces any ledger sum the loop may have put under 16.
        // With these figures: 21.979,50 − 16.460,00 = 5.519,50.
        passivo[16] = totalAtivo - totalPassivo;  // the net worth
        EXPECT_EQ(linhasPorOrdem(f.CDSATIVO), ativo);
        EXPECT_EQ(linhasPorOrdem(f.CDSPASSIVO), passivo);
        // The form's totals are the pure ledger sums, and TOTAL_PASSIVO excludes the net worth.
        EXPECT_EQ(f.TOTAL_ATIVO, totalAtivo);
        EXPECT_EQ(f.TOTAL_PASSIVO, totalPassivo);
        EXPECT_EQ(amount(totalAtivo), "21.979,50");
        EXPECT_EQ(amount(totalPassivo), "16.460,00");
        // ORDEM 13 holds only the liability entry of 260,00 with an empty debit, read as 260 − 0.
        EXPECT_EQ(amount(passivo[13]), "260,00");
        doc = f.relatorio();
    });
    testsupport::expectCleanLayout(doc, doc.title);
    // The totals are taken from the last page; the report may run to more than one.
    const report::Page& page = doc.pages.back();
    EXPECT_EQ(amountBeside(page, "TOTAL", false), "21.979,50");
    // The printed liabilities total includes the net worth: 16.460,00 + 5.519,50 = 21.979,50,
    // equal to the assets total.
    EXPECT_EQ(amountBeside(page, "TOTAL", true), "21.979,50");
    EXPECT_EQ(amountBeside(page, "Fundo Multimercado", false, 0), "640,00");
    EXPECT_EQ(amountBeside(page, "Obrigações a Pagar", true), "260,00");
}

// --- Statement of patrimonial variations ---

class BalancoEconomicoGapsTest : public statementtest::StatementTest<TFRMBALANCOECONOMICO> {
protected:
    BalancoEconomicoGapsTest() : StatementTest("anexo15_ledger.sql") {}
};

// Each line of a side against the ledger, in the order the rows keep; the sum of the lines.
Currency confere(const db::ClientDataSet& cds, const std::vector<LinhaVariacao>& linhas, bool passiva)
{
    Currency total;
    EXPECT_EQ(cds.recordCount(), static_cast<int>(linhas.size()) + 1);
    // Stops at the shorter of the two, so a count mismatch already reported by the line above does
    // not read past the last record.
    for (size_t i = 0; i < linhas.size() && static_cast<int>(i) < cds.recordCount(); ++i) {
        const LinhaVariacao& l = linhas[i];
        const int r = static_cast<int>(i);
        // Comparing NOME2/NOME3 pins each row to its line definition before its amount is
        // compared.
        EXPECT_EQ(cds.valueAt(r, "NOME2").asString() + "/" + cds.valueAt(r, "NOME3").asString(),
                  std::string(l.NOME2) + "/" + l.NOME3);
        // The sides read opposite to the balance sheet: active variations as credit minus debit,
        // passive ones as debit minus credit. The credit of 500,00 on 421000001 gives 500,00, and
        // the debit of 300,00 on 512120101 gives 300,00.
        const Currency saldo = razao(passiva ? kDebito : kCredito,
                                     "CONDIA_TCE.IE >= 4 AND CONDIA_TCE.IE <= 33 AND (" + std::string(l.X) + ")");
        EXPECT_EQ(amount(cds.valueAt(r, "SALDO").asCurrency()), amount(saldo)) << l.NOME1 << " " << l.NOME2;
        total += saldo;
    }
    return total;
}

TEST_F(BalancoEconomicoGapsTest, EntriesWithAnEmptySideCountOnTheirLinesAndTheResult)
{
    for (const char* valores : {"('10.02.2012', 15, 7, '421000001', NULL, 500.00)",
                                "('10.02.2012', 15, 7, '512120101', 300.00, NULL)"})
        inst.exec(std::string("INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES ") + valores);

    report::Document doc;
    // Kept outside the callback so that the page checks after runProgram can compare the printed
    // totals against it.
    Currency maior;
    testprog::runProgram(testprog::kLauncher, [&] {
        TFRMBALANCOECONOMICO f(PrincipalPrev);
        f.FormCreate();
        const Currency ativas = confere(f.CDSATIVO, LinhasVariacoesAtivas(), false);
        const Currency passivas = confere(f.CDSPASSIVO, LinhasVariacoesPassivas(), true);
        EXPECT_EQ(f.TOTAL_ATIVO, ativas);
        EXPECT_EQ(f.TOTAL_PASSIVO, passivas);
        EXPECT_EQ(amount(ativas), "108.312,70");
        EXPECT_EQ(amount(passivas), "76.071,62");
        // The surplus balances the sides; each side's rows add up to the larger total.
        maior = ativas > passivas ? ativas : passivas;
        EXPECT_EQ(amount(soma(f.CDSATIVO, "SALDO")), amount(maior));
        EXPECT_EQ(amount(soma(f.CDSPASSIVO, "SALDO")), amount(maior));
        doc = f.relatorio();
    });
    testsupport::expectCleanLayout(doc, doc.title);
    const report::Page& page = doc.pages.back();
    EXPECT_EQ(amountBeside(page, "Receitas de Capital", false), "500,00");
    EXPECT_EQ(amountBeside(page, "Repasse Concedido", true), "300,00");
    // 108.312,70 − 76.071,62 = 32.241,08, the difference that brings the passive side up to the
    // larger total.
    EXPECT_EQ(amountBeside(page, "Superávit Patrimonial", true), "32.241,08");
    EXPECT_EQ(amountBeside(page, "TOTAL", false), amount(maior));
    EXPECT_EQ(amountBeside(page, "TOTAL", true), amount(maior));
}

}  // namespace
