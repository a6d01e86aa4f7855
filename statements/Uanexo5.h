#pragma once
// The Annex III entry form: the typed lines of the chosen bimester in a grid, saved to PREV_ANEXO5.
#include <QString>
#include <memory>

#include "statements/BimonthlyAnnexForm.h"

namespace Ui {
class Tfrmanexo5;
}

class Tfrmanexo5 : public BimonthlyAnnexForm {
public:
    // Creation runs FormCreate: the annex of the chosen bimester is initialised.
    explicit Tfrmanexo5(QWidget* owner = nullptr);
    ~Tfrmanexo5() override;

    void FormCreate();
    void BitBtn1Click() override;
    void btnOkClick() override;
    void BtnCancelarClick() override;
    // The colours of a cell of DBGrid1, as in the Annex II grid.
    static ui::CellColours DBGrid1DrawColumnCell(const db::ClientDataSet& DataSet, int Row, int Column,
                                                 ui::CellState State);

    // The last month of a bimester (1 to 6), which titles the value column.
    static QString TituloValor(int Bimestre);

private:
    std::unique_ptr<Ui::Tfrmanexo5> ui_;
};

extern Tfrmanexo5* frmanexo5;
