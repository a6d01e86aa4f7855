/*
 * Runs the account lookup over CONPLA_PR. Every search closes Query1, sets a new SELECT and
 * reopens it through AbreQuery1, which also sorts by code and selects the first row. Typing in the
 * code box searches by code prefix and clears the title box; typing in the title box searches by
 * title and clears the code box. The event filter routes key presses and releases of both boxes
 * and of the grid to these handlers. PlanoModel indents code and title by Recuo, the colour
 * callback paints title accounts red, and each activation of the window reloads the whole plan
 * unless it is a return from a message box.
 */
#include "app/Ulocalizabalco.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

#include "app/BaseDados.h"
#include "app/uFuncoes.h"
#include "platform/core/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/ButtonKeys.h"
#include "ui_Ulocalizabalco.h"

// Set by the constructor and cleared by the destructor, but only while it still points to that
// form.
Tfrmlocalizabalco* frmlocalizabalco = nullptr;

namespace {

// Shown when Ok meets a title account (TIPO "N"), which the grid paints red.
const char* const kMsgTitulo = "Escolha somente as contas da cor preta, pois as de cor vermelha são títulos!";

// Both the main Return key and the keypad Enter count as Enter.
bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The plan's grid: code and title indented by the account's level.
class PlanoModel : public ui::DataSetModel {
public:
    using ui::DataSetModel::DataSetModel;

    // Only the text of columns 0 and 1 is rewritten, by the static getters from the row's BALCO
    // and TITCO; other columns and other roles, colours included, go to the base model.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if ((role == Qt::DisplayRole || role == Qt::EditRole) && index.isValid() && index.column() <= 1) {
            const std::string balco = dataSet().valueAt(index.row(), "BALCO").asString();
            if (index.column() == 0) return QString::fromStdString(Tfrmlocalizabalco::Query1BALCOGetText(balco));
            const std::string titco = dataSet().valueAt(index.row(), "TITCO").asString();
            return QString::fromStdString(Tfrmlocalizabalco::Query1TITCOGetText(balco, titco));
        }
        return ui::DataSetModel::data(index, role);
    }
};

}  // namespace

// The provider takes DM's connection when the data module exists, and no connection otherwise.
Tfrmlocalizabalco::Tfrmlocalizabalco(QWidget* owner)
    : QDialog(owner),
      DataSetProvider1(DM ? &DM->Conexao : nullptr, "DataSetProvider1"),
      ui_(new Ui::Tfrmlocalizabalco),
      mascaraCodigo_(TEditMask::Parse("9.9.9.9.9.99.99;1;_"))
{
    ui_->setupUi(this);
    setObjectName("frmlocalizabalco");
    Label1 = ui_->Label1;
    editcodigo = ui_->editcodigo;
    Editnome = ui_->Editnome;
    gridpesquisa = ui_->gridpesquisa;
    btnok = ui_->btnok;
    btncancel = ui_->btncancel;

    editcodigo->setInputMask(mascaraCodigo_.QtMask);  // 15 characters

    Query1.provider = &DataSetProvider1;
    Query1.commandText = "select * from conpla_pr";
    Query1.addFieldDef(FieldDef{"BALCO", FieldType::String, 15, 0}, true);
    Query1.addFieldDef(FieldDef{"TITCO", FieldType::String, 80, 0});
    Query1.addFieldDef(FieldDef{"CRED", FieldType::Float, 0, 0});
    Query1.addFieldDef(FieldDef{"DEBIT", FieldType::Float, 0, 0});
    Query1.addFieldDef(FieldDef{"SALDO", FieldType::Float, 0, 0});
    Query1.addFieldDef(FieldDef{"D_C", FieldType::String, 1, 0});
    Query1.addFieldDef(FieldDef{"TIPO", FieldType::String, 1, 0});

    // Every field gets a column with the same empty settings; the two column widths and PlanoModel
    // then shape only the first two.
    std::vector<ui::DataSetColumn> colunas;
    for (const char* f : {"BALCO", "TITCO", "CRED", "DEBIT", "SALDO", "D_C", "TIPO"})
        colunas.push_back(ui::DataSetColumn{f, {}, false, ""});
    // Parented to the form, but deleted explicitly in the destructor before Query1 goes.
    DataSource1 = new PlanoModel(Query1, colunas, this);
    DataSource1->setCellColours(&Tfrmlocalizabalco::gridpesquisaDrawColumnCell);
    gridpesquisa->setModel(DataSource1);
    gridpesquisa->setItemDelegate(new ui::DataSetDelegate(gridpesquisa));
    gridpesquisa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridpesquisa->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridpesquisa->setSelectionMode(QAbstractItemView::SingleSelection);
    gridpesquisa->verticalHeader()->setVisible(false);
    gridpesquisa->verticalHeader()->setDefaultSectionSize(18);
    gridpesquisa->setColumnWidth(0, 140);
    gridpesquisa->setColumnWidth(1, 300);
    QPalette pal = gridpesquisa->palette();
    pal.setColor(QPalette::Base, QColor(254, 250, 216));
    gridpesquisa->setPalette(pal);
    gridpesquisa->horizontalHeader()->setStyleSheet(
        "QHeaderView::section { background-color: #008080; color: white; }");

    // The grid's current row is the data set's current row.
    connect(gridpesquisa->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Query1's record numbers start at 1 and grid rows at 0, so row 0 is record 1.
                // btnokClick reads TIPO from this current record.
                if (current.isValid() && Query1.active()) Query1.setRecNo(current.row() + 1);
            });
    connect(gridpesquisa, &QTableView::doubleClicked, this, ui::guarded([this] { gridpesquisaDblClick(); }));
    connect(btnok, &QPushButton::clicked, this, ui::guarded([this] { btnokClick(); }));
    // Cancel goes through reject, so ModalResult becomes Cancel as with Escape.
    connect(btncancel, &QPushButton::clicked, this, [this] { reject(); });
    // No default button: Enter in the grid works Ok (gridpesquisaKeyPress); a button takes it where it has
    // the keyboard.
    ui::takeEnterWhenFocused(*btnok);
    ui::takeEnterWhenFocused(*btncancel);
    // These filters are the only route by which the key handlers run; see eventFilter.
    editcodigo->installEventFilter(this);
    Editnome->installEventFilter(this);
    gridpesquisa->installEventFilter(this);

    frmlocalizabalco = this;
}

Tfrmlocalizabalco::~Tfrmlocalizabalco()
{
    // The grid's model listens to Query1, which dies before the form's children do.
    gridpesquisa->setModel(nullptr);
    delete DataSource1;
    if (frmlocalizabalco == this) frmlocalizabalco = nullptr;
}

void Tfrmlocalizabalco::AbreQuery1(const std::string& Sql)
{
    // Closing first lets commandText change, and Query1BeforeOpen sets the code order ahead of
    // every open.
    Query1.close();
    Query1.commandText = Sql;
    Query1BeforeOpen();
    Query1.open();
    // An empty result leaves no current index, and btnokClick then finds no row.
    if (!Query1.isEmpty()) gridpesquisa->setCurrentIndex(DataSource1->index(0, 0));
}

void Tfrmlocalizabalco::FormActivate()
{
    // Reloads the whole plan, dropping the result of any search typed before the window lost
    // activation.
    AbreQuery1("SELECT * FROM CONPLA_PR");
}

void Tfrmlocalizabalco::Query1BeforeOpen()
{
    // The rows in code order whatever the command.
    Query1.setIndexFieldNames("balco");
}

std::string Tfrmlocalizabalco::TextoCodigo() const
{
    // The mask's Text keeps the literal dots and puts blanks in unfilled places, so a partly typed
    // code keeps its full masked shape.
    return mascaraCodigo_.Text(editcodigo->displayText()).toStdString();
}

void Tfrmlocalizabalco::editcodigoKeyDown(int& Key)
{
    // Down and Up move the focus like Tab and Shift+Tab, and Enter jumps to the grid. Setting Key
    // to 0 marks the key as handled, so eventFilter swallows the press.
    if (Key == Qt::Key_Down) {
        focusNextPrevChild(true);
        Key = 0;
    } else if (Key == Qt::Key_Up) {
        focusNextPrevChild(false);
        Key = 0;
    } else if (isEnter(Key)) {
        gridpesquisa->setFocus();
        Key = 0;
    }
}

void Tfrmlocalizabalco::editcodigoKeyUp(int Key)
{
    // Enter only moved the focus to the grid; searching on its release would repeat the query
    // already shown.
    if (isEnter(Key)) return;
    const std::string codigo = TextoCodigo();
    // With nothing typed the masked text trims to empty: no search runs and the list stays as it
    // is.
    if (text::trim(codigo).empty()) return;
    // Clearing the title box keeps the two searches from mixing; clear sends no key event, so its
    // own key-up search does not run.
    Editnome->clear();
    // The mask admits digits only; a quote would still be doubled.
    AbreQuery1("SELECT * FROM CONPLA_PR WHERE BALCO LIKE '" +
               text::replaceAll(TROCA_BRANCO_CURINGA(codigo), "'", "''") + "%" + "'");
}

void Tfrmlocalizabalco::EditnomeKeyDown(int& Key)
{
    // Enter and Down both move on, so Enter leaves the title box for the next control in tab
    // order.
    if (isEnter(Key) || Key == Qt::Key_Down) {
        focusNextPrevChild(true);
        Key = 0;
    } else if (Key == Qt::Key_Up) {
        focusNextPrevChild(false);
        Key = 0;
    }
}

void Tfrmlocalizabalco::EditnomeKeyUp(int Key)
{
    const std::string nome = Editnome->text().toStdString();
    // Enter or a blank title reloads the whole plan; any other release with text searches TITCO
    // through MONTA_FILTRO_LIKE and empties the code box.
    if (!isEnter(Key) && !text::trim(nome).empty()) {
        editcodigo->clear();
        AbreQuery1("select * from CONPLA_PR where " + MONTA_FILTRO_LIKE("TITCO", nome));
    } else {
        AbreQuery1("select * from CONPLA_PR ");
    }
}

void Tfrmlocalizabalco::gridpesquisaDblClick()
{
    // Double click and grid Enter both go through the Ok button, so the title check in btnokClick
    // always applies.
    btnok->click();
}

void Tfrmlocalizabalco::gridpesquisaKeyPress(int Key)
{
    if (isEnter(Key)) btnok->click();
}

int Tfrmlocalizabalco::Recuo(const std::string& BALCO)
{
    // Positions are 1-based into the masked code "9.9.9.9.9.99.99", whose digits sit at 1, 3, 5,
    // 7, 9, 11-12 and 14-15. A position past the end reads '\0', which is never '0', so a short or
    // empty code falls through to 6.
    auto at = [&BALCO](size_t position) { return position <= BALCO.size() ? BALCO[position - 1] : '\0'; };
    // The first zero segment after the leading digit gives the level: "1.0.0.0.0.00.00" gives 1,
    // "1.1.2.0.0.00.00" gives 3, and "1.1.1.1.1.01.00" gives 6 because positions 11-12 are not
    // both zero.
    if (at(3) == '0') return 1;
    if (at(5) == '0') return 2;
    if (at(7) == '0') return 3;
    if (at(9) == '0') return 4;
    if (at(11) == '0' && at(12) == '0') return 5;
    return 6;
}

std::string Tfrmlocalizabalco::Query1BALCOGetText(const std::string& BALCO)
{
    // Code and title use the same indent, so both columns line up by the account's level.
    return std::string(static_cast<size_t>(Recuo(BALCO)), ' ') + BALCO;
}

std::string Tfrmlocalizabalco::Query1TITCOGetText(const std::string& BALCO, const std::string& TITCO)
{
    return std::string(static_cast<size_t>(Recuo(BALCO)), ' ') + TITCO;
}

ui::CellColours Tfrmlocalizabalco::gridpesquisaDrawColumnCell(const db::ClientDataSet& DataSet, int Row, int,
                                                              ui::CellState State)
{
    ui::CellColours c;
    // Row is 0-based, so the first row is record 1, which is odd and gets the first stripe colour.
    c.foreground = DataSet.valueAt(Row, "TIPO").asString() == "N" ? QColor(255, 0, 0) : QColor(0, 0, 0);
    const int recNo = Row + 1;
    c.background = recNo % 2 == 1 ? QColor(239, 239, 230) : QColor(247, 247, 239);
    // A selected or focused cell drops the stripe colour but keeps the red or black text.
    if (State.selected || State.focused) c.background = QColor(247, 222, 156);
    return c;
}

void Tfrmlocalizabalco::btnokClick()
{
    // Without a row the type reads empty, which is no title: the dialog closes with OK.
    const bool temLinha = Query1.active() && !Query1.isEmpty();
    // A title account leaves ModalResult at None, so the dialog stays open on the same row.
    // Returning from the warning box does not reload the plan (see event).
    if (temLinha && Query1.fieldByName("TIPO").asString() == "N") {
        ui::showMessage(kMsgTitulo, "Atenção", ui::Icon::Warning);
        ModalResult = ui::Button::None;
        return;
    }
    ModalResult = ui::Button::Ok;
    // Ok closes the dialog both as Accepted and through ModalResult, for callers that read either.
    done(QDialog::Accepted);
}

void Tfrmlocalizabalco::reject()
{
    // Escape, the close box and Cancel all end here.
    ModalResult = ui::Button::Cancel;
    QDialog::reject();
}

bool Tfrmlocalizabalco::event(QEvent* e)
{
    if (e->type() == QEvent::WindowDeactivate) {
        // Message boxes are no forms of the program: closing one gives the activation back without
        // activating the dialog anew.
        voltaDeMensagem_ = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
    } else if (e->type() == QEvent::WindowActivate) {
        const bool volta = voltaDeMensagem_;
        voltaDeMensagem_ = false;
        // Any other activation, the first showing included, runs FormActivate. The grid is
        // therefore filled when the dialog opens and refreshed on each return from another window.
        if (!volta) ui::guarded([this] { FormActivate(); })();
    }
    return QDialog::event(e);
}

bool Tfrmlocalizabalco::eventFilter(QObject* watched, QEvent* e)
{
    // Only key events are routed; all others go to the base filter.
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return QDialog::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Auto-repeated releases are skipped, so holding a key runs the key-up search once, on the
    // real release, instead of on each repeat.
    if (k->isAutoRepeat() && e->type() == QEvent::KeyRelease) return QDialog::eventFilter(watched, e);
    int key = k->key();
    bool consumed = false;
    if (watched == editcodigo) {
        if (e->type() == QEvent::KeyPress) {
            // key is passed by reference: a key-down handler that zeroes it makes the filter
            // consume the press, so the edit never sees it.
            ui::guarded([this, &key] { editcodigoKeyDown(key); })();
            consumed = key == 0;
        } else {
            ui::guarded([this, key] { editcodigoKeyUp(key); })();
        }
    } else if (watched == Editnome) {
        if (e->type() == QEvent::KeyPress) {
            ui::guarded([this, &key] { EditnomeKeyDown(key); })();
            consumed = key == 0;
        } else {
            ui::guarded([this, key] { EditnomeKeyUp(key); })();
        }
    } else if (watched == gridpesquisa && e->type() == QEvent::KeyPress && isEnter(key)) {
        ui::guarded([this, key] { gridpesquisaKeyPress(key); })();
        consumed = true;
    }
    return consumed || QDialog::eventFilter(watched, e);
}
