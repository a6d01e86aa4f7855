#pragma once
// The general-information form: the one row of PREV_RESPONSAVEL, the identification of the federative
// entity and of the managing unit that the annex reports print in their headers.
#include <QDialog>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "app/EditMask.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Provider.h"
#include "platform/ui/Dialogs.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace Ui {
class Tfrmcadgeral;
}

class Tfrmcadgeral : public QDialog {
public:
    // Creation runs FormCreate inside the application's handler: an error is shown and the form
    // opens with what the creation reached.
    explicit Tfrmcadgeral(QWidget* owner = nullptr);
    ~Tfrmcadgeral() override;

    void FormCreate();
    void BitBtn2Click();  // "&Ok"
    void BitBtn3Click();  // "&Cancela"

    // The fields of CDSGERAL: name, size and edit mask ("" for none).
    struct Campo {
        const char* name;
        int size;
        const char* mask;
    };
    static const std::vector<Campo>& Campos();
    // The edit bound to a field.
    QLineEdit* EditOf(const std::string& Field) const;

    QGroupBox* GroupBox1;  // "ENTE FEDERATIVO"
    QGroupBox* GroupBox2;  // "UNIDADE GESTORA"
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;

    db::Provider DataSetProvider1;
    db::ClientDataSet CDSGERAL{"CDSGERAL"};
    // How the form was closed: None while open, Ok when saved, Cancel when cancelled.
    ui::Button ModalResult = ui::Button::None;

protected:
    // Escape and the close box go the way of "&Cancela".
    void reject() override;
    // A masked edit is checked when it is left; Escape there takes back what was typed.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Vinculo {
        QLineEdit* edit;
        std::string field;
        TEditMask mask;
        bool masked;
        // A masked edit keeps what is typed until it is left or "&Ok" is clicked.
        bool modificado = false;
        // The field value of what the edit shows.
        std::string valor() const;
    };
    void MostraCampos();
    void CampoDigitado(Vinculo& v);
    // Stores what a masked edit holds; a value whose required places are not all filled is refused
    // with the masked edit's invalid-input error, the edit keeping the focus.
    void ValidaCampo(Vinculo& v);
    void RestauraCampo(Vinculo& v);

    std::unique_ptr<Ui::Tfrmcadgeral> ui_;
    std::vector<Vinculo> vinculos_;
    int DataSource1 = -1;  // subscription of the edits to CDSGERAL
    bool gravando_ = false;
    int recusas_ = 0;  // refusals shown, so that one leaving of an edit shows at most one
};

extern Tfrmcadgeral* frmcadgeral;
