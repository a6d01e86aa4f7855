/*
 * Builds the wait window from its stored layout, paints its background and corner pictures in
 * code, and ties the wait cursor to visibility. showEvent calls FormShow, which sets the cursor
 * and cursorSet_, and hideEvent calls FormHide, which resets both. FormShow reads the global
 * frmAguardeVista to choose progress mode, and FormDestroy, called last by the destructor, clears
 * it.
 */
#include "app/UAguardeVista.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScreen>

#include "platform/ui/Dialogs.h"
#include "ui_UAguardeVista.h"

TfrmAguardeVista* frmAguardeVista = nullptr;

TfrmAguardeVista::TfrmAguardeVista(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint),
      ui_(std::make_unique<Ui::TfrmAguardeVista>())
{
    ui_->setupUi(this);
    setObjectName("frmAguardeVista");
    // Public aliases for the generated layout's widgets, so that callers can reach them directly.
    Img = ui_->Img;
    lblCaption = ui_->lblCaption;
    Lmens1 = ui_->Lmens1;
    Image1 = ui_->Image1;
    Progress = ui_->Progress;

    // The fixed size matches the 400×100 background picture.
    setFixedSize(400, 100);
    QPalette p = palette();
    p.setColor(QPalette::Window, clMoneyGreen());
    setPalette(p);
    setAutoFillBackground(true);

    QFont caption = lblCaption->font();
    caption.setPixelSize(16);
    lblCaption->setFont(caption);
    QFont line = Lmens1->font();
    line.setPixelSize(11);
    Lmens1->setFont(line);
    // The bar stays hidden until FormShow decides on progress mode.
    Progress->setVisible(false);
    Img->setPixmap(backgroundPicture());
    Image1->setPixmap(cornerPicture());

    // Centres the window on the primary screen's available area; without a screen it stays where
    // it is.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmAguardeVista::~TfrmAguardeVista()
{
    hide();
    if (cursorSet_) FormHide();  // shown without its hide event
    FormDestroy();
}

QColor TfrmAguardeVista::clMoneyGreen()
{
    return QColor(192, 220, 192);
}

void TfrmAguardeVista::FormShow()
{
    ui::dialogs().setCursor(ui::Cursor::SqlWait);
    cursorSet_ = true;
    // The global is asked, not this instance: the form is created into it.
    if (frmAguardeVista && frmAguardeVista->Tag == 99) {
        // A maximum of 0 or 1 keeps the bar hidden even in progress mode.
        Progress->setVisible(Progress->maximum() > 1);
        lblCaption->setText("Aguarde...");
    } else {
        Progress->setVisible(false);
    }
    // The caller goes on working without returning to the event loop: paint now.
    QCoreApplication::processEvents();
}

void TfrmAguardeVista::FormHide()
{
    // The default cursor, whatever shape was set before the form showed.
    cursorSet_ = false;
    ui::dialogs().setCursor(ui::Cursor::Default);
}

void TfrmAguardeVista::FormClose()
{
    hide();
}

void TfrmAguardeVista::FormDestroy()
{
    if (frmAguardeVista) frmAguardeVista = nullptr;
}

void TfrmAguardeVista::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TfrmAguardeVista::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    FormHide();
}

void TfrmAguardeVista::closeEvent(QCloseEvent* event)
{
    FormClose();
    // Ignoring the event keeps the widget alive; only FormClose's hide takes effect.
    event->ignore();
}

QPixmap TfrmAguardeVista::backgroundPicture()
{
    QPixmap pix(400, 100);
    QPainter g(&pix);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fade(0, 0, 0, 100);
    fade.setColorAt(0, QColor(222, 238, 222));
    fade.setColorAt(1, clMoneyGreen());
    g.fillRect(pix.rect(), fade);
    // A thin frame, since the window has no border of its own.
    g.setPen(QPen(QColor(90, 130, 90), 2));
    g.setBrush(Qt::NoBrush);
    // The frame is inset by 1 so that the 2-pixel pen stays inside the 400×100 picture.
    g.drawRect(QRectF(1, 1, 398, 98));
    // Faint ledger lines behind the texts.
    g.setPen(QPen(QColor(170, 200, 170), 1));
    // Seven lines, at y = 20, 32, … 92.
    for (int y = 20; y < 96; y += 12) g.drawLine(84, y, 392, y);
    return pix;
}

QPixmap TfrmAguardeVista::cornerPicture()
{
    // An hourglass over a database cylinder.
    QPixmap pix(76, 77);
    // The picture is transparent so that the background shows around the drawing.
    pix.fill(Qt::transparent);
    QPainter g(&pix);
    g.setRenderHint(QPainter::Antialiasing);

    const QColor disk(70, 110, 160), diskTop(120, 160, 210);
    // The disks are drawn bottom first (top 58, then 48, then 38) so that each upper disk covers
    // the one below.
    for (int i = 2; i >= 0; --i) {
        const qreal top = 38 + i * 10;
        g.setPen(QPen(QColor(40, 60, 90), 1));
        g.setBrush(disk);
        g.drawRect(QRectF(10, top + 4, 40, 10));
        g.drawEllipse(QRectF(10, top + 9, 40, 10));
        g.setPen(Qt::NoPen);
        // A fill without a pen, just inside the side rectangle, hides that rectangle's top and
        // bottom edges and the bottom ellipse's upper arc, leaving only the outer outline.
        g.drawRect(QRectF(10.5, top + 4, 39, 10));
        g.setPen(QPen(QColor(40, 60, 90), 1));
        g.setBrush(diskTop);
        g.drawEllipse(QRectF(10, top, 40, 10));
    }

    // The glass is symmetric about x = 54, with its neck at y = 32 between x = 52 and x = 56.
    QPainterPath glass;
    glass.moveTo(40, 6);
    glass.lineTo(68, 6);
    glass.cubicTo(68, 22, 56, 26, 56, 32);
    glass.cubicTo(56, 38, 68, 42, 68, 58);
    glass.lineTo(40, 58);
    glass.cubicTo(40, 42, 52, 38, 52, 32);
    glass.cubicTo(52, 26, 40, 22, 40, 6);
    glass.closeSubpath();
    g.setPen(QPen(QColor(60, 60, 60), 1.5));
    g.setBrush(QColor(235, 245, 255, 230));
    g.drawPath(glass);
    QPainterPath sand;
    sand.moveTo(45, 56);
    sand.lineTo(63, 56);
    sand.quadTo(54, 44, 54, 38);
    sand.quadTo(54, 44, 45, 56);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(215, 170, 60));
    g.drawPath(sand);
    // The caps at y = 5 and y = 59 sit just outside the glass, whose ends are at 6 and 58.
    g.setPen(QPen(QColor(120, 80, 30), 3, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(36, 5), QPointF(72, 5));
    g.drawLine(QPointF(36, 59), QPointF(72, 59));
    return pix;
}
