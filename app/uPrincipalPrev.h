#pragma once
// The main window: launcher handshake, status bar, bimester choice and the two lists of statements.
#include <QColor>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <array>
#include <memory>
#include <string>

#include "app/EFocCol.h"
#include "platform/db/Query.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace Ui {
class TPrincipalPrev;
}

class TPrincipalPrev : public QMainWindow {
public:
    explicit TPrincipalPrev(QWidget* parent = nullptr);
    ~TPrincipalPrev() override;

    // The administrator flag read by the Annex II and IV entry forms.
    bool UsuarioAdm = false;
    // The current user: parameters 3 to 6 joined by blanks (FormShow).
    std::string Usuario;

    // Creation and show handlers.
    void FormCreate();
    void FormShow();

    void spBIMESTRAISClick();
    void spANUAISClick();
    void DadosGerais1Click();
    void PlanodeContas2Click();
    void Relacionamentos1Click();
    void Sair1Click();
    void BtnFecharClick();
    void SpeedButton1Click();
    void lstBIMESTRAISClick();
    void lstANUAISClick();

    // Creates the module's own plan of accounts when it is missing. Nothing calls it.
    void LANCA_PLANO();
    // Shows a form as the one maximised child of the window, closing the child shown before.
    // Nothing calls it.
    template <class T>
    void ABRE(T*& Reference);

    // Components of the stored layout.
    QWidget* pBase;
    QWidget* Panel5;
    QLabel* Image1;
    QWidget* LBLENTIDADE;
    QToolButton* BtnFechar;
    QWidget* RzMenu;
    QWidget* RzGroup2;
    QToolButton* spBIMESTRAIS;
    QWidget* RzGroup1;
    QToolButton* spANUAIS;
    QTabWidget* PageMain;
    QWidget* TabINICIO;
    QWidget* TabBIMESTRAL;
    QWidget* TabANUAL;
    QLabel* Label2;
    QComboBox* cbBim;
    QTreeWidget* lstBIMESTRAIS;
    QLabel* LabelFinalizacao;
    QTreeWidget* lstANUAIS;
    QStatusBar* StatusBar1;
    // The four panels of StatusBar1.
    std::array<QLabel*, 4> Panels{};
    QMenuBar* MainMenu1;
    QMenu* PlanodeContas1;
    QAction* DadosGerais1;
    QAction* PlanodeContas2;
    QAction* MenuVinculo;
    QAction* Relacionamentos1;
    QMenu* Inicializao1;
    QAction* Sair1;
    TEvFocusColor EvFocusColor1;
    db::Query qrCliente;

    // Image 0 of imgItem (a page with a magnifying glass) and of imgState (a green check mark).
    static QPixmap imgItem();
    static QPixmap imgState();
    // State image of a list item: -1 none, 0 the check mark.
    static void SetStateIndex(QTreeWidgetItem* Item, int StateIndex);
    static int StateIndex(const QTreeWidgetItem* Item);

    // Panel text as shown: where the panel is too narrow, the start of the text and an ellipsis.
    std::string PanelText(int Index) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wire();
    void drawPictures();
    void setPanel(int Index, const std::string& Text);
    QMdiArea* mdiArea();

    std::unique_ptr<Ui::TPrincipalPrev> ui_;
    QMdiArea* mdi_ = nullptr;
};

extern TPrincipalPrev* PrincipalPrev;

// The program's version: four numbers joined by dots.
std::string RETORNA_VERSAO();

template <class T>
void TPrincipalPrev::ABRE(T*& Reference)
{
    QMdiArea* area = mdiArea();
    if (QMdiSubWindow* active = area->activeSubWindow(); active && active->isVisible()) delete active;
    setUpdatesEnabled(false);
    Reference = new T(this);
    QMdiSubWindow* child = area->addSubWindow(Reference);
    child->showMaximized();
    setUpdatesEnabled(true);
}
