#pragma once
// The account lookup dialog: finds an account of the module's plan CONPLA_PR by its code or by words
// of its title, shows the plan indented by level with title accounts in red, and accepts only a
// postable (black) account.
#include <QDialog>
#include <memory>
#include <string>

#include "app/EditMask.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Provider.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Dialogs.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace Ui {
class Tfrmlocalizabalco;
}

class Tfrmlocalizabalco : public QDialog {
public:
    explicit Tfrmlocalizabalco(QWidget* owner = nullptr);
    ~Tfrmlocalizabalco() override;

    // Handlers of the stored layout. Keys are Qt key codes; a key-down handler may set Key to 0.
    void FormActivate();
    void editcodigoKeyDown(int& Key);
    void editcodigoKeyUp(int Key);
    void EditnomeKeyDown(int& Key);
    void EditnomeKeyUp(int Key);
    void gridpesquisaDblClick();
    void gridpesquisaKeyPress(int Key);
    static ui::CellColours gridpesquisaDrawColumnCell(const db::ClientDataSet& DataSet, int Row, int Column,
                                                     ui::CellState State);
    void Query1BeforeOpen();
    // The displayed code and title: leading blanks by the account's level.
    static std::string Query1BALCOGetText(const std::string& BALCO);
    static std::string Query1TITCOGetText(const std::string& BALCO, const std::string& TITCO);
    void btnokClick();

    // Leading blanks of an account's code and title: its level, 6 from level 6 on.
    static int Recuo(const std::string& BALCO);
    // The code box's text as typed: the mask's dots with a blank in each unfilled place.
    std::string TextoCodigo() const;

    QLabel* Label1;
    QLineEdit* editcodigo;
    QLineEdit* Editnome;
    QTableView* gridpesquisa;
    QPushButton* btnok;
    QPushButton* btncancel;

    db::Provider DataSetProvider1;
    db::ClientDataSet Query1{"Query1"};
    ui::DataSetModel* DataSource1 = nullptr;
    // How the dialog was closed: None while open, Ok with an account chosen, Cancel.
    ui::Button ModalResult = ui::Button::None;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void reject() override;

private:
    void AbreQuery1(const std::string& Sql);

    std::unique_ptr<Ui::Tfrmlocalizabalco> ui_;
    TEditMask mascaraCodigo_;
    // A message box took the activation: getting it back is no new activation of the dialog.
    bool voltaDeMensagem_ = false;
};

extern Tfrmlocalizabalco* frmlocalizabalco;
