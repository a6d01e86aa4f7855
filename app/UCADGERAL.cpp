/*
 * Edits the PREV_RESPONSAVEL row through the client data set CDSGERAL, binding each field in
 * Campos to the line edit named "edit" plus the field name. Plain edits write their field on every
 * keystroke; masked edits only mark themselves modified and are written by ValidaCampo, either on
 * leaving the edit or on "&Ok". MostraCampos copies field values back whenever the data set
 * changes, except while gravando_ shows that the form itself is writing. "&Ok" validates, posts
 * and applies the row; Cancel, Escape and closing the window discard pending changes.
 */
#include "app/UCADGERAL.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

#include "app/BaseDados.h"
#include "app/uFuncoes.h"
#include "app/udmPrev.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Application.h"
#include "ui_UCADGERAL.h"

Tfrmcadgeral* frmcadgeral = nullptr;

namespace {

const char* const kSqlGeral = "SELECT * FROM PREV_RESPONSAVEL";
// The masked edit's error when a required place is left unfilled.
const char* const kValorInvalido = "Invalid input value.  Use escape key to abandon changes";

// Edit and Insert are the states in which field values can be written without calling edit()
// first.
bool editing(const db::ClientDataSet& ds)
{
    return ds.state() == db::DataSetState::Edit || ds.state() == db::DataSetState::Insert;
}

}  // namespace

// The order here is the order in which edits are validated on "&Ok". An empty mask means a plain
// edit limited to the field size, for example 80 characters for ENTE_NOME.
const std::vector<Tfrmcadgeral::Campo>& Tfrmcadgeral::Campos()
{
    static const std::vector<Campo> campos = {
        {"ENTE_NOME", 80, ""},
        {"ENTE_UF", 2, ""},
        {"ENTE_CNPJ", 18, "99.999.999/9999-99;0;_"},
        {"ENTE_ENDER", 100, ""},
        {"ENTE_CEP", 9, "00000\\-999;1;_"},
        {"ENTE_LEGAL", 80, ""},
        {"ENTE_CPF", 14, ""},
        {"ENTE_CARGO", 40, ""},
        {"ENTE_DDD", 3, ""},
        {"ENTE_FONE", 10, ""},
        {"ENTE_EMAIL", 60, ""},
        {"UNIDADE_NOME", 80, ""},
        {"UNIDADE_UF", 2, ""},
        {"UNIDADE_CNPJ", 18, "99.999.999/9999-99;1;_"},
        {"UNIDADE_ENDER", 100, ""},
        {"UNIDADE_CEP", 9, "00000\\-999;1;_"},
        {"UNIDADE_LEGAL", 80, ""},
        {"UNIDADE_CPF", 14, ""},
        {"UNIDADE_CARGO", 40, ""},
        {"UNIDADE_DDD", 3, ""},
        {"UNIDADE_FONE", 10, ""},
        {"UNIDADE_EMAIL", 60, ""},
    };
    return campos;
}

Tfrmcadgeral::Tfrmcadgeral(QWidget* owner)
    : QDialog(owner), DataSetProvider1(DM ? &DM->Conexao : nullptr, "DataSetProvider1"), ui_(new Ui::Tfrmcadgeral)
{
    ui_->setupUi(this);
    setObjectName("frmcadgeral");
    GroupBox1 = ui_->GroupBox1;
    GroupBox2 = ui_->GroupBox2;
    BitBtn2 = ui_->BitBtn2;
    BitBtn3 = ui_->BitBtn3;

    CDSGERAL.provider = &DataSetProvider1;
    CDSGERAL.commandText = kSqlGeral;
    for (const Campo& c : Campos()) {
        CDSGERAL.addFieldDef(FieldDef{c.name, FieldType::String, c.size, 0});
        QLineEdit* edit = findChild<QLineEdit*>(QStringLiteral("edit") + QLatin1String(c.name));
        // Example: "ENTE_CNPJ" binds "editENTE_CNPJ"; a non-empty mask makes the binding masked.
        Vinculo v{edit, c.name, TEditMask::Parse(c.mask), *c.mask != '\0'};
        if (v.masked) {
            edit->setInputMask(v.mask.QtMask);
            // The filter catches focus leaving the edit and the Escape key, for validating and
            // restoring.
            edit->installEventFilter(this);
        } else {
            edit->setMaxLength(c.size);
        }
        vinculos_.push_back(v);
    }
    // These are connected after the vector is complete, and by index rather than by reference,
    // because push_back may move the elements.
    for (size_t i = 0; i < vinculos_.size(); ++i)
        connect(vinculos_[i].edit, &QLineEdit::textEdited, this,
                ui::guarded([this, i] { CampoDigitado(vinculos_[i]); }));
    DataSource1 = CDSGERAL.subscribe([this](const db::DataSetChange&) {
        // gravando_ is set while the form writes a field itself, so those writes do not trigger a
        // refresh of the edits.
        if (!gravando_) MostraCampos();
    });
    // Before FormCreate opens the data set, this leaves every edit empty and read-only.
    MostraCampos();

    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded([this] { BitBtn3Click(); }));

    // The global is set before FormCreate runs.
    frmcadgeral = this;
    ui::application().RunCreation([this] { FormCreate(); });
}

Tfrmcadgeral::~Tfrmcadgeral()
{
    CDSGERAL.unsubscribe(DataSource1);
    if (frmcadgeral == this) frmcadgeral = nullptr;
}

QLineEdit* Tfrmcadgeral::EditOf(const std::string& Field) const
{
    for (const Vinculo& v : vinculos_)
        if (v.field == Field) return v.edit;
    return nullptr;
}

void Tfrmcadgeral::FormCreate()
{
    CDSGERAL.close();
    CDSGERAL.commandText = kSqlGeral;
    CDSGERAL.open();
    // An empty table is seeded once from CADCLI's first row, with the CNPJ stripped of its mask
    // and the address as "ENDERE - CID", and the row is applied at once.
    if (CDSGERAL.isEmpty()) {
        db::Query& q = dmPrev->qratualiza;
        q.close();
        q.setSql("SELECT * FROM CADCLI");
        q.open();
        CDSGERAL.append();
        CDSGERAL.fieldByName("ENTE_NOME").setAsString(q.fieldByName("CLNT1").asString());
        CDSGERAL.fieldByName("ENTE_UF").setAsString(q.fieldByName("EST").asString());
        CDSGERAL.fieldByName("ENTE_CNPJ").setAsString(TIRA_MASCARA(q.fieldByName("CGC").asString()));
        CDSGERAL.fieldByName("ENTE_ENDER")
            .setAsString(q.fieldByName("ENDERE").asString() + " - " + q.fieldByName("CID").asString());
        CDSGERAL.post();
        CDSGERAL.ApplyUpdates(0);
    }
    // Reopening reads the row back as it was stored.
    CDSGERAL.close();
    CDSGERAL.commandText = kSqlGeral;
    CDSGERAL.open();
}

void Tfrmcadgeral::BitBtn2Click()
{
    // Nothing to save when the creation could not open the row.
    if (CDSGERAL.active()) {
        // The first unfilled masked edit throws, so nothing is posted or applied.
        for (Vinculo& v : vinculos_) ValidaCampo(v);
        if (editing(CDSGERAL)) CDSGERAL.post();
        // A refused row is reported and stays pending with what was typed: the form stays open to
        // correct it or cancel.
        CDSGERAL.OnReconcileError = [](db::ClientDataSet&, const db::EReconcileError& E, db::UpdateKind,
                                       db::ReconcileAction& Action) {
            TdmPrev::TReconcileAction acao = TdmPrev::TReconcileAction::raSkip;
            if (dmPrev) dmPrev->CDSGERALReconcileError(E, acao);
            // Every refused row is skipped after dmPrev reports it.
            Action = db::ReconcileAction::Skip;
        };
        int recusadas = 0;
        try {
            recusadas = CDSGERAL.ApplyUpdates(-1);
        } catch (...) {
            // The handler is removed on both paths so that it never outlives this save.
            CDSGERAL.OnReconcileError = nullptr;
            throw;
        }
        CDSGERAL.OnReconcileError = nullptr;
        if (recusadas > 0) return;
    }
    ModalResult = ui::Button::Ok;
    done(QDialog::Accepted);
}

void Tfrmcadgeral::BitBtn3Click()
{
    if (CDSGERAL.active()) {
        if (editing(CDSGERAL)) CDSGERAL.cancel();
        // CancelUpdates also drops changes left pending by a refused save.
        CDSGERAL.CancelUpdates();
    }
    ModalResult = ui::Button::Cancel;
    done(QDialog::Rejected);
}

void Tfrmcadgeral::reject()
{
    // Escape and the window's close button both arrive here, so they discard changes just as
    // BitBtn3 does.
    ui::guarded([this] { BitBtn3Click(); })();
}

std::string Tfrmcadgeral::Vinculo::valor() const
{
    // displayText keeps the blank characters, which ValueOf reads as unfilled places.
    return masked ? mask.ValueOf(edit->displayText()) : edit->text().toStdString();
}

void Tfrmcadgeral::MostraCampos()
{
    for (const Vinculo& v : vinculos_) {
        v.edit->setReadOnly(!CDSGERAL.active());
        // A masked edit with unvalidated typing is left alone; the other edits are rewritten only
        // when their value differs, so the cursor is not reset needlessly.
        if (v.modificado) continue;
        const std::string value = CDSGERAL.active() ? CDSGERAL.fieldByName(v.field).asString() : "";
        if (v.valor() != value) {
            v.edit->setText(QString::fromStdString(value));
            v.edit->home(false);  // a long text shows its start
        }
    }
}

void Tfrmcadgeral::CampoDigitado(Vinculo& v)
{
    if (!CDSGERAL.active()) return;
    // textEdited fires only for the user's typing and not for setText, so MostraCampos's own
    // writes never lead back here.
    const QScopedValueRollback<bool> semMostrar(gravando_, true);
    if (!editing(CDSGERAL)) CDSGERAL.edit();  // an empty data set gets its first row
    if (v.masked)
        v.modificado = true;
    else
        CDSGERAL.fieldByName(v.field).setAsString(v.valor());
}

void Tfrmcadgeral::ValidaCampo(Vinculo& v)
{
    if (!v.modificado || !CDSGERAL.active()) return;
    if (!v.mask.Filled(v.edit->displayText())) {
        // Counting the refusal cancels focus-out checks already queued, so that the error is not
        // shown twice.
        ++recusas_;
        v.edit->setFocus();
        v.edit->selectAll();
        throw EDatabaseError(kValorInvalido);
    }
    {
        const QScopedValueRollback<bool> semMostrar(gravando_, true);
        if (!editing(CDSGERAL)) CDSGERAL.edit();
        CDSGERAL.fieldByName(v.field).setAsString(v.valor());
    }
    v.modificado = false;
}

void Tfrmcadgeral::RestauraCampo(Vinculo& v)
{
    v.modificado = false;
    const std::string value = CDSGERAL.active() ? CDSGERAL.fieldByName(v.field).asString() : "";
    v.edit->setText(QString::fromStdString(value));
    v.edit->selectAll();
}

bool Tfrmcadgeral::eventFilter(QObject* watched, QEvent* event)
{
    for (size_t i = 0; i < vinculos_.size(); ++i) {
        Vinculo& v = vinculos_[i];
        if (v.edit != watched) continue;
        if (event->type() == QEvent::FocusOut) {
            // Leaving for another control of the form, not for another window (the error box itself).
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && v.modificado) {
                // Checked once the focus has moved; a click on "&Ok" checks it first and shows the
                // refusal itself.
                const int recusas = recusas_;
                // The snapshot of recusas_ lets a check queued before a refusal skip itself;
                // isVisible skips the check once the dialog has closed.
                QTimer::singleShot(0, this, [this, i, recusas] {
                    if (recusas == recusas_ && isVisible()) ui::guarded([this, i] { ValidaCampo(vinculos_[i]); })();
                });
            }
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
                   v.modificado) {
            RestauraCampo(v);
            // Consuming the key keeps it from reaching the dialog, which would otherwise cancel
            // everything.
            return true;
        }
        // Each edit is bound only once, so the search stops at the first match.
        break;
    }
    return QDialog::eventFilter(watched, event);
}
