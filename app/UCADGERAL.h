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

private:
    struct Vinculo {
        QLineEdit* edit;
        std::string field;
        TEditMask mask;
        bool masked;
        // The field value of what the edit shows.
        std::string valor() const;
    };
    void MostraCampos();
    void CampoDigitado(const Vinculo& v);

    std::unique_ptr<Ui::Tfrmcadgeral> ui_;
    std::vector<Vinculo> vinculos_;
    int DataSource1 = -1;  // subscription of the edits to CDSGERAL
    bool gravando_ = false;
};

extern Tfrmcadgeral* frmcadgeral;
