// The Annex IV lines of a bimester: initialisation, import from the ledger, saving and cancelling.
#include "AnexoIVFixture.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "support/ReportFiles.h"

namespace {

using anexo4::AnexoIVTest;
using ui::Button;

// Expected amounts of one line, in "#,0.00".
struct Linha {
    // valor1 is the first month of the bimester and valor2 the second, both formatted as
    // anexo4::brl prints them: dot for thousands and comma for decimals.
    int grupo, seq;
    const char* valor1;
    const char* valor2;
};

// One codification per year. Each year gives the lines different ledger filters and so different
// sums.
struct Codificacao {
    const char* ano;
    std::vector<Linha> linhas;  // every other line imports 0,00
};

// Sums worked out by hand from annex4_ledger.sql (months 5 and 6 of company 7).
const Codificacao kCodificacoes[] = {
    {"2018",
     {
         {1, 10, "1.000,10", "1.100,20"},  // 1218.03; 7218.03 is not the entity's line
         {1, 30, "2.050,05", "2.100,00"},  // 1218.01.1, the extra-budgetary item included
         {1, 40, "300,30", "350,04"},      // 1218.01.2 and 1218.01.3
         {2, 10, "0,00", "1.250,00"},      // 3.1.90.03; May has no row
         {4, 10, "300,30", "350,04"},      // the same filter as line 1/40
     }},
    {"2012",
     {
         {1, 10, "800,00", "810,00"},  // 1210.29.01
         {1, 30, "600,00", "610,00"},  // 1210.29.07
         {1, 40, "20,00", "25,00"},    // 1210.29.09 and 1210.29.11
         {2, 10, "745,00", "710,50"},  // 3.1.90.01 and 3.1.90.09
         {4, 10, "20,00", "25,00"},
     }},
};

// Each row of kCodificacoes runs as one case, named after its year.
class AnexoIVImportTest : public AnexoIVTest, public ::testing::WithParamInterface<Codificacao> {};

TEST_P(AnexoIVImportTest, ImportsTheFundsMonthsOfTheBimesterToTheCent)
{
    const Codificacao& c = GetParam();
    install(c.ano);
    withForm([&](Tfrmanexo2& form) {
        // Typed amounts of lines without a filter are overwritten with 0 too.
        setValor(1, 20, "VALOR1", 33.0);
        setValor(3, 10, "VALOR2", 44.0);
        import(form);
        // The import keeps the eleven fixed lines and appends none.
        ASSERT_EQ(mes().recordCount(), 11);
        for (int r = 0; r < mes().recordCount(); ++r) {
            const int grupo = static_cast<int>(mes().valueAt(r, "GRUPO").asInteger());
            const int seq = static_cast<int>(mes().valueAt(r, "SEQ").asInteger());
            // Every line starts from 0,00 and takes the table's amounts only when listed. For
            // example, 3/10 stays "0,00" in both months.
            std::string v1 = "0,00", v2 = "0,00";
            for (const Linha& l : c.linhas)
                if (l.grupo == grupo && l.seq == seq) v1 = l.valor1, v2 = l.valor2;
            EXPECT_EQ(anexo4::brl(mes().valueAt(r, "VALOR1").asDouble()), v1) << grupo << "/" << seq;
            EXPECT_EQ(anexo4::brl(mes().valueAt(r, "VALOR2").asDouble()), v2) << grupo << "/" << seq;
        }
        // recNo is 1-based, so 1 is the first line.
        EXPECT_EQ(mes().recNo(), 1) << "the import ends on the first line";
        locate(3, 10);
        EXPECT_EQ(mes().fieldByName("DESCR").asString(), "5.Observações:") << "the observation text is untouched";
    });
    // The import asks first and reports completion afterwards; no other dialog may appear.
    ASSERT_EQ(dialogs.shown().size(), 2u);
    const ui::RecordedDialog& pergunta = dialogs.shown()[0];
    bimestertest::expectYesNoQuestion(pergunta, "Deseja que o programa importe as informações da contabilidade?");
    const ui::RecordedDialog& fim = dialogs.shown()[1];
    bimestertest::expectImportDone(fim);
}

INSTANTIATE_TEST_SUITE_P(Codifications, AnexoIVImportTest, ::testing::ValuesIn(kCodificacoes),
                         [](const auto& info) { return std::string("Year") + info.param.ano; });

TEST_F(AnexoIVTest, ImportSendsTheSumsAsWrittenWithTheCompanyFilter)
{
    // The company suffix is appended as given, after the month condition. The doubled blanks are
    // part of the expected text.
    EXPECT_EQ(TdmPrevAnexoIV::SqlReceita("recdis.codre like '1218.03%'", 5, " AND (RECDIS.EMPRESA=7)"),
              "select COALESCE(sum(varec),0) as valor from receit inner join recdis on recdis.ficha=receit.ficha  "
              "where recdis.codre like '1218.03%' and extract(month from receit.dtlan)=5  AND (RECDIS.EMPRESA=7)");
    // With true the join is written in lowercase and joins on despes.ficha=desdis.ficha. With
    // false, below, it is written in uppercase with the sides swapped. The empty suffix adds only
    // a trailing blank.
    EXPECT_EQ(TdmPrevAnexoIV::SqlDespesa("(despes.catec like '3.1.90.03%') ", 11, true, ""),
              "select COALESCE(sum(despes.vadem),0) as valor from despes  inner join DESDIS on "
              "despes.ficha=desdis.ficha where (despes.catec like '3.1.90.03%')   and extract(month from "
              "despes.datae)=11 ");
    EXPECT_EQ(TdmPrevAnexoIV::SqlDespesa("(X) ", 12, false, " AND (DESDIS.EMPRESA=7)"),
              "select COALESCE(sum(despes.vadem),0) as valor from despes  INNER JOIN DESDIS ON "
              "DESDIS.FICHA=DESPES.FICHA where (X)   and extract(month from despes.datae)=12  AND (DESDIS.EMPRESA=7)");
    // Groups 1 and 4 are summed as revenue; groups 2, 3 and 5 are not.
    for (int grupo : {1, 4}) EXPECT_TRUE(TdmPrevAnexoIV::GrupoDeReceita(grupo)) << grupo;
    for (int grupo : {2, 3, 5}) EXPECT_FALSE(TdmPrevAnexoIV::GrupoDeReceita(grupo)) << grupo;
}

// The fixed lines as a bimester receives them, by codification.
struct Inicializacao {
    const char* ano;
    const char* filtro1_10;
    const char* filtro2_10;
};

const Inicializacao kInicializacoes[] = {
    {"2018", "recdis.codre like '1218.03%'", "(despes.catec like '3.1.90.03%') "},
    {"2012", "recdis.codre like '1210.29.01%'",
     "(despes.catec like '3.1.90.01%' or despes.catec like '3.1.90.09%') "},
};

class AnexoIVInitTest : public AnexoIVTest, public ::testing::WithParamInterface<Inicializacao> {};

// A new bimester gets eleven lines appended in the dataset. None are written to the table until
// the form saves them.
TEST_P(AnexoIVInitTest, FirstInitialisationAppendsElevenLinesAndWritesNothing)
{
    const Inicializacao& c = GetParam();
    install(c.ano);
    withForm([&](Tfrmanexo2&) {
        EXPECT_EQ(dmPrevAnexoIV->M, 3);
        ASSERT_EQ(mes().recordCount(), 11);
        EXPECT_EQ(mes().ChangeCount(), 11);
        EXPECT_EQ(mes().recNo(), 1);
        std::vector<std::string> linhas;
        for (int r = 0; r < mes().recordCount(); ++r) {
            EXPECT_EQ(mes().valueAt(r, "BIM").asInteger(), 3);
            EXPECT_EQ(mes().valueAt(r, "VALOR1").asDouble(), 0.0);
            EXPECT_EQ(mes().valueAt(r, "VALOR2").asDouble(), 0.0);
            linhas.push_back(mes().valueAt(r, "GRUPO").asString() + "/" + mes().valueAt(r, "SEQ").asString() + " " +
                             mes().valueAt(r, "DESCR").asString());
        }
        // The lines come in GRUPO, SEQ order. The two observation lines carry the numbered
        // captions "5.Observações:" and "4.Observações:".
        EXPECT_EQ(linhas, (std::vector<std::string>{
                              "1/10 Do ente, relativas às renumerações dos servidores civis ativos",
                              "1/20 Do ente, relativas às renumerações dos militares",
                              "1/30 Dos servidores civis ativos",
                              "1/40 Dos servidores inativos e pensionistas civis",
                              "1/50 Dos militares ativos",
                              "1/60 Dos militares da reserva, reformados e seus pensionistas",
                              "2/10 Benefícios mantidos pelo ente(quando deduzidos da contribuição devida",
                              "3/10 5.Observações:",
                              "4/10 Dos servidores inativos e pensionistas civis",
                              "4/20 Dos militares da reserva, reformados e seus pensionistas",
                              "5/10 4.Observações:",
                          }));
        locate(1, 10);
        EXPECT_EQ(mes().fieldByName("FILTRO").asString(), c.filtro1_10);
        locate(2, 10);
        EXPECT_EQ(mes().fieldByName("FILTRO").asString(), c.filtro2_10);
        // The withheld amounts of inactive staff take the filter of the entity's line.
        locate(1, 40);
        const std::string filtro1_40 = mes().fieldByName("FILTRO").asString();
        locate(4, 10);
        EXPECT_EQ(mes().fieldByName("FILTRO").asString(), filtro1_40);
        // These three lines have an empty filter, so the import can only write 0 to them.
        for (auto [grupo, seq] : {std::pair{1, 20}, std::pair{3, 10}, std::pair{5, 10}}) {
            locate(grupo, seq);
            EXPECT_EQ(mes().fieldByName("FILTRO").asString(), "") << grupo << "/" << seq;
        }
    });
    EXPECT_TRUE(stored().rows.empty());
}

INSTANTIATE_TEST_SUITE_P(Codifications, AnexoIVInitTest, ::testing::ValuesIn(kInicializacoes),
                         [](const auto& info) { return std::string("Year") + info.param.ano; });

TEST_F(AnexoIVTest, ReinitialisationRewritesCaptionsAndFiltersKeepsAmountsAndTheTypedObservations)
{
    install("2018");
    withForm([&](Tfrmanexo2& form) {
        // Saved so that bimester 3 is stored, with a typed observation on 3/10.
        setDescr(3, 10, "Repasse de maio pago em atraso.");
        form.btnOk->click();
    });
    ASSERT_EQ(stored("WHERE BIM = 3").rows.size(), 11u);
    inst->exec("UPDATE PREV_ANEXO2 SET DESCR = 'velho', FILTRO = 'recdis.codre like ''9%''', VALOR1 = 12.5, "
               "VALOR2 = 7 WHERE GRUPO = 4 AND SEQ = 10");
    inst->exec("UPDATE PREV_ANEXO2 SET DESCR = 'Retenções conferidas.' WHERE GRUPO = 5");

    // Reopening must bring back 4/10's default caption and filter. Its stored 12.5 and 7 and both
    // observation captions must stay as they are.
    withForm([&](Tfrmanexo2&) {
        EXPECT_EQ(mes().recordCount(), 11) << "no line is appended";
        EXPECT_EQ(mes().ChangeCount(), 1);
        locate(4, 10);
        EXPECT_EQ(mes().fieldByName("DESCR").asString(), "Dos servidores inativos e pensionistas civis");
        EXPECT_EQ(mes().fieldByName("FILTRO").asString(),
                  "(recdis.codre like '1218.01.2%' or recdis.codre like '1218.01.3%')");
        EXPECT_EQ(mes().fieldByName("VALOR1").asDouble(), 12.5);
        EXPECT_EQ(mes().fieldByName("VALOR2").asDouble(), 7.0);
        locate(3, 10);
        EXPECT_EQ(mes().fieldByName("DESCR").asString(), "Repasse de maio pago em atraso.");
        locate(5, 10);
        EXPECT_EQ(mes().fieldByName("DESCR").asString(), "Retenções conferidas.");
    });
}

TEST_F(AnexoIVTest, ImportAnsweredNoChangesNothing)
{
    install("2018");
    withForm([&](Tfrmanexo2& form) {
        setValor(1, 20, "VALOR1", 99.0);
        const int antes = mes().ChangeCount();
        // The answer is queued before the click, so the import question gets No.
        dialogs.answer(Button::No);
        // BitBtn1 is the "Importar" button, as the grid test checks.
        form.BitBtn1->click();
        // Answering No leaves the change count and every amount as they were: 1/20 keeps 99 and
        // 1/30 stays 0.
        EXPECT_EQ(mes().ChangeCount(), antes);
        locate(1, 20);
        EXPECT_EQ(mes().fieldByName("VALOR1").asDouble(), 99.0);
        locate(1, 30);
        EXPECT_EQ(mes().fieldByName("VALOR1").asDouble(), 0.0);
    });
    EXPECT_EQ(dialogs.shown().size(), 1u) << "no completion message";
}

TEST_F(AnexoIVTest, ImportStopsAtAMalformedFilterAndKeepsTheLinesBeforeIt)
{
    install("2012");
    withForm([&](Tfrmanexo2& form) {
        setValor(4, 10, "VALOR1", 5.0);
        // Gives 1/40 a filter on a column the ledger table lacks, so its sum query fails at the
        // database.
        locate(1, 40);
        mes().edit();
        mes().fieldByName("FILTRO").setAsString("recdis.nada = 1");
        mes().post();
        // The answers are used in order: Yes to the import question, then Ok to the error message.
        dialogs.answer(Button::Yes);
        dialogs.answer(Button::Ok);  // the application's handler shows the database error
        form.BitBtn1->click();
        locate(1, 30);
        // Lines before 1/40 were already summed when the failure hit, and their amounts stay
        // imported.
        EXPECT_EQ(anexo4::brl(mes().fieldByName("VALOR1").asDouble()), "600,00") << "imported before the failure";
        locate(4, 10);
        EXPECT_EQ(mes().fieldByName("VALOR1").asDouble(), 5.0) << "after the failure: untouched";
    });
    ASSERT_EQ(dialogs.shown().size(), 2u) << "no completion message";
    EXPECT_EQ(dialogs.shown()[1].caption, "ERRO DE ESTRUTURA");
    // The database error names the unknown column, and the check expects it in uppercase.
    EXPECT_NE(dialogs.shown()[1].text.find("NADA"), std::string::npos) << dialogs.shown()[1].text;
}

TEST_F(AnexoIVTest, OkSavesEveryLineOfTheBimesterAndClosesTheForm)
{
    install("2012");
    withForm([&](Tfrmanexo2& form) {
        import(form);
        // A typed amount being edited is posted before saving.
        locate(4, 20);
        // Left in edit mode without post(), so Ok itself has to post the edit for 42 to be stored.
        mes().edit();
        mes().fieldByName("VALOR2").setAsFloat(42);
        form.btnOk->click();
        EXPECT_EQ(form.ModalResult, Button::Ok);
        // After the save no change is pending.
        EXPECT_EQ(mes().ChangeCount(), 0);
    });
    const DataPacket rows = stored();
    ASSERT_EQ(rows.rows.size(), 11u);
    for (const auto& r : rows.rows) EXPECT_EQ(r[0].asInteger(), 3);
    // storedLine columns follow stored(): BIM, GRUPO, SEQ, FILTRO, DESCR, VALOR1, VALOR2. Index 5
    // is VALOR1 and 6 is VALOR2.
    EXPECT_EQ(storedLine(2, 10)[5].asDouble(), 745.0);
    EXPECT_EQ(storedLine(2, 10)[6].asDouble(), 710.5);
    EXPECT_EQ(storedLine(2, 10)[3].asString(), "(despes.catec like '3.1.90.01%' or despes.catec like '3.1.90.09%') ");
    EXPECT_EQ(storedLine(4, 20)[6].asDouble(), 42.0);
    EXPECT_EQ(storedLine(5, 10)[4].asString(), "4.Observações:");

    // Saved again after a change: the row is updated, not added.
    withForm([&](Tfrmanexo2& form) {
        setValor(1, 10, "VALOR1", 1.25);
        form.btnOk->click();
        EXPECT_EQ(form.ModalResult, Button::Ok);
    });
    // Still eleven rows, so saving an existing bimester updates its rows in place.
    EXPECT_EQ(stored().rows.size(), 11u);
    EXPECT_EQ(storedLine(1, 10)[5].asDouble(), 1.25);
}

// Cancelling, with and without pending changes.
struct Cancelamento {
    // Used as the generated test name.
    const char* nome;
    bool salvoAntes;      // the bimester is stored before the form opens
    bool altera;          // a value is changed and posted in the form
    bool editando;        // a value is being edited, not posted
    Button resposta;      // answer to the question (None: no question expected)
    Button resultado;     // how the form closed
    int pendentes;        // changes left in CDSMES
    double guardado;      // VALOR1 of line 1/30 in the table afterwards (-1: the bimester is not stored)
    // Uses the form's reject path, as the Escape key does, instead of clicking BtnCancelar.
    bool escape = false;  // closed with Escape instead of the button
    // A value of 0 equals what 1/30 already holds, so the edit changes nothing. The cases that
    // pass 0.0 rely on that.
    double digitado = 8;  // the value being edited
};

// Each case's guardado follows from its flags. A posted change writes 5.0 to 1/30 and an edit in
// progress writes digitado (8). Answering No saves, so the stored value is the latest of these.
// Yes discards everything, and -1 marks a bimester that must remain unstored.
const Cancelamento kCancelamentos[] = {
    {"NoChangeAsksNothing", true, false, false, Button::None, Button::Cancel, 0, 0.0},
    {"EditNotPostedIsAskedForAndYesSavesNothing", true, false, true, Button::Yes, Button::Cancel, 0, 0.0},
    {"EditNotPostedAnsweredNoIsSaved", true, false, true, Button::No, Button::Ok, 0, 8.0},
    {"EditLeavingTheValueAsItWasClosesWithoutQuestionInEditMode", true, false, true, Button::None, Button::Cancel, 0,
     0.0, false, 0.0},
    {"YesDiscardsTheChanges", true, true, false, Button::Yes, Button::Cancel, 0, 0.0},
    {"YesAlsoDropsTheEditBeingTyped", true, true, true, Button::Yes, Button::Cancel, 0, 0.0},
    {"NoSavesTheChanges", true, true, false, Button::No, Button::Ok, 0, 5.0},
    {"NoSavesTheEditBeingTypedToo", true, true, true, Button::No, Button::Ok, 0, 8.0},
    {"NewBimesterTypedAnsweredYesDiscardsTheAppendedLines", false, true, false, Button::Yes, Button::Cancel, 0, -1},
    {"NewBimesterTypedAnsweredNoStoresIt", false, true, false, Button::No, Button::Ok, 0, 5.0},
    {"NewBimesterEditNotPostedAnsweredNoStoresIt", false, false, true, Button::No, Button::Ok, 0, 8.0},
    // The lines a new bimester starts with are the form's own: nothing to cancel, nothing stored.
    {"NewBimesterUntouchedAsksNothingAndStoresNothing", false, false, false, Button::None, Button::Cancel, 11, -1},
    {"NewBimesterUntouchedEscapeAsksNothingAndStoresNothing", false, false, false, Button::None, Button::Cancel, 11,
     -1, true},
    {"NewBimesterEditLeavingTheValueAsItWasAsksNothing", false, false, true, Button::None, Button::Cancel, 11, -1,
     false, 0.0},
    {"EscapeAsksAsTheButtonDoes", true, true, false, Button::No, Button::Ok, 0, 5.0, true},
};

class AnexoIVCancelTest : public AnexoIVTest, public ::testing::WithParamInterface<Cancelamento> {};

TEST_P(AnexoIVCancelTest, CancelButton)
{
    const Cancelamento& c = GetParam();
    install("2018");
    // Storing the bimester first means the second form reads saved lines instead of appending new
    // ones.
    if (c.salvoAntes) withForm([&](Tfrmanexo2& form) { form.btnOk->click(); });
    // Counts the dialogs already shown, so that only those of the cancelling form are checked
    // below.
    const size_t antes = dialogs.shown().size();
    withForm([&](Tfrmanexo2& form) {
        if (c.altera) setValor(1, 30, "VALOR1", 5.0);
        if (c.editando) {
            locate(1, 30);
            mes().edit();
            mes().fieldByName("VALOR1").setAsFloat(c.digitado);
        }
        // Queued before the close. With None nothing is queued, and any question would fail the
        // dialog check below.
        if (c.resposta != Button::None) dialogs.answer(c.resposta);
        if (c.escape) {
            QMetaObject::invokeMethod(&form, "reject");
        } else {
            form.BtnCancelar->click();
        }
        EXPECT_EQ(form.ModalResult, c.resultado);
        EXPECT_EQ(mes().ChangeCount(), c.pendentes);
        // An edit that leaves the value as it was causes no question. The dataset is left in edit
        // mode.
        if (c.editando && c.resposta == Button::None) {
            EXPECT_EQ(mes().state(), db::DataSetState::Edit) << "the cell being edited stays in edit mode";
        }
        if (c.resposta == Button::Yes && c.salvoAntes) {
            locate(1, 30);
            EXPECT_EQ(mes().fieldByName("VALOR1").asDouble(), 0.0) << "the rows are back as read";
        }
        // For a new bimester, Yes drops the appended lines too, leaving the dataset empty.
        if (c.resposta == Button::Yes && !c.salvoAntes) {
            EXPECT_EQ(mes().recordCount(), 0);
        }
    });
    // Only the dialogs shown after antes belong to this case.
    const std::vector<ui::RecordedDialog> mostrados(dialogs.shown().begin() + static_cast<long>(antes),
                                                    dialogs.shown().end());
    if (c.resposta == Button::None) {
        EXPECT_TRUE(mostrados.empty());
    } else {
        ASSERT_EQ(mostrados.size(), 1u);
        bimestertest::expectYesNoQuestion(mostrados[0], "Deseja cancelar as alterações?");
    }
    // -1 means the bimester must not reach the table.
    if (c.guardado < 0) {
        EXPECT_TRUE(stored().rows.empty());
    } else {
        EXPECT_EQ(stored().rows.size(), 11u);
        EXPECT_EQ(storedLine(1, 30)[5].asDouble(), c.guardado);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AnexoIVCancelTest, ::testing::ValuesIn(kCancelamentos),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(AnexoIVTest, RowRefusedByTheDatabaseIsReportedAndStaysPendingWithTheFormOpen)
{
    install("2018");
    // A table made ahead whose column refuses large second-month amounts.
    inst->exec("CREATE TABLE PREV_ANEXO2 (BIM INTEGER, GRUPO INTEGER, SEQ INTEGER, FILTRO VARCHAR(200), DESCR "
               "VARCHAR(150), VALOR1 DOUBLE PRECISION, VALOR2 DOUBLE PRECISION CHECK (VALOR2 < 1000000))");
    inst->exec("GRANT ALL ON PREV_ANEXO2 TO PUBLIC");
    withForm([&](Tfrmanexo2& form) {
        setValor(1, 20, "VALOR2", 5000000.0);
        // Acknowledges the error message that the refused save shows.
        dialogs.answer(Button::Ok);
        form.btnOk->click();
        EXPECT_EQ(form.ModalResult, Button::None) << "the form stays open";
        // The refused row rolls back the whole save. All eleven appended lines stay pending and
        // the table stays empty.
        EXPECT_EQ(mes().ChangeCount(), 11) << "nothing stored, every line pending";
        EXPECT_EQ(stored().rows.size(), 0u);
        locate(1, 20);
        // The refused line keeps its Inserted status and its typed amount, so a later save retries
        // it.
        EXPECT_EQ(mes().updateStatus(), db::UpdateStatus::Inserted);
        EXPECT_EQ(mes().fieldByName("VALOR2").asDouble(), 5000000.0);

        // Cancelling and answering No saves, and the refused row again keeps the form open.
        dialogs.answer(Button::No);
        dialogs.answer(Button::Ok);
        form.BtnCancelar->click();
        EXPECT_EQ(form.ModalResult, Button::None);
        EXPECT_EQ(mes().ChangeCount(), 11);

        // Corrected, it is saved.
        setValor(1, 20, "VALOR2", 500.0);
        form.btnOk->click();
        EXPECT_EQ(form.ModalResult, Button::Ok);
    });
    // Three dialogs in order: the first refusal, the cancel question, and the second refusal.
    ASSERT_EQ(dialogs.shown().size(), 3u);
    // Indexes 0 and 2 are the two error messages. Each wraps the database text, which names
    // PREV_ANEXO2, between a fixed opening and closing separated by "\r\r".
    for (size_t i : {0u, 2u}) {
        const std::string& texto = dialogs.shown()[i].text;
        EXPECT_TRUE(text::startsWith(texto, "Atenção: O seguinte erro ocorreu: \r\r")) << texto;
        EXPECT_NE(texto.find("PREV_ANEXO2"), std::string::npos) << texto;
        EXPECT_TRUE(text::endsWith(texto, "\r\rOperação Cancelada !!!")) << texto;
        EXPECT_EQ(dialogs.shown()[i].icon, ui::Icon::None);
    }
    EXPECT_EQ(stored().rows.size(), 11u);
    EXPECT_EQ(storedLine(1, 20)[6].asDouble(), 500.0);
}

TEST_F(AnexoIVTest, SavingMarksTheLineColumnsAsTheKeyOfTheRow)
{
    install("2018");
    run([&] {
        // The columns of a PREV_ANEXO2 row in table order. The first three, BIM, GRUPO and SEQ,
        // are the ones expected to form the key.
        const std::vector<FieldDef> linha = {
            {"BIM", FieldType::Integer, 0, 0},     {"GRUPO", FieldType::Integer, 0, 0},
            {"SEQ", FieldType::Integer, 0, 0},     {"FILTRO", FieldType::String, 200, 0},
            {"DESCR", FieldType::String, 150, 0},  {"VALOR1", FieldType::Float, 0, 0},
            {"VALOR2", FieldType::Float, 0, 0}};
        db::UpdateRow row;
        row.fields = &linha;
        // Every flag starts false, so any true flag below must have been set by the handler.
        row.flags.assign(linha.size(), db::ProviderFlags{false, false, false});
        bool applied = false;
        dmPrevAnexoIV->DataSetProvider1.BeforeUpdateRecord(dmPrevAnexoIV->DataSetProvider1, row,
                                                           db::UpdateKind::Modify, applied);
        for (size_t i = 0; i < linha.size(); ++i) {
            const bool chave = i < 3;
            // The three line columns must have inKey, inWhere and inUpdate all set. Every other
            // column must have all three cleared.
            EXPECT_EQ(row.flags[i].inKey, chave) << linha[i].name;
            EXPECT_EQ(row.flags[i].inWhere, chave) << linha[i].name;
            EXPECT_EQ(row.flags[i].inUpdate, chave) << linha[i].name;
        }
        // applied stays false, leaving the provider to write the row itself. The update mode must
        // be WhereAll.
        EXPECT_FALSE(applied);
        EXPECT_EQ(dmPrevAnexoIV->DataSetProvider1.updateMode, db::UpdateMode::WhereAll);

        // A row of another table is left as it is.
        const std::vector<FieldDef> geral = {{"ENTE_NOME", FieldType::String, 80, 0}};
        db::UpdateRow outra;
        outra.fields = &geral;
        outra.flags.assign(1, db::ProviderFlags{});
        dmPrevAnexoIV->DataSetProvider1.BeforeUpdateRecord(dmPrevAnexoIV->DataSetProvider1, outra,
                                                           db::UpdateKind::Modify, applied);
        EXPECT_FALSE(outra.flags[0].inKey);
    });
}

TEST_F(AnexoIVTest, LineAddedWithoutGroupIsDroppedSilentlyWhenPosted)
{
    install("2018");
    withForm([&](Tfrmanexo2& form) {
        // Appends a twelfth grid row and gives it only a caption, with no GRUPO or SEQ.
        ASSERT_TRUE(form.DataSource2->insertRows(11, 1));
        ASSERT_TRUE(form.DataSource2->setData(form.DataSource2->index(11, 0), "linha nova"));
        // The submit reports failure. The record is dropped, the count is back to eleven and the
        // dataset is in browse mode, all without a dialog.
        EXPECT_FALSE(form.DataSource2->submit());
        EXPECT_EQ(mes().recordCount(), 11);
        EXPECT_EQ(mes().state(), db::DataSetState::Browse);
    });
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(AnexoIVTest, GridTitlesTheMonthsAndShowsTheFilterToAdministratorsOnly)
{
    install("2018");
    struct Caso {
        std::vector<std::string> args;
        int bim;
        const char* mes1;
        const char* mes2;
        bool filtro;
    };
    // Index 2 titles the months May and June, 1 March and April, 5 November and December. The
    // FILTRO column is visible only for the testprog::kLauncher arguments, and other users do not
    // see it.
    const Caso casos[] = {
        {testprog::kLauncher, 2, "MAIO", "JUNHO", true},
        {{"zv", "x", "MARIA", "SOUZA"}, 1, "MARÇO", "ABRIL", false},
        {testprog::kLauncher, 5, "NOVEMBRO", "DEZEMBRO", true},
    };
    for (const Caso& c : casos) {
        withForm(
            [&](Tfrmanexo2& form) {
                EXPECT_EQ(form.windowTitle().toStdString(),
                          "Comprovante dos repasses das contribuições Previdênciarias devidas ao regime próprio de "
                          "Previdência Social - AnexoIV");
                EXPECT_EQ(form.ColumnTitle(0).toStdString(), "DESCRIÇÃO");
                EXPECT_EQ(form.ColumnTitle(1).toStdString(), c.mes1);
                EXPECT_EQ(form.ColumnTitle(2).toStdString(), c.mes2);
                EXPECT_EQ(form.ColumnTitle(3).toStdString(), "FILTRO");
                EXPECT_EQ(form.ColumnVisible(3), c.filtro);
                EXPECT_EQ(form.DBGrid1->columnWidth(0), 417);
                EXPECT_EQ(form.DBGrid1->columnWidth(1), 115);
                EXPECT_EQ(form.DBGrid1->columnWidth(2), 123);
                EXPECT_EQ(form.btnOk->text().toStdString(), "&Ok");
                EXPECT_TRUE(form.btnOk->isDefault());
                EXPECT_EQ(form.BtnCancelar->text().toStdString(), "&Cancela");
                EXPECT_EQ(form.BitBtn1->text().toStdString(), "Importar");
                // While the form is open, frmanexo2 points to it. After the last form closes it is
                // null again.
                EXPECT_EQ(frmanexo2, &form);
            },
            c.bim, c.args);
    }
    EXPECT_EQ(frmanexo2, nullptr);
}

TEST_F(AnexoIVTest, CellColoursFollowTheRowTheGroupAndTheFocus)
{
    install("2018");
    struct Caso {
        int row;  // 0-based: record number row + 1
        ui::CellState state;
        QColor fundo, fonte;
    };
    // Odd and even records alternate between two background colours. Groups 4 and 5 use a blue
    // font. A focused cell takes the focus background with a black font, whatever its group.
    const QColor azul(0, 0, 255), preto(0, 0, 0), impar(239, 239, 230), par(247, 247, 239), foco(247, 222, 156);
    const Caso casos[] = {
        {0, {false, false}, impar, preto},  // group 1, odd record
        {7, {false, false}, par, preto},    // group 3, record 8
        {8, {false, false}, impar, azul},   // group 4, record 9
        {10, {false, false}, impar, azul},  // group 5, record 11
        {8, {false, true}, foco, preto},    // the focused cell of a group-4 row
        {9, {true, true}, foco, preto},
    };
    withForm([&](Tfrmanexo2&) {
        for (const Caso& c : casos) {
            // Called on the dataset directly, with a 0-based row, so no grid painting is needed.
            const ui::CellColours cores = Tfrmanexo2::DBGrid1DrawColumnCell(mes(), c.row, 0, c.state);
            EXPECT_EQ(cores.background, c.fundo) << c.row;
            EXPECT_EQ(cores.foreground, c.fonte) << c.row;
        }
    });
}

TEST_F(AnexoIVTest, EntityWithoutPensionFundCompanyImportsEveryCompany)
{
    install("2018");
    // Company 7 no longer counts as the pension fund's company, so the import drops its company
    // filter and sums every company.
    inst->exec("UPDATE TABEMPRESA SET TIPO = 1 WHERE EMPRESA = 7");
    // The answer is queued before the form opens, because the main window warns first.
    dialogs.answer(Button::Ok);  // the main window's warning that the entity has no fund
    withForm([&](Tfrmanexo2& form) {
        import(form);
        locate(1, 10);
        // 1.000,10 from company 7 plus 99.999,00 from company 1 gives 100.999,10.
        EXPECT_EQ(anexo4::brl(mes().fieldByName("VALOR1").asDouble()), "100.999,10");  // with company 1's 99.999,00
        locate(2, 10);
        EXPECT_EQ(anexo4::brl(mes().fieldByName("VALOR1").asDouble()), "50.000,00");
    });
}

// The demo installation's ledger (year 2012) gives Annex IV of bimester 3 real figures.
TEST_F(AnexoIVTest, DemoLedgerGivesBimesterThreeRealFigures)
{
    // A 2012 installation with the demo seed instead of the test ledger. The figures below come
    // from that data.
    createInstallation("2012", {"qorv_schema.sql", "qorv_demo_seed.sql"});
    withForm([&](Tfrmanexo2& form) {
        import(form);
        const Linha esperadas[] = {
            {1, 10, "38.178,00", "38.934,00"},
            {1, 30, "28.917,00", "29.484,00"},
            {1, 40, "1.905,50", "929,20"},
            {2, 10, "399,36", "0,00"},
            {4, 10, "1.905,50", "929,20"},
        };
        for (const Linha& l : esperadas) {
            locate(l.grupo, l.seq);
            EXPECT_EQ(anexo4::brl(mes().fieldByName("VALOR1").asDouble()), l.valor1) << l.grupo << "/" << l.seq;
            EXPECT_EQ(anexo4::brl(mes().fieldByName("VALOR2").asDouble()), l.valor2) << l.grupo << "/" << l.seq;
        }
    });
}

}  // namespace

#include <QApplication>
#include <QCoreApplication>
#include <QDir>

namespace {

TEST_F(AnexoIVTest, ScreenshotOfTheEntryForm)
{
    install("2018");
    QImage shot;
    withForm([&](Tfrmanexo2& form) {
        import(form);
        // Captured while the form is open, after the import has filled the amounts.
        shot = grab(form);
    });
    ASSERT_FALSE(shot.isNull());
    // A width below 801 would fail this check.
    EXPECT_GE(shot.width(), 801);  // wider where the title needs it
    // Kept as a test artifact under the form's name.
    EXPECT_TRUE(shot.save(QString::fromStdString(testsupport::artifactPath("Uanexo2.png")), "PNG"));
}

}  // namespace
