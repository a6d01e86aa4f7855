// The lookups on real Firebird databases: the SQL pieces and conditions the engine hands out run
// as written, and the lookups reach their rows through the data access adapter.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ledger/CheckBoxContainers.h"
#include "ledger/uTPCASPDataQORV.h"
#include "platform/core/Exceptions.h"
#include "support/TestDb.h"
#include "uTPCASPLookupsFixture.h"

namespace {

// A diary (alias A, T or TA), the plan's financial attribute (X), the matrix accounts (B), and
// the tables that the MSC joins bring in.
const char* const EsquemaPecas = R"(
CREATE TABLE DIARIO (
  UG INTEGER, BALCO VARCHAR(15), ISF VARCHAR(1), CODRE VARCHAR(30), FONTE_STN VARCHAR(20),
  CDCATEC VARCHAR(30), CDCATEC_STN VARCHAR(20), CDFUNCAO VARCHAR(2), CDSUBFUNCAO VARCHAR(3),
  TIPO_MSC VARCHAR(2), ANO_DOC INTEGER, VALOR NUMERIC(15,2), CFPRO VARCHAR(20), TIPO_QORV VARCHAR(2),
  FUNCAO VARCHAR(2), CFPRO_ANT VARCHAR(20), FONCODIGO VARCHAR(10), FONGRUPO VARCHAR(10), VINGRUPO VARCHAR(10));
CREATE TABLE PLANO (BALCO VARCHAR(15), IDENTIFICADOR_SUP_FINAN VARCHAR(1));
CREATE TABLE MATRIZ (BALCO VARCHAR(15), CONTA_MATRIZ VARCHAR(20));
CREATE TABLE TABEMPRESA (EMPRESA INTEGER, CONTA_MATRIZ VARCHAR(20));
CREATE TABLE RECTAB (CODRE VARCHAR(30), CODRENUMERO VARCHAR(30), CODRE_ORIGEM VARCHAR(30),
  CONTA_MATRIZ VARCHAR(20), VALIDO VARCHAR(1));
CREATE TABLE TABCATEC (CATEC VARCHAR(20), CONTA_MATRIZ VARCHAR(20));
CREATE TABLE TABFUNCAOSUBFUNCAO (FUNCAO VARCHAR(2), SUBFUNCAO VARCHAR(3), CONTA_MATRIZ VARCHAR(20));
INSERT INTO DIARIO VALUES (1, '4111', NULL, '1112500101000000', '1.111.0000', '33903001', '33903000', '12', '365',
  'ED', 2018, 100, '12.365.0001', 'CR', '12', '12.365.0001', '01', '001', '024');
INSERT INTO DIARIO VALUES (1, '4112', 'F', '91112500101000000', '1.500.0000', '33903001', '33903000', '10', '301',
  'SD', 2017, 50, '10.301.0001', 'PE', '10', '10.301.0001', '90', '002', '028');
INSERT INTO DIARIO VALUES (1, '2111', NULL, NULL, '1.001.0000', '31901101', '31901100', '12', '361',
  NULL, 2018, 10, '12.361.0001', 'EF', '12', '12.361.0001', '5', '1', '032');
INSERT INTO PLANO VALUES ('2111', 'P');
INSERT INTO MATRIZ VALUES ('2111', '211110100');
INSERT INTO TABEMPRESA VALUES (1, '10131');
INSERT INTO RECTAB VALUES ('D8', '1112500100', NULL, 'NR-8', 'S');
INSERT INTO RECTAB VALUES ('F9', '111250010000', 'O', NULL, 'S');
INSERT INTO RECTAB VALUES ('F9B', '111250010100', 'O', NULL, 'S');
INSERT INTO RECTAB VALUES ('F10', '11125001010000', 'O', NULL, 'S');
INSERT INTO RECTAB VALUES ('F11', '1112500101000000', 'O', NULL, 'S');
INSERT INTO RECTAB VALUES ('O', NULL, NULL, 'NR-ORIGEM', 'S');
INSERT INTO RECTAB VALUES ('O', NULL, NULL, 'NR-INVALIDA', 'N');
INSERT INTO TABCATEC VALUES ('33903001', '331110100');
INSERT INTO TABFUNCAOSUBFUNCAO VALUES ('12', '365', '12365');
)";

// One Firebird database with EsquemaPecas is shared by every test in the suite. It is created once
// in SetUpTestSuite and held through static pointers, so the tests only read it.
class PecasSql : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = new testdb::TempDir;
        testdb::createDatabase(pasta_->file("PECAS.FDB"), {});
        conexao_ = new db::Connection;
        conexao_->params = testdb::ownerParams(pasta_->file("PECAS.FDB"));
        db::runScript(*conexao_, EsquemaPecas);
    }
    // The connection is deleted before the temporary directory that holds its database file.
    static void TearDownTestSuite()
    {
        delete conexao_;
        delete pasta_;
    }
    // Runs a select on the shared database and returns all its rows.
    DataPacket Abre(const std::string& sql) { return conexao_->select(sql); }

    static testdb::TempDir* pasta_;
    static db::Connection* conexao_;
};

testdb::TempDir* PecasSql::pasta_ = nullptr;
db::Connection* PecasSql::conexao_ = nullptr;

// States and years that reach every entry of the MSC table (revenue-code levels in brackets).
struct EstadoAno {
    std::string estado, exercicio;
};
// Each state and year picks a different revenue-join entry, so together they cover every entry the
// MSC table offers.
const std::vector<EstadoAno> EstadosAnos = {
    {"SP", "2018"} /*8*/, {"AC", "2018"} /*9*/, {"BA", "2018"} /*10*/, {"RS", "2018"} /*11*/,
    {"GO", "2019"} /*8*/, {"SP", "2019"} /*9*/, {"BA", "2019"} /*10*/, {"RS", "2019"} /*11*/,
};

}  // namespace

// Each combination's three pieces are put into a grouped query on the diary, with the plan as X
// and the matrix as B. The "G" piece begins with " ," so it continues GROUP BY A.BALCO. Any SQL
// error is recorded and the loop moves on to the other combinations.
TEST_F(PecasSql, EveryMscCombinationMakesAGroupedQuery)
{
    for (const auto& [estado, exercicio] : EstadosAnos) {
        auto motor = NovoMotor(estado, exercicio).motor;
        for (int tipo = 0; tipo <= 9; ++tipo) {
            const PcaspVariant s = motor->GetInfoComplementarMSC(tipo, "S");
            if (s.isUnassigned()) continue;
            const std::string l = motor->GetInfoComplementarMSC(tipo, "L").text();
            const std::string g = motor->GetInfoComplementarMSC(tipo, "G").text();
            // Every select list but one already ends with a comma.
            const auto fim = s.text().find_last_not_of(' ');
            // A comma is only added when the select list does not end with one: the 2018 type-3
            // list gets ", A.BALCO". An empty type-0 list gets nothing, so the query reads "SELECT
            // A.BALCO".
            const std::string virgula = fim == std::string::npos || s.text()[fim] == ',' ? "" : ",";
            const std::string sql = "SELECT " + s.text() + virgula +
                                    " A.BALCO, SUM(A.VALOR) AS VALOR FROM DIARIO A LEFT JOIN PLANO X ON X.BALCO = "
                                    "A.BALCO LEFT JOIN MATRIZ B ON B.BALCO = A.BALCO" +
                                    l + " GROUP BY A.BALCO" + g;
            try {
                EXPECT_FALSE(Abre(sql).rows.empty()) << sql;
            } catch (const std::exception& e) {
                ADD_FAILURE() << estado << " " << exercicio << " combination " << tipo << ": " << e.what() << "\n" << sql;
            }
        }
    }
}

// The revenue joins must lead from the diary's revenue code to the intended RECTAB row. For 8
// levels, the first 8 characters plus '00' ('1112500100') match row D8 directly, giving NR-8.
// Otherwise an F row is matched, and D is that row's origin 'O', giving NR-ORIGEM.
TEST_F(PecasSql, RevenueJoinsFindTheOriginRowOfTheRevenueCode)
{
    for (const auto& [estado, exercicio] : EstadosAnos) {
        auto motor = NovoMotor(estado, exercicio).motor;
        const std::string l = motor->GetInfoComplementarMSC(6, "L").text();
        const bool niveis8 = motor->GetNiveisReceita() == 8;
        const std::string esperado = niveis8 ? "NR-8" : "NR-ORIGEM";
        // Codes that begin with 9 are read from their second character outside 2018.
        const std::string contas = exercicio == "2018" ? "('4111')" : "('4111','4112')";
        std::set<std::string> nr;
        for (const auto& linha : Abre("SELECT A.BALCO, D.CONTA_MATRIZ AS NR FROM DIARIO A" + l +
                                      " WHERE A.BALCO IN " + contas)
                                     .rows)
            nr.insert(linha[1].asString());
        // The 2018 joins do not test VALIDO, so the invalid origin row NR-INVALIDA may also
        // appear; elsewhere only NR-ORIGEM, or NR-8, may come back.
        if (exercicio == "2018" && !niveis8)
            EXPECT_TRUE(nr.count(esperado)) << estado << " " << exercicio;
        else
            EXPECT_EQ(nr, std::set<std::string>{esperado}) << estado << " " << exercicio;  // valid origin rows only
    }
}

// Every category condition must run on a cross join of the diary as T and TA. With all ten
// categories checked, at least one pair of rows must match. Each state's free-source condition on
// T must also run, unless it is empty.
TEST_F(PecasSql, FundingConditionsRunOnTheDiary)
{
    auto motor = NovoMotor("SP", "2019").motor;
    for (int i = 0; i <= 9; ++i) {
        const std::string f = motor->GetFiltroFonteRecurso("T", "TA", static_cast<std::uint8_t>(i), nullptr);
        EXPECT_NO_THROW(Abre("SELECT COUNT(*) FROM DIARIO T, DIARIO TA WHERE " + f)) << i;
    }
    TCheckListBox lista;
    motor->GetFiltroFonteRecurso("", "", 11, &lista);
    for (int i = 0; i < lista.Count(); ++i) lista.SetChecked(i, true);
    const auto linhas = Abre("SELECT COUNT(*) FROM DIARIO T, DIARIO TA WHERE " +
                             motor->GetFiltroFonteRecurso("T", "TA", 10, &lista));
    EXPECT_GT(linhas.rows.at(0).at(0).asInteger(), 0);

    for (const auto& uf : ListaUF()) {
        const std::string f = NovoMotor(uf, "2019").motor->GetFiltroFonteLivre("T");
        if (f.empty()) continue;
        EXPECT_NO_THROW(Abre("SELECT COUNT(*) FROM DIARIO T WHERE " + f)) << uf;
    }
}

// --- through the data access adapter, on the chart-of-accounts and accounting databases ---

class LookupsNasBases : public testing::Test {
protected:
    // Builds the chart and accounting databases, then adds, as owner, the rows that each lookup in
    // the test must find. The engine is given connections with the program's credentials: Conexao
    // for the accounting base and plano for the chart.
    void SetUp() override
    {
        testdb::createChartDatabase(pasta_.file("TCE_PCASP.FDB"));
        testdb::createAccountingDatabase(pasta_.file("QORV2019.FDB"));
        db::Connection dono;
        dono.params = testdb::ownerParams(pasta_.file("TCE_PCASP.FDB"));
        db::runScript(dono, R"(
INSERT INTO TABCATEC (CATEC, UF, ANO, EMPENHO_DEBITO, EMPENHO_CREDITO, CONTA_VARIACAO, CONTA_COMPETEN)
  VALUES ('339030000000', 'RS', '2019', '/*CONTA*/ LIKE ''3%''', '/*CONTA*/ LIKE ''2%''', '331110100', '213110100');
INSERT INTO TABRECEITA (CODRE, UF, ANO, FILTRO_VARIACAO, FILTRO_COMPETEN, CONTA_VARIACAO, CONTA_COMPETEN)
  VALUES ('11125001010000', 'RS', '2019', '/*CONTA*/ = ''4''', NULL, '451', '112');
INSERT INTO GRUPO VALUES (1, '8.13-22', '2018', 'RS', '211110101', 'D');
INSERT INTO GRUPO VALUES (2, '8.13-22', '2018', 'RS', '221110101', 'C');
INSERT INTO TABCATEC (CATEC, UF, ANO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO)
  VALUES ('33903001', 'ZZ', '2019', '3', '3', '90', '30', '01', 'A');
)");
        dono.connect();
        // A short binary value that the auxiliary-file lookup must return byte for byte.
        dono.execute("INSERT INTO ARQ_AUX VALUES (1, 'LEIAUTE.XML', ?)", {Bytes{0x3c, 0x00, 0xff}});
        dono.disconnect();
        db::Connection base;
        base.params = testdb::ownerParams(pasta_.file("QORV2019.FDB"));
        base.connect();
        // RS has sub-details of its own: this row in the accounting base is what the lookup of
        // 3.3.90.30.01.99 finds.
        base.execute(
            "INSERT INTO TABCATEC_SUB VALUES ('3.3.90.30.01.99', 'S', 'N', '/*CONTA*/ = ''1''', '', '331119', '213119')");
        base.disconnect();

        conexao_.params = testdb::programParams(pasta_.file("QORV2019.FDB"));
        plano_.params = testdb::programParams(pasta_.file("TCE_PCASP.FDB"));
        motor_ = std::make_shared<TPCASP>("RS", "2019", std::make_shared<TPCASPDataQORV>(conexao_, plano_));
    }

    testdb::TempDir pasta_;
    db::Connection conexao_{"Conexao"};
    db::Connection plano_{"plano"};
    std::shared_ptr<TPCASP> motor_;
};

TEST_F(LookupsNasBases, ExpenseRevenueEventAndFileLookups)
{
    auto despesa = motor_->ConsultaDespesa("3.3.90.30");
    EXPECT_EQ(despesa->GetFiltroDebito(), "BALCO LIKE '3%'");
    EXPECT_EQ(despesa->GetContaCredito(), "213110100");

    auto sub = motor_->ConsultaDespesa("3.3.90.30.01.99");  // RS: the entity's own sub-details
    EXPECT_EQ(sub->GetFiltroDebito(), "BALCO = '1'");
    EXPECT_EQ(sub->GetContaDebito(), "331119");

    auto aspas = motor_->ConsultaDespesa("3.3.90.3'0");
    EXPECT_EQ(aspas->GetContaDebito(), "");

    auto receita = motor_->ConsultaReceita("1.1.1.2.50.01.01.00.00.00");
    EXPECT_EQ(receita->GetFILTRO_BALCO_PATRIM_V(), "BALCO = '4'");
    EXPECT_EQ(receita->GetFILTRO_BALCO_PATRIM_C(), "");
    EXPECT_EQ(receita->GetCONTA_BALCO_PATRIM_C(), "112");

    EXPECT_EQ(motor_->GetContaEvento("211110101"), "221110101");
    EXPECT_EQ(motor_->GetArquivoAuxiliar("leiaute.xml"), PcaspVariant::bytes(Bytes{0x3c, 0x00, 0xff}));
    EXPECT_TRUE(motor_->GetArquivoAuxiliar("outro.xml").isNull());

    EXPECT_TRUE(motor_->ExisteNaturezaMSC("3.3.90.30.01", true));
    EXPECT_EQ(motor_->GetFiltroNaturezaMSC("3.3.90.39"), " TABCATEC.CATEC LIKE '3390%' ");
    EXPECT_FALSE(plano_.connected());
    EXPECT_TRUE(conexao_.connected());
}
