// The main window's bimonthly list.
#include <QComboBox>
#include <QTreeWidget>
#include <memory>

#include "app/AnnexRegistry.h"
#include "app/uPrincipalPrev.h"
#include "app/udmPrev.h"
#include "platform/ui/Dialogs.h"

namespace {

// The items of the list: the question of the choice dialog and the annex's table.
struct ItemBimestral {
    // Text shown as the question of the choice dialog when this item is clicked.
    const char* pergunta;
    const char* tabela;
};
// Indexed by the item's position in lstBIMESTRAIS: position 0 is PREV_ANEXO4, 1 is PREV_ANEXO5 and
// 2 is PREV_ANEXO2.
const ItemBimestral kItens[] = {
    {"O que fazer ?", "PREV_ANEXO4"},
    {"O que fazer?", "PREV_ANEXO5"},
    {"O que fazer?", "PREV_ANEXO2"},
};

// Builds the three-way dialog: Yes (Visualizar) previews, No (Digitar) opens the entry form, and
// Cancel does nothing; Enter picks Yes and Escape picks Cancel.
ui::ChoiceRequest escolha(const std::string& pergunta)
{
    ui::ChoiceRequest r;
    r.text = pergunta;
    r.caption = "Escolha a Opção";
    r.icon = ui::Icon::Question;
    r.width = 300;
    r.buttons = {
        {ui::Button::Yes, "&Visualizar", 80, 14, true},
        {ui::Button::No, "&Digitar", 80, 102, true},
        {ui::Button::Cancel, "&Cancelar", 80, 187, false},
    };
    r.defaultButton = ui::Button::Yes;
    r.escapeButton = ui::Button::Cancel;
    return r;
}

}  // namespace

void TPrincipalPrev::lstBIMESTRAISClick()
{
    // With no bimester chosen, no annex is opened, no item is marked, and the combo's list is
    // opened so the user can pick one.
    if (cbBim->currentText().isEmpty()) {
        ui::showMessage("Especifique o bimestre!", "Atenção", ui::Icon::Warning);
        cbBim->setFocus();
        cbBim->showPopup();
        return;
    }

    QTreeWidgetItem* atual = lstBIMESTRAIS->currentItem();
    const int indice = atual ? lstBIMESTRAIS->indexOfTopLevelItem(atual) : -1;
    if (indice >= 0 && indice < 3) {
        if (const BimonthlyAnnex* anexo = FindBimonthlyAnnex(indice)) {
            const ItemBimestral& item = kItens[indice];
            // The form is freed when the click ends, also when an error escapes.
            std::unique_ptr<QWidget> form(anexo->CreateForm(this));
            const ui::Button resposta = ui::dialogs().choice(escolha(item.pergunta));
            if (resposta == ui::Button::Yes) {
                // The combo's first entry is bimester 1, so index 0 gives BIM=1.
                const int bimestre = cbBim->currentIndex() + 1;
                db::Query& q = dmPrev->qratualiza;
                q.close();
                // Position 1 in bimester 1 gives SELECT * FROM PREV_ANEXO5 WHERE BIM=1.
                q.setSql(std::string("SELECT * FROM ") + item.tabela + " WHERE BIM=" + std::to_string(bimestre));
                q.open();
                // Stored rows for that bimester are previewed; with none, the user is warned and
                // sent to the entry form instead.
                if (!q.isEmpty()) {
                    anexo->PrintReport();
                } else {
                    ui::showMessage("Os dados ainda não foram digitados! Digite primeiramente as informações!",
                                    "Atenção", ui::Icon::Warning);
                    ui::dialogs().showModal(*form);
                }
            } else if (resposta == ui::Button::No) {
                ui::dialogs().showModal(*form);
            }
        }
    }

    // Selected items at positions 0 to 3 get the check mark whatever the dialog answer, once a
    // bimester is chosen.
    for (QTreeWidgetItem* marcado : lstBIMESTRAIS->selectedItems()) {
        const int i = lstBIMESTRAIS->indexOfTopLevelItem(marcado);
        if (i >= 0 && i <= 3) SetStateIndex(marcado, 0);
    }
}
