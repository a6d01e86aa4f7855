// The Annex III lines of a bimester: initialisation, typing and storing, the confirm-only import,
// saving, cancelling and a row the database refuses.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>

#include "AnexoIIIFixture.h"
#include "platform/core/Text.h"
#include "support/ReportFiles.h"

namespace {

using anexo3::AnexoIIITest;
using ui::Button;

// The lines of a bimester initialised for the first time, in the grid's order: "Data do resgate"
// took over the row of "Data de emissão" under SEQ 70.
const std::vector<std::string> kLinhasNovas = {
    "1/10 Data",
    "1/20 Gestor",
    "1/30 Segmento",
    "1/40 Tipo de ativos",
    "2/30 Preço unitário",
    "2/40 Quantidade",
    "2/50 Valor Ativo/Operação",
    "2/60 Emissor",
    "2/70 Data do resgate",
    "2/80 Valor do resgate",
    "2/90 Indexador",
    "2/100 Taxa de Juros",
    "2/110 Instituição custodiante",
    "2/120 Contraparte",
    "2/130 Observação:",
};

// Builds one "GRUPO/SEQ DESCR" string per record in record order, so comparing with kLinhasNovas
// checks order, keys and captions at once; a record with GRUPO 2, SEQ 70 and DESCR "Data do
// resgate" gives "2/70 Data do resgate", and an empty data set gives an empty vector.
std::vector<std::string> linhas(const db::ClientDataSet& ds)
{
    std::vector<std::string> out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out.push_back(ds.valueAt(r, "GRUPO").asString() + "/" + ds.valueAt(r, "SEQ").asString() + " " +
                      ds.valueAt(r, "DESCR").asString());
    return out;
}

// Opening a bimester with nothing stored must append the fifteen lines to the data set as pending
// changes and leave the database and the dialog log untouched.
TEST_F(AnexoIIITest, FirstInitialisationAppendsFifteenLinesWithoutValuesAndWritesNothing)
{
    withForm([&](Tfrmanexo5&) {
        EXPECT_EQ(dmPrevAnexoIII->M, 3);
        EXPECT_EQ(linhas(mes()), kLinhasNovas);
        // Fifteen pending changes is one per appended line: they are held in the data set and only
        // written when the form saves.
        EXPECT_EQ(mes().ChangeCount(), 15);
        // recNo is one-based while valueAt takes a zero-based row, so 1 here means the cursor sits
        // on the first line.
        EXPECT_EQ(mes().recNo(), 1);
        for (int r = 0; r < mes().recordCount(); ++r) {
            EXPECT_EQ(mes().valueAt(r, "BIM").asInteger(), 3);
            EXPECT_TRUE(mes().valueAt(r, "VALOR1").isNull()) << r;
            EXPECT_EQ(mes().valueAt(r, "FILTRO").asString(), "") << r;
        }
        // The section data sets wait, closed, with the bimester as their parameter.
        for (db::ClientDataSet* grupo : dmPrevAnexoIII->Grupos()) {
            EXPECT_FALSE(grupo->active());
            EXPECT_EQ(grupo->param("BIM").asInteger(), 3);
        }
    });
    // Checked after the form has closed without Ok, so the appended lines must not have been
    // applied on close.
    EXPECT_TRUE(stored().rows.empty());
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(AnexoIIITest, TypedTextsAreStoredAsWrittenAndReadBackByTheNextInitialisation)
{
    // What users write into the value column: dates, names, amounts and rates as texts.
    struct Digitado {
        int grupo, seq;
        const char* texto;
    };
    // The texts cover both groups and include an apostrophe, so a stored value that differs would
    // show quoting or conversion of the text.
    const Digitado digitados[] = {
        {1, 10, "15/05/2018"},
        {1, 20, "Caixa Econômica Federal"},
        {2, 30, "1.234,56"},
        {2, 50, "R$ 2.500.000,00"},
        {2, 100, "6,5% a.a. + IPCA"},
        {2, 130, "aplicação 'resgatável' em D+1"},
    };
    withForm([&](Tfrmanexo5& form) {
        for (const Digitado& d : digitados) type(form, d.grupo, d.seq, d.texto);
        // A cell still being edited is posted before saving.
        mes().setRecNo(row(2, 60) + 1);
        mes().edit();
        // The record is left in edit state on purpose: clicking Ok has to post it, which the check
        // for "Tesouro Nacional" after the form closes proves.
        mes().fieldByName("VALOR1").setAsString("Tesouro Nacional");
        form.btnOk->click();
        EXPECT_EQ(form.ModalResult, Button::Ok);
        // No pending changes after Ok means every line was applied and the change log was emptied.
        EXPECT_EQ(mes().ChangeCount(), 0);
    });
    const DataPacket rows = stored();
    // All fifteen lines are written, the untouched ones too, not only those with a typed value.
    ASSERT_EQ(rows.rows.size(), 15u);
    for (const Digitado& d : digitados) {
        const DataPacket r = stored("WHERE GRUPO = " + std::to_string(d.grupo) + " AND SEQ = " + std::to_string(d.seq));
        ASSERT_EQ(r.rows.size(), 1u);
        // The sixth column of stored() holds the value text, compared byte for byte with what was
        // typed.
        EXPECT_EQ(r.rows[0][5].asString(), d.texto);
    }
    EXPECT_EQ(stored("WHERE GRUPO = 2 AND SEQ = 60").rows.at(0)[5].asString(), "Tesouro Nacional");
    EXPECT_TRUE(stored("WHERE GRUPO = 1 AND SEQ = 30").rows.at(0)[5].isNull()) << "an untouched line has no value";
    // Saving bimester 3 writes no row for another bimester.
    EXPECT_EQ(stored("WHERE BIM <> 3").rows.size(), 0u);

    // Read back, changed and saved again: the row is updated, not added.
    withForm([&](Tfrmanexo5& form) {
        // A bimester already stored is read back, not appended again, so the second opening starts
        // with nothing pending.
        EXPECT_EQ(mes().ChangeCount(), 0);
        EXPECT_EQ(valor(1, 20), "Caixa Econômica Federal");
        EXPECT_EQ(form.DataSource2->data(form.DataSource2->index(row(2, 30), 1)).toString().toStdString(),
                  "1.234,56");
        type(form, 1, 20, "Banco do Brasil");
        form.btnOk->click();
        EXPECT_EQ(form.ModalResult, Button::Ok);
    });
    // Still fifteen rows after the second save, so the changed line was updated in place.
    EXPECT_EQ(stored().rows.size(), 15u);
    EXPECT_EQ(stored("WHERE GRUPO = 1 AND SEQ = 20").rows.at(0)[5].asString(), "Banco do Brasil");
}

TEST_F(AnexoIIITest, ReinitialisationRewritesCaptionsAndKeepsValuesAndTheTypedObservation)
{
    // The bimester is stored first so the UPDATEs below alter rows that the next initialisation
    // reads.
    saveBimester();
    inst->exec("UPDATE PREV_ANEXO5 SET DESCR = 'velho', VALOR1 = 'XP Investimentos' WHERE GRUPO = 1 AND SEQ = 20");
    inst->exec("UPDATE PREV_ANEXO5 SET DESCR = 'Data de emissão', VALOR1 = '02/01/2017' WHERE GRUPO = 2 AND SEQ = 70");
    inst->exec("UPDATE PREV_ANEXO5 SET DESCR = 'Observação: fundo em carência', VALOR1 = 'sim' WHERE GRUPO = 2 AND "
               "SEQ = 130");

    withForm([&](Tfrmanexo5&) {
        EXPECT_EQ(mes().recordCount(), 15) << "no line is appended";
        EXPECT_EQ(mes().ChangeCount(), 2);
        const int gestor = row(1, 20), resgate = row(2, 70), obs = row(2, 130);
        EXPECT_EQ(mes().valueAt(gestor, "DESCR").asString(), "Gestor");
        EXPECT_EQ(mes().valueAt(gestor, "VALOR1").asString(), "XP Investimentos");
        EXPECT_EQ(mes().valueAt(resgate, "DESCR").asString(), "Data do resgate");
        EXPECT_EQ(mes().valueAt(resgate, "VALOR1").asString(), "02/01/2017");
        EXPECT_EQ(mes().valueAt(obs, "DESCR").asString(), "Observação: fundo em carência");
        EXPECT_EQ(mes().valueAt(obs, "VALOR1").asString(), "sim");
    });
}

TEST_F(AnexoIIITest, TheObservationTypedOverItsCaptionInTheGridSurvivesTheNextInitialisation)
{
    withForm([&](Tfrmanexo5& form) {
        // The trailing 0 writes into column 0, the caption column titled "DESCRIÇÃO", instead of
        // the value column.
        type(form, 2, 130, "Observação: sem movimento no bimestre", 0);
        type(form, 2, 120, "outra contraparte", 0);  // a fixed caption typed over is rewritten later
        form.btnOk->click();
    });
    withForm([&](Tfrmanexo5&) {
        EXPECT_EQ(mes().valueAt(row(2, 130), "DESCR").asString(), "Observação: sem movimento no bimestre");
        // A fixed caption typed over comes back as the form's own caption on the next opening,
        // unlike the observation line.
        EXPECT_EQ(mes().valueAt(row(2, 120), "DESCR").asString(), "Contraparte");
    });
}

// The import runs no query: Yes only says it is done, No says nothing.
struct Importacao {
    const char* nome;
    Button resposta;
    // How many dialogs the import click must show, counted from the moment the form opens.
    size_t dialogos;
};

// Yes gives the question plus the completion message, 2 dialogs; No gives the question only, 1
// dialog.
const Importacao kImportacoes[] = {
    {"YesShowsTheCompletionMessageAndChangesNoLine", Button::Yes, 2},
    {"NoEndsWithoutAnotherMessage", Button::No, 1},
};

class AnexoIIIImportTest : public AnexoIIITest, public ::testing::WithParamInterface<Importacao> {};

TEST_P(AnexoIIIImportTest, ImportButton)
{
    const Importacao& c = GetParam();
    saveBimester();
    // A stored value on 2/50 that the import must leave as it is.
    inst->exec("UPDATE PREV_ANEXO5 SET VALOR1 = '4.000,00' WHERE GRUPO = 2 AND SEQ = 50");
    // Dialogs shown before the form opens are skipped when the shown ones are compared.
    const size_t antes = dialogs.shown().size();
    withForm([&](Tfrmanexo5& form) {
        type(form, 1, 10, "31/05/2018");
        dialogs.answer(c.resposta);
        // Answers are queued in the order the dialogs appear: the question first, then Ok for the
        // completion message.
        if (c.resposta == Button::Yes) dialogs.answer(Button::Ok);
        form.BitBtn1->click();
        // Only the typed date is pending, so the import itself added no change.
        EXPECT_EQ(mes().ChangeCount(), 1);
        EXPECT_EQ(valor(1, 10), "31/05/2018");
        EXPECT_EQ(valor(2, 50), "4.000,00");
        EXPECT_TRUE(mes().valueAt(row(2, 60), "VALOR1").isNull());
    });
    // No answer is left over, which proves the completion message really appeared after Yes.
    EXPECT_EQ(dialogs.pendingAnswers(), 0u);
    // The size_t count is cast to long for the iterator offset.
    const std::vector<ui::RecordedDialog> mostrados(dialogs.shown().begin() + static_cast<long>(antes),
                                                    dialogs.shown().end());
    ASSERT_EQ(mostrados.size(), c.dialogos);
    bimestertest::expectYesNoQuestion(mostrados[0], "Deseja que o programa importe as informações da contabilidade?");
    if (c.dialogos == 2) {
        bimestertest::expectImportDone(mostrados[1]);
    }
}

// Each case is named by its nome, so those strings must stay valid test-name identifiers.
INSTANTIATE_TEST_SUITE_P(Answers, AnexoIIIImportTest, ::testing::ValuesIn(kImportacoes),
                         [](const auto& info) { return std::string(info.param.nome); });

// Cancelling, with and without pending changes.
struct Cancelamento {
    const char* nome;
    bool salvoAntes;      // the bimester is stored before the form opens
    bool altera;          // a value is typed in the form
    Button resposta;      // answer to the question (None: no question expected)
    Button resultado;     // how the form closed: None while it stays open
    int pendentes;        // changes left in CDSMES
    bool escape = false;  // closed with Escape instead of the button
};

// On a new bimester left untouched, the fifteen appended lines stay pending yet no question is
// asked, since they are the form's own.
const Cancelamento kCancelamentos[] = {
    {"NoChangeAsksNothing", true, false, Button::None, Button::Cancel, 0},
    {"YesDiscardsTheTypedValue", true, true, Button::Yes, Button::Cancel, 0},
    {"NoKeepsTheFormOpenWithTheChangesPending", true, true, Button::No, Button::None, 1},
    {"NewBimesterTypedAnsweredYesDiscardsTheAppendedLines", false, true, Button::Yes, Button::Cancel, 0},
    // The lines a new bimester starts with are the form's own: nothing to cancel, nothing stored.
    {"NewBimesterUntouchedAsksNothing", false, false, Button::None, Button::Cancel, 15},
    {"NewBimesterUntouchedEscapeAsksNothing", false, false, Button::None, Button::Cancel, 15, true},
    {"EscapeAsksAsTheButtonDoes", true, true, Button::Yes, Button::Cancel, 0, true},
};

class AnexoIIICancelTest : public AnexoIIITest, public ::testing::WithParamInterface<Cancelamento> {};

TEST_P(AnexoIIICancelTest, CancelButton)
{
    const Cancelamento& c = GetParam();
    if (c.salvoAntes) saveBimester();
    const size_t antes = dialogs.shown().size();
    withForm([&](Tfrmanexo5& form) {
        if (c.altera) type(form, 1, 20, "Gestora Própria");
        // An answer is queued only when a question is expected; an unexpected question would find
        // no answer.
        if (c.resposta != Button::None) dialogs.answer(c.resposta);
        if (c.escape) {
            // Calling the dialog's reject slot through the meta-object does what Escape does,
            // bypassing the Cancel button.
            QMetaObject::invokeMethod(&form, "reject");
        } else {
            form.BtnCancelar->click();
        }
        EXPECT_EQ(form.ModalResult, c.resultado);
        EXPECT_EQ(mes().ChangeCount(), c.pendentes);
        // On Yes with a stored bimester the typed value is reverted, so the line reads null again
        // as it was stored.
        if (c.resposta == Button::Yes && c.salvoAntes) {
            EXPECT_TRUE(mes().valueAt(row(1, 20), "VALOR1").isNull()) << "the rows are back as read";
        }
        if (c.resposta == Button::Yes && !c.salvoAntes) {
            // On Yes with a new bimester the appended lines are discarded as well, leaving no
            // record.
            EXPECT_EQ(mes().recordCount(), 0);
        }
        // After No the user may still save.
        if (c.resposta == Button::No) {
            // After No the form is still open with its change pending, so Ok must still save it.
            form.btnOk->click();
            EXPECT_EQ(form.ModalResult, Button::Ok);
        }
    });
    const std::vector<ui::RecordedDialog> mostrados(dialogs.shown().begin() + static_cast<long>(antes),
                                                    dialogs.shown().end());
    if (c.resposta == Button::None) {
        EXPECT_TRUE(mostrados.empty());
    } else {
        ASSERT_EQ(mostrados.size(), 1u);
        bimestertest::expectYesNoQuestion(mostrados[0], "Deseja cancelar as alterações?");
    }
    const DataPacket gestor = stored("WHERE GRUPO = 1 AND SEQ = 20");
    // A bimester that was never stored has no row afterwards, even with fifteen lines still
    // pending when the form closed.
    if (!c.salvoAntes) {
        EXPECT_TRUE(gestor.rows.empty());
    } else {
        ASSERT_EQ(gestor.rows.size(), 1u);
        // Only the No case ends with Ok, so only it stores the typed text; every other case leaves
        // the stored value null.
        if (c.resposta == Button::No) {
            EXPECT_EQ(gestor.rows[0][5].asString(), "Gestora Própria");
        } else {
            EXPECT_TRUE(gestor.rows[0][5].isNull());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AnexoIIICancelTest, ::testing::ValuesIn(kCancelamentos),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(AnexoIIITest, RowRefusedByTheDatabaseIsReportedAndStaysPendingWithTheFormOpen)
{
    // A table made ahead whose value column refuses long texts.
    createAnexo5("VALOR1 IS NULL OR CHAR_LENGTH(VALOR1) <= 20");
    withForm([&](Tfrmanexo5& form) {
        type(form, 1, 20, "Gestora de Recursos de Exemplo Ltda.");
        type(form, 1, 30, "Renda Fixa");
        // Ok acknowledges the warning about the refused row.
        dialogs.answer(Button::Ok);
        form.btnOk->click();
        EXPECT_EQ(form.ModalResult, Button::None) << "the form stays open";
        // The refused row takes the whole save with it: the valid "Renda Fixa" line is not stored
        // either, and all fifteen inserts stay pending.
        EXPECT_EQ(mes().ChangeCount(), 15) << "nothing stored, every line pending";
        EXPECT_EQ(stored().rows.size(), 0u);
        const int r = row(1, 20);
        mes().setRecNo(r + 1);
        // The refused line is still an insert, so the next save tries it again.
        EXPECT_EQ(mes().updateStatus(), db::UpdateStatus::Inserted);
        EXPECT_EQ(valor(1, 20), "Gestora de Recursos de Exemplo Ltda.");

        // Corrected, it is saved.
        type(form, 1, 20, "Gestora Exemplo");
        form.btnOk->click();
        EXPECT_EQ(form.ModalResult, Button::Ok);
        EXPECT_EQ(mes().ChangeCount(), 0);
    });
    // Exactly one dialog across both saves: the warning, and no message when the corrected save
    // succeeds.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const ui::RecordedDialog& aviso = dialogs.shown()[0];
    // The warning is framed by a fixed prefix and suffix joined by carriage returns and must name
    // the table.
    EXPECT_TRUE(text::startsWith(aviso.text, "Atenção: O seguinte erro ocorreu: \r\r")) << aviso.text;
    EXPECT_NE(aviso.text.find("PREV_ANEXO5"), std::string::npos) << aviso.text;
    EXPECT_TRUE(text::endsWith(aviso.text, "\r\rOperação Cancelada !!!")) << aviso.text;
    EXPECT_EQ(aviso.icon, ui::Icon::Warning);
    EXPECT_EQ(aviso.buttons, std::vector<Button>{Button::Ok});
    EXPECT_EQ(stored().rows.size(), 15u);
    EXPECT_EQ(stored("WHERE GRUPO = 1 AND SEQ = 20").rows.at(0)[5].asString(), "Gestora Exemplo");
    EXPECT_EQ(stored("WHERE GRUPO = 1 AND SEQ = 30").rows.at(0)[5].asString(), "Renda Fixa");
}

TEST_F(AnexoIIITest, SavingWritesEachLineByBimesterGroupAndSequence)
{
    // The provider searches the row by its key columns as well as by its values.
    std::vector<FieldDef> campos = {{"BIM", FieldType::Integer, 0, 0},   {"GRUPO", FieldType::Integer, 0, 0},
                                    {"SEQ", FieldType::Integer, 0, 0},   {"FILTRO", FieldType::String, 200, 0},
                                    {"DESCR", FieldType::String, 150, 0}, {"VALOR1", FieldType::String, 100, 0}};
    db::UpdateRow linha;
    linha.fields = &campos;
    // All flags start false, so whatever is set afterwards comes from the handler.
    linha.flags.assign(campos.size(), db::ProviderFlags{false, false, false});
    run([&] {
        bool aplicado = false;
        dmPrevAnexoIII->DataSetProvider1BeforeUpdateRecord(dmPrevAnexoIII->DataSetProvider1, linha,
                                                           db::UpdateKind::Modify, aplicado);
        // The handler leaves aplicado false, so the provider still applies the row itself.
        EXPECT_FALSE(aplicado);
    });
    for (size_t i = 0; i < campos.size(); ++i) {
        // BIM, GRUPO and SEQ, the first three fields, are the only ones marked, and for key, where
        // and update alike.
        const bool chave = i < 3;
        EXPECT_EQ(linha.flags[i].inKey, chave) << campos[i].name;
        EXPECT_EQ(linha.flags[i].inWhere, chave) << campos[i].name;
        EXPECT_EQ(linha.flags[i].inUpdate, chave) << campos[i].name;
    }

    // Two bimesters stored: saving one changes none of the other's rows.
    saveBimester(0);
    saveBimester(2);
    withForm([&](Tfrmanexo5& form) {
        type(form, 2, 90, "CDI");
        form.btnOk->click();
    });
    // Thirty rows are fifteen lines for each of the two bimesters.
    EXPECT_EQ(stored().rows.size(), 30u);
    EXPECT_EQ(stored("WHERE BIM = 3 AND GRUPO = 2 AND SEQ = 90").rows.at(0)[5].asString(), "CDI");
    EXPECT_TRUE(stored("WHERE BIM = 1 AND GRUPO = 2 AND SEQ = 90").rows.at(0)[5].isNull());
}

TEST_F(AnexoIIITest, LineAddedWithoutGroupIsDroppedSilentlyWhenPosted)
{
    withForm([&](Tfrmanexo5& form) {
        // A sixteenth row, index 15, gets a value but neither group nor sequence.
        ASSERT_TRUE(form.DataSource2->insertRows(15, 1));
        ASSERT_TRUE(form.DataSource2->setData(form.DataSource2->index(15, 1), "valor solto"));
        // Posting it fails and the row is dropped, leaving the fifteen lines and the data set in
        // browse state, with no message.
        EXPECT_FALSE(form.DataSource2->submit());
        EXPECT_EQ(mes().recordCount(), 15);
        EXPECT_EQ(mes().state(), db::DataSetState::Browse);
        form.btnOk->click();
    });
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(stored().rows.size(), 15u);
}

TEST_F(AnexoIIITest, GridShowsCaptionAndValueTitledWithTheLastMonthOfTheBimester)
{
    const char* const titulos[] = {"FEVEREIRO", "ABRIL", "JUNHO", "AGOSTO", "OUTUBRO", "DEZEMBRO"};
    for (int bim = 0; bim < 6; ++bim) {
        // TituloValor maps bimesters 1 to 6 to the last month of each, 1 to "FEVEREIRO" and 6 to
        // "DEZEMBRO".
        EXPECT_EQ(Tfrmanexo5::TituloValor(bim + 1).toStdString(), titulos[bim]);
    }
    for (int bim : {0, 5}) {
        // The second argument opens a zero-based bimester, so M is bim + 1 and the value column
        // carries that bimester's month.
        withForm(
            [&](Tfrmanexo5& form) {
                EXPECT_EQ(form.windowTitle().toStdString(), "Demonstrativo financeiro do RPPS - Anexo III");
                EXPECT_EQ(form.width(), 617);
                EXPECT_EQ(form.height(), 389);
                // Only caption and value columns are shown; FILTRO has none.
                ASSERT_EQ(form.DataSource2->columnCount(), 2) << "no filter column";
                EXPECT_EQ(form.ColumnTitle(0).toStdString(), "DESCRIÇÃO");
                EXPECT_EQ(form.ColumnTitle(1).toStdString(), titulos[bim]);
                EXPECT_EQ(form.DBGrid1->columnWidth(0), 460);
                EXPECT_EQ(form.DBGrid1->columnWidth(1), 130);
                EXPECT_EQ(form.BitBtn1->text().toStdString(), "Importar");
                EXPECT_EQ(form.btnOk->text().toStdString(), "&Ok");
                EXPECT_TRUE(form.btnOk->isDefault());
                EXPECT_EQ(form.BtnCancelar->text().toStdString(), "&Cancela");
                EXPECT_EQ(dmPrevAnexoIII->M, bim + 1);
            },
            bim);
    }
}

TEST_F(AnexoIIITest, CellColoursAreThoseOfTheAnnexIIGrid)
{
    struct Caso {
        int row;
        ui::CellState state;
        QColor fundo;
    };
    // Row 0, the first line, takes the odd colour, so even indexes get impar and odd indexes par.
    const QColor preto(0, 0, 0), impar(239, 239, 230), par(247, 247, 239), foco(247, 222, 156);
    // Whenever the second state flag is set the focus colour wins over the row colour, whatever
    // the first flag holds.
    const Caso casos[] = {
        {0, {false, false}, impar},
        {1, {false, false}, par},
        {14, {false, false}, impar},
        {14, {false, true}, foco},
        {3, {true, true}, foco},
    };
    withForm([&](Tfrmanexo5&) {
        for (const Caso& c : casos) {
            // The colours are computed from the data set, row, column and state alone, without
            // painting the grid.
            const ui::CellColours cores = Tfrmanexo5::DBGrid1DrawColumnCell(mes(), c.row, 1, c.state);
            EXPECT_EQ(cores.background, c.fundo) << c.row;
            // Every line of this annex is in group 1 or 2, so the text is always black here.
            EXPECT_EQ(cores.foreground, preto) << "no group of this annex is above 3";
        }
    });
}

}  // namespace

namespace {

TEST_F(AnexoIIITest, ScreenshotOfTheEntryForm)
{
    QImage shot;
    withForm([&](Tfrmanexo5& form) {
        type(form, 1, 10, "31/05/2018");
        type(form, 1, 20, "Caixa Econômica Federal");
        // The form is grabbed while open, with two values typed, so the picture shows filled
        // cells.
        shot = grab(form);
    });
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.width(), 617);
    // The picture is written as PNG under the test artefact path; a failed write fails the test.
    EXPECT_TRUE(shot.save(QString::fromStdString(testsupport::artifactPath("Uanexo5.png")), "PNG"));
}

}  // namespace
