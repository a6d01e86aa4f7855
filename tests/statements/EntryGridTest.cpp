// The annex entry grids worked with keys and the mouse: a typed row stays in edit mode until it is
// left, confirmed or cancelled; Escape undoes in two steps; a refused amount holds the form back with
// the focus in its cell; rows inserted and deleted; texts bounded by their field; one current cell.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <functional>

#include "AnexoIIFixture.h"
#include "AnexoIIIFixture.h"
#include "AnexoIVFixture.h"
#include "GridKeys.h"

namespace {

using db::DataSetState;
using gridtest::press;
using ui::Button;

// The grid row of the line (GRUPO, SEQ).
int rowOf(const db::ClientDataSet& mes, int grupo, int seq)
{
    for (int r = 0; r < mes.recordCount(); ++r)
        if (mes.valueAt(r, "GRUPO").asInteger() == grupo && mes.valueAt(r, "SEQ").asInteger() == seq) return r;
    ADD_FAILURE() << "no line " << grupo << "/" << seq;
    return 0;
}

// ---- typing an amount, then what the user does next (Annex IV, line 1/30, first month) ----

struct Digitacao {
    const char* nome;
    std::function<void(Tfrmanexo2&, int row)> depois;
    DataSetState estado;   // CDSMES afterwards
    int pendentes;         // changes in the log
    const char* celula;    // the cell as shown
    Button resultado;      // how the form closed (None: open)
    double guardado;       // VALOR1 of the line in the table
};

const Digitacao kDigitacoes[] = {
    // Escape drops the open editor's text; the row stays in edit mode for a second Escape.
    {"EscapeDropsTheEditorsTextAndKeepsTheRowInEditMode", [](Tfrmanexo2&, int) { press(Qt::Key_Escape); },
     DataSetState::Edit, 0, "0,00", Button::None, 0.0},
    {"EscapeAfterEnterStillCancelsIt",
     [](Tfrmanexo2&, int) {
         press(Qt::Key_Return);
         press(Qt::Key_Escape);
     },
     DataSetState::Browse, 0, "0,00", Button::None, 0.0},
    {"EnterWritesTheCellAndKeepsTheRowInEditMode", [](Tfrmanexo2&, int) { press(Qt::Key_Return); },
     DataSetState::Edit, 0, "77,50", Button::None, 0.0},
    {"TabToTheNextCellKeepsTheRowInEditMode", [](Tfrmanexo2&, int) { press(Qt::Key_Tab); }, DataSetState::Edit, 0,
     "77,50", Button::None, 0.0},
    {"DownToTheNextRowPostsIt", [](Tfrmanexo2&, int) { press(Qt::Key_Down); }, DataSetState::Browse, 1, "77,50",
     Button::None, 0.0},
    {"ClickOnAnotherRowPostsIt", [](Tfrmanexo2& f, int row) { gridtest::clickCell(f, row + 2, 0); },
     DataSetState::Browse, 1, "77,50", Button::None, 0.0},
    {"OkClickedPostsAndSaves", [](Tfrmanexo2& f, int) { gridtest::click(f.btnOk); }, DataSetState::Browse, 0, "77,50",
     Button::Ok, 77.5},
    // The accelerator clicks the button without taking the focus from the cell editor.
    {"OkByItsAcceleratorPostsAndSaves",
     [](Tfrmanexo2& f, int) {
         QSignalSpy clicado(f.btnOk, &QAbstractButton::clicked);
         press(Qt::Key_O, Qt::AltModifier);
         ASSERT_TRUE(clicado.wait());
     },
     DataSetState::Browse, 0, "77,50", Button::Ok, 77.5},
};

class GridTypingTest : public anexo4::AnexoIVTest, public ::testing::WithParamInterface<Digitacao> {};

TEST_P(GridTypingTest, TypedAmount)
{
    const Digitacao& c = GetParam();
    install("2018");
    withForm([&](Tfrmanexo2& form) { form.btnOk->click(); });
    withForm([&](Tfrmanexo2& form) {
        const int row = rowOf(mes(), 1, 30);
        gridtest::focusCell(form, row, 1);
        gridtest::type("77,5");
        EXPECT_EQ(mes().state(), DataSetState::Edit) << "typing puts the row in edit mode";
        EXPECT_EQ(mes().recNo(), row + 1);
        c.depois(form, row);
        EXPECT_EQ(mes().state(), c.estado);
        EXPECT_EQ(mes().ChangeCount(), c.pendentes);
        EXPECT_EQ(gridtest::shown(form, row, 1), c.celula);
        EXPECT_EQ(form.ModalResult, c.resultado);
    });
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(storedLine(1, 30)[5].asDouble(), c.guardado);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridTypingTest, ::testing::ValuesIn(kDigitacoes),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- typing, then "&Cancela" clicked, in each annex ----

struct Cancelamento {
    const char* nome;
    bool postadoAntes;      // another line was typed and left (posted) before
    Button resposta;        // answer to "Deseja cancelar as alterações?" (None: not asked)
    Button resultado;       // how the form closed (None: it stays open)
    DataSetState estado;    // CDSMES afterwards
    int pendentes;          // changes left in the log
    bool digitadoGuardado;  // the line being typed is saved
    bool postadoGuardado;   // the line posted before is saved
    bool mostrados = false;  // the form still shows the values typed
};

// Annex II and III: a value typed is asked for, the line still in edit too; No keeps the form open with
// every value, the line being typed still in edit.
const Cancelamento kCancelamentosIIeIII[] = {
    {"TypingOnlyAnsweredYesDiscardsIt", false, Button::Yes, Button::Cancel, DataSetState::Browse, 0, false, false},
    {"TypingOnlyAnsweredNoKeepsItInEdit", false, Button::No, Button::None, DataSetState::Edit, 0, false, false, true},
    {"PostedLineAnsweredYesDiscardsAll", true, Button::Yes, Button::Cancel, DataSetState::Browse, 0, false, false},
    {"PostedLineAnsweredNoKeepsBoth", true, Button::No, Button::None, DataSetState::Edit, 1, false, false, true},
};

// Annex IV: a value typed is asked for, the line still in edit too; No saves everything, the line being
// typed included.
const Cancelamento kCancelamentosIV[] = {
    {"TypingOnlyAnsweredYesDiscardsIt", false, Button::Yes, Button::Cancel, DataSetState::Browse, 0, false, false},
    {"TypingOnlyAnsweredNoSavesIt", false, Button::No, Button::Ok, DataSetState::Browse, 0, true, false},
    {"PostedLineAnsweredYesDiscardsAll", true, Button::Yes, Button::Cancel, DataSetState::Browse, 0, false, false},
    {"PostedLineAnsweredNoSavesBoth", true, Button::No, Button::Ok, DataSetState::Browse, 0, true, true},
};

// Types "55" into the value of the first line (after "66" into the second line, left with Up, when
// asked), clicks "&Cancela" and checks the form, CDSMES, the question and the table. stored gives
// the saved value of a line as text, empty when none.
void cancelAfterTyping(db::ClientDataSet& mes, ui::ScriptedDialogs& dialogs, BimonthlyAnnexForm& form,
                       const Cancelamento& c, int column,
                       const std::function<std::string(int grupo, int seq)>& stored, const std::string& typed,
                       const std::string& posted)
{
    gridtest::focusCell(form, 1, column);
    if (c.postadoAntes) {
        gridtest::type("66");
        press(Qt::Key_Up);
        ASSERT_EQ(mes.ChangeCount(), 1);
    }
    gridtest::focusCell(form, 0, column);
    gridtest::type("55");
    if (c.resposta != Button::None) dialogs.answer(c.resposta);
    gridtest::click(form.BtnCancelar);
    EXPECT_EQ(form.ModalResult, c.resultado);
    EXPECT_EQ(mes.state(), c.estado);
    EXPECT_EQ(mes.ChangeCount(), c.pendentes);
    EXPECT_EQ(dialogs.pendingAnswers(), 0u);
    if (c.resposta == Button::None) {
        EXPECT_TRUE(dialogs.shown().empty());
    } else {
        ASSERT_EQ(dialogs.shown().size(), 1u);
        bimestertest::expectYesNoQuestion(dialogs.shown()[0], "Deseja cancelar as alterações?");
    }
    const int grupo0 = static_cast<int>(mes.valueAt(0, "GRUPO").asInteger());
    const int seq0 = static_cast<int>(mes.valueAt(0, "SEQ").asInteger());
    const int grupo1 = static_cast<int>(mes.valueAt(1, "GRUPO").asInteger());
    const int seq1 = static_cast<int>(mes.valueAt(1, "SEQ").asInteger());
    if (c.mostrados) {
        EXPECT_EQ(gridtest::shown(form, 0, column), typed) << "the line being typed";
        if (c.postadoAntes) {
            EXPECT_EQ(gridtest::shown(form, 1, column), posted) << "the line posted before";
        }
    }
    const std::string primeiro = stored(grupo0, seq0), segundo = stored(grupo1, seq1);
    EXPECT_EQ(primeiro, c.digitadoGuardado ? typed : "") << "the line being typed";
    EXPECT_EQ(segundo, c.postadoGuardado ? posted : "") << "the line posted before";
}

class AnexoIIGridCancelTest : public anexo2::AnexoIITest, public ::testing::WithParamInterface<Cancelamento> {};

TEST_P(AnexoIIGridCancelTest, TypedThenCancelClicked)
{
    install("2018");
    withForm([&](Tfrmanexo4& form) { form.btnOk->click(); });
    withForm([&](Tfrmanexo4& form) {
        cancelAfterTyping(mes(), dialogs, form, GetParam(), 1, [&](int grupo, int seq) {
            const DataPacket p = stored("WHERE BIM = 3 AND GRUPO = " + std::to_string(grupo) +
                                        " AND SEQ = " + std::to_string(seq));
            const double v = p.rows.at(0)[5].asDouble();
            return v == 0.0 ? std::string() : bimestertest::brl(v);
        }, "55,00", "66,00");
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, AnexoIIGridCancelTest, ::testing::ValuesIn(kCancelamentosIIeIII),
                         [](const auto& info) { return std::string(info.param.nome); });

class AnexoIIIGridCancelTest : public anexo3::AnexoIIITest, public ::testing::WithParamInterface<Cancelamento> {};

TEST_P(AnexoIIIGridCancelTest, TypedThenCancelClicked)
{
    saveBimester();
    withForm([&](Tfrmanexo5& form) {
        cancelAfterTyping(mes(), dialogs, form, GetParam(), 1, [&](int grupo, int seq) {
            const DataPacket p = stored("WHERE BIM = 3 AND GRUPO = " + std::to_string(grupo) +
                                        " AND SEQ = " + std::to_string(seq));
            return p.rows.at(0)[5].isNull() ? std::string() : p.rows.at(0)[5].asString();
        }, "55", "66");
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, AnexoIIIGridCancelTest, ::testing::ValuesIn(kCancelamentosIIeIII),
                         [](const auto& info) { return std::string(info.param.nome); });

class AnexoIVGridCancelTest : public anexo4::AnexoIVTest, public ::testing::WithParamInterface<Cancelamento> {};

TEST_P(AnexoIVGridCancelTest, TypedThenCancelClicked)
{
    install("2018");
    withForm([&](Tfrmanexo2& form) { form.btnOk->click(); });
    withForm([&](Tfrmanexo2& form) {
        cancelAfterTyping(mes(), dialogs, form, GetParam(), 1, [&](int grupo, int seq) {
            const double v = storedLine(grupo, seq)[5].asDouble();
            return v == 0.0 ? std::string() : bimestertest::brl(v);
        }, "55,00", "66,00");
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, AnexoIVGridCancelTest, ::testing::ValuesIn(kCancelamentosIV),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- an empty value only opened, or typed and cleared again, then "&Cancela" (Annex III, stored) ----

struct Deixada {
    const char* nome;
    std::function<void()> teclas;  // on the first line's value, empty as stored
};

const Deixada kDeixadas[] = {
    {"OpenedEnteredAndLeft",
     [] {
         press(Qt::Key_F2);
         press(Qt::Key_Return);
         press(Qt::Key_Down);
     }},
    {"TypedEnteredThenClearedAndLeft",
     [] {
         press(Qt::Key_F2);
         gridtest::type("x");
         press(Qt::Key_Return);
         press(Qt::Key_F2);
         press(Qt::Key_Backspace);
         press(Qt::Key_Return);
         press(Qt::Key_Down);
     }},
};

class AnexoIIIGridLeftAsItWasTest : public anexo3::AnexoIIITest, public ::testing::WithParamInterface<Deixada> {};

TEST_P(AnexoIIIGridLeftAsItWasTest, CancelClosesWithoutAQuestion)
{
    saveBimester();
    withForm([&](Tfrmanexo5& form) {
        gridtest::focusCell(form, 0, 1);
        GetParam().teclas();
        EXPECT_EQ(form.DBGrid1->currentIndex().row(), 1) << "the line was left";
        EXPECT_EQ(mes().ChangeCount(), 0);
        EXPECT_TRUE(mes().valueAt(0, "VALOR1").isNull()) << "nothing stays nothing";
        gridtest::click(form.BtnCancelar);
        EXPECT_EQ(form.ModalResult, Button::Cancel);
    });
    EXPECT_TRUE(dialogs.shown().empty()) << "no question";
    const DataPacket p = stored("WHERE BIM = 3 AND VALOR1 IS NOT NULL");
    EXPECT_TRUE(p.rows.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, AnexoIIIGridLeftAsItWasTest, ::testing::ValuesIn(kDeixadas),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- rows inserted and deleted from the keyboard (Annex IV, 11 lines) ----

struct Linhas {
    const char* nome;
    std::function<void(Tfrmanexo2&)> acoes;  // from the first cell of the third line
    std::vector<Button> respostas;           // answers to "Excluir registro?"
    int linhas;                              // rows in the grid afterwards
    int pendentes;                           // changes in the log
    size_t guardadas;                        // rows of the bimester in the table after Ok
};

void expectDeleteQuestion(const ui::RecordedDialog& d)
{
    EXPECT_EQ(d.text, "Excluir registro?");
    EXPECT_EQ(d.caption, "Confirmação");
    EXPECT_EQ(d.icon, ui::Icon::Question);
    EXPECT_EQ(d.buttons, (std::vector<Button>{Button::Ok, Button::Cancel}));
}

const Linhas kLinhas[] = {
    {"CtrlDeleteAnsweredOkDeletesTheRow", [](Tfrmanexo2&) { press(Qt::Key_Delete, Qt::ControlModifier); },
     {Button::Ok}, 10, 1, 10},
    {"CtrlDeleteCancelledKeepsIt", [](Tfrmanexo2&) { press(Qt::Key_Delete, Qt::ControlModifier); }, {Button::Cancel}, 11,
     0, 11},
    {"CtrlDeleteWhileTypingDeletesTheRow",
     [](Tfrmanexo2&) {
         gridtest::type("9");
         press(Qt::Key_Delete, Qt::ControlModifier);
     },
     {Button::Ok}, 10, 1, 10},
    {"InsertAddsAnEmptyRowBeforeTheCurrentOne",
     [](Tfrmanexo2& f) {
         const std::string terceira = gridtest::shown(f, 2, 0);
         press(Qt::Key_Insert);
         EXPECT_EQ(f.DataSource2->rowCount(), 12);
         EXPECT_EQ(f.DBGrid1->currentIndex().row(), 2);
         EXPECT_EQ(f.DataSource2->dataSet().state(), DataSetState::Insert);
         EXPECT_EQ(gridtest::shown(f, 2, 0), "");
         EXPECT_EQ(gridtest::shown(f, 3, 0), terceira);
     },
     {}, 12, 0, 11},
    // The row has no group: the posting guard drops it when it is left.
    {"InsertedRowTypedIsDroppedWhenLeft",
     [](Tfrmanexo2&) {
         press(Qt::Key_Insert);
         gridtest::type("linha nova");
         press(Qt::Key_Down);
     },
     {}, 11, 0, 11},
    {"InsertedRowCancelledByEscape",
     [](Tfrmanexo2&) {
         press(Qt::Key_Insert);
         press(Qt::Key_Escape);
     },
     {}, 11, 0, 11},
    {"DownPastTheLastRowAppendsOneOnly",
     [](Tfrmanexo2& f) {
         gridtest::focusCell(f, 10, 0);
         press(Qt::Key_Down);
         EXPECT_EQ(f.DataSource2->rowCount(), 12);
         EXPECT_EQ(f.DBGrid1->currentIndex().row(), 11);
         EXPECT_EQ(f.DataSource2->dataSet().state(), DataSetState::Insert);
         press(Qt::Key_Down);
         EXPECT_EQ(f.DataSource2->rowCount(), 12) << "not past an empty new row";
     },
     {}, 12, 0, 11},
    {"CtrlDeleteWhileTypingCancelledKeepsTheText",
     [](Tfrmanexo2& f) {
         gridtest::type("linha digitada");
         press(Qt::Key_Delete, Qt::ControlModifier);
         EXPECT_EQ(gridtest::shown(f, 2, 0), "linha digitada");
         press(Qt::Key_Down);
     },
     {Button::Cancel}, 11, 1, 11},
    // The appended row is left with what was typed in it: it is posted, and dropped by the posting
    // guard (it has no group), and the line typed before it stays with its text.
    {"UpFromAnAppendedRowTypedKeepsTheLinesAbove",
     [](Tfrmanexo2& f) {
         gridtest::focusCell(f, 10, 0);
         gridtest::type("minha obs");
         press(Qt::Key_Down);
         EXPECT_EQ(f.DataSource2->rowCount(), 12);
         gridtest::type("5");
         press(Qt::Key_Up);
         EXPECT_EQ(gridtest::shown(f, 10, 0), "minha obs");
     },
     {}, 11, 1, 11},
    {"UpFromAnEmptyAppendedRowDropsIt",
     [](Tfrmanexo2& f) {
         gridtest::focusCell(f, 10, 0);
         press(Qt::Key_Down);
         press(Qt::Key_Up);
         EXPECT_EQ(f.DataSource2->dataSet().state(), DataSetState::Browse);
     },
     {}, 11, 0, 11},
};

class GridRowsTest : public anexo4::AnexoIVTest, public ::testing::WithParamInterface<Linhas> {};

TEST_P(GridRowsTest, Keys)
{
    const Linhas& c = GetParam();
    install("2018");
    withForm([&](Tfrmanexo2& form) { form.btnOk->click(); });
    withForm([&](Tfrmanexo2& form) {
        for (Button b : c.respostas) dialogs.answer(b);
        gridtest::focusCell(form, 2, 0);
        c.acoes(form);
        EXPECT_EQ(form.DataSource2->rowCount(), c.linhas);
        EXPECT_EQ(mes().recordCount(), c.linhas);
        EXPECT_EQ(mes().ChangeCount(), c.pendentes);
        EXPECT_EQ(dialogs.pendingAnswers(), 0u);
        ASSERT_EQ(dialogs.shown().size(), c.respostas.size());
        for (const auto& d : dialogs.shown()) expectDeleteQuestion(d);
        gridtest::click(form.btnOk);
        EXPECT_EQ(form.ModalResult, Button::Ok);
    });
    EXPECT_EQ(stored("WHERE BIM = 3").rows.size(), c.guardadas);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridRowsTest, ::testing::ValuesIn(kLinhas),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- a text longer than its field (Annex III) ----

struct Texto {
    const char* nome;
    int coluna;
    const char* campo;
    size_t tamanho;  // characters the field holds
};

const Texto kTextos[] = {
    {"ValueOfAHundredCharacters", 1, "VALOR1", 100},
    {"CaptionOfAHundredAndFiftyCharacters", 0, "DESCR", 150},
};

class GridTextLengthTest : public anexo3::AnexoIIITest, public ::testing::WithParamInterface<Texto> {};

TEST_P(GridTextLengthTest, TypingStopsAtTheFieldsSize)
{
    const Texto& c = GetParam();
    const std::string digitado(300, 'x');
    withForm([&](Tfrmanexo5& form) {
        const int r = row(2, 130);
        gridtest::focusCell(form, r, c.coluna);
        gridtest::type(digitado);
        ASSERT_NE(gridtest::editor(form), nullptr);
        EXPECT_EQ(gridtest::editor(form)->text().toStdString(), digitado.substr(0, c.tamanho));
        press(Qt::Key_Return);
        EXPECT_EQ(mes().valueAt(r, c.campo).asString(), digitado.substr(0, c.tamanho));
        gridtest::click(form.btnOk);
        EXPECT_EQ(form.ModalResult, Button::Ok);
    });
    const DataPacket p = stored("WHERE GRUPO = 2 AND SEQ = 130");
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(p.rows[0][c.coluna == 0 ? 4 : 5].asString(), digitado.substr(0, c.tamanho));
    EXPECT_TRUE(dialogs.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, GridTextLengthTest, ::testing::ValuesIn(kTextos),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- Escape undoes in two steps (Annex II, bimester 6, second line) ----

struct Desfazer {
    const char* nome;
    int escapes;
    DataSetState estado;   // CDSMES afterwards
    const char* novembro;  // the cells as shown
    const char* dezembro;
    Button resultado;      // how the form closed (None: open, then "&Ok" is clicked)
    double guardado1;      // VALOR1 and VALOR2 of the line in the table
    double guardado2;
};

const Desfazer kDesfazeres[] = {
    {"FirstEscapeDropsOnlyTheOpenEditorsText", 1, DataSetState::Edit, "100,00", "0,00", Button::None, 100.0, 0.0},
    {"SecondEscapeCancelsTheRowsEdit", 2, DataSetState::Browse, "0,00", "0,00", Button::None, 0.0, 0.0},
    {"ThirdEscapeGoesToTheForm", 3, DataSetState::Browse, "0,00", "0,00", Button::Cancel, 0.0, 0.0},
};

class GridEscapeTest : public anexo2::AnexoIITest, public ::testing::WithParamInterface<Desfazer> {};

TEST_P(GridEscapeTest, TwoCellsTypedThenEscape)
{
    const Desfazer& c = GetParam();
    install("2012");
    withForm([&](Tfrmanexo4& form) { form.btnOk->click(); }, 5);  // the bimester's lines saved at zero
    int grupo = 0, seq = 0;
    withForm(
        [&](Tfrmanexo4& form) {
            ASSERT_EQ(form.ColumnTitle(1), "NOVEMBRO");
            grupo = static_cast<int>(mes().valueAt(1, "GRUPO").asInteger());
            seq = static_cast<int>(mes().valueAt(1, "SEQ").asInteger());
            gridtest::focusCell(form, 0, 0);
            gridtest::clickCell(form, 1, 1);
            ASSERT_EQ(form.DBGrid1->currentIndex(), form.DataSource2->index(1, 1));
            gridtest::type("100");
            press(Qt::Key_Tab);
            gridtest::type("200");
            ASSERT_NE(gridtest::editor(form), nullptr);
            for (int i = 0; i < c.escapes; ++i) {
                ASSERT_TRUE(form.isVisible()) << "closed before Escape " << i + 1;
                press(Qt::Key_Escape);
            }
            EXPECT_EQ(gridtest::editor(form), nullptr) << "no editor left open";
            EXPECT_EQ(mes().state(), c.estado);
            EXPECT_EQ(mes().ChangeCount(), 0);
            EXPECT_EQ(gridtest::shown(form, 1, 1), c.novembro);
            EXPECT_EQ(gridtest::shown(form, 1, 2), c.dezembro);
            EXPECT_EQ(form.ModalResult, c.resultado);
            if (c.resultado == Button::None) {
                gridtest::click(form.btnOk);
                EXPECT_EQ(form.ModalResult, Button::Ok);
            }
        },
        5);
    EXPECT_TRUE(dialogs.shown().empty());
    const DataPacket p = stored("WHERE BIM = 6 AND GRUPO = " + std::to_string(grupo) + " AND SEQ = " +
                                std::to_string(seq));
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(p.rows[0][5].asDouble(), c.guardado1);
    EXPECT_EQ(p.rows[0][6].asDouble(), c.guardado2);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridEscapeTest, ::testing::ValuesIn(kDesfazeres),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- a refused amount holds every way out back until it is corrected (Annex II, line 1/10) ----

const char* const kRecusa1e23 =
    "O valor digitado não pode ser guardado exatamente: 1e23\rInforme um valor de -99.999.999.999,99 a "
    "99.999.999.999,99, com até quatro casas decimais.";

// A click as the window system delivers it: while a modal box that the press brought up is shown,
// the release goes to that box, not to the form.
void clickUnderModalBoxes(QAbstractButton* button, const ui::ScriptedDialogs& dialogs)
{
    const size_t antes = dialogs.shown().size();
    QTest::mousePress(button, Qt::LeftButton);
    if (dialogs.shown().size() == antes) QTest::mouseRelease(button, Qt::LeftButton);
}

struct Retida {
    const char* nome;
    // The way out: tried with the value refused, again while another window is active, then corrected.
    std::function<void(Tfrmanexo4&, const ui::ScriptedDialogs&)> aciona;
    std::vector<Button> respostas;                          // answers once the value is corrected
    std::function<void(const ui::RecordedDialog&)> depois;  // the dialog then shown, if any
    Button resultado;                                       // how the form closed at last (None: open)
    bool salvo;                                             // the corrected value was saved
};

void expectCancelQuestion(const ui::RecordedDialog& d)
{
    bimestertest::expectYesNoQuestion(d, "Deseja cancelar as alterações?");
}

void closeBox(Tfrmanexo4& f, const ui::ScriptedDialogs&)
{
    ASSERT_NE(f.windowHandle(), nullptr);
    f.windowHandle()->close();
}

const Retida kRetidas[] = {
    {"OkClicked", [](Tfrmanexo4& f, const auto& d) { clickUnderModalBoxes(f.btnOk, d); }, {}, {}, Button::Ok, true},
    // The corrected value is asked for before it is dropped.
    {"CancelaClicked", [](Tfrmanexo4& f, const auto& d) { clickUnderModalBoxes(f.BtnCancelar, d); }, {Button::Yes},
     expectCancelQuestion, Button::Cancel, false},
    {"ImportarClicked", [](Tfrmanexo4& f, const auto& d) { clickUnderModalBoxes(f.BitBtn1, d); }, {Button::No},
     [](const ui::RecordedDialog& d) {
         bimestertest::expectYesNoQuestion(d, "Deseja que o programa importe as informações da contabilidade ?");
     },
     Button::None, false},
    {"CloseBox", closeBox, {Button::Yes}, expectCancelQuestion, Button::Cancel, false},
    // The deletion is asked once the value is corrected; not confirmed, the row keeps it.
    {"CtrlDeletePressed",
     [](Tfrmanexo4& f, const auto&) {
         ASSERT_NE(gridtest::editor(f), nullptr);
         QTest::keyClick(gridtest::editor(f), Qt::Key_Delete, Qt::ControlModifier);
     },
     {Button::Cancel}, expectDeleteQuestion, Button::None, false},
};

class GridRefusalTest : public anexo2::AnexoIITest, public ::testing::WithParamInterface<Retida> {};

TEST_P(GridRefusalTest, EditorKeepsTheFocusWithTheTextUntilCorrected)
{
    const Retida& c = GetParam();
    install("2012");
    withForm([&](Tfrmanexo4& form) { form.btnOk->click(); });  // the bimester's lines saved at zero
    withForm([&](Tfrmanexo4& form) {
        gridtest::focusCell(form, 0, 1);  // VALOR1 of line 1/10
        const QModelIndex celula = form.DBGrid1->currentIndex();
        gridtest::type("1e23");
        // A window that takes the activation, as a box does where no window manager gives it back.
        QWidget outra;
        outra.resize(100, 100);
        for (int tentativa = 1; tentativa <= 2; ++tentativa) {
            SCOPED_TRACE(tentativa);
            if (tentativa == 2) {
                outra.show();
                outra.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
            }
            dialogs.answer(Button::Ok);
            c.aciona(form, dialogs);
            gridtest::settle();
            ASSERT_EQ(dialogs.shown().size(), static_cast<size_t>(tentativa)) << "only the warning";
            EXPECT_EQ(dialogs.shown().back().text, kRecusa1e23);
            EXPECT_EQ(dialogs.shown().back().caption, "Atenção");
            EXPECT_EQ(dialogs.shown().back().icon, ui::Icon::Warning);
            EXPECT_EQ(form.ModalResult, Button::None);
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(form.DBGrid1->currentIndex(), celula);
            QLineEdit* editor = gridtest::editor(form);
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->text(), "1e23");
            EXPECT_EQ(QApplication::activeWindow(), &form);
            EXPECT_EQ(QApplication::focusWidget(), editor) << "the editor holds the focus";
            EXPECT_FALSE(form.btnOk->isDown());
            EXPECT_FALSE(form.BtnCancelar->isDown());
            EXPECT_FALSE(form.BitBtn1->isDown());
        }
        outra.hide();
        // Corrected where the focus is, the same way out works.
        press(Qt::Key_A, Qt::ControlModifier);
        gridtest::type("1234,56");
        ASSERT_NE(gridtest::editor(form), nullptr);
        EXPECT_EQ(gridtest::editor(form)->text(), "1234,56");
        for (Button b : c.respostas) dialogs.answer(b);
        c.aciona(form, dialogs);
        gridtest::settle();
        EXPECT_EQ(dialogs.pendingAnswers(), 0u);
        ASSERT_EQ(dialogs.shown().size(), c.depois ? 3u : 2u);
        if (c.depois) c.depois(dialogs.shown().back());
        EXPECT_EQ(form.ModalResult, c.resultado);
        if (c.resultado == Button::None) {
            EXPECT_EQ(gridtest::shown(form, 0, 1), "1.234,56");
        }
    });
    const DataPacket linha = stored("WHERE BIM = 3 AND GRUPO = 1 AND SEQ = 10");
    ASSERT_EQ(linha.rows.size(), 1u);
    EXPECT_EQ(linha.rows[0][5].asDouble(), c.salvo ? 1234.56 : 0.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridRefusalTest, ::testing::ValuesIn(kRetidas),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- one current cell, the only one selected and painted (Annex IV, from the value of the third line) ----

struct Selecao {
    const char* nome;
    std::function<void(Tfrmanexo2&)> move;
    int linha, coluna;  // the current cell afterwards; column -1: the last one shown
};

// Presses the left button on one cell, drags to another and releases it there.
void drag(Tfrmanexo2& f, int deLinha, int deColuna, int ateLinha, int ateColuna)
{
    QWidget* vp = f.DBGrid1->viewport();
    const QPoint de = f.DBGrid1->visualRect(f.DataSource2->index(deLinha, deColuna)).center();
    const QPoint ate = f.DBGrid1->visualRect(f.DataSource2->index(ateLinha, ateColuna)).center();
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, de);
    QTest::mouseMove(vp, (de + ate) / 2);
    QTest::mouseMove(vp, ate);
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, ate);
}

const Selecao kSelecoes[] = {
    {"ShiftDown",
     [](Tfrmanexo2&) {
         press(Qt::Key_Down, Qt::ShiftModifier);
         press(Qt::Key_Down, Qt::ShiftModifier);
     },
     4, 1},
    {"ShiftRight", [](Tfrmanexo2&) { press(Qt::Key_Right, Qt::ShiftModifier); }, 2, 2},
    {"ShiftUpThenShiftLeft",
     [](Tfrmanexo2&) {
         press(Qt::Key_Up, Qt::ShiftModifier);
         press(Qt::Key_Left, Qt::ShiftModifier);
     },
     1, 0},
    {"DragDownAndRight", [](Tfrmanexo2& f) { drag(f, 2, 1, 5, 2); }, 5, 2},
    {"ColumnTitleClicked",
     [](Tfrmanexo2& f) {
         QHeaderView* titulos = f.DBGrid1->horizontalHeader();
         QTest::mouseClick(titulos->viewport(), Qt::LeftButton, Qt::NoModifier,
                           QPoint(titulos->sectionViewportPosition(2) + 5, titulos->height() / 2));
     },
     2, 1},
    {"CtrlHome", [](Tfrmanexo2&) { press(Qt::Key_Home, Qt::ControlModifier); }, 0, 0},
    {"CtrlEnd", [](Tfrmanexo2&) { press(Qt::Key_End, Qt::ControlModifier); }, 10, -1},
    {"CtrlEndThenCtrlHome",
     [](Tfrmanexo2&) {
         press(Qt::Key_End, Qt::ControlModifier);
         press(Qt::Key_Home, Qt::ControlModifier);
     },
     0, 0},
};

class GridSelectionTest : public anexo4::AnexoIVTest, public ::testing::WithParamInterface<Selecao> {};

TEST_P(GridSelectionTest, OneCurrentCell)
{
    const Selecao& c = GetParam();
    install("2018");
    withForm([&](Tfrmanexo2& form) {
        gridtest::focusCell(form, 2, 1);
        c.move(form);
        QTableView* grade = form.DBGrid1;
        int coluna = c.coluna;
        if (coluna < 0) {
            coluna = form.DataSource2->columnCount() - 1;
            while (grade->isColumnHidden(coluna)) --coluna;
        }
        const QModelIndex atual = form.DataSource2->index(c.linha, coluna);
        EXPECT_EQ(grade->currentIndex(), atual);
        EXPECT_EQ(grade->selectionModel()->selectedIndexes(), QModelIndexList{atual});
        EXPECT_EQ(gridtest::highlightedCells(form), QModelIndexList{atual});
        EXPECT_EQ(mes().state(), DataSetState::Browse);
    });
    EXPECT_TRUE(dialogs.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, GridSelectionTest, ::testing::ValuesIn(kSelecoes),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
