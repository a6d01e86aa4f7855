/*
 * Checks the code types and lookups of the PCASP engine. TCatec splits an expense code at dots
 * into six parts and writes it either dotted or as digits padded by the state's sub-detail width.
 * TCodre removes dots and cuts a revenue code to a length chosen by state and year band.
 * ConsultaDespesa and ConsultaReceita send those digit forms as quoted queries to a fake data
 * access. Each lookup test builds an engine with NovoMotor, registers the packets its queries
 * should find, then compares the fake's query log and the four result texts.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ledger/uTPCASPLookups.h"
#include "platform/core/Exceptions.h"
#include "uTPCASPLookupsFixture.h"

namespace {

// Column order of the TABCATEC packets. In the test row below, the two filters sit under
// EMPENHO_DEBITO and EMPENHO_CREDITO and the two accounts under CONTA_VARIACAO and CONTA_COMPETEN,
// which is how the debit and credit getters are checked.
const std::vector<std::string> ColunasTabcatec = {"CATEC", "UF", "ANO", "EMPENHO_DEBITO", "EMPENHO_CREDITO",
                                                  "CONTA_VARIACAO", "CONTA_COMPETEN"};
// The last four names match TABCATEC, so one row vector fills either packet and yields the same
// four results.
const std::vector<std::string> ColunasTabcatecSub = {"CATECSUB", "VALIDO", "IMPORTADO", "EMPENHO_DEBITO",
                                                     "EMPENHO_CREDITO", "CONTA_VARIACAO", "CONTA_COMPETEN"};
// FILTRO_VARIACAO and FILTRO_COMPETEN feed the V and C filters of the revenue result;
// CONTA_VARIACAO and CONTA_COMPETEN feed its V and C accounts.
const std::vector<std::string> ColunasTabreceita = {"CODRE", "UF", "ANO", "FILTRO_VARIACAO", "FILTRO_COMPETEN",
                                                    "CONTA_VARIACAO", "CONTA_COMPETEN"};

// The exact text the engine must send, trailing blank included. The fake registers and logs
// queries under their text, so spacing and quoting here must match the engine character for
// character.
std::string SqlTabcatec(const std::string& catec, const std::string& uf, const std::string& ano)
{
    return "select * from TABCATEC where CATEC = '" + catec + "' and uf = '" + uf + "' and ano = '" + ano + "' ";
}

// The fallback run against the accounting database ("base:" in the log), limited to rows that are
// valid and not imported.
std::string SqlTabcatecSub(const std::string& catecsub)
{
    return "select * from tabcatec_sub where catecsub = '" + catecsub + "' and valido = 'S' and importado = 'N' ";
}

// Same shape as SqlTabcatec, for the revenue layout in the plan database.
std::string SqlTabreceita(const std::string& codre, const std::string& uf, const std::string& ano)
{
    return "select * from tabreceita where codre = '" + codre + "' and uf = '" + uf + "' and ano = '" + ano + "' ";
}

}  // namespace

// --- expense codes ---

struct CasoCatec {
    std::string codigo;
    std::vector<std::string> partes;  // Categoria .. Subdesdobro
    std::string pontuado;
    // Names strip everything but letters and digits, so "3.3.90", "3 3.90" and " 3. 3 .90 " all
    // give "3390". The row index that NomeDosCasosLookups puts in front keeps the test names
    // distinct.
    std::string nome() const { return NomeDoCaso({codigo}); }
    friend void PrintTo(const CasoCatec& c, std::ostream* os) { *os << c.codigo; }
};

class TCatecPartes : public testing::TestWithParam<CasoCatec> {};

TEST_P(TCatecPartes, SplitsAtDotsAndWritesTheDottedForm)
{
    const auto& c = GetParam();
    const TCatec catec(c.codigo);
    EXPECT_EQ((std::vector<std::string>{catec.Categoria, catec.Grupo, catec.Modalidade, catec.Elemento,
                                        catec.Desdobro, catec.Subdesdobro}),
              c.partes);
    EXPECT_EQ(catec.ToString(), c.pontuado);
}

// Blanks act as separators and are dropped, so " 3. 3 .90 " splits like "3.3.90". An empty part
// between two dots stays empty, and a trailing dot adds nothing. Double quotes keep a dotted text
// whole, giving "3.3" as Categoria. Parts past the fifth are joined without dots into Subdesdobro
// ("02034"). The dotted form always joins the first four parts with dots and appends Desdobro and
// Subdesdobro where present, so "3.3.90" prints "3.3.90." and "" prints "...".
INSTANTIATE_TEST_SUITE_P(Casos, TCatecPartes, testing::Values(
    //        code                    Categoria Grupo Modal. Elem. Desd. Subdesd.      dotted form
    CasoCatec{"3.3.90.30",            {"3", "3", "90", "30", "",   ""},               "3.3.90.30"},
    CasoCatec{"3.3.90.30.01",         {"3", "3", "90", "30", "01", ""},               "3.3.90.30.01"},
    CasoCatec{"3.3.90.30.01.02.03",   {"3", "3", "90", "30", "01", "0203"},           "3.3.90.30.01.0203"},
    CasoCatec{"3.3.90",               {"3", "3", "90", "",   "",   ""},               "3.3.90."},
    CasoCatec{"",                     {"",  "",  "",   "",   "",   ""},               "..."},
    CasoCatec{"3 3.90",               {"3", "3", "90", "",   "",   ""},               "3.3.90."},
    CasoCatec{" 3. 3 .90 ",           {"3", "3", "90", "",   "",   ""},               "3.3.90."},
    CasoCatec{"3..90.30",             {"3", "",  "90", "30", "",   ""},               "3..90.30"},
    CasoCatec{"3.3.90.30.",           {"3", "3", "90", "30", "",   ""},               "3.3.90.30"},
    CasoCatec{"\"3.3\".90",           {"3.3", "90", "",  "",   "",   ""},             "3.3.90.."},
    CasoCatec{"3.3.90.30.01.02.03.4", {"3", "3", "90", "30", "01", "02034"},          "3.3.90.30.01.02034"}),
    NomeDosCasosLookups);

struct CasoDigitos {
    std::string codigo;
    TPCASPUF uf;
    std::string digitos;
    // The state enters the name as its integer, so rows with the same code in different states get
    // distinct names.
    std::string nome() const { return NomeDoCaso({codigo, std::to_string(static_cast<int>(uf))}); }
    friend void PrintTo(const CasoDigitos& c, std::ostream* os) { *os << c.codigo << " " << c.uf; }
};

class TCatecDigitos : public testing::TestWithParam<CasoDigitos> {};

TEST_P(TCatecDigitos, CompletedByTheStatesDefaultSubDetail)
{
    const auto& c = GetParam();
    EXPECT_EQ(TCatec(c.codigo).ToString(c.uf, "2019"), c.digitos);
}

// Without its own sub-detail, the digit form is the code's digits plus zeros of the state's
// sub-detail width: PR adds 4 (3390300000), SP 2, RS 6, and AL and TO 8. A five-part code pads
// after its Desdobro (MT: 33903001 then 0000). A missing Elemento shrinks the digits before the
// padding ("3.3.90" in SP gives 3390 plus 00). A state index of -1 or QuantidadeUF adds no zeros.
INSTANTIATE_TEST_SUITE_P(Casos, TCatecDigitos, testing::Values(
    CasoDigitos{"3.3.90.30",       UfPR, "3390300000"},
    CasoDigitos{"3.3.90.30",       UfSP, "33903000"},
    CasoDigitos{"3.3.90.30",       UfAL, "33903000000000"},
    CasoDigitos{"3.3.90.30",       UfTO, "33903000000000"},
    CasoDigitos{"3.3.90.30",       UfRS, "339030000000"},
    CasoDigitos{"3.3.90.30.01",    UfMT, "33903001" "0000"},
    CasoDigitos{"3.3.90",          UfSP, "339000"},
    CasoDigitos{"3.3.90.30",       static_cast<TPCASPUF>(-1), "339030"},
    CasoDigitos{"3.3.90.30",       static_cast<TPCASPUF>(QuantidadeUF), "339030"}),
    NomeDosCasosLookups);

// A code that carries its own sub-detail is written as its bare digits, with no padding, in each
// of the QuantidadeUF states.
TEST(TCatecDigitos, OwnSubDetailInEveryState)
{
    const TCatec catec("3.3.90.30.01.02.03");
    for (int uf = 0; uf < QuantidadeUF; ++uf)
        EXPECT_EQ(catec.ToString(static_cast<TPCASPUF>(uf), "2019"), "339030010203") << ListaUF()[static_cast<size_t>(uf)];
}

// --- revenue codes ---

struct CasoCodre {
    std::string codigo;
    TPCASPUF uf;
    std::string exercicio;
    std::string digitos;
    // Code, state index and year make up the name, so rows that differ only in year stay distinct.
    std::string nome() const { return NomeDoCaso({codigo, std::to_string(static_cast<int>(uf)), exercicio}); }
    friend void PrintTo(const CasoCodre& c, std::ostream* os) { *os << c.codigo << " " << c.uf << " " << c.exercicio; }
};

class TCodreDigitos : public testing::TestWithParam<CasoCodre> {};

TEST_P(TCodreDigitos, DotsRemovedAndCutToTheStatesLength)
{
    const auto& c = GetParam();
    EXPECT_EQ(TCodre(c.codigo).ToString(c.uf, c.exercicio), c.digitos);
}

const std::string Receita16 = "1.1.1.2.50.01.01.00.00.00";  // 16 digits: 1112500101000000

INSTANTIATE_TEST_SUITE_P(Casos, TCodreDigitos, testing::Values(
    CasoCodre{Receita16, UfBA, "2018", "111250010100"},
    CasoCodre{Receita16, UfBA, "2017", "11125001"},
    CasoCodre{Receita16, UfBA, "2019", "111250010100"},
    CasoCodre{Receita16, UfSP, "2019", "1112500101"},
    CasoCodre{Receita16, UfSP, "2018", "11125001"},
    CasoCodre{Receita16, UfAL, "2017", "1112500101000000"},
    CasoCodre{Receita16, UfAL, "2018", "11125001010000"},
    CasoCodre{Receita16, UfPR, "2017", "111250010100"},
    CasoCodre{Receita16, UfAC, "2017", "11125001"},
    CasoCodre{Receita16, UfAC, "2018", "1112500101"},
    CasoCodre{"1.1.1.2",  UfTO, "2019", "1112"},
    CasoCodre{"1.1-2.5 0", UfSP, "2017", "11-25 0"},
    CasoCodre{Receita16, static_cast<TPCASPUF>(-1), "2019", "1112500101000000"}),
    NomeDosCasosLookups);

// The year is converted to an integer to choose the band, so a non-numeric or empty year raises
// EConvertError.
TEST(TCodreDigitos, YearThatIsNotANumberRaises)
{
    EXPECT_THROW(TCodre("1.1").ToString(UfSP, "20x8"), EConvertError);
    EXPECT_THROW(TCodre("1.1").ToString(UfSP, ""), EConvertError);
}

// Lists every state whose length differs from 8 in each band. Any change to TamanhoCodre must be
// mirrored in these strings.
TEST(TamanhoCodre, StatesWithMoreThanEightDigits)
{
    // Pairs are collected in ListaUF order with a trailing blank, and the expected strings depend
    // on that order.
    auto fora = [](int banda) {
        std::string s;
        for (int uf = 0; uf < QuantidadeUF; ++uf)
            if (TamanhoCodre[static_cast<size_t>(banda)][static_cast<size_t>(uf)] != 8)
                s += ListaUF()[static_cast<size_t>(uf)] + "=" +
                     std::to_string(TamanhoCodre[static_cast<size_t>(banda)][static_cast<size_t>(uf)]) + " ";
        return s;
    };
    EXPECT_EQ(fora(BandaAte2017), "AL=16 MT=10 PA=10 PR=12 RO=14 RS=14 TO=16 ");
    EXPECT_EQ(fora(Banda2018), "AC=10 AL=14 BA=12 CE=10 MT=14 PA=10 PR=14 RN=10 RO=14 RS=14 TO=16 ");
    EXPECT_EQ(fora(BandaDesde2019), "AC=10 AL=14 BA=12 CE=10 MT=14 PA=10 PR=14 RN=10 RO=14 RS=14 SP=10 TO=16 ");
}

// --- expense lookup ---

struct CasoDespesa {
    std::string estado, exercicio, padrao, catec;
    std::string sqlTabcatec;          // the layout query the lookup must run
    bool linhaTabcatec;               // whether the layout has the code
    std::string sqlSub;               // the accounting database's fallback query; "" when none is run
    bool linhaSub;
    std::string contaDebito;          // "" when no row supplies the texts
    // Only the inputs form the name. The expected query and row flags are left out because they
    // follow from those inputs.
    std::string nome() const { return NomeDoCaso({estado, exercicio, padrao, catec}); }
    friend void PrintTo(const CasoDespesa& c, std::ostream* os) { *os << c.nome(); }
};

class TPCASPConsultaDespesa : public testing::TestWithParam<CasoDespesa> {};

TEST_P(TPCASPConsultaDespesa, LooksTheCodeUpInTheLayoutThatApplies)
{
    const auto& c = GetParam();
    auto [dados, motor] = NovoMotor(c.estado, c.exercicio, c.padrao);
    const std::vector<Value> linha = {"x", "x", "x", "/*CONTA*/ LIKE '3%'", "/*CONTA*/ LIKE '2%'",
                                      c.contaDebito, "211110101"};
    // One row or an empty packet, so the same query text covers the found and the not-found cases.
    dados->plano(c.sqlTabcatec, Packet(ColunasTabcatec, c.linhaTabcatec ? std::vector<std::vector<Value>>{linha}
                                                                          : std::vector<std::vector<Value>>{}));
    // The fallback is registered only for cases that expect it to run.
    if (!c.sqlSub.empty())
        dados->base(c.sqlSub, Packet(ColunasTabcatecSub, c.linhaSub ? std::vector<std::vector<Value>>{linha}
                                                                    : std::vector<std::vector<Value>>{}));

    auto r = motor->ConsultaDespesa(c.catec);

    // The log must hold exactly the layout query and, where expected, the fallback after it; any
    // other query or order fails.
    std::vector<std::string> esperado = {"plano: " + c.sqlTabcatec};
    if (!c.sqlSub.empty()) esperado.push_back("base: " + c.sqlSub);
    EXPECT_EQ(dados->log, esperado);
    // A row from either query fills all four texts; with no row anywhere, all four are empty
    // strings.
    const bool preenchido = c.linhaTabcatec || c.linhaSub;
    EXPECT_EQ(r->GetFiltroDebito(), preenchido ? "BALCO LIKE '3%'" : "");
    EXPECT_EQ(r->GetFiltroCredito(), preenchido ? "BALCO LIKE '2%'" : "");
    EXPECT_EQ(r->GetContaDebito(), preenchido ? c.contaDebito : "");
    EXPECT_EQ(r->GetContaCredito(), preenchido ? "211110101" : "");
}

// The digit form follows the entity's own state (MT pads to 10 digits), while the rows are sought
// under the state whose expense layout applies. MT with expense flag S and PB in 2013 both search
// SP. The fallback to tabcatec_sub runs only for RS and only when TABCATEC has no row, and it uses
// the code as written rather than its digits. The year text is passed through unconverted.
INSTANTIATE_TEST_SUITE_P(Casos, TPCASPConsultaDespesa, testing::Values(
    // Digit form by the entity's own state, rows of the state whose expense tables apply.
    CasoDespesa{"PR", "2019", "NNN", "3.3.90.30", SqlTabcatec("3390300000", "PR", "2019"), true, "", false, "331110100"},
    CasoDespesa{"SP", "2019", "NNN", "3.3.90.30", SqlTabcatec("33903000", "SP", "2019"), true, "", false, "331110100"},
    CasoDespesa{"AL", "2018", "NNN", "3.3.90.30", SqlTabcatec("33903000000000", "AL", "2018"), true, "", false, "3311"},
    CasoDespesa{"MT", "2019", "NSN", "3.3.90.30", SqlTabcatec("3390300000", "SP", "2019"), true, "", false, "3311"},
    CasoDespesa{"PB", "2013", "NNN", "3.3.90.30.01.02.03", SqlTabcatec("339030010203", "SP", "2013"), true, "", false, "3"},
    // No row outside RS: four empty texts, no fallback.
    CasoDespesa{"SP", "2019", "NNN", "3.3.90.99", SqlTabcatec("33909900", "SP", "2019"), false, "", false, "3311"},
    // RS falls back to its own sub-details, looked up by the code as written.
    CasoDespesa{"RS", "2019", "NNN", "3.3.90.30.01.99", SqlTabcatec("33903001" "99", "RS", "2019"), false,
                SqlTabcatecSub("3.3.90.30.01.99"), true, "331110199"},
    CasoDespesa{"RS", "2019", "NNN", "3.3.90.30", SqlTabcatec("339030000000", "RS", "2019"), false,
                SqlTabcatecSub("3.3.90.30"), false, "3311"},
    CasoDespesa{"RS", "2019", "NNN", "3.3.90.30", SqlTabcatec("339030000000", "RS", "2019"), true, "", false, "3312"},
    // The year is not converted by the expense lookup.
    CasoDespesa{"SP", "20x8", "NNN", "3.3.90.30", SqlTabcatec("33903000", "SP", "20x8"), true, "", false, "3311"}),
    NomeDosCasosLookups);

TEST(TPCASPConsultaDespesa, EveryPlaceholderIsReplacedButOnlyInUpperCase)
{
    auto [dados, motor] = NovoMotor("SP", "2019");
    dados->plano(SqlTabcatec("33903000", "SP", "2019"),
                 Packet(ColunasTabcatec, {{"33903000", "SP", "2019", "/*CONTA*/ LIKE '3%' AND /*CONTA*/ <> '3'",
                                           "/*conta*/ LIKE '2%'", Value(), Value()}}));
    auto r = motor->ConsultaDespesa("3.3.90.30");
    EXPECT_EQ(r->GetFiltroDebito(), "BALCO LIKE '3%' AND BALCO <> '3'");
    EXPECT_EQ(r->GetFiltroCredito(), "/*conta*/ LIKE '2%'");
    EXPECT_EQ(r->GetContaDebito(), "");  // null reads as empty
    EXPECT_EQ(r->GetContaCredito(), "");
}

// Each call returns a distinct result object, so setters on one do not reach another. The
// untouched result reads "CDAB": accounts C and D, then filters A and B, which confirms the column
// mapping.
TEST(TPCASPConsultaDespesa, EachCallAnswersANewResultThatItsHolderMayChange)
{
    auto [dados, motor] = NovoMotor("SP", "2019");
    dados->plano(SqlTabcatec("33903000", "SP", "2019"),
                 Packet(ColunasTabcatec, {{"33903000", "SP", "2019", "A", "B", "C", "D"}}));
    auto primeiro = motor->ConsultaDespesa("3.3.90.30");
    auto segundo = motor->ConsultaDespesa("3.3.90.30");
    ASSERT_NE(primeiro, segundo);
    primeiro->SetContaDebito("1");
    primeiro->SetContaCredito("2");
    primeiro->SetFiltroDebito("3");
    primeiro->SetFiltroCredito("4");
    EXPECT_EQ(primeiro->GetContaDebito() + primeiro->GetContaCredito() + primeiro->GetFiltroDebito() +
                  primeiro->GetFiltroCredito(),
              "1234");
    EXPECT_EQ(segundo->GetContaDebito() + segundo->GetContaCredito() + segundo->GetFiltroDebito() +
                  segundo->GetFiltroCredito(),
              "CDAB");
}

// Each single quote in the code is doubled in both queries. The layout query uses the digit form,
// where blanks are dropped and RS's six zeros follow. The fallback keeps the code as written,
// blanks included.
TEST(TPCASPConsultaDespesa, QuotesInTheCodeCannotChangeTheQuery)
{
    auto [dados, motor] = NovoMotor("RS", "2019");
    // Blanks separate the parts of a code: "3'", "or", "'1'='1".
    dados->plano(SqlTabcatec("3''or''1''=''1000000", "RS", "2019"), Packet(ColunasTabcatec));
    dados->base(SqlTabcatecSub("3'' or ''1''=''1"), Packet(ColunasTabcatecSub));
    auto r = motor->ConsultaDespesa("3' or '1'='1");
    EXPECT_EQ(dados->log, (std::vector<std::string>{"plano: " + SqlTabcatec("3''or''1''=''1000000", "RS", "2019"),
                                                    "base: " + SqlTabcatecSub("3'' or ''1''=''1")}));
    EXPECT_EQ(r->GetContaDebito(), "");
}

// A packet without CONTA_COMPETEN raises EDatabaseError naming that field. Re-registering the
// query with a throwing supplier shows that a TDBXError from the database reaches the caller with
// its type intact.
TEST(TPCASPConsultaDespesa, MissingColumnOrDatabaseErrorReachesTheCaller)
{
    auto [dados, motor] = NovoMotor("SP", "2019");
    dados->plano(SqlTabcatec("33903000", "SP", "2019"),
                 Packet({"CATEC", "EMPENHO_DEBITO", "EMPENHO_CREDITO", "CONTA_VARIACAO"}));
    try {
        motor->ConsultaDespesa("3.3.90.30");
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Field 'CONTA_COMPETEN' not found");
    }
    dados->plano(SqlTabcatec("33903000", "SP", "2019"), []() -> DataPacket { throw TDBXError("Table unknown\nTABCATEC"); });
    EXPECT_THROW(motor->ConsultaDespesa("3.3.90.30"), TDBXError);
}

// --- revenue lookup ---

struct CasoReceitaLookup {
    std::string estado, exercicio, padrao, codre;
    std::string sql;
    // The revenue code is left out of the name because the state, year and flags already tell the
    // rows apart.
    std::string nome() const { return NomeDoCaso({estado, exercicio, padrao}); }
    friend void PrintTo(const CasoReceitaLookup& c, std::ostream* os) { *os << c.nome(); }
};

class TPCASPConsultaReceita : public testing::TestWithParam<CasoReceitaLookup> {};

TEST_P(TPCASPConsultaReceita, LooksTheCodeUpInTheLayoutThatApplies)
{
    const auto& c = GetParam();
    // Each pass builds a fresh engine, so the log holds only that pass's single query.
    for (bool comLinha : {true, false}) {
        auto [dados, motor] = NovoMotor(c.estado, c.exercicio, c.padrao);
        dados->plano(c.sql, Packet(ColunasTabreceita,
                                   comLinha ? std::vector<std::vector<Value>>{{"x", "x", "x", "/*CONTA*/ = '4' OR /*CONTA*/ = '5'",
                                                                               "/*CONTA*/ LIKE '1%'", "451", "112"}}
                                            : std::vector<std::vector<Value>>{}));
        auto r = motor->ConsultaReceita(c.codre);
        EXPECT_EQ(dados->log, std::vector<std::string>{"plano: " + c.sql});
        EXPECT_EQ(r->GetFILTRO_BALCO_PATRIM_V(), comLinha ? "BALCO = '4' OR BALCO = '5'" : "");
        EXPECT_EQ(r->GetFILTRO_BALCO_PATRIM_C(), comLinha ? "BALCO LIKE '1%'" : "");
        EXPECT_EQ(r->GetCONTA_BALCO_PATRIM_V(), comLinha ? "451" : "");
        EXPECT_EQ(r->GetCONTA_BALCO_PATRIM_C(), comLinha ? "112" : "");
    }
}

// The digit length follows the entity's own state and year, for example PR in 2019 with 14 digits.
// The rows are those of the revenue layout's state, which is SP when the revenue flag is S.
INSTANTIATE_TEST_SUITE_P(Casos, TPCASPConsultaReceita, testing::Values(
    CasoReceitaLookup{"BA", "2018", "NNN", Receita16, SqlTabreceita("111250010100", "BA", "2018")},
    CasoReceitaLookup{"BA", "2017", "NNN", Receita16, SqlTabreceita("11125001", "BA", "2017")},
    CasoReceitaLookup{"SP", "2019", "NNN", Receita16, SqlTabreceita("1112500101", "SP", "2019")},
    // A state on the standard layout: its own length, the rows of SP.
    CasoReceitaLookup{"PR", "2019", "SNN", Receita16, SqlTabreceita("11125001010000", "SP", "2019")},
    CasoReceitaLookup{"TO", "2018", "NNN", "1.1.1.2", SqlTabreceita("1112", "TO", "2018")}),
    NomeDosCasosLookups);

// Unlike the expense lookup, the revenue lookup converts the year first, so a bad year raises
// before any query is logged.
TEST(TPCASPConsultaReceita, YearThatIsNotANumberRaisesBeforeAnyQuery)
{
    auto [dados, motor] = NovoMotor("SP", "20x8");
    EXPECT_THROW(motor->ConsultaReceita("1.1.1.2"), EConvertError);
    EXPECT_TRUE(dados->log.empty());
}

// A default result holds four empty texts, and each setter replaces only its own field.
TEST(TPCASPConsultaReceita, ResultAccessorsReplaceTheirField)
{
    TPCASPReceitaResult r;
    EXPECT_EQ(r.GetCONTA_BALCO_PATRIM_V() + r.GetCONTA_BALCO_PATRIM_C() + r.GetFILTRO_BALCO_PATRIM_V() +
                  r.GetFILTRO_BALCO_PATRIM_C(),
              "");
    r.SetCONTA_BALCO_PATRIM_V("V");
    r.SetCONTA_BALCO_PATRIM_C("C");
    r.SetFILTRO_BALCO_PATRIM_V("fv");
    r.SetFILTRO_BALCO_PATRIM_C("fc");
    EXPECT_EQ(r.GetCONTA_BALCO_PATRIM_V(), "V");
    EXPECT_EQ(r.GetCONTA_BALCO_PATRIM_C(), "C");
    EXPECT_EQ(r.GetFILTRO_BALCO_PATRIM_V(), "fv");
    EXPECT_EQ(r.GetFILTRO_BALCO_PATRIM_C(), "fc");
}
