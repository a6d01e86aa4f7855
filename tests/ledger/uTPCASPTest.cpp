/*
 * Checks how TPCASP builds an entity profile from two databases through a fake data access.
 * Construction reads CADCLI.PCASP, for MG also CADCLI.CGC, then the state's ESTADOS_PCASP row; the
 * fake logs each query as "base:" or "plano:" with its text. Dados registers what one Entidade's
 * databases hold and Motor builds an engine over them, so each case states only the fields it
 * varies. The tests cover whether PCASP is in force, with exerc_inicial read on demand and then
 * cached. They also cover which state's layouts apply, the MG funding-source expression, revenue
 * levels and masks, where the year gets converted, sub-detail widths and state indices.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "FakePCASPDataAccess.h"
#include "ledger/uTPCASP.h"
#include "platform/core/Exceptions.h"

namespace {

const std::string SqlPcasp = "select pcasp from cadcli";
const std::string SqlCgc = "select cgc from cadcli";

// The profile query that construction runs against the plan database.
std::string SqlEstado(const std::string& uf)
{
    return "select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO from ESTADOS_PCASP where uf = '" +
           uf + "'";
}

// Not run at construction; GetUtilizaPcasp issues it on demand.
std::string SqlExercInicial(const std::string& uf)
{
    return "select exerc_inicial from ESTADOS_PCASP where uf = '" + uf + "'";
}

// The characters of Entidade::padrao fill these columns in this order.
const std::vector<std::string> ColunasEstado = {"UTILIZA_RECEITA_PADRAO", "UTILIZA_DESPESA_PADRAO",
                                                "UTILIZA_PLANO_PADRAO"};

// What the two databases hold for one entity.
struct Entidade {
    std::string estado;
    std::string exercicio;
    std::string padrao = "NNN";  // revenue, expense and plan flags of ESTADOS_PCASP; "": no row
    std::string pcasp = "S";     // CADCLI.PCASP
    std::string cgc = "";        // CADCLI.CGC, read for MG only
    // A Value, so cases can pass a null as well as text. It is registered only when padrao is
    // non-empty.
    Value exercInicial = "2014";
};

// An empty padrao yields empty packets for both ESTADOS_PCASP queries, which models a state with
// no row.
std::shared_ptr<FakePCASPDataAccess> Dados(const Entidade& e)
{
    auto f = std::make_shared<FakePCASPDataAccess>();
    f->base(SqlPcasp, Packet({"PCASP"}, {{e.pcasp}}));
    // CGC is registered only for MG, the one state whose construction reads it.
    if (e.estado == "MG") f->base(SqlCgc, Packet({"CGC"}, {{e.cgc}}));
    std::vector<std::vector<Value>> linha;
    if (!e.padrao.empty())
        linha.push_back({e.padrao.substr(0, 1), e.padrao.substr(1, 1), e.padrao.substr(2, 1)});
    f->plano(SqlEstado(e.estado), Packet(ColunasEstado, linha));
    f->plano(SqlExercInicial(e.estado),
             Packet({"EXERC_INICIAL"}, e.padrao.empty() ? std::vector<std::vector<Value>>{}
                                                        : std::vector<std::vector<Value>>{{e.exercInicial}}));
    return f;
}

// Takes the data separately so a test can keep the fake and read its log.
std::shared_ptr<IPCASP> Motor(const Entidade& e, std::shared_ptr<FakePCASPDataAccess> dados)
{
    return std::make_shared<TPCASP>(e.estado, e.exercicio, dados);
}

std::shared_ptr<IPCASP> Motor(const Entidade& e)
{
    return Motor(e, Dados(e));
}

// The name of a row of a case table: its key texts, letters and digits only.
std::string NomeCaso(std::initializer_list<std::string> partes)
{
    // Unlike NomeDoCaso, empty parts give an empty name; the row index that NomeDosCasos puts in
    // front keeps each test name non-empty.
    std::string nome;
    for (const auto& parte : partes) {
        if (!nome.empty()) nome += "_";
        for (char ch : parte)
            if (std::isalnum(static_cast<unsigned char>(ch))) nome += ch;
    }
    return nome;
}

// Test names "<row>_<key texts>"; the rows print as their key texts.
const auto NomeDosCasos = [](const auto& p) { return std::to_string(p.index) + "_" + p.param.nome(); };

// The exact texts GetMascaraReceita must return, named by form (new from the 2018 codification,
// old before) and by the level count GetNiveisReceita returns with them.
const char* const MascaraNova11 = R"(0000\.00\.0\.0\.00\.00\.00\.00;1;_)";
const char* const MascaraNova10 = R"(0000\.00\.0\.0\.00\.00\.00;1;_)";
const char* const MascaraNova9 = R"(0000\.00\.0\.0\.00\.00;1;_)";
const char* const MascaraNova8 = R"(0000\.00\.0\.0\.00;1;_)";
const char* const MascaraAntiga11 = R"(0000\.00\.00\.00\.00\.00\.00\.00;1;_)";
const char* const MascaraAntiga10 = R"(0000\.00\.00\.00\.00\.00\.00;1;_)";
const char* const MascaraAntiga9 = R"(0000\.00\.00\.00\.00\.00;1;_)";
const char* const MascaraAntiga8 = R"(0000\.00\.00\.00\.00;1;_)";
const char* const MascaraAntiga7 = R"(0000\.00\.00\.00;1;_)";

}  // namespace

// --- the queries ---

TEST(TPCASPQueries, ConstructionReadsCadcliThenTheStateRow)
{
    // Construction runs exactly these two queries in this order and does not read exerc_inicial.
    auto dados = Dados({.estado = "SP", .exercicio = "2019"});
    Motor({.estado = "SP", .exercicio = "2019"}, dados);
    EXPECT_EQ(dados->log, (std::vector<std::string>{
                              "base: select pcasp from cadcli",
                              "plano: select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO "
                              "from ESTADOS_PCASP where uf = 'SP'",
                          }));
}

TEST(TPCASPQueries, MinasGeraisAlsoReadsTheTaxNumber)
{
    // The CGC query comes between the PCASP read and the state row.
    Entidade mg{.estado = "MG", .exercicio = "2019", .cgc = "12345678/0001-00"};
    auto dados = Dados(mg);
    Motor(mg, dados);
    EXPECT_EQ(dados->log, (std::vector<std::string>{
                              "base: select pcasp from cadcli",
                              "base: select cgc from cadcli",
                              "plano: select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO "
                              "from ESTADOS_PCASP where uf = 'MG'",
                          }));
}

// The quote in the state code is doubled in both ESTADOS_PCASP queries. With empty packets PCASP
// still counts as in force, after three queries in all.
TEST(TPCASPQueries, StateCodeIsQuotedWithQuotesDoubled)
{
    auto dados = std::make_shared<FakePCASPDataAccess>();
    dados->base(SqlPcasp, Packet({"PCASP"}, {{"S"}}));
    dados->plano("select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO from ESTADOS_PCASP "
                 "where uf = 'S''P'",
                 Packet(ColunasEstado));
    dados->plano("select exerc_inicial from ESTADOS_PCASP where uf = 'S''P'", Packet({"EXERC_INICIAL"}));
    TPCASP motor("S'P", "2019", dados);
    EXPECT_TRUE(motor.GetUtilizaPcasp());
    EXPECT_EQ(dados->log.size(), 3u);
}

TEST(TPCASPQueries, UtilizaPcaspIsQueriedOnceThenCached)
{
    // With RS, the first GetUtilizaPcasp reads exerc_inicial once and later calls reuse it.
    // GetUtilizaPcaspEstadual runs no query of its own.
    Entidade sp{.estado = "RS", .exercicio = "2019"};
    auto dados = Dados(sp);
    auto motor = Motor(sp, dados);
    dados->log.clear();
    EXPECT_TRUE(motor->GetUtilizaPcasp());
    EXPECT_TRUE(motor->GetUtilizaPcasp());
    EXPECT_TRUE(motor->GetUtilizaPcaspEstadual());
    EXPECT_EQ(dados->log,
              (std::vector<std::string>{"plano: select exerc_inicial from ESTADOS_PCASP where uf = 'RS'"}));
}

TEST(TPCASPQueries, FailedUtilizaPcaspQueryIsAskedAgain)
{
    Entidade sp{.estado = "SP", .exercicio = "2019"};
    auto dados = Dados(sp);
    int chamadas = 0;
    // The first call fails. The failure is not cached, so the second call queries again and the
    // third uses the stored answer, giving two calls in all.
    dados->plano(SqlExercInicial("SP"), [&chamadas]() -> DataPacket {
        if (++chamadas == 1) throw TDBXError("Unable to complete network request to host \"servidor\".");
        return Packet({"EXERC_INICIAL"}, {{"2014"}});
    });
    auto motor = Motor(sp, dados);
    EXPECT_THROW(motor->GetUtilizaPcasp(), TDBXError);
    EXPECT_TRUE(motor->GetUtilizaPcasp());
    EXPECT_TRUE(motor->GetUtilizaPcasp());
    EXPECT_EQ(chamadas, 2);
}

TEST(TPCASPQueries, DatabaseErrorsLeaveTheConstruction)
{
    Entidade sp{.estado = "SP", .exercicio = "2019"};
    auto dados = Dados(sp);
    // A failure in the profile query escapes the constructor; no engine is built.
    dados->plano(SqlEstado("SP"), []() -> DataPacket { throw TDBXError("Table unknown\nESTADOS_PCASP"); });
    EXPECT_THROW(Motor(sp, dados), TDBXError);
}

// --- PCASP in force ---

struct CasoPcasp {
    std::string estado, exercicio, pcasp;
    Value exercInicial;
    bool utiliza;
    bool consulta;  // whether ESTADOS_PCASP.exerc_inicial is read
    std::string nome() const { return NomeCaso({estado, exercicio, pcasp, exercInicial.asString()}); }
    friend void PrintTo(const CasoPcasp& c, std::ostream* os) { *os << c.nome(); }
};

class TPCASPUtilizaPcasp : public testing::TestWithParam<CasoPcasp> {};

TEST_P(TPCASPUtilizaPcasp, ExercInicialAgainstTheYear)
{
    const auto& c = GetParam();
    Entidade e{.estado = c.estado, .exercicio = c.exercicio, .pcasp = c.pcasp, .exercInicial = c.exercInicial};
    auto dados = Dados(e);
    auto motor = Motor(e, dados);
    dados->log.clear();
    EXPECT_EQ(motor->GetUtilizaPcasp(), c.utiliza);
    EXPECT_EQ(dados->log.size(), c.consulta ? 1u : 0u);
}

// For SP, PCASP is in force when exerc_inicial is empty, null or not after the year, so 2015
// against 2014 answers false. PA in 2014 with PCASP "S" answers true without reading
// exerc_inicial. With "N" or a lower-case "s" it reads the column and answers false, as it does
// for PA in 2015.
INSTANTIATE_TEST_SUITE_P(Casos, TPCASPUtilizaPcasp, testing::Values(
    //       state  year    PCASP  exerc_inicial  in force  queried
    CasoPcasp{"SP", "2014", "S",   "2015",        false,    true},
    CasoPcasp{"SP", "2014", "S",   "2014",        true,     true},
    CasoPcasp{"SP", "2014", "S",   "2013",        true,     true},
    CasoPcasp{"SP", "2014", "S",   "",            true,     true},
    CasoPcasp{"SP", "2014", "S",   Value(),       true,     true},
    CasoPcasp{"PA", "2014", "S",   "2015",        true,     false},
    CasoPcasp{"PA", "2014", "N",   "2015",        false,    true},
    CasoPcasp{"PA", "2014", "s",   "2015",        false,    true},
    CasoPcasp{"PA", "2015", "S",   "2016",        false,    true}),
    NomeDosCasos);

TEST(TPCASPUtilizaPcasp, StateWithoutRowUsesItsOwnLayouts)
{
    // With no ESTADOS_PCASP row, every layout is the state's own and the plan is not the standard
    // one. PCASP is in force because exerc_inicial comes back empty.
    auto motor = Motor({.estado = "GO", .exercicio = "2019", .padrao = ""});
    EXPECT_EQ(motor->Get_UF_RECEITA(), "GO");
    EXPECT_EQ(motor->Get_UF_DESPESA(), "GO");
    EXPECT_EQ(motor->Get_UF_PLANO(), "GO");
    EXPECT_FALSE(motor->GetUtilizaPlanoPadrao());
    EXPECT_TRUE(motor->GetUtilizaPcasp());
}

TEST(TPCASPUtilizaPcasp, StateLayoutOnlyForItsSevenStates)
{
    // Two engines per state: the state layout is in force for these seven in 2016 and not in 2013.
    // Other states and the lower-case "pr" answer false.
    for (std::string uf : {"PR", "TO", "RO", "MT", "AL", "RS", "PA"}) {
        EXPECT_TRUE(Motor({.estado = uf, .exercicio = "2016"})->GetUtilizaPcaspEstadual()) << uf;
        EXPECT_FALSE(Motor({.estado = uf, .exercicio = "2013"})->GetUtilizaPcaspEstadual()) << uf;
    }
    for (std::string uf : {"SP", "MG", "BA", "pr"})
        EXPECT_FALSE(Motor({.estado = uf, .exercicio = "2016"})->GetUtilizaPcaspEstadual()) << uf;
}

// --- state profile ---

struct CasoPerfil {
    std::string estado, exercicio, padrao;
    std::string ufReceita, ufDespesa, ufPlano;
    bool planoPadrao;
    std::string nome() const { return NomeCaso({estado, exercicio, padrao}); }
    friend void PrintTo(const CasoPerfil& c, std::ostream* os) { *os << c.nome(); }
};

class TPCASPPerfil : public testing::TestWithParam<CasoPerfil> {};

TEST_P(TPCASPPerfil, LayoutsOfTheState)
{
    const auto& c = GetParam();
    auto motor = Motor({.estado = c.estado, .exercicio = c.exercicio, .padrao = c.padrao});
    EXPECT_EQ(motor->Get_UF_RECEITA(), c.ufReceita);
    EXPECT_EQ(motor->Get_UF_DESPESA(), c.ufDespesa);
    EXPECT_EQ(motor->Get_UF_PLANO(), c.ufPlano);
    EXPECT_EQ(motor->GetUtilizaPlanoPadrao(), c.planoPadrao);
}

// An upper-case S flag sends that layout to SP, while "sss" keeps GO's own. In 2013, RR, PI and PB
// take SP for all three layouts whatever the flags or row. PE in 2013 keeps its own revenue and
// expense layouts but takes SP's plan. RR in 2014 with revenue flag S moves only its revenue
// layout. In these rows GetUtilizaPlanoPadrao is true exactly when the plan layout is SP. State
// codes match case-sensitively, so "pb" stays itself.
INSTANTIATE_TEST_SUITE_P(Casos, TPCASPPerfil, testing::Values(
    //         state year    flags  revenue expense plan  standard plan
    CasoPerfil{"RR", "2013", "NNN", "SP",   "SP",   "SP", true},
    CasoPerfil{"PI", "2013", "NNN", "SP",   "SP",   "SP", true},
    CasoPerfil{"PB", "2013", "NNN", "SP",   "SP",   "SP", true},
    CasoPerfil{"PB", "2013", "",    "SP",   "SP",   "SP", true},
    CasoPerfil{"PB", "2014", "NNN", "PB",   "PB",   "PB", false},
    CasoPerfil{"RR", "2014", "SNN", "SP",   "RR",   "RR", false},
    CasoPerfil{"PE", "2013", "NNN", "PE",   "PE",   "SP", true},
    CasoPerfil{"PE", "2013", "SSN", "SP",   "SP",   "SP", true},
    CasoPerfil{"PE", "2014", "NNN", "PE",   "PE",   "PE", false},
    CasoPerfil{"GO", "2013", "SNN", "SP",   "GO",   "GO", false},
    CasoPerfil{"GO", "2019", "NSN", "GO",   "SP",   "GO", false},
    CasoPerfil{"GO", "2019", "NNS", "GO",   "GO",   "SP", true},
    CasoPerfil{"GO", "2019", "sss", "GO",   "GO",   "GO", false},
    CasoPerfil{"GO", "2019", "",    "GO",   "GO",   "GO", false},
    CasoPerfil{"pb", "2013", "NNN", "pb",   "pb",   "pb", false}),
    NomeDosCasos);

// A profile packet without UTILIZA_PLANO_PADRAO raises EDatabaseError naming the field, whether or
// not it holds a row. For MG, a CGC packet whose column has another name raises too.
TEST(TPCASPPerfil, MissingColumnRaisesTheDataSetError)
{
    for (bool comLinha : {true, false}) {
        auto dados = Dados({.estado = "SP", .exercicio = "2019"});
        dados->plano(SqlEstado("SP"),
                     Packet({"UTILIZA_RECEITA_PADRAO", "UTILIZA_DESPESA_PADRAO"},
                            comLinha ? std::vector<std::vector<Value>>{{"N", "N"}} : std::vector<std::vector<Value>>{}));
        try {
            TPCASP motor("SP", "2019", dados);
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError& e) {
            EXPECT_STREQ(e.what(), "Field 'UTILIZA_PLANO_PADRAO' not found");
        }
    }
    auto mg = Dados({.estado = "MG", .exercicio = "2019"});
    mg->base(SqlCgc, Packet({"CNPJ"}, {{"12345678/0001-00"}}));
    EXPECT_THROW(TPCASP("MG", "2019", mg), EDatabaseError);
}

// --- funding-source expression of MG ---

struct CasoFiltroFonte {
    std::string estado, cgc, exercicio, filtro;
    std::string nome() const { return NomeCaso({estado, cgc, exercicio}); }
    friend void PrintTo(const CasoFiltroFonte& c, std::ostream* os) { *os << c.nome(); }
};

class TPCASPFiltroFonte : public testing::TestWithParam<CasoFiltroFonte> {};

TEST_P(TPCASPFiltroFonte, TaxNumberAndYear)
{
    const auto& c = GetParam();
    Entidade e{.estado = c.estado, .exercicio = c.exercicio, .cgc = c.cgc};
    TPCASP motor(e.estado, e.exercicio, Dados(e));
    EXPECT_EQ(motor.FiltroFonte(), c.filtro);
}

// The expression returned for the one tax number and years up to 2017.
const std::string FonteAntiga = " CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo ";
const std::string FonteSubstring =
    " SUBSTRING(CONDIA_TCE.foncodigo from 2 for 1) ||  SUBSTRING(CONDIA_TCE.vingrupo from 2 for 2) ";

// Only the exact tax number 99999999/0001-99 with a year of 2017 or earlier gets the old
// expression. A trailing blank, another number or a later year gets the SUBSTRING form, and non-MG
// states get an empty string. With the other number an empty year does not raise, because the year
// is compared only for that one number.
INSTANTIATE_TEST_SUITE_P(Casos, TPCASPFiltroFonte, testing::Values(
    CasoFiltroFonte{"MG", "99999999/0001-99", "2017", FonteAntiga},
    CasoFiltroFonte{"MG", "99999999/0001-99", "2016", FonteAntiga},
    CasoFiltroFonte{"MG", "99999999/0001-99", "2018", FonteSubstring},
    CasoFiltroFonte{"MG", "99999999/0001-99 ", "2017", FonteSubstring},
    CasoFiltroFonte{"MG", "12345678/0001-00", "2017", FonteSubstring},
    CasoFiltroFonte{"MG", "12345678/0001-00", "", FonteSubstring},
    CasoFiltroFonte{"SP", "", "2017", ""}),
    NomeDosCasos);

// --- revenue code: 2018 codification, levels, mask ---

struct CasoReceita {
    std::string estado, exercicio, padrao;
    bool estrutura2018;
    int niveis;
    std::string mascara;
    std::string nome() const { return NomeCaso({estado, exercicio, padrao}); }
    friend void PrintTo(const CasoReceita& c, std::ostream* os) { *os << c.nome(); }
};

class TPCASPReceita : public testing::TestWithParam<CasoReceita> {};

TEST_P(TPCASPReceita, LevelsAndMask)
{
    const auto& c = GetParam();
    auto motor = Motor({.estado = c.estado, .exercicio = c.exercicio, .padrao = c.padrao});
    EXPECT_EQ(motor->GetUtilizaEstrutura2018(), c.estrutura2018);
    EXPECT_EQ(motor->GetNiveisReceita(), c.niveis);
    EXPECT_EQ(motor->GetMascaraReceita(), c.mascara);
}

INSTANTIATE_TEST_SUITE_P(Casos, TPCASPReceita, testing::Values(
    //          state year    flags  2018   levels mask
    CasoReceita{"RS", "2018", "NNN", true,  11,    MascaraNova11},
    CasoReceita{"MT", "2019", "NNN", true,  11,    MascaraNova11},
    CasoReceita{"TO", "2019", "NNN", true,  11,    MascaraNova11},
    CasoReceita{"RO", "2018", "NNN", true,  11,    MascaraNova11},
    CasoReceita{"PR", "2020", "NNN", true,  11,    MascaraNova11},
    CasoReceita{"AL", "2018", "SNN", true,  11,    MascaraNova11},
    CasoReceita{"BA", "2018", "NNN", true,  10,    MascaraNova10},
    CasoReceita{"AC", "2018", "NNN", true,  9,     MascaraNova9},
    CasoReceita{"CE", "2019", "NNN", true,  9,     MascaraNova9},
    CasoReceita{"PA", "2018", "NNN", true,  9,     MascaraNova9},
    CasoReceita{"RN", "2018", "NNN", true,  9,     MascaraNova9},
    CasoReceita{"GO", "2019", "SNN", true,  9,     MascaraNova9},
    CasoReceita{"SP", "2019", "NNN", true,  9,     MascaraNova9},
    CasoReceita{"GO", "2019", "NNN", true,  8,     MascaraNova8},
    CasoReceita{"GO", "2018", "SNN", true,  8,     MascaraNova8},
    CasoReceita{"SP", "2018", "NNN", true,  8,     MascaraNova8},
    CasoReceita{"TO", "2018", "NNN", false, 11,    MascaraAntiga11},
    CasoReceita{"AL", "2017", "NNN", false, 11,    MascaraAntiga11},
    CasoReceita{"RO", "2017", "NNN", false, 10,    MascaraAntiga10},
    CasoReceita{"RS", "2016", "NNN", false, 10,    MascaraAntiga10},
    CasoReceita{"PR", "2017", "NNN", false, 9,     MascaraAntiga9},
    CasoReceita{"MT", "2017", "NNN", false, 8,     MascaraAntiga8},
    CasoReceita{"PA", "2017", "NNN", false, 8,     MascaraAntiga8},
    CasoReceita{"AC", "2015", "NNN", false, 8,     MascaraAntiga8},
    CasoReceita{"BA", "2017", "NNN", false, 7,     MascaraAntiga7},
    CasoReceita{"SP", "2017", "SNN", false, 7,     MascaraAntiga7}),
    NomeDosCasos);

// --- the year as a number ---

struct CasoAno {
    std::string estado, exercicio, cgc;
    bool construcaoFalha;
    std::string nome() const { return NomeCaso({estado, exercicio, cgc}); }
    friend void PrintTo(const CasoAno& c, std::ostream* os) { *os << c.nome(); }
};

class TPCASPAno : public testing::TestWithParam<CasoAno> {};

// Where construction succeeds, the three revenue getters raise on each of two rounds, so a
// conversion failure is never stored. The PCASP, state-layout and sub-detail getters never convert
// the year.
TEST_P(TPCASPAno, ConvertedOnlyWhereARuleComparesIt)
{
    const auto& c = GetParam();
    Entidade e{.estado = c.estado, .exercicio = c.exercicio, .cgc = c.cgc};
    if (c.construcaoFalha) {
        EXPECT_THROW(Motor(e), EConvertError);
        return;
    }
    auto motor = Motor(e);
    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_THROW(motor->GetUtilizaEstrutura2018(), EConvertError);
        EXPECT_THROW(motor->GetNiveisReceita(), EConvertError);
        EXPECT_THROW(motor->GetMascaraReceita(), EConvertError);
    }
    EXPECT_NO_THROW(motor->GetUtilizaPcasp());
    EXPECT_NO_THROW(motor->GetUtilizaPcaspEstadual());
    EXPECT_NO_THROW(motor->GetTamanhoSubdesdobro(c.estado));
}

// Construction converts the year for upper-case RR, PI, PB and PE, and for MG only with tax number
// 99999999/0001-99. SP, PA, lower-case rr, and MG with another number leave the conversion to
// later getters.
INSTANTIATE_TEST_SUITE_P(Casos, TPCASPAno, testing::Values(
    //      state year    CGC                 construction fails
    CasoAno{"SP", "",     "",                 false},
    CasoAno{"PA", "20x8", "",                 false},
    CasoAno{"rr", "",     "",                 false},
    CasoAno{"RR", "",     "",                 true},
    CasoAno{"PI", "20x8", "",                 true},
    CasoAno{"PB", "",     "",                 true},
    CasoAno{"PE", "",     "",                 true},
    CasoAno{"MG", "",     "12345678/0001-00", false},
    CasoAno{"MG", "",     "99999999/0001-99", true}),
    NomeDosCasos);

TEST(TPCASPAno, ConversionErrorNamesTheYear)
{
    auto motor = Motor({.estado = "SP", .exercicio = "20x8"});
    try {
        motor->GetUtilizaEstrutura2018();
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
        // The conversion message quotes the year text as given.
        EXPECT_STREQ(e.what(), "'20x8' is not a valid integer value");
    }
}

// --- sub-detail sizes and state codes ---

TEST(TPCASPSubdesdobro, SizeFollowsTheArgumentNotTheEntity)
{
    auto motor = Motor({.estado = "SP", .exercicio = "2019"});
    // The width depends only on the argument, which is matched case-insensitively; the engine's
    // own state SP plays no part. Unknown or empty codes give 0.
    const std::vector<std::pair<std::string, int>> casos = {
        {"AL", 8}, {"TO", 8}, {"MT", 4}, {"PA", 4}, {"PR", 4}, {"RO", 6}, {"RS", 6},
        {"SP", 2}, {"AC", 2}, {"MG", 2}, {"rs", 6}, {"To", 8}, {"XX", 0}, {"", 0},
    };
    for (const auto& [uf, tamanho] : casos) EXPECT_EQ(motor->GetTamanhoSubdesdobro(uf), tamanho) << uf;
}

TEST(IndiceUF, PositionInTheAlphabeticalListWithoutRegardToCase)
{
    // ListaUF holds 27 codes in alphabetical order. IndiceUF matches case-insensitively and
    // returns -1 for unknown, empty or longer text. The final loop checks that each listed code
    // maps back to its own position.
    ASSERT_EQ(ListaUF().size(), 27u);
    const std::vector<std::pair<std::string, int>> casos = {
        {"AC", UfAC}, {"ac", UfAC}, {"MG", UfMG}, {"Sp", UfSP}, {"TO", UfTO}, {"RR", UfRR},
        {"XX", -1}, {"", -1}, {"SPA", -1},
    };
    for (const auto& [uf, indice] : casos) EXPECT_EQ(IndiceUF(uf), indice) << uf;
    for (int i = 0; i < QuantidadeUF; ++i) EXPECT_EQ(IndiceUF(ListaUF()[static_cast<size_t>(i)]), i);
}
