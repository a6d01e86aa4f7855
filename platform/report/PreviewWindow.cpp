/*
 * Shows a Document one rendered page at a time in a scroll area and handles paging, zoom, printing
 * and saving. Every change of page or zoom goes through refresh, which updates the counter, the
 * buttons' enabled state and the combo's current entry, then renders the page again. In page-width
 * and whole-page modes, eventFilter works the zoom out again from the viewport's size on each
 * resize, while choosing a fixed factor leaves those modes. Paging keys reach pageKey both through
 * the filter on the scroll area and through keyPressEvent. A small ini file in the configuration
 * folder stores the last folder saved to, for both saving and printing to a file.
 */
#include "platform/report/PreviewWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/report/Renderer.h"
#include "platform/ui/ButtonKeys.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FitToText.h"
#include "platform/ui/PreviewHook.h"
#include "platform/ui/SaveFileDialog.h"

namespace report {

namespace {

// saveReport compares the dialog's chosen filter with these exact strings to pick the extension.
const QString PdfFilter = QStringLiteral("Arquivo PDF (*.pdf)");
const QString PngFilter = QStringLiteral("Imagem PNG (*.png)");

// Zoom choices: a factor, or 0 and -1 for page width and whole page.
struct ZoomChoice {
    const char* caption;
    double factor;
};
// The activated handler and refresh turn factors 0 and -1 into the fitting modes; a fixed zoom
// matches an entry only when it equals that entry's factor.
const ZoomChoice ZoomChoices[] = {
    {"Largura da página", 0}, {"Página inteira", -1}, {"50 %", 0.5},  {"75 %", 0.75},
    {"100 %", 1.0},           {"150 %", 1.5},         {"200 %", 2.0},
};

// Room kept around the page in the scroll area, in pixels.
constexpr int Border = 24;

// The document's file name, or its title, with what file names cannot hold replaced.
QString fileNameFor(const Document& doc)
{
    // Trimming comes before the replacement, so only an empty name falls back to "relatorio";
    // "Balancete: 2/3" becomes "Balancete_ 2_3".
    QString name = QString::fromStdString(doc.fileName.empty() ? doc.title : doc.fileName).trimmed();
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name)
        if (forbidden.contains(c)) c = '_';
    return name.isEmpty() ? QStringLiteral("relatorio") : name;
}

// The user's settings of the preview, in the user's configuration folder.
QString settingsFile()
{
    // Each caller opens its own QSettings on this file; no settings object is shared.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath("preview.ini");
}
const QString LastFolderKey = QStringLiteral("save/lastFolder");

// The folder the user saved to last; the user's documents the first time.
QString proposedFolder()
{
    const QString last = QSettings(settingsFile(), QSettings::IniFormat).value(LastFolderKey).toString();
    // A stored folder that no longer exists is ignored.
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// Proposed next time.
void rememberFolder(const QString& savedFile)
{
    // The folder of the saved file is stored, not the file itself.
    QSettings(settingsFile(), QSettings::IniFormat).setValue(LastFolderKey, QFileInfo(savedFile).absolutePath());
}

}  // namespace

// The window keeps its own copy of the document.
PreviewWindow::PreviewWindow(const Document& doc, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint), doc_(doc)
{
    setWindowTitle(doc_.title.empty() ? QStringLiteral("Visualização") : QString::fromStdString(doc_.title));
    setModal(true);

    auto* bar = new QHBoxLayout;
    first_ = new QPushButton(QStringLiteral("Primeira"));
    previous_ = new QPushButton(QStringLiteral("Anterior"));
    next_ = new QPushButton(QStringLiteral("Próxima"));
    last_ = new QPushButton(QStringLiteral("Última"));
    counter_ = new QLabel;
    zoomBox_ = new QComboBox;
    for (const ZoomChoice& z : ZoomChoices) zoomBox_->addItem(QString::fromUtf8(z.caption), z.factor);
    ui::dropListBelow(*zoomBox_);
    auto* printButton = new QPushButton(QStringLiteral("Imprimir..."));
    auto* saveButton = new QPushButton(QStringLiteral("Salvar..."));
    auto* closeButton = new QPushButton(QStringLiteral("Fechar"));
    // The page keeps the keys when a control of the bar is clicked; Tab reaches the controls. The window has
    // no default button: Enter presses a button only where it has the keyboard.
    for (QPushButton* b : {first_, previous_, next_, last_, printButton, saveButton, closeButton}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        ui::takeEnterWhenFocused(*b);
    }
    zoomBox_->setFocusPolicy(Qt::TabFocus);
    bar->addWidget(first_);
    bar->addWidget(previous_);
    bar->addWidget(counter_);
    bar->addWidget(next_);
    bar->addWidget(last_);
    bar->addSpacing(16);
    bar->addWidget(zoomBox_);
    bar->addStretch();
    bar->addWidget(printButton);
    bar->addWidget(saveButton);
    bar->addWidget(closeButton);

    image_ = new QLabel;
    image_->setAlignment(Qt::AlignCenter);
    // Half the border on each side adds up to the Border that fitZoom subtracts.
    image_->setMargin(Border / 2);
    scroll_ = new QScrollArea;
    scroll_->setWidget(image_);
    // A resizable widget fills the viewport, so a page smaller than the view sits centred.
    scroll_->setWidgetResizable(true);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    // The viewport is watched for resizes, which drive the fitting zoom.
    scroll_->viewport()->installEventFilter(this);
    // The page keys scroll the page and turn it.
    scroll_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);
    // The page takes the keys from the start: arrows scroll it.
    scroll_->setFocus();

    connect(first_, &QPushButton::clicked, this, [this] { firstPage(); });
    connect(previous_, &QPushButton::clicked, this, [this] { previousPage(); });
    connect(next_, &QPushButton::clicked, this, [this] { nextPage(); });
    connect(last_, &QPushButton::clicked, this, [this] { lastPage(); });
    connect(printButton, &QPushButton::clicked, this, [this] { printReport(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { saveReport(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // activated fires only on the user's choice, not on the setCurrentIndex calls in refresh, so
    // refresh does not loop back here.
    connect(zoomBox_, &QComboBox::activated, this, [this](int i) {
        double f = zoomBox_->itemData(i).toDouble();
        if (f == 0) {
            setZoomMode(PreviewZoom::PageWidth);
        } else if (f < 0) {
            setZoomMode(PreviewZoom::WholePage);
        } else {
            setZoom(f);
        }
    });

    // Where the window system does not maximise (a bare X server), the window still covers the screen.
    if (const QScreen* s = screen()) resize(s->availableGeometry().size());
    setWindowState(windowState() | Qt::WindowMaximized);
    // The viewport has not reached its final size yet; the first resize seen by eventFilter fits
    // the zoom again.
    setZoomMode(doc_.previewZoom);
}

QString PreviewWindow::pageLabel() const
{
    // An empty document reads "Página 0 de 0".
    return QStringLiteral("Página %1 de %2").arg(pageCount() == 0 ? 0 : page_ + 1).arg(pageCount());
}

void PreviewWindow::showPage(int index)
{
    const int before = page_;
    // max(0, …) keeps the upper bound from dropping below the lower bound for an empty document,
    // which std::clamp does not allow.
    page_ = std::clamp(index, 0, std::max(0, pageCount() - 1));
    refresh();
    // Another page shows from its top.
    if (page_ != before) scroll_->verticalScrollBar()->setValue(0);
}

void PreviewWindow::setZoom(double zoom)
{
    mode_ = PreviewZoom::Actual;
    // Choosing a factor ends any fitting mode, so later resizes keep this zoom.
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    refresh();
}

void PreviewWindow::setZoomMode(PreviewZoom mode)
{
    if (mode == PreviewZoom::Actual) {
        setZoom(1.0);
        return;
    }
    mode_ = mode;
    // mode_ has to be set first because fitZoom reads it.
    zoom_ = fitZoom();
    refresh();
}

double PreviewWindow::fitZoom() const
{
    double dpi = logicalDpiX();
    // Millimetres to inches to pixels: A4 portrait at 96 dpi is 210 / 25.4 × 96 ≈ 793.7 px wide.
    double pageW = doc_.pageWidth() / 25.4 * dpi, pageH = doc_.pageHeight() / 25.4 * dpi;
    QSize view = scroll_->viewport()->size();
    double w = view.width() - Border, h = view.height() - Border;
    // Page width leaves room for the vertical scroll bar a tall page brings; whole page takes the
    // tighter ratio, e.g. a 1024 × 700 view at 96 dpi gives min(1000 / 793.7, 676 / 1122.5) ≈
    // 0.60.
    double zoom = mode_ == PreviewZoom::PageWidth ? (w - scroll_->verticalScrollBar()->sizeHint().width()) / pageW
                                                  : std::min(w / pageW, h / pageH);
    return std::clamp(zoom, 0.1, 8.0);
}

void PreviewWindow::refresh()
{
    counter_->setText(pageLabel());
    first_->setEnabled(page_ > 0);
    previous_->setEnabled(page_ > 0);
    next_->setEnabled(page_ + 1 < pageCount());
    last_->setEnabled(page_ + 1 < pageCount());
    // With no match the combo keeps its index; with several, the last one wins.
    for (int i = 0; i < zoomBox_->count(); ++i) {
        double f = zoomBox_->itemData(i).toDouble();
        bool current = (mode_ == PreviewZoom::PageWidth && f == 0) || (mode_ == PreviewZoom::WholePage && f < 0) ||
                       (mode_ == PreviewZoom::Actual && std::fabs(f - zoom_) < 1e-9);
        if (current) zoomBox_->setCurrentIndex(i);
    }
    double ratio = devicePixelRatioF();
    // Rendering in device pixels and marking the image with the ratio keeps it sharp on
    // high-density screens while it shows at its logical size.
    QImage page = renderPage(doc_, page_, logicalDpiX() * zoom_ * ratio);
    page.setDevicePixelRatio(ratio);
    image_->setPixmap(QPixmap::fromImage(page));
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Handled keys are consumed so the scroll area does not also move; arrows pass through.
    if (watched == scroll_ && event->type() == QEvent::KeyPress && pageKey(*static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize && mode_ != PreviewZoom::Actual) {
        double z = fitZoom();
        // Small changes are ignored so that a near-equal size does not render the page again.
        if (std::fabs(z - zoom_) > 1e-3) {
            zoom_ = z;
            refresh();
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool PreviewWindow::pageKey(const QKeyEvent& key)
{
    QScrollBar* bar = scroll_->verticalScrollBar();
    const bool control = key.modifiers() & Qt::ControlModifier;
    switch (key.key()) {
    case Qt::Key_PageDown:
        // Scrolls within the page until its bottom, and only then turns to the next page, which
        // showPage shows from the top.
        if (bar->value() < bar->maximum()) {
            bar->setValue(std::min(bar->value() + bar->pageStep(), bar->maximum()));
        } else if (page_ + 1 < pageCount()) {
            nextPage();  // from its top
        }
        return true;
    case Qt::Key_PageUp:
        if (bar->value() > bar->minimum()) {
            bar->setValue(std::max(bar->value() - bar->pageStep(), bar->minimum()));
        } else if (page_ > 0) {
            previousPage();
            // previousPage has scrolled to the top; this moves the new page to its bottom.
            bar->setValue(bar->maximum());
        }
        return true;
    case Qt::Key_Home:
        // Without Ctrl, Home and End only scroll the page shown.
        if (control) firstPage();
        bar->setValue(bar->minimum());
        return true;
    case Qt::Key_End:
        if (control) lastPage();
        bar->setValue(bar->maximum());
        return true;
    // Other keys, such as Escape, go on to the usual handling.
    default: return false;
    }
}

void PreviewWindow::keyPressEvent(QKeyEvent* event)
{
    // Keys the focused control does not take arrive here, so paging keys also work while the bar
    // has focus.
    if (!pageKey(*event)) QDialog::keyPressEvent(event);
}

void PreviewWindow::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(fileNameFor(doc_));
    // A print to a file goes where the user saved last; a printer of the system stays the one proposed.
    printer.setOutputFileName(QDir(proposedFolder()).filePath(fileNameFor(doc_) + ".pdf"));
    printer.setOutputFormat(QPrinter::NativeFormat);
    QPrintDialog dialog(&printer, this);
    // At least 1 so that an empty document still gets a valid range.
    dialog.setMinMax(1, std::max(1, pageCount()));
    if (dialog.exec() != QDialog::Accepted) return;
    try {
        print(doc_, printer);
        // The folder is stored only for a PDF written to a file, not for a system printer.
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
            rememberFolder(printer.outputFileName());
    } catch (const std::exception& e) {
        // A failure shows a message and the preview stays open.
        ui::showMessage(e.what(), "", ui::Icon::Error);
    }
}

void PreviewWindow::saveReport()
{
    QString filter = PdfFilter;
    QString path = ui::askSaveFileName(this, QStringLiteral("Salvar como"),
                                       QDir(proposedFolder()).filePath(fileNameFor(doc_) + ".pdf"),
                                       {PdfFilter, PngFilter}, &filter);
    if (path.isEmpty()) return;
    QString wanted = filter == PngFilter ? QStringLiteral("png") : QStringLiteral("pdf");
    // The chosen filter wins over a missing or different suffix: "relatorio" with the PNG filter
    // becomes "relatorio.png", while "a.PDF" with the PDF filter stays as it is.
    if (QFileInfo(path).suffix().compare(wanted, Qt::CaseInsensitive) != 0) path += "." + wanted;
    try {
        saveTo(path);
        // The folder is stored only after the file was written without an exception.
        rememberFolder(path);
    } catch (const std::exception& e) {
        ui::showMessage(e.what(), "", ui::Icon::Error);
    }
}

void PreviewWindow::saveTo(const QString& path)
{
    QFileInfo info(path);
    // Any suffix other than png (in any case), or no suffix, writes a PDF.
    if (info.suffix().compare("png", Qt::CaseInsensitive) != 0) {
        writePdf(doc_, path.toStdString());
        return;
    }
    // A single page, or none, goes to the given path as page index 0.
    if (pageCount() <= 1) {
        writePng(doc_, 0, path.toStdString());
        return;
    }
    for (int i = 0; i < pageCount(); ++i) {
        // "rel.png" with 3 pages gives rel-1.png, rel-2.png and rel-3.png in the same folder, and
        // rel.png itself is not written; completeBaseName keeps inner dots, so "a.b.png" gives
        // "a.b-1.png".
        QString numbered = info.dir().filePath(QStringLiteral("%1-%2.png").arg(info.completeBaseName()).arg(i + 1));
        writePng(doc_, i, numbered.toStdString());
    }
}

void installPreview()
{
    // Each call builds a new window and blocks in exec until it closes.
    ui::previewHook() = [](const Document& doc) {
        PreviewWindow window(doc, ui::dialogOwner());
        window.exec();
    };
}

}  // namespace report
