/*
 * Fills the two tables of the financial balance for the closing month, receipts in CDSATIVO and
 * payments in CDSPASSIVO, from the diary CONDIA_TCE under the unit filter. The balanco_financeiro
 * functions only build SQL text; FormCreate runs each one on the single shared query
 * dmPrev->qratualiza, closing it before every new statement, and turns the result into rows.
 * Receipts come in three groups: GRUPO 1 for budget titles, 2 for extra-budgetary accounts and 3
 * for the cash of the previous year. Payments come in the matching groups: 1 by category, 2
 * extra-budgetary and 3 cash for the next year.
 */
#include "statements/UBALANCOFINANCEIRO.h"

#include "app/BaseDados.h"
#include "app/AmountOnLine.h"
#include "app/udmPrev.h"
#include "platform/core/Value.h"
#include "statements/AnnualStatementCommon.h"

TfrmbalancoFinanceiro* frmbalancoFinanceiro = nullptr;

namespace balanco_financeiro {

namespace {

// Each entry opens with a closing quote because it is appended right after a date literal that the
// caller leaves open. Index k matches the caption at the same index in kTiposDisponivel, and both
// arrays hold four entries, which is what the loops of FormCreate count on.
const char* const kContasDisponivel[] = {
    "' AND CONDIA_TCE.BALCO LIKE '11111%' ",
    "' AND CONDIA_TCE.BALCO LIKE '11112%' ",
    "' AND CONDIA_TCE.BALCO LIKE '11113%' ",
    "' AND CONDIA_TCE.BALCO LIKE '11114%' ",
};

const char* const kTiposDisponivel[] = {"Caixa", "Bancos C/Movimento", "Aplicações Financeiras",
                                        "Aplicações do RPPS"};

// Head of an extra-budgetary query: the level-5 code and the amount column.
std::string cabeca(const std::string& NIVEL, const std::string& valor)
{
    // The level code is the first selected column, so the "GROUP BY 1" of the tails groups by it.
    // The valor argument must start with a comma and end with a space before FROM.
    return "SELECT " + NIVEL + valor + "FROM CONDIA_TCE " + "INNER JOIN CONPLA_TCE B ON B.BALCO=CONDIA_TCE.BALCO ";
}

// The period after 1 January, up to the end date.
std::string periodo(const std::string& EXERCICIO, const std::string& DATA_FINAL)
{
    // The strict '>' leaves out the entries of 1 January, which the previous year's cash query
    // reads on its own.
    return std::string("WHERE ") + "     (CONDIA_TCE.IE<=33) " + " AND (CONDIA_TCE.DATAE>'01.01." + EXERCICIO +
           "' AND CONDIA_TCE.DATAE<='" + DATA_FINAL + "') ";
}

// Financial accounts of credits, deposits and debts.
const std::string kContasExtra = std::string(" AND ") + "    ( CONDIA_TCE.balco like '112%' OR " +
                                 "      CONDIA_TCE.balco like '114%' OR " + "      CONDIA_TCE.balco like '115%' OR " +
                                 "      CONDIA_TCE.balco like '122%' OR " + "      CONDIA_TCE.balco like '211%' OR " +
                                 "      CONDIA_TCE.BALCO LIKE '212%' OR " + "      CONDIA_TCE.balco like '214%' OR " +
                                 "      CONDIA_TCE.balco like '24%' OR " + "      CONDIA_TCE.balco like '22%') ";

std::string financeiro(const std::string& FILTRO_UG)
{
    return " AND (B.GRUPO='F') " + FILTRO_UG;
}

const std::string kSoTabelaExtra = " AND (CONDIA_TCE.BALCO IN (SELECT BALCO_TCE FROM EXTRA)) ";
// Keeps every account with any credit or debit, even when the two net to zero; kComSaldo keeps
// only a nonzero net credit.
const std::string kComMovimento =
    "GROUP BY 1 HAVING ((CAST(SUM(CONDIA_TCE.CREDI) AS NUMERIC(14,2)) <> 0) or (CAST(SUM(CONDIA_TCE.DEBIT) AS "
    "NUMERIC(14,2)) <> 0))";
const std::string kComSaldo =
    "GROUP BY 1 HAVING CAST(SUM(COALESCE(CONDIA_TCE.CREDI,0)-COALESCE(CONDIA_TCE.DEBIT,0)) AS NUMERIC(14,2)) <> 0 ";

}  // namespace

std::string SqlReceitas(const std::string& EXERCICIO, const std::string& DATA_FINAL)
{
    // When N2 is null, the title is built from the first two characters of N7. For example, '17'
    // gives '1700.00.00.00', which is 13 characters and fits the N2 field. EXECUCAO starts at zero
    // and FormCreate fills it in.
    return "SELECT DISTINCT 1 GRUPO, N1,NOME1,COALESCE(N2,SUBSTRING(N7 FROM 1 FOR 2)||'00.00.00.00' )N2, NOME2, "
           "CAST(0 AS DOUBLE PRECISION) EXECUCAO FROM RECEITA_NIVEL('01.01." +
           EXERCICIO + "', '" + DATA_FINAL + "') ";
}

std::string SqlExecucaoReceita(const std::string& DATA_FINAL, const std::string& FILTRO_UG, const std::string& N2)
{
    // Debit minus credit of the 19114 and 19115 accounts up to the end date, matched by the first
    // two characters of N2. Every title that shares those two characters therefore gets the same
    // sum; for example, '1700.00.00.00' matches CODRE LIKE '17%'.
    return "SELECT CAST(SUM(COALESCE(DEBIT,0))-SUM(COALESCE(CREDI,0)) AS NUMERIC(14,2)) SALDO FROM CONDIA_TCE  WHERE "
           "IE<=33 AND "
           "CONDIA_TCE.DATAE<='" +
           DATA_FINAL + "' AND (CONDIA_TCE.BALCO LIKE '19114%' or CONDIA_TCE.BALCO LIKE '19115%') " + FILTRO_UG +
           " AND CONDIA_TCE.CODRE LIKE '" + N2.substr(0, 2) + "%'";
}

std::string SqlReceitaExtra(const std::string& NIVEL, const std::string& EXERCICIO, const std::string& DATA_FINAL,
                            const std::string& FILTRO_UG)
{
    const std::string H1 = cabeca(
        NIVEL, ", CAST(SUM(COALESCE(CONDIA_TCE.CREDI,0)-COALESCE(CONDIA_TCE.DEBIT,0)) AS NUMERIC(14,2)) SALDO ");
    // A missing credit reads as zero here too, so that UNION sees the same line of two parts as one.
    const std::string H2 = cabeca(NIVEL, ", CAST(SUM(COALESCE(CONDIA_TCE.CREDI,0)) AS NUMERIC(14,2)) SALDO ");
    const std::string P = periodo(EXERCICIO, DATA_FINAL);
    const std::string F = financeiro(FILTRO_UG);
    // The first part takes the net credit of class-6 accounts. The second takes the credits of
    // credit, deposit and debt accounts whose net is nonzero. The third takes the same credits for
    // accounts listed in EXTRA that have any movement.
    return H1 + P + " AND (CONDIA_TCE.BALCO LIKE '6%') " + F +
           "GROUP BY 1 HAVING CAST(SUM(COALESCE(CONDIA_TCE.CREDI,0)-COALESCE(CONDIA_TCE.DEBIT,0)) AS NUMERIC(14,2))  "
           "<>0 " +
           " " +
           "UNION ALL " + " " + H2 + P + kContasExtra + F + kComSaldo + " " + "UNION " + " " + H2 + P + kContasExtra +
           F + kSoTabelaExtra + kComMovimento;
}

std::string SqlDisponibilidadeAnterior(int k, const std::string& EXERCICIO, const std::string& FILTRO_UG)
{
    // Only the opening entries dated exactly 1 January, of any entry type, count here: debit minus
    // credit per cash kind.
    return "SELECT CAST(SUM(COALESCE(DEBIT,0))-SUM(COALESCE(CREDI,0)) AS NUMERIC(14,2)) SALDO FROM CONDIA_TCE  WHERE "
           "CONDIA_TCE.DATAE='01.01." +
           EXERCICIO + kContasDisponivel[k] + FILTRO_UG;
}

std::string SqlDespesas(const std::string& DATA_FINAL, const std::string& FILTRO_UG)
{
    // Net credit of the 29213 accounts up to the end date, per category. The category comes from
    // the commitment's DESDIS row, or from the first character of cdcatec when there is none.
    // Grouping is by columns 3 and 4, that is FUNCAO and NOME1.
    return "SELECT  1 grupo, CAST('ORÇAMENTARIA' AS VARCHAR(60)) NOME, "
           "coalesce(DESDIS.CATEGORIA,substring(condia_tce.cdcatec from 1 for 1)) FUNCAO, TABCATEGORIA.NOME NOME1, "
           "CAST(SUM(COALESCE(CREDI,0))-SUM(COALESCE(DEBIT,0)) AS NUMERIC(14,2)) SALDO FROM CONDIA_TCE  "
           "left join despes on despes.pkemp=condia_tce.pkemp left join desdis on desdis.ficha=despes.ficha "
           "left join tabCATEGORIA on "
           "tabCATEGORIA.CATEGORIA=coalesce(DESDIS.CATEGORIA,substring(condia_tce.cdcatec from 1 for 1)) "
           "where CONDIA_TCE.IE <=33 AND CONDIA_TCE.DATAE<='" +
           DATA_FINAL + "' AND condia_tce.balco like '29213%' " + FILTRO_UG + "group by 3,4 ";
}

std::string SqlDespesaExtra(const std::string& NIVEL, const std::string& EXERCICIO, const std::string& DATA_FINAL,
                            const std::string& FILTRO_UG)
{
    const std::string H3 = cabeca(
        NIVEL, ", CAST(SUM(COALESCE(CONDIA_TCE.DEBIT,0)-COALESCE(CONDIA_TCE.CREDI,0)) AS NUMERIC(14,2)) SALDO ");
    // A missing debit reads as zero here too, so that UNION sees the same line of two parts as one.
    const std::string H4 = cabeca(NIVEL, ", CAST(SUM(COALESCE(CONDIA_TCE.DEBIT,0)) AS NUMERIC(14,2)) SALDO ");
    const std::string P = periodo(EXERCICIO, DATA_FINAL);
    const std::string F = financeiro(FILTRO_UG);
    // The first part is debit minus credit of class-5 financial accounts. Its HAVING tests the
    // opposite difference, which is nonzero in exactly the same cases.
    return H3 + "WHERE CONDIA_TCE.IE<=33 AND CONDIA_TCE.DATAE>'01.01." + EXERCICIO + "' AND CONDIA_TCE.DATAE<='" +
           DATA_FINAL + "' " + " AND " + " (CONDIA_TCE.BALCO LIKE '5%') AND B.GRUPO='F' " + FILTRO_UG + " GROUP BY " +
           NIVEL + " " +
           " HAVING (CAST(SUM(COALESCE(CONDIA_TCE.CREDI,0))-SUM(COALESCE(CONDIA_TCE.DEBIT,0)) AS NUMERIC(14,2)))<>0 " +
           " " +
           "UNION " + " " + H4 + P + kContasExtra + F + kComSaldo + " " + "UNION " + " " + H4 + P + kContasExtra + F +
           kSoTabelaExtra + kComMovimento;
}

std::string SqlDisponibilidadeSeguinte(int k, const std::string& DATA_FINAL, const std::string& FILTRO_UG)
{
    // Takes every entry up to the end date, the 1 January opening included, so the next year's
    // cash is the opening plus the year's movement.
    return "SELECT CAST(SUM(COALESCE(DEBIT,0))-SUM(COALESCE(CREDI,0)) AS NUMERIC(14,2)) SALDO FROM CONDIA_TCE  WHERE "
           "CONDIA_TCE.IE <=33 AND "
           "CONDIA_TCE.DATAE<='" +
           DATA_FINAL + kContasDisponivel[k] + FILTRO_UG;
}

// k must lie from 0 to 3; no other index is checked.
const char* TipoDisponibilidade(int k)
{
    return kTiposDisponivel[k];
}

}  // namespace balanco_financeiro

using namespace balanco_financeiro;

namespace {

const char* const kExtraReceita = "EXTRA-ORÇAMENTÁRIA";
const char* const kExtraDespesa = "EXTRA ORÇAMENTÁRIA";
const char* const kDisponivelAnterior = "DISPONIBILIDADE DO EXERC. ANTERIOR";
const char* const kDisponivelSeguinte = "DISPONIBILIDADE P/O EXERC. SEGUINTE";

}  // namespace

// The queries are bound to DM's connection when DM exists and to none otherwise. The form stays
// hidden and registers itself as the global instance.
TfrmbalancoFinanceiro::TfrmbalancoFinanceiro(QWidget* owner)
    : QWidget(owner),
      SQLATIVO(DM ? &DM->Conexao : nullptr, "SQLATIVO"),
      PROVATIVO(DM ? &DM->Conexao : nullptr, "PROVATIVO"),
      SQLPASSIVO(DM ? &DM->Conexao : nullptr, "SQLPASSIVO"),
      PROVPASSIVO(DM ? &DM->Conexao : nullptr, "PROVPASSIVO")
{
    setObjectName("frmbalancoFinanceiro");
    setVisible(false);
    frmbalancoFinanceiro = this;

    PROVATIVO.updateMode = db::UpdateMode::WhereKeyOnly;
    PROVPASSIVO.updateMode = db::UpdateMode::WhereKeyOnly;
    CDSATIVO.provider = &PROVATIVO;
    CDSPASSIVO.provider = &PROVPASSIVO;

    // These fields match the columns of SqlReceitas in name, and those of SqlDespesas for
    // CDSPASSIVO, which OpenRows loads into the tables.
    CDSATIVO.addFieldDef(FieldDef{"GRUPO", FieldType::Integer, 0, 0}, true);
    CDSATIVO.addFieldDef(FieldDef{"N1", FieldType::String, 13, 0});
    CDSATIVO.addFieldDef(FieldDef{"NOME1", FieldType::String, 60, 0});
    CDSATIVO.addFieldDef(FieldDef{"N2", FieldType::String, 13, 0});
    CDSATIVO.addFieldDef(FieldDef{"NOME2", FieldType::String, 60, 0});
    CDSATIVO.addFieldDef(FieldDef{"EXECUCAO", FieldType::Float, 0, 0}, true);

    CDSPASSIVO.addFieldDef(FieldDef{"GRUPO", FieldType::Integer, 0, 0}, true);
    CDSPASSIVO.addFieldDef(FieldDef{"NOME1", FieldType::String, 60, 0});
    CDSPASSIVO.addFieldDef(FieldDef{"FUNCAO", FieldType::String, 2, 0});
    CDSPASSIVO.addFieldDef(FieldDef{"NOME", FieldType::String, 60, 0});
    CDSPASSIVO.addFieldDef(FieldDef{"SALDO", FieldType::Decimal, 15, 2});

    // One handler serves both tables, and it ignores the update kind.
    auto reconcile = [this](db::ClientDataSet&, const db::EReconcileError& e, db::UpdateKind,
                            db::ReconcileAction& action) { CDSATIVOReconcileError(e, action); };
    CDSATIVO.OnReconcileError = reconcile;
    CDSPASSIVO.OnReconcileError = reconcile;
}

TfrmbalancoFinanceiro::~TfrmbalancoFinanceiro()
{
    // Clears the global only while it still points to this instance, so a newer instance stays
    // registered.
    if (frmbalancoFinanceiro == this) frmbalancoFinanceiro = nullptr;
}

void TfrmbalancoFinanceiro::FormCreate()
{
    // This single query is reused for every step; each step closes it before setting new SQL.
    db::Query& q = dmPrev->qratualiza;

    EXERCICIO = dmPrev->RETORNA_MEXER();

    // ClosedPeriod sets MES_FINAL and DATA_FINAL. When it returns false, this run adds no rows.
    if (!annual::ClosedPeriod(EXERCICIO, MES_FINAL, DATA_FINAL)) return;
    FILTRO_UG = annual::UnitFilter(q);

    // Budget receipts: the revenue titles, then what was collected under each.
    annual::OpenRows(SQLATIVO, PROVATIVO, CDSATIVO, SqlReceitas(EXERCICIO, DATA_FINAL));
    // Only the rows loaded from SqlReceitas are walked, because the extra-budgetary and cash rows
    // are appended after this loop.
    for (CDSATIVO.first(); !CDSATIVO.eof(); CDSATIVO.next()) {
        q.close();
        q.setSql(SqlExecucaoReceita(DATA_FINAL, FILTRO_UG, CDSATIVO.fieldByName("N2").asString()));
        q.open();
        // An aggregate without GROUP BY returns one row even when nothing matches, and then SALDO
        // is null.
        if (!q.isEmpty()) {
            CDSATIVO.edit();
            const Currency saldo = amountsOfLine(CDSATIVO.fieldByName("NOME2").asString(),
                                                 [&] { return q.fieldByName("SALDO").asCurrency(); });
            CDSATIVO.fieldByName("EXECUCAO").setAsFloat(saldo.toDouble());
            CDSATIVO.post();
        }
    }

    // Extra-budgetary receipts.
    q.close();
    q.setSql(SqlReceitaExtra(NIVEL, EXERCICIO, DATA_FINAL, FILTRO_UG));
    q.open();
    // With no extra-budgetary receipts, a placeholder line with amount zero still produces the
    // group.
    if (q.isEmpty()) appendAtivo(2, "99", kExtraReceita, "99", " ", 0);
    for (q.first(); !q.eof(); q.next()) {
        const std::string conta = q.fieldByName(NIVEL).asString();
        const std::string nome = dmPrev->DEVOLVE_NOME(conta);
        appendAtivo(2, "99", kExtraReceita, conta, nome,
                    amountsOfLine(nome, [&] { return q.fieldByName("SALDO").asCurrency(); }).toDouble());
    }

    // Cash brought from the previous year.
    for (int k = 0; k < 4; ++k) {
        q.close();
        q.setSql(SqlDisponibilidadeAnterior(k, EXERCICIO, FILTRO_UG));
        q.open();
        // All four cash lines are appended, including those whose balance is zero.
        appendAtivo(3, "999", kDisponivelAnterior, "99999", TipoDisponibilidade(k),
                    amountsOfLine(TipoDisponibilidade(k), [&] { return q.fieldByName("SALDO").asCurrency(); })
                        .toDouble());
    }
    // Leaves the receipt table on its first row for whatever reads it next.
    CDSATIVO.first();

    // Budget payments by category.
    annual::OpenRows(SQLPASSIVO, PROVPASSIVO, CDSPASSIVO, SqlDespesas(DATA_FINAL, FILTRO_UG));
    CDSPASSIVO.first();

    // Extra-budgetary payments.
    q.close();
    q.setSql(SqlDespesaExtra(NIVEL, EXERCICIO, DATA_FINAL, FILTRO_UG));
    q.open();
    // Placeholder line for the case with no extra-budgetary payments, carrying a default Currency
    // amount.
    if (q.isEmpty()) appendPassivo(2, kExtraDespesa, " ", Currency());
    for (q.first(); !q.eof(); q.next()) {
        const std::string nome = dmPrev->DEVOLVE_NOME(q.fieldByName(NIVEL).asString());
        appendPassivo(2, kExtraDespesa, nome, amountsOfLine(nome, [&] { return q.fieldByName("SALDO").asCurrency(); }));
    }

    // Cash left for the next year.
    for (int k = 0; k < 4; ++k) {
        q.close();
        q.setSql(SqlDisponibilidadeSeguinte(k, DATA_FINAL, FILTRO_UG));
        q.open();
        appendPassivo(3, kDisponivelSeguinte, TipoDisponibilidade(k),
                      amountsOfLine(TipoDisponibilidade(k), [&] { return q.fieldByName("SALDO").asCurrency(); }));
    }
}

// Each call appends and posts exactly one row with all six fields set.
void TfrmbalancoFinanceiro::appendAtivo(int GRUPO, const std::string& N1, const std::string& NOME1,
                                        const std::string& N2, const std::string& NOME2, double EXECUCAO)
{
    CDSATIVO.append();
    CDSATIVO.fieldByName("GRUPO").setAsInteger(GRUPO);
    CDSATIVO.fieldByName("N1").setAsString(N1);
    CDSATIVO.fieldByName("NOME1").setAsString(NOME1);
    CDSATIVO.fieldByName("N2").setAsString(N2);
    CDSATIVO.fieldByName("NOME2").setAsString(NOME2);
    CDSATIVO.fieldByName("EXECUCAO").setAsFloat(EXECUCAO);
    CDSATIVO.post();
}

// NOME holds the group caption and NOME1 the line. FUNCAO stays unset on appended rows.
void TfrmbalancoFinanceiro::appendPassivo(int GRUPO, const std::string& NOME, const std::string& NOME1, Currency SALDO)
{
    CDSPASSIVO.append();
    CDSPASSIVO.fieldByName("GRUPO").setAsInteger(GRUPO);
    CDSPASSIVO.fieldByName("NOME").setAsString(NOME);
    CDSPASSIVO.fieldByName("NOME1").setAsString(NOME1);
    CDSPASSIVO.fieldByName("SALDO").setAsCurrency(SALDO);
    CDSPASSIVO.post();
}

// Receives the reconcile errors of both tables, as wired in the constructor.
void TfrmbalancoFinanceiro::CDSATIVOReconcileError(const std::exception& E, db::ReconcileAction& Action)
{
    annual::ShowReconcileError(E, Action);
}
