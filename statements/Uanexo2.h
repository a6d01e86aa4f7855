#pragma once
// The Annex IV entry form: the lines of the chosen bimester in a grid, imported from the ledger,
// corrected and saved to PREV_ANEXO2.
#include <QDialog>
#include <QString>
#include <memory>
#include <utility>

#include "platform/ui/DataSetModel.h"
#include "platform/ui/Dialogs.h"

class QFrame;
class QPushButton;
class QTableView;

namespace Ui {
class Tfrmanexo2;
}

class Tfrmanexo2 : public QDialog {
public:
    // Creation runs FormCreate: the annex of the chosen bimester is initialised.
    explicit Tfrmanexo2(QWidget* owner = nullptr);
    ~Tfrmanexo2() override;

    void FormCreate();
    void BitBtn1Click();
    void btnOkClick();
    void BtnCancelarClick();
    // The colours of a cell of DBGrid1: odd and even rows, blue for groups above 3, the
    // selected or focused cell highlighted.
    static ui::CellColours DBGrid1DrawColumnCell(const db::ClientDataSet& DataSet, int Row, int Column,
                                                 ui::CellState State);

    // The month names that title the amount columns for a bimester (1 to 6).
    static std::pair<QString, QString> TitulosMeses(int Bimestre);
    // The title of a grid column (0 to 3).
    QString ColumnTitle(int Column) const;
    bool ColumnVisible(int Column) const;

    QFrame* Panel3;
    QPushButton* BitBtn1;
    QTableView* DBGrid1;
    QFrame* Panel1;
    QPushButton* btnOk;
    QPushButton* BtnCancelar;
    ui::DataSetModel* DataSource2 = nullptr;  // the grid's model over dmPrevAnexoIV.CDSMES
    // How the buttons closed the form: None while it is open, Ok when saved, Cancel when cancelled.
    ui::Button ModalResult = ui::Button::None;

protected:
    // Escape and the window's close box go the way of the cancel button.
    void reject() override;

private:
    // Posts a pending edit and applies every change; false when the database refused a row.
    bool Salva();
    std::unique_ptr<Ui::Tfrmanexo2> ui_;
};

extern Tfrmanexo2* frmanexo2;
