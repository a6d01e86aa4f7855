#pragma once
// The wait form: a small borderless window saying "Aguarde..." while a statement is computed. While it
// is visible the application shows the database-wait cursor.
#include <QWidget>
#include <memory>

class QLabel;
class QProgressBar;

namespace Ui {
class TfrmAguardeVista;
}

class TfrmAguardeVista : public QWidget {
public:
    explicit TfrmAguardeVista(QWidget* owner = nullptr);
    // Hides the form first (the cursor goes back to the default), then clears the global.
    ~TfrmAguardeVista() override;

    // 99: progress mode (the bar shows when its maximum is above 1); anything else: plain.
    int Tag = 0;

    void FormShow();
    void FormHide();
    // Closing only hides the form: it is never an MDI child.
    void FormClose();
    void FormDestroy();

    // Components of the stored layout, back to front.
    QLabel* Img;
    QLabel* lblCaption;
    QLabel* Lmens1;
    QLabel* Image1;
    QProgressBar* Progress;

    // The background colour (money green) and the two pictures.
    static QColor clMoneyGreen();
    static QPixmap backgroundPicture();
    static QPixmap cornerPicture();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmAguardeVista> ui_;
    bool cursorSet_ = false;
};

extern TfrmAguardeVista* frmAguardeVista;
