// The main window's annual list: the new-chart refusal, the closing-entries warning, the wait form while
// a statement computes, the preview and the check marks.
#include <QLabel>
#include <QTreeWidget>
#include <memory>

#include "app/StatementRegistry.h"
#include "app/UAguardeVista.h"
#include "app/uPrincipalPrev.h"
#include "app/udmPrev.h"
#include "platform/core/Value.h"
#include "platform/ui/Dialogs.h"

namespace {

const char* const kMsgPcasp =
    "Devido a implantação do novo plano de contas PCASP esses anexos devem ser emitidos exclusivamente pelo "
    "módulo diário-razão!";
const char* const kMsgSemFinalizacao =
    "Ainda não foram encontrados os lançamentos de finalização do diário (AUDESP)! Portanto poderão haver "
    "divergências nos valores aqui demonstrados!";

// Frees the wait form held in the global when the block ends, whatever happens.
class FreesWaitForm {
public:
    FreesWaitForm() = default;
    ~FreesWaitForm() { delete frmAguardeVista; }
    FreesWaitForm(const FreesWaitForm&) = delete;
    FreesWaitForm& operator=(const FreesWaitForm&) = delete;
};

}  // namespace

void TPrincipalPrev::lstANUAISClick()
{
    const std::int64_t ano = StrToInt(dmPrev->RETORNA_MEXER());
    if (ano >= 2013) {
        db::Query& q = dmPrev->qratualiza;
        q.close();
        q.setSql("select PCASP FROM CADCLI");
        q.open();
        if (q.fieldByName("PCASP").asString() == "S") {
            ui::showMessage(kMsgPcasp, "Atenção", ui::Icon::Warning);
            return;
        }
    }

    QTreeWidgetItem* current = lstANUAIS->currentItem();
    const int index = current ? lstANUAIS->indexOfTopLevelItem(current) : -1;
    if (index >= 0 && index <= 3) {
        // Freed after the wait form, also when computing or previewing fails: a failed statement is
        // never previewed, the error goes on to the application's handler.
        std::unique_ptr<QWidget> form;
        {
            FreesWaitForm freesWaitForm;
            if (index >= 1) {
                db::Query& q = dmPrev->qratualiza;
                q.close();
                q.setSql("SELECT SEQUENCIA FROM CONDIA_TCE WHERE IE=33");
                q.open();
                if (q.isEmpty()) ui::showMessage(kMsgSemFinalizacao, "Atenção", ui::Icon::Warning);
            }
            frmAguardeVista = new TfrmAguardeVista();
            frmAguardeVista->show();
            frmAguardeVista->Img->repaint();
            if (const AnnualStatement* statement = FindAnnualStatement(index)) {
                form.reset(statement->CreateForm(this));
                statement->PrintReport(*form);
            }
        }
    }

    const QList<QTreeWidgetItem*> selected = lstANUAIS->selectedItems();
    if (!selected.isEmpty()) {
        const int at = lstANUAIS->indexOfTopLevelItem(selected.front());
        if (at >= 0 && at <= 4) SetStateIndex(selected.front(), 0);
    }
}
