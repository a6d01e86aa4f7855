#pragma once
// The Annex IV entry form: the lines of the chosen bimester in a grid, imported from the ledger,
// corrected and saved to PREV_ANEXO2.
#include <memory>

#include "statements/BimonthlyAnnexForm.h"

namespace Ui {
class Tfrmanexo2;
}

class Tfrmanexo2 : public BimonthlyAnnexForm {
public:
    // Creation runs FormCreate: the annex of the chosen bimester is initialised.
    explicit Tfrmanexo2(QWidget* owner = nullptr);
    ~Tfrmanexo2() override;

    void FormCreate();
    void BitBtn1Click() override;
    void btnOkClick() override;
    void BtnCancelarClick() override;
    std::string GroupTitle(int Grupo) const override;
    // The colours of a cell of DBGrid1: odd and even rows, blue for groups above 3, the
    // selected or focused cell highlighted.
    static ui::CellColours DBGrid1DrawColumnCell(const db::ClientDataSet& DataSet, int Row, int Column,
                                                 ui::CellState State);

private:
    std::unique_ptr<Ui::Tfrmanexo2> ui_;
};

extern Tfrmanexo2* frmanexo2;
