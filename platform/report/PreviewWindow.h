#pragma once
// The report preview: a modal, maximised window that pages through a report, zooms, prints it
// and saves it (PDF by default). The page holds the keys, as a document viewer's: arrows scroll it;
// PageDown and PageUp scroll by the view's height and turn the page at its edge (to the next page's top,
// to the previous page's bottom); Home and End show the top and the bottom of the page shown, Ctrl+Home
// the first page's top and Ctrl+End the last page's bottom; Tab reaches the bar.
#include <QDialog>

#include "platform/report/Document.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace report {

class PreviewWindow : public QDialog {
public:
    explicit PreviewWindow(const Document& doc, QWidget* parent = nullptr);

    int pageIndex() const { return page_; }  // from 0
    int pageCount() const { return static_cast<int>(doc_.pages.size()); }
    void showPage(int index);
    void firstPage() { showPage(0); }
    void previousPage() { showPage(page_ - 1); }
    void nextPage() { showPage(page_ + 1); }
    void lastPage() { showPage(pageCount() - 1); }

    // 1.0 is 100 %.
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    void setZoomMode(PreviewZoom mode);
    QString pageLabel() const;

    // The print dialog, then the printer. A print to a file is proposed in the folder saved to last.
    void printReport();
    // The save dialog (PDF by default, PNG pictures too), then the file. The dialog opens in the folder
    // saved to last, kept between runs in the user's configuration folder ("preview.ini"), or in the
    // user's documents.
    void saveReport();
    // Saves to a path: PNG pictures (one per page, numbered when there are several) for ".png",
    // PDF otherwise.
    void saveTo(const QString& path);

protected:
    // A zoom that fits follows the size of the view, which the view knows only once it is laid out.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // PageDown, PageUp, Home and End, with Ctrl or without; false for another key.
    bool pageKey(const QKeyEvent& key);
    double fitZoom() const;
    void refresh();

    Document doc_;
    int page_ = 0;
    double zoom_ = 1.0;
    PreviewZoom mode_ = PreviewZoom::Actual;
    QScrollArea* scroll_;
    QLabel* image_;
    QLabel* counter_;
    QComboBox* zoomBox_;
    QPushButton *first_, *previous_, *next_, *last_;
};

// Makes the preview window the one that the dialogs seam shows; the program calls it at start-up.
void installPreview();

}  // namespace report
