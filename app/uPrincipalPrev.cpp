/*
 * The program's main window. Its constructor takes the designer's widgets, sets up the two report
 * lists and four status panels, paints its pictures with QPainter and covers the screen.
 * FormCreate checks the launcher parameter, connects the database and fills the status bar from
 * the client table. It also loads the focus colour and hides the page tabs. FormShow, run from
 * non-spontaneous show events, sets the title and user and works out the admin flag. Both use the
 * data modules DM and dmPrev, which must exist by then. The group bar buttons bring the bimonthly
 * or annual page forward, and the menu items open modal forms. LANCA_PLANO creates the plan tables
 * when they are missing.
 */
#include "app/uPrincipalPrev.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

#include "app/BaseDados.h"
#include "app/ConfigPaths.h"
#include "app/UAguardeVista.h"
#include "app/UCADGERAL.h"
#include "app/Ulocalizabalco.h"
#include "app/udmPrev.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/db/Transaction.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/FitToText.h"
#include "platform/ui/Dialogs.h"
#include "ui_uPrincipalPrev.h"

// The destructor clears this pointer only while it still points at the window being destroyed.
TPrincipalPrev* PrincipalPrev = nullptr;

namespace {

// The launcher's access code, compared exactly.
const std::string kCodigoAcesso = "zv";

const std::string kMsgModuloPrincipal = "Este programa só pode ser executado pelo Módulo Principal !";
const std::string kMsgSemInstituto =
    "Não foram Encontradas Entidades do tipo \"INSTITUTO OU FUNDO DE PREVIDÊNCIA!. Verifique no cadastro de "
    "entidades se o tipo da entidade está configurado corretamente!";

// A panel of the status bar: the start of its text, with an ellipsis where the panel is too narrow for the
// whole, which the panel's tooltip shows.
class StatusPanel : public QLabel {
public:
    using QLabel::QLabel;
    // Callers set text through this method, not setText, so that the full text survives. The panel
    // can then show more of it when it widens.
    void setWholeText(const QString& text)
    {
        whole_ = text;
        setToolTip(text);
        elide();
    }

protected:
    // A new width fits more or less of the text. Eliding runs after the base class has updated the
    // contents rectangle.
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        elide();
    }
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        // A font change changes the pixel width of the same text, so the elided part must be
        // worked out again.
        if (event->type() == QEvent::FontChange) elide();
    }

private:
    void elide()
    {
        // The margin is taken off both sides. The floor at 0 keeps a panel narrower than its
        // margins from passing a negative width.
        const int room = std::max(0, contentsRect().width() - 2 * margin());
        const QString shown = fontMetrics().elidedText(whole_, Qt::ElideRight, room);
        // The text is set only when the elided result differs, so a resize that fits the same
        // characters leaves the label as it is.
        if (shown != text()) setText(shown);
    }

    // The full text. text() holds the possibly elided one that is shown, which is what PanelText
    // returns.
    QString whole_;
};

// Focus colour when "corfoco.ini" has no key `cor`.
const char* const kCorFocoPadrao = "12615680";

// The module's own plan of accounts and its links to expense, revenue and funding-source codes.
const std::vector<const char*> kTabelasPlano = {
    "CREATE TABLE CONPLA_PR (BALCO VARCHAR(15) NOT NULL, TITCO VARCHAR(80), CRED DOUBLE PRECISION, "
    "DEBIT DOUBLE PRECISION, SALDO DOUBLE PRECISION, D_C VARCHAR(1), TIPO VARCHAR(1), "
    "CONSTRAINT PK_CONPLA_PR PRIMARY KEY (BALCO))",
    "CREATE TABLE CONPLA_PR_DESCON (BALCO VARCHAR(15) NOT NULL, CODDE VARCHAR(30) NOT NULL, "
    "CONSTRAINT PK_CONPLA_PR_DESCON PRIMARY KEY (BALCO, CODDE), "
    "CONSTRAINT FK_CONPLA_PR_DESCON FOREIGN KEY (BALCO) REFERENCES CONPLA_PR (BALCO) "
    "ON UPDATE CASCADE ON DELETE CASCADE)",
    "CREATE TABLE CONPLA_PR_DESDIS (BALCO VARCHAR(15) NOT NULL, FICHA INTEGER NOT NULL, "
    "CONSTRAINT PK_CONPLA_PR_DESDIS PRIMARY KEY (BALCO, FICHA), "
    "CONSTRAINT FK_CONPLA_PR_DESDIS FOREIGN KEY (BALCO) REFERENCES CONPLA_PR (BALCO) "
    "ON UPDATE CASCADE ON DELETE CASCADE)",
    "CREATE TABLE CONPLA_PR_RECDIS (BALCO VARCHAR(15) NOT NULL, CODRE VARCHAR(30) NOT NULL, "
    "CONSTRAINT PK_CONPLA_PR_RECDIS PRIMARY KEY (BALCO, CODRE), "
    "CONSTRAINT FK_CONPLA_PR_RECDIS FOREIGN KEY (BALCO) REFERENCES CONPLA_PR (BALCO) "
    "ON UPDATE CASCADE ON DELETE CASCADE)",
    "CREATE TABLE CONPLA_PR_VINCODIGO (BALCO VARCHAR(15) NOT NULL, VINGRUPO VARCHAR(10) NOT NULL, "
    "VINCODIGO VARCHAR(20) NOT NULL, CONSTRAINT PK_CONPLA_PR_VINCODIGO PRIMARY KEY (BALCO, VINGRUPO, VINCODIGO), "
    "CONSTRAINT FK_CONPLA_PR_VINCODIGO FOREIGN KEY (BALCO) REFERENCES CONPLA_PR (BALCO) "
    "ON UPDATE CASCADE ON DELETE CASCADE)",
};

// The message is shown first and then termination is requested. FormCreate returns right after
// calling this.
void recusaAcesso()
{
    ui::showMessage(kMsgModuloPrincipal, "Atenção", ui::Icon::Error);
    ui::application().Terminate();
}

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// Date and time in the default format of the Brazilian settings; the time is left out at midnight.
std::string DateTimeToStr(const QDateTime& t)
{
    // A time of exactly 00:00:00 gives the date alone. Any other time adds a blank and hh:mm:ss.
    QString s = t.date().toString("dd/MM/yyyy");
    if (t.time() != QTime(0, 0)) s += " " + t.time().toString("hh:mm:ss");
    return s.toStdString();
}

// Single quotes doubled, the whole in single quotes.
std::string QuotedStr(const std::string& s)
{
    // Example: d'agua becomes 'd''agua', so the text stays one SQL string literal.
    std::string quoted = "'";
    quoted += text::replaceAll(s, "'", "''");
    quoted += '\'';
    return quoted;
}

// Closes a scratch query when the block ends, also on error.
class ClosesQuery {
public:
    explicit ClosesQuery(db::Query& q) : q_(q) {}
    // The query is closed however the block is left, so the shared qratualiza is not left open
    // after an exception.
    ~ClosesQuery() { q_.close(); }
    ClosesQuery(const ClosesQuery&) = delete;
    ClosesQuery& operator=(const ClosesQuery&) = delete;

private:
    db::Query& q_;
};

// ---- pictures ----

const QColor kTeal(0, 128, 128);
const QColor kDarkTeal(0, 80, 80);

QPixmap transparentPixmap(int w, int h)
{
    QPixmap p(w, h);
    // Only what the painter draws covers the widget behind the picture.
    p.fill(Qt::transparent);
    return p;
}

// A sheet of paper with a folded corner and a few lines of text.
void drawPage(QPainter& g, const QRectF& r, const QColor& lines)
{
    // The fold is 30% of the width, 3 px on drawItemIcon's 10-px page. The outline cuts that
    // corner on a diagonal, and the triangle is filled grey over it.
    const qreal fold = r.width() * 0.3;
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    g.setPen(QPen(QColor(90, 90, 90), 1));
    g.setBrush(Qt::white);
    g.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    g.setBrush(QColor(215, 215, 215));
    g.drawPath(corner);
    g.setPen(QPen(lines, 1));
    // Text lines start 2 px below the fold and repeat every 2.5 px while they stay more than 1 px
    // above the bottom edge.
    for (qreal y = r.top() + fold + 2; y < r.bottom() - 1; y += 2.5)
        g.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

QPixmap drawItemIcon()
{
    QPixmap p = transparentPixmap(16, 16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // The page fills the left 10×13 px. The lens is drawn after it, so it overlaps the page's
    // lower right.
    drawPage(g, QRectF(1.5, 0.5, 10, 13), QColor(150, 170, 200));
    // magnifying glass over the lower right corner
    g.setPen(QPen(QColor(60, 60, 60), 2, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(12.2, 12.2), QPointF(15, 15));
    g.setPen(QPen(QColor(40, 40, 40), 1.3));
    g.setBrush(QColor(170, 215, 250, 220));
    g.drawEllipse(QPointF(9.5, 9.5), 3.6, 3.6);
    return p;
}

QPixmap drawCheckMark()
{
    QPixmap p = transparentPixmap(16, 16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath tick;
    tick.moveTo(2.5, 8.5);
    tick.lineTo(6.5, 12.5);
    tick.lineTo(13.5, 3.5);
    // The same path is stroked twice, first wide and dark, then narrow and bright, so the bright
    // tick has a dark outline.
    g.setPen(QPen(QColor(0, 90, 0), 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawPath(tick);
    g.setPen(QPen(QColor(40, 190, 40), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawPath(tick);
    return p;
}

// Glyph of "BIMESTRAIS": a calendar leaf showing two months.
QPixmap drawCalendarGlyph()
{
    QPixmap p = transparentPixmap(32, 32);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QRectF r(3.5, 5.5, 25, 24);
    g.setPen(QPen(QColor(70, 70, 70), 1));
    g.setBrush(Qt::white);
    g.drawRoundedRect(r, 2, 2);
    g.setBrush(QColor(200, 40, 40));
    g.drawRoundedRect(QRectF(3.5, 5.5, 25, 7), 2, 2);
    g.setPen(QPen(QColor(60, 60, 60), 2, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(10, 3), QPointF(10, 8));
    g.drawLine(QPointF(22, 3), QPointF(22, 8));
    g.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            // In the 3×4 grid, the four cells of rows 0-1 and columns 0-1 are teal and the other
            // eight are grey.
            g.setBrush(col < 2 && row < 2 ? kTeal : QColor(180, 180, 180));
            g.drawRect(QRectF(6.5 + col * 5.3, 15 + row * 4.6, 3.6, 3.2));
        }
    return p;
}

// Glyph of "ANUAIS": a bound ledger with a bar chart.
QPixmap drawLedgerGlyph()
{
    QPixmap p = transparentPixmap(32, 32);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(40, 40, 90), 1));
    g.setBrush(QColor(40, 70, 150));
    g.drawRoundedRect(QRectF(5.5, 2.5, 22, 27), 2, 2);
    g.setBrush(Qt::white);
    g.drawRect(QRectF(9.5, 6.5, 15, 19));
    g.setPen(Qt::NoPen);
    const qreal heights[] = {6, 10, 8, 14};
    const QColor bars[] = {QColor(230, 150, 30), kTeal, QColor(200, 40, 40), QColor(40, 150, 40)};
    for (int i = 0; i < 4; ++i) {
        g.setBrush(bars[i]);
        // Bars stand on y = 24 and rise by their height. With heights 6, 10, 8 and 14 the tops are
        // at 18, 14, 16 and 10. Each bar starts 3.3 px right of the previous one.
        g.drawRect(QRectF(11 + i * 3.3, 24 - heights[i], 2.4, heights[i]));
    }
    return p;
}

// Glyph of "Sair": an open door with an arrow leaving it.
QPixmap drawExitGlyph()
{
    QPixmap p = transparentPixmap(32, 32);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(200, 200, 200), 1.5));
    g.setBrush(Qt::NoBrush);
    g.drawRect(QRectF(4.5, 3.5, 15, 25));
    // The door's left edge lies on the frame and its right edge is moved inward and slanted, so it
    // is drawn as swung open.
    QPolygonF door({QPointF(4.5, 3.5), QPointF(13, 6.5), QPointF(13, 31), QPointF(4.5, 28.5)});
    g.setBrush(QColor(150, 90, 40));
    g.drawPolygon(door);
    g.setBrush(QColor(240, 200, 60));
    g.setPen(Qt::NoPen);
    g.drawEllipse(QPointF(11, 18), 1.2, 1.2);
    QPolygonF arrow({QPointF(17, 14), QPointF(24, 14), QPointF(24, 10), QPointF(30.5, 16.5), QPointF(24, 23),
                     QPointF(24, 19), QPointF(17, 19)});
    g.setBrush(QColor(230, 60, 50));
    g.setPen(QPen(Qt::white, 1));
    g.drawPolygon(arrow);
    return p;
}

// The program's banner: a public building on a teal medallion and the program's name.
QPixmap drawBanner()
{
    // The horizontal gradient fills every pixel, so the pixmap needs no transparent fill first.
    const int w = 593, h = 68;
    QPixmap p(w, h);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient bg(0, 0, w, 0);
    bg.setColorAt(0, kDarkTeal);
    bg.setColorAt(0.55, QColor(0, 30, 30));
    bg.setColorAt(1, Qt::black);
    g.fillRect(p.rect(), bg);

    // medallion
    QRadialGradient disc(QPointF(36, 30), 32);
    disc.setColorAt(0, QColor(90, 200, 200));
    disc.setColorAt(1, kTeal);
    g.setPen(QPen(QColor(220, 240, 240), 2));
    g.setBrush(disc);
    // The gradient's centre (36,30) sits up and left of the disc's centre (38,34), which puts the
    // lighter tone toward the upper left.
    g.drawEllipse(QPointF(38, 34), 28, 28);
    // building: pediment, columns, base
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    g.drawPolygon(QPolygonF({QPointF(20, 26), QPointF(38, 15), QPointF(56, 26)}));
    g.drawRect(QRectF(21, 27, 34, 3));
    // Four columns, 4 px wide and 8 px apart, span x 24 to 52 between the entablature ending at y
    // 30 and the base starting at y 46.
    for (int i = 0; i < 4; ++i) g.drawRect(QRectF(24 + i * 8, 31, 4, 14));
    g.drawRect(QRectF(19, 46, 38, 4));

    QFont title("DejaVu Sans", 19, QFont::Bold);
    g.setFont(title);
    g.setPen(Qt::white);
    g.drawText(QRectF(78, 6, w - 80, 32), Qt::AlignLeft | Qt::AlignVCenter, "Prestação de Contas");
    QFont sub("DejaVu Sans", 11);
    sub.setItalic(true);
    g.setFont(sub);
    g.setPen(QColor(140, 225, 225));
    g.drawText(QRectF(80, 38, w - 80, 22), Qt::AlignLeft | Qt::AlignVCenter,
               "Previdência Social  •  Regime Próprio (RPPS)");
    g.setPen(QPen(QColor(0, 160, 160), 2));
    // The rule runs from x 80 to 360 at y 38, the top edge of the subtitle's rectangle, under the
    // title.
    g.drawLine(QPointF(80, 38), QPointF(360, 38));
    return p;
}

}  // namespace

// ---- the main window ----

TPrincipalPrev::TPrincipalPrev(QWidget* parent)
    : QMainWindow(parent),
      EvFocusColor1(this),
      qrCliente(DM ? &DM->Conexao : nullptr, "qrCliente"),
      ui_(new Ui::TPrincipalPrev)
{
    // The designer's widgets are copied into the public members so that other code reaches them
    // through the window.
    ui_->setupUi(this);
    setObjectName("PrincipalPrev");
    pBase = ui_->pBase;
    Panel5 = ui_->Panel5;
    Image1 = ui_->Image1;
    LBLENTIDADE = ui_->LBLENTIDADE;
    BtnFechar = ui_->BtnFechar;
    RzMenu = ui_->RzMenu;
    RzGroup2 = ui_->RzGroup2;
    spBIMESTRAIS = ui_->spBIMESTRAIS;
    RzGroup1 = ui_->RzGroup1;
    spANUAIS = ui_->spANUAIS;
    PageMain = ui_->PageMain;
    TabINICIO = ui_->TabINICIO;
    TabBIMESTRAL = ui_->TabBIMESTRAL;
    TabANUAL = ui_->TabANUAL;
    Label2 = ui_->Label2;
    cbBim = ui_->cbBim;
    lstBIMESTRAIS = ui_->lstBIMESTRAIS;
    LabelFinalizacao = ui_->LabelFinalizacao;
    lstANUAIS = ui_->lstANUAIS;
    StatusBar1 = ui_->StatusBar1;
    MainMenu1 = ui_->MainMenu1;
    PlanodeContas1 = ui_->PlanodeContas1;
    DadosGerais1 = ui_->DadosGerais1;
    PlanodeContas2 = ui_->PlanodeContas2;
    MenuVinculo = ui_->MenuVinculo;
    Relacionamentos1 = ui_->Relacionamentos1;
    Inicializao1 = ui_->Inicializao1;
    Sair1 = ui_->Sair1;

    Inicializao1->menuAction()->setVisible(false);
    // Index -1 leaves no bimester chosen at start.
    cbBim->setCurrentIndex(-1);
    ui::dropListBelow(*cbBim);
    PageMain->setCurrentWidget(TabINICIO);

    // Column 0 is 100 px in the bimonthly list and 165 px in the annual one, and column 1 is 500
    // px in both. The icon size of 32×16 fits the state image plus item icon that SetStateIndex
    // builds.
    const std::pair<QTreeWidget*, int> lists[] = {{lstBIMESTRAIS, 100}, {lstANUAIS, 165}};
    for (auto [list, first] : lists) {
        list->header()->setSectionsClickable(false);
        list->header()->setStretchLastSection(false);
        list->header()->resizeSection(0, first);
        list->header()->resizeSection(1, 500);
        list->setIconSize(QSize(32, 16));
        list->viewport()->setCursor(Qt::PointingHandCursor);
        // Mouse releases on the list area reach eventFilter, which runs the item click handlers.
        list->viewport()->installEventFilter(this);
        // State -1 gives every item an empty slot where the check mark would go, with the item
        // icon beside it.
        for (int i = 0; i < list->topLevelItemCount(); ++i) SetStateIndex(list->topLevelItem(i), -1);
    }

    const int widths[] = {139, 260, 110, 20};
    for (size_t i = 0; i < Panels.size(); ++i) {
        auto* panel = new StatusPanel(StatusBar1);
        panel->setObjectName(QString("Panel%1").arg(i));
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Every panel but the last has a fixed width. The last gets its width as a minimum and
        // stretch 1, so it takes the rest of the bar.
        if (i + 1 < Panels.size())
            panel->setFixedWidth(widths[i]);
        else
            panel->setMinimumWidth(widths[i]);
        StatusBar1->addWidget(panel, i + 1 < Panels.size() ? 0 : 1);
        Panels[i] = panel;
    }

    // Only the SQL is set here; FormShow opens and closes the query.
    qrCliente.setSql("SELECT * FROM CADCLI");
    // The focused control's font of the stored layout.
    QFont realce("MS Sans Serif");
    realce.setPixelSize(11);
    EvFocusColor1.SetFont(TFont{realce, ColorToQColor(clWindowText)});
    // The stored widths fit the layout's own font: where the font in use needs more, the texts get it.
    ui::fitComboBoxToItems(*cbBim, {realce});
    for (QTreeWidget* list : {lstBIMESTRAIS, lstANUAIS})
        for (int column : {0, 1}) ui::fitColumnToItems(*list, column);
    drawPictures();
    // The window takes the screen even where the screen is narrower than the header (the header is then
    // cut); where the window system does not maximise (no window manager), it still covers the screen.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    if (const QScreen* s = screen()) setGeometry(s->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    wire();
}

TPrincipalPrev::~TPrincipalPrev()
{
    // Another window of this class that was assigned to the global later keeps its pointer.
    if (PrincipalPrev == this) PrincipalPrev = nullptr;
}

void TPrincipalPrev::wire()
{
    connect(spBIMESTRAIS, &QToolButton::clicked, this, ui::guarded([this] { spBIMESTRAISClick(); }));
    connect(spANUAIS, &QToolButton::clicked, this, ui::guarded([this] { spANUAISClick(); }));
    connect(BtnFechar, &QToolButton::clicked, this, ui::guarded([this] { BtnFecharClick(); }));
    connect(DadosGerais1, &QAction::triggered, this, ui::guarded([this] { DadosGerais1Click(); }));
    connect(PlanodeContas2, &QAction::triggered, this, ui::guarded([this] { PlanodeContas2Click(); }));
    connect(Relacionamentos1, &QAction::triggered, this, ui::guarded([this] { Relacionamentos1Click(); }));
    connect(Sair1, &QAction::triggered, this, ui::guarded([this] { Sair1Click(); }));
}

void TPrincipalPrev::drawPictures()
{
    Image1->setPixmap(drawBanner());
    BtnFechar->setIcon(QIcon(drawExitGlyph()));
    spBIMESTRAIS->setIcon(QIcon(drawCalendarGlyph()));
    spANUAIS->setIcon(QIcon(drawLedgerGlyph()));
}

QPixmap TPrincipalPrev::imgItem()
{
    // The function-local static is drawn once, on the first call, and that pixmap is returned on
    // every later call.
    static const QPixmap icon = drawItemIcon();
    return icon;
}

QPixmap TPrincipalPrev::imgState()
{
    static const QPixmap mark = drawCheckMark();
    return mark;
}

namespace {
// The item's state index is stored under this role, next to its icon, so StateIndex can read it
// back.
const int kStateRole = Qt::UserRole + 1;
}

void TPrincipalPrev::SetStateIndex(QTreeWidgetItem* Item, int StateIndex)
{
    // The state image stands left of the item's icon; its place is kept when there is none.
    QPixmap both = transparentPixmap(32, 16);
    {
        QPainter g(&both);
        // Only state 0 draws the check mark. Any other value, such as the -1 set by the
        // constructor, leaves the left 16 px transparent.
        if (StateIndex == 0) g.drawPixmap(0, 0, imgState());
        g.drawPixmap(16, 0, imgItem());
    }
    Item->setIcon(0, QIcon(both));
    Item->setData(0, kStateRole, StateIndex);
}

int TPrincipalPrev::StateIndex(const QTreeWidgetItem* Item)
{
    // An item whose state was never set reads 0, because an empty QVariant converts to 0.
    return Item->data(0, kStateRole).toInt();
}

void TPrincipalPrev::setPanel(int Index, const std::string& Text)
{
    // Index must lie from 0 to the panel count less one; it indexes Panels directly.
    static_cast<StatusPanel*>(Panels[static_cast<size_t>(Index)])->setWholeText(qs(Text));
}

std::string TPrincipalPrev::PanelText(int Index) const
{
    return Panels[static_cast<size_t>(Index)]->text().toStdString();
}

QMdiArea* TPrincipalPrev::mdiArea()
{
    // The MDI area is created inside the stacked MDIClientArea on the first call and brought to
    // the front on every call. spBIMESTRAISClick and spANUAISClick later bring PageMain back.
    if (!mdi_) {
        mdi_ = new QMdiArea(ui_->MDIClientArea);
        mdi_->setObjectName("MDIClient");
        ui_->MDIClientArea->addWidget(mdi_);
    }
    ui_->MDIClientArea->setCurrentWidget(mdi_);
    return mdi_;
}

void TPrincipalPrev::FormCreate()
{
    ui::Application& app = ui::application();
    // The first command-line parameter must equal kCodigoAcesso exactly. Otherwise the refusal is
    // shown and none of the setup below runs.
    if (app.ParamStr(1) != kCodigoAcesso) {
        recusaAcesso();
        return;
    }
    // The connection is opened before the queries below run through it.
    DM->Conexao.setConnected(true);

    db::Query& q = dmPrev->qratualiza;
    q.close();
    q.setSql("select * from cadcli");
    q.open();
    // Both values come from the first row of cadcli. Panel 1 is set again from qrCliente in
    // FormShow.
    setPanel(0, "Exercício " + q.fieldByName("mexer").asString());
    setPanel(1, q.fieldByName("clnt1").asString());
    q.close();

    const std::string corfoco = ProgramFolder() + "corfoco.ini";
    // The file is looked up ignoring case. Without the file the focus colour keeps EvFocusColor1's
    // own setting. With the file but no `cor` key, kCorFocoPadrao is used.
    if (ini::fileExistsIgnoringCase(corfoco)) {
        IniFile ini(ini::findFileIgnoringCase(corfoco));
        EvFocusColor1.SetColor(StrToInt(ini.readString("corfoco", "cor", kCorFocoPadrao)));
    }

    // From now on only the group bar's buttons bring a page forward.
    // Hiding the current tab would bring another page forward: the empty start page stays in front.
    for (int i = 0; i < PageMain->count(); ++i) PageMain->setTabVisible(i, false);
    PageMain->setCurrentWidget(TabINICIO);

    dmPrev->CRIA_PREV_RESPONSAVEL();
}

void TPrincipalPrev::FormShow()
{
    // An empty DESDIS filter only raises the warning; the window goes on.
    if (dmPrev->RETORNA_FILTRO("DESDIS").empty()) ui::showMessage(kMsgSemInstituto, "Vornix", ui::Icon::Warning);

    const std::string yuq = ProgramFolder() + "YUQ_QORV8.EXE";
    // The title is changed only when the executable is found, and it shows the file's last
    // modification time.
    if (ini::fileExistsIgnoringCase(yuq)) {
        QDateTime alterado = QFileInfo(qs(ini::findFileIgnoringCase(yuq))).lastModified();
        setWindowTitle(qs("Gerador de Arquivos - YUQ - Atualizado dia " + DateTimeToStr(alterado) + "   " +
                          "Versão : " + RETORNA_VERSAO()));
    }

    const ui::Application& app = ui::application();
    if (app.ParamStr(1) != kCodigoAcesso) recusaAcesso();

    // Parameters 3 to 6 are joined with single blanks and trimmed only at the ends, so an empty
    // middle parameter leaves two blanks inside.
    Usuario = text::trim(app.ParamStr(3) + " " + app.ParamStr(4) + " " + app.ParamStr(5) + " " + app.ParamStr(6));

    // UsuarioAdm starts true. It is cleared when SENHA has no row for the name, or when the LOGIN
    // read from the query has no '@'.
    UsuarioAdm = true;
    {
        db::Query& q = dmPrev->qratualiza;
        ClosesQuery closes(q);
        q.close();
        // QuotedStr doubles quotes in the name, so a name with an apostrophe still forms one
        // literal.
        q.setSql("SELECT LOGIN FROM SENHA WHERE NOME=" + QuotedStr(Usuario));
        q.open();
        if (q.isEmpty()) UsuarioAdm = false;
        if (q.fieldByName("LOGIN").asString().find('@') == std::string::npos) UsuarioAdm = false;
    }

    setPanel(2, "Versão : " + RETORNA_VERSAO());
    setPanel(3, "Usuário: " + Usuario);

    // The query is opened fresh and closed right after, so panel 1 shows clnt1 of the first row as
    // it is now.
    qrCliente.open();
    setPanel(1, qrCliente.fieldByName("clnt1").asString());
    qrCliente.close();
}

void TPrincipalPrev::spBIMESTRAISClick()
{
    // PageMain comes to the front of the stacked area, over the MDI area if mdiArea had put that
    // in front.
    ui_->MDIClientArea->setCurrentWidget(PageMain);
    PageMain->setVisible(true);
    PageMain->setCurrentWidget(TabBIMESTRAL);
    // Pending events are handled before returning, so the page switch is painted at once.
    QCoreApplication::processEvents();
}

void TPrincipalPrev::spANUAISClick()
{
    ui_->MDIClientArea->setCurrentWidget(PageMain);
    PageMain->setVisible(true);
    PageMain->setCurrentWidget(TabANUAL);
    int mes = 0;
    // VERIFICA_FINALIZACAO fills mes by reference. The month is shown only when the call returns
    // true.
    if (dmPrev->VERIFICA_FINALIZACAO(mes))
        LabelFinalizacao->setText(qs("Diario finalizado no mês " + std::to_string(mes) + " . "));
    else
        LabelFinalizacao->setText(qs("Diario não está finalizado! "));
    QCoreApplication::processEvents();
}

void TPrincipalPrev::DadosGerais1Click()
{
    // The unique_ptr deletes the form when showModal returns, even though the form also has this
    // window as parent.
    std::unique_ptr<Tfrmcadgeral> form(new Tfrmcadgeral(this));
    ui::dialogs().showModal(*form);
}

void TPrincipalPrev::PlanodeContas2Click()
{
    std::unique_ptr<Tfrmlocalizabalco> form(new Tfrmlocalizabalco(this));
    // The search form opens without its OK and Cancel buttons.
    form->btnok->setVisible(false);
    form->btncancel->setVisible(false);
    ui::dialogs().showModal(*form);
}

void TPrincipalPrev::Relacionamentos1Click() {}

void TPrincipalPrev::Sair1Click()
{
    ui::application().Terminate();
}

void TPrincipalPrev::BtnFecharClick()
{
    ui::application().Terminate();
}

void TPrincipalPrev::SpeedButton1Click()
{
    ui::application().Terminate();
}

void TPrincipalPrev::LANCA_PLANO()
{
    // Only CONPLA_PR is looked up in RDB$RELATIONS. When it exists, none of the five tables is
    // created, whichever of the others exist.
    db::Query existe(&DM->Conexao, "qrExiste");
    existe.setSql("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME='CONPLA_PR'");
    existe.open();
    const bool existente = !existe.isEmpty();
    existe.close();
    if (existente) return;

    // The wait form is freed when the block ends, also on error.
    frmAguardeVista = new TfrmAguardeVista();
    const std::unique_ptr<TfrmAguardeVista> aguarde(frmAguardeVista);
    aguarde->show();
    aguarde->lblCaption->setText("Criando Tabelas...");
    // The caption is painted at once, before the table creation blocks the loop.
    aguarde->repaint();
    db::Transaction transacao(DM->Conexao);
    try {
        // The statements run in list order inside one transaction. CONPLA_PR comes first because
        // the other four reference it through foreign keys.
        for (const char* sql : kTabelasPlano) transacao.execute(sql);
        transacao.commit();
    } catch (const std::exception& e) {
        // After a rollback none of the five tables remains. The error text is shown after the
        // prefix, then the exception is rethrown to the caller.
        transacao.rollback();
        ui::showMessage(std::string("O seguinte erro ocorreu:") + e.what(), "", ui::Icon::None);
        throw;
    }
}

void TPrincipalPrev::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for example when restoring the window.
    // Only those the application causes run FormShow.
    if (!event->spontaneous()) ui::guarded([this] { FormShow(); })();
}

void TPrincipalPrev::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the whole application. The close is accepted.
    ui::application().Terminate();
    event->accept();
}

bool TPrincipalPrev::eventFilter(QObject* watched, QEvent* event)
{
    // Only left-button releases count; other buttons and presses pass through untouched.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // A click on blank space leaves no item current, as the platform's list does.
        for (QTreeWidget* list : {lstBIMESTRAIS, lstANUAIS})
            if (watched == list->viewport() && !list->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
                list->setCurrentItem(nullptr);
        // The click handlers run after the current item has been cleared for a click on blank
        // space, so they see no current item then.
        if (watched == lstBIMESTRAIS->viewport()) ui::guarded([this] { lstBIMESTRAISClick(); })();
        if (watched == lstANUAIS->viewport()) ui::guarded([this] { lstANUAISClick(); })();
    }
    // The event is always passed on and never consumed here.
    return QMainWindow::eventFilter(watched, event);
}

std::string RETORNA_VERSAO()
{
    return PREV_VERSION_STRING;
}
