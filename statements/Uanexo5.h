#pragma once
// The Annex III entry form: the typed lines of the chosen bimester in a grid, saved to PREV_ANEXO5.
#include <QDialog>
#include <QString>
#include <memory>

#include "platform/ui/DataSetModel.h"
#include "platform/ui/Dialogs.h"

class QFrame;
class QPushButton;
class QTableView;

namespace Ui {
class Tfrmanexo5;
}

class Tfrmanexo5 : public QDialog {
public:
    // Creation runs FormCreate: the annex of the chosen bimester is initialised.
    explicit Tfrmanexo5(QWidget* owner = nullptr);
    ~Tfrmanexo5() override;

    void FormCreate();
    void BitBtn1Click();
    void btnOkClick();
    void BtnCancelarClick();
    // The colours of a cell of DBGrid1, as in the Annex II grid.
    static ui::CellColours DBGrid1DrawColumnCell(const db::ClientDataSet& DataSet, int Row, int Column,
                                                 ui::CellState State);

    // The last month of a bimester (1 to 6), which titles the value column.
    static QString TituloValor(int Bimestre);
    // The title of a grid column (0 or 1).
    QString ColumnTitle(int Column) const;

    QFrame* Panel3;
    QPushButton* BitBtn1;
    QTableView* DBGrid1;
    QFrame* Panel1;
    QPushButton* btnOk;
    QPushButton* BtnCancelar;
    ui::DataSetModel* DataSource2 = nullptr;  // the grid's model over dmPrevAnexoIII.CDSMES
    // How the buttons closed the form: None while it is open, Ok when saved, Cancel when cancelled.
    ui::Button ModalResult = ui::Button::None;

protected:
    // Escape and the window's close box go the way of the cancel button.
    void reject() override;

private:
    std::unique_ptr<Ui::Tfrmanexo5> ui_;
};

extern Tfrmanexo5* frmanexo5;
