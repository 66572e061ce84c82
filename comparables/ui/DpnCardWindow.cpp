#include "DpnCardWindow.h"

#include "ComparablesCommands.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "DataModuleDPN.h"
#include "DepositClient.h"
#include "DpnCard.h"
#include "DpnClasses.h"
#include "DpnCodeLists.h"
#include "ILexikon.h"
#include "LocalStore.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXDoubleEdit.h"
#include "QXEditValues.h"
#include "QXFiles.h"
#include "QXImage.h"
#include "QXIntEdit.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXTextPage.h"
#include "QXSelection.h"
#include "QXStringEdit.h"
#include "volby.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace {

// The map link's picture, drawn as the other page pictures are: a framed white tile with a red
// map pin and "Mapa" underlined as a link.
QPixmap MapLinkPicture()
{
    QPixmap picture(89, 21);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x7f, 0x9d, 0xb9));
    p.drawRect(0, 0, 88, 20);
    // the pin: a round head over a point
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd0, 0x20, 0x20));
    const QPointF tip(14, 17);
    const QPolygonF pin({QPointF(9, 8), QPointF(19, 8), tip});
    p.drawPolygon(pin);
    p.drawEllipse(QPointF(14, 7.5), 5, 5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(14, 7.5), 2, 2);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setUnderline(true);
    p.setFont(font);
    p.setPen(QColor(0x06, 0x45, 0xad));
    p.drawText(QRect(24, 0, 62, 21), Qt::AlignVCenter | Qt::AlignLeft, ToQString("Mapa"_cz));
    return picture;
}

constexpr int kWidth = 918;
constexpr int kPanelWidth = 880;
constexpr int kCardRow = 24;
// the address panel's inner panel lies this far into it
constexpr int kInnerX = 9, kInnerY = 5;

template <class E> E *CardControl(QWidget *parent, const char *name, const char *item, int x, int y, int width)
{
    auto *e = new E(parent, item);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(x, y, width, 20);
    return e;
}

TQXSelection *CardSelection(QWidget *parent, const char *name, const char *item, int x, int y, int width, eIntType type,
                        const SelItem *table = nullptr)
{
    auto *s = CardControl<TQXSelection>(parent, name, item, x, y, width);
    s->IntType = type;
    if (table)
        s->SetParams(table);
    return s;
}

TQXIntEdit *IntEdit(QWidget *parent, const char *name, const char *item, int x, int y, int width, eIntType type)
{
    auto *e = CardControl<TQXIntEdit>(parent, name, item, x, y, width);
    e->IntType = type;
    e->allowedNaN = true;
    // codes and years, no amounts
    e->UseNrSeparator = false;
    return e;
}

TQXDoubleEdit *DoubleEdit(QWidget *parent, const char *name, const char *item, int x, int y, int width,
                          int decimals = 2)
{
    auto *e = CardControl<TQXDoubleEdit>(parent, name, item, x, y, width);
    e->DecimalPlaces = decimals;
    e->allowedNaN = true;
    return e;
}

// A bit of a set item; its text from the item's labels.
TQXCheckBox *BitBox(QWidget *parent, const char *item, int bit, int x, int y, int width, const char *text = nullptr)
{
    auto *c = new TQXCheckBox(parent, item);
    c->IntType = citDword;
    c->BitNr = bit;
    c->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(item)).arg(bit));
    if (!text)
        if (const TDpnBitSet *set = FindDpnBitSet(item); set && bit < set->Count)
            text = set->Labels[bit];
    c->setText(ToQString(text ? text : ""));
    c->setGeometry(x, y, width, 20);
    return c;
}

// An outer panel with the inner one a view disables, both of the same size.
TQXPanel *InnerPanel(TQXPanel *outer, const char *name, int x = 0, int y = 0, int width = 0, int height = 0)
{
    auto *inner = new TQXPanel(outer);
    inner->setObjectName(QString::fromLatin1(name));
    inner->BevelOuter = bvNone;
    inner->setGeometry(x, y, width ? width : outer->width() - x, height ? height : outer->height() - y);
    return inner;
}

TQXPanel *Outer(QWidget *parent, const char *name, int height)
{
    TQXPanel *p = FramePanel(parent, name, 0, kPanelWidth, height);
    p->BevelOuter = bvRaised;
    return p;
}

QLabel *Heading(QWidget *parent, const char *text, int x, int y)
{
    return FrameLabel(parent, text, x, y, 0, true);
}

void EnableAll(std::initializer_list<QWidget *> widgets, bool on)
{
    for (QWidget *w : widgets)
        if (w)
            w->setEnabled(on);
}

// A picture of the photo pages: stored as JPEG with the options' quality and resolution.
void SetUpPhoto(TQXImage *image)
{
    image->PictureWidth = 15;
    image->PictureHeight = 10;
    image->OnConvert = [](QImage &picture, TQXString &name, TQXImage *sender) {
        ConvertToJpegPicture(picture, name);
        if (TQXDataObject *program = GetOptionsGroup(OG_PROGRAM))
            sender->JpegQuality = program->GetByte("Kvalita JPEG");
    };
    image->OnGetPictureMatrix = [](TQXImage *, int32_t &dpi) {
        if (TQXDataObject *program = GetOptionsGroup(OG_PROGRAM); program && program->TestData("DPI"))
            dpi = program->GetWord("DPI");
    };
}

TQXImage *Picture(QWidget *parent, const char *name, const char *item, int x, int y, int width, int height)
{
    auto *image = new TQXImage(parent, item);
    image->setObjectName(QString::fromLatin1(name));
    image->setGeometry(x, y, width, height);
    image->OnImageEdit = [](TQXImage *sender) {
        if (const auto editor = *DpnPhotoEditor())
            editor(*sender);
    };
    return image;
}

}  // namespace

TQXSeam<bool (*)(TQXImage &image)> &DpnPhotoEditor()
{
    static TQXSeam<bool (*)(TQXImage &)> hook;
    return hook;
}

TQXSeam<std::function<bool(const std::string &url)>> &OpenDpnMapPage()
{
    static TQXSeam<std::function<bool(const std::string &)>> hook{[](const std::string &url) {
        return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
    }};
    return hook;
}

TFDBPorovTrhDetail::TFDBPorovTrhDetail(QWidget *parent) : TQXForm(parent)
{
    setObjectName(QStringLiteral("FDBPorovTrhDetail"));
    setWindowTitle(ToQString("Detailní informace o srovnatelné nemovitosti"_cz));
    resize(kWidth, 738);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QXPageControl1 = new TQXPageControl(this);
    QXPageControl1->setObjectName(QStringLiteral("QXPageControl1"));
    layout->addWidget(QXPageControl1, 1);

    // ---- page 0: the stacked panels --------------------------------------------------------
    ScrollBox = new TQXScrollBox(QXPageControl1);
    ScrollBox->setObjectName(QStringLiteral("QXScrollBox1"));
    auto *sheet = new QWidget(ScrollBox);
    sheet->setObjectName(QStringLiteral("ScrollContent"));
    ScrollBox->setWidget(sheet);
    ScrollBox->setWidgetResizable(false);
    // the panels are laid out to the page's width: they scroll only down
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QXPageControl1->addTab(ScrollBox, ToQString("Zatřídění"_cz));

    // classification
    QXPanel1 = Outer(sheet, "QXPanel1", 4 * kCardRow + 12);
    QXPanel19 = InnerPanel(QXPanel1, "QXPanel19", 2, 2, kPanelWidth - 4);
    int y = 6;
    FrameLabel(QXPanel19, "Typ nemovitosti:", 8, y + 2);
    TypNemovitostiSelection = CardSelection(QXPanel19, "TypNemovitostiSelection", "Typ nemovitosti", 180, y, 300,
                                        itDWord, DpnPropertyTypeSelItems(false));
    SchrankaLabel = FrameLabel(QXPanel19, "Schránka:"_cz, 520, y + 2);
    QXStringEdit6 = CardControl<TQXStringEdit>(QXPanel19, "QXStringEdit6", "Box name", 600, y, 250);
    QXStringEdit6->setEnabled(false);
    y += kCardRow;
    FrameLabel(QXPanel19, "Název nemovitosti:"_cz, 8, y + 2);
    QXStringEdit1 = CardControl<TQXStringEdit>(QXPanel19, "QXStringEdit1", "Nazev", 180, y, 670);
    y += kCardRow;
    FrameLabel(QXPanel19, "Typ obchodu:", 8, y + 2);
    TypObchoduSelection =
        CardSelection(QXPanel19, "TypObchoduSelection", "Typ obchodu", 180, y, 300, itDWord, DpnTradeKindSelItems());
    y += kCardRow;
    FrameLabel(QXPanel19, "Zdroj ceny:", 8, y + 2);
    ZdrojCenySelection =
        CardSelection(QXPanel19, "ZdrojCenySelection", "Zdroj ceny", 180, y, 300, itDWord, DpnPriceSourceSelItems());

    // address, with the main photograph at the right
    QXPanel2 = Outer(sheet, "QXPanel2", 232);
    QXPanel18 = InnerPanel(QXPanel2, "QXPanel18", kInnerX, kInnerY, kPanelWidth - 2 * kInnerX, 232 - 2 * kInnerY);
    y = 4;
    FrameLabel(QXPanel18, "Kraj:", 0, y + 2);
    KrajSelection = CardSelection(QXPanel18, "KrajSelection", "Region", 170, y, 300, itByte);
    y += kCardRow;
    FrameLabel(QXPanel18, "Okres:", 0, y + 2);
    OkresSelection = CardSelection(QXPanel18, "OkresSelection", "Okres", 170, y, 300, itByte);
    y += kCardRow;
    FrameLabel(QXPanel18, "Obec:", 0, y + 2);
    ObecSelection = CardSelection(QXPanel18, "ObecSelection", "Obec", 170, y, 300, itDWord);
    // a district's municipalities and a municipality's areas are long lists: in columns
    ObecSelection->MenuBreakCount = 30;
    y += kCardRow;
    FrameLabel(QXPanel18, "KU:", 0, y + 2);
    KUSelection = CardSelection(QXPanel18, "KUSelection", "KU", 170, y, 300, itDWord);
    KUSelection->MenuBreakCount = 40;
    y += kCardRow;
    FrameLabel(QXPanel18, "Kód katastrálního území:"_cz, 0, y + 2);
    QXIntEdit7 = IntEdit(QXPanel18, "QXIntEdit7", "Kód KU"_cz, 170, y, 100, itDWord);
    y += kCardRow + 4;
    Heading(QXPanel18, "Adresa nemovitosti", 0, y);
    y += 20;
    FrameLabel(QXPanel18, "Ulice:", 0, y + 2);
    QXStringEdit3 = CardControl<TQXStringEdit>(QXPanel18, "QXStringEdit3", "Nemovitost.Ulice", 170, y, 300);
    y += kCardRow;
    FrameLabel(QXPanel18, "č. p.:"_cz, 0, y + 2);
    QXStringEdit4 = CardControl<TQXStringEdit>(QXPanel18, "QXStringEdit4", "Nemovitost.CP", 170, y, 80);
    FrameLabel(QXPanel18, "č. o.:"_cz, 270, y + 2);
    QXStringEdit7 = CardControl<TQXStringEdit>(QXPanel18, "QXStringEdit7", "Nemovitost.CO", 310, y, 80);
    y = 194;
    GPSLabel = FrameLabel(QXPanel18, "GPS souřadnice:"_cz, 0, y + 2);
    QXStringEdit9 = CardControl<TQXStringEdit>(QXPanel18, "QXStringEdit9", "GPS", 170, y, 200);
    QXPanel27 = new TQXPanel(QXPanel18);
    QXPanel27->setObjectName(QStringLiteral("QXPanel27"));
    QXPanel27->BevelOuter = bvNone;
    QXPanel27->setGeometry(384, 194, 89, 21);
    Image1 = new QLabel(QXPanel27);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 89, 21);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(MapLinkPicture());
    // the link's place is the same whether the inner panel takes the mouse or (a view) not
    QXPanel27->setCursor(Qt::PointingHandCursor);
    QXPanel2->setCursor(Qt::ArrowCursor);
    QXImage8 = Picture(QXPanel18, "QXImage8", "Main foto", QXPanel18->width() - 335 - 4, 4, 335, 207);

    // prices
    QXPanel11 = Outer(sheet, "QXPanel11", 2 * kCardRow + 12);
    QXPanel15 = InnerPanel(QXPanel11, "QXPanel15", 2, 2, kPanelWidth - 4);
    y = 6;
    FrameLabel(QXPanel15, "Kupní cena:"_cz, 8, y + 2);
    DoubleEdit(QXPanel15, "QXDoubleEdit1", "Kupni cena", 180, y, 120, 0);
    FrameLabel(QXPanel15, "Kč"_cz, 305, y + 2);
    FrameLabel(QXPanel15, "Obvyklá cena:"_cz, 450, y + 2);
    DoubleEdit(QXPanel15, "QXDoubleEdit2", "Obvykla cena", 560, y, 120, 0);
    FrameLabel(QXPanel15, "Kč"_cz, 685, y + 2);
    y += kCardRow;
    FrameLabel(QXPanel15, "Cena ke dni:", 8, y + 2);
    QXStringEdit2 = CardControl<TQXStringEdit>(QXPanel15, "QXStringEdit2", "Datum zaznamu", 180, y, 120);

    // house data: technical description at the left, areas at the right
    constexpr int kHalf = kPanelWidth / 2;
    QXPanel24 = Outer(sheet, "QXPanel24", 8 * kCardRow + 12);
    QXPanel25 = InnerPanel(QXPanel24, "QXPanel25", 2, 2, kHalf - 2);
    QXPanel26 = InnerPanel(QXPanel24, "QXPanel26", kHalf, 2, kHalf - 2);
    y = 4;
    Heading(QXPanel25, "Technický popis"_cz, 8, y);
    Heading(QXPanel26, "Výměry"_cz, 8, y);
    y += kCardRow;
    FrameLabel(QXPanel25, "Vytápění:"_cz, 8, y + 2);
    QXSelection1 = CardSelection(QXPanel25, "QXSelection1", "Vytapeni", 170, y, 250, itDWord, DpnHeatingSelItems());
    FrameLabel(QXPanel26, "Obestavěný prostor:"_cz, 8, y + 2);
    DoubleEdit(QXPanel26, "QXDoubleEdit3", "OP", 270, y, 100);
    FrameLabel(QXPanel26, "m3", 375, y + 2);
    y += kCardRow;
    FrameLabel(QXPanel25, "Dispozice:", 8, y + 2);
    QXStringEdit8 = CardControl<TQXStringEdit>(QXPanel25, "QXStringEdit8", "Dispozice", 170, y, 250);
    FrameLabel(QXPanel26, "Zastavěná plocha 1. NP:"_cz, 8, y + 2);
    DoubleEdit(QXPanel26, "QXDoubleEdit9", "Zastavena plocha", 270, y, 100);
    FrameLabel(QXPanel26, "m2", 375, y + 2);
    y += kCardRow;
    FrameLabel(QXPanel25, "Rok výstavby:"_cz, 8, y + 2);
    IntEdit(QXPanel25, "QXIntEdit12", "Rok vystavby", 170, y, 80, itWord);
    FrameLabel(QXPanel26, "Výměra pozemku:"_cz, 8, y + 2);
    DoubleEdit(QXPanel26, "QXDoubleEdit10", "Vymera pozemku", 270, y, 100);
    FrameLabel(QXPanel26, "m2", 375, y + 2);
    y += kCardRow;
    FrameLabel(QXPanel25, "Technický stav stavby:"_cz, 8, y + 2);
    QXSelection2 =
        CardSelection(QXPanel25, "QXSelection2", "Technicky stav", 170, y, 250, itDWord, DpnTechnicalStateSelItems());
    FrameLabel(QXPanel26, "Podlahová plocha obytná / nebytová:"_cz, 8, y + 2);
    DoubleEdit(QXPanel26, "QXDoubleEdit11", "PP bytova", 250, y, 70);
    DoubleEdit(QXPanel26, "QXDoubleEdit12", "PP nebytova", 325, y, 70);
    FrameLabel(QXPanel26, "m2", 400, y + 2);
    y += kCardRow;
    FrameLabel(QXPanel25, "Počet garáží:"_cz, 8, y + 2);
    IntEdit(QXPanel25, "QXIntEdit13", "Pocet garazi", 170, y, 60, itDWord);
    FrameLabel(QXPanel26, "Počet podlaží podzemních / nadzemních:"_cz, 8, y + 2);
    IntEdit(QXPanel26, "QXIntEdit15", "Pocet PP", 255, y, 55, itDWord);
    IntEdit(QXPanel26, "QXIntEdit14", "Pocet NP", 315, y, 55, itDWord);
    y += kCardRow;
    FrameLabel(QXPanel25, "Konstrukce:", 8, y + 2);
    QXSelection3 =
        CardSelection(QXPanel25, "QXSelection3", "Konstrukce", 170, y, 250, itDWord, DpnConstructionSelItems());
    FrameLabel(QXPanel26, "Počet jednotek bytových / nebytových:"_cz, 8, y + 2);
    IntEdit(QXPanel26, "QXIntEdit16", "Pocet bytu", 255, y, 55, itDWord);
    IntEdit(QXPanel26, "QXIntEdit17", "Pocet nebytu", 315, y, 55, itDWord);
    y += kCardRow;
    FrameLabel(QXPanel25, "Opotřebení:"_cz, 8, y + 2);
    DoubleEdit(QXPanel25, "QXDoubleEdit4", "Opotrebeni", 170, y, 60)->MaxValue = 100;
    FrameLabel(QXPanel25, "%", 235, y + 2);
    FrameLabel(QXPanel26, "Započitatelná plocha:"_cz, 8, y + 2);
    DoubleEdit(QXPanel26, "QXDoubleEdit7", "Zapocitatelna plocha", 270, y, 100);
    FrameLabel(QXPanel26, "m2", 375, y + 2);

    // unit data
    QXPanel3 = Outer(sheet, "QXPanel3", 7 * kCardRow + 12);
    QXPanel13 = InnerPanel(QXPanel3, "QXPanel13", 2, 2, kHalf - 2);
    QXPanel14 = InnerPanel(QXPanel3, "QXPanel14", kHalf, 2, kHalf - 2);
    y = 4;
    Heading(QXPanel13, "Technický popis"_cz, 8, y);
    Heading(QXPanel14, "Výměry"_cz, 8, y);
    y += kCardRow;
    FrameLabel(QXPanel13, "Vytápění:"_cz, 8, y + 2);
    VytapeniSelection = CardSelection(QXPanel13, "VytapeniSelection", "Vytapeni", 170, y, 250, itDWord, DpnHeatingSelItems());
    FrameLabel(QXPanel14, "Podlahová plocha:"_cz, 8, y + 2);
    DoubleEdit(QXPanel14, "QXDoubleEdit8", "Podlahova plocha", 270, y, 100);
    FrameLabel(QXPanel14, "m2", 375, y + 2);
    y += kCardRow;
    FrameLabel(QXPanel13, "Rok výstavby:"_cz, 8, y + 2);
    IntEdit(QXPanel13, "QXIntEdit1", "Rok vystavby", 170, y, 80, itWord);
    FrameLabel(QXPanel14, "Započitatelná plocha:"_cz, 8, y + 2);
    DoubleEdit(QXPanel14, "QXDoubleEdit5", "Zapocitatelna plocha", 270, y, 100);
    FrameLabel(QXPanel14, "m2", 375, y + 2);
    y += kCardRow;
    FrameLabel(QXPanel13, "Technický stav stavby:"_cz, 8, y + 2);
    StavStavbySelection = CardSelection(QXPanel13, "StavStavbySelection", "Technicky stav", 170, y, 250, itDWord,
                                    DpnTechnicalStateSelItems());
    FrameLabel(QXPanel14, "Počet podlaží podzemních / nadzemních:"_cz, 8, y + 2);
    IntEdit(QXPanel14, "QXIntEdit4", "Pocet PP", 255, y, 55, itDWord);
    IntEdit(QXPanel14, "QXIntEdit5", "Pocet NP", 315, y, 55, itDWord);
    y += kCardRow;
    FrameLabel(QXPanel13, "Konstrukce:", 8, y + 2);
    KonstrukceSelection =
        CardSelection(QXPanel13, "KonstrukceSelection", "Konstrukce", 170, y, 250, itDWord, DpnConstructionSelItems());
    FrameLabel(QXPanel14, "Dispozice:", 8, y + 2);
    QXStringEdit5 = CardControl<TQXStringEdit>(QXPanel14, "QXStringEdit5", "Dispozice", 270, y, 150);
    y += kCardRow;
    FrameLabel(QXPanel13, "Technický stav jednotky:"_cz, 8, y + 2);
    StavJednotkySelection = CardSelection(QXPanel13, "StavJednotkySelection", "Technicky stav jednotky", 170, y, 250,
                                      itDWord, DpnTechnicalStateSelItems());
    FrameLabel(QXPanel14, "Počet garáží:"_cz, 8, y + 2);
    IntEdit(QXPanel14, "QXIntEdit9", "Pocet garazi", 270, y, 60, itDWord);
    y += kCardRow;
    FrameLabel(QXPanel13, "Opotřebení:"_cz, 8, y + 2);
    DoubleEdit(QXPanel13, "QXDoubleEdit6", "Opotrebeni", 170, y, 60)->MaxValue = 100;
    FrameLabel(QXPanel13, "%", 235, y + 2);
    FrameLabel(QXPanel14, "Podlaží jednotky:"_cz, 8, y + 2);
    QXStringEdit10 = CardControl<TQXStringEdit>(QXPanel14, "QXStringEdit10", "Podlazi", 270, y, 100);

    // the reconstruction of a house and of a unit's building: the same six boxes, the year
    // edits beside labels whose items cross over (the stored records hold them so)
    auto reconstruction = [](TQXPanel *panel, int top, const char *caption, const char *wholeText,
                             TQXCheckBox *&whole, TQXCheckBox *&part,
                             TQXCheckBox *(&parts)[4], TQXStringEdit *&wholeYear, const char *wholeYearName,
                             TQXStringEdit *&partYear, const char *partYearName, const char *wholeName,
                             const char *partName) {
        FrameLabel(panel, caption, 8, top + 2);
        whole = BitBox(panel, "Rekonstrukce", 5, 170, top, 200, wholeText);
        whole->setObjectName(QString::fromLatin1(wholeName));
        part = BitBox(panel, "Rekonstrukce", 0, 380, top, 100);
        part->setObjectName(QString::fromLatin1(partName));
        for (int bit = 1; bit <= 4; ++bit)
            parts[bit - 1] = BitBox(panel, "Rekonstrukce", bit, 170 + (bit - 1) % 2 * 210, top + kCardRow * ((bit + 1) / 2),
                                    bit == 4 ? 260 : 200);
        const int years = top + 3 * kCardRow;
        FrameLabel(panel, "Poslední celková rekonstrukce v roce:"_cz, 8, years + 2);
        wholeYear = CardControl<TQXStringEdit>(panel, wholeYearName, "Rok dilci rekonstrukce", 260, years, 60);
        FrameLabel(panel, "Poslední dílčí rekonstrukce v roce:"_cz, 440, years + 2);
        partYear = CardControl<TQXStringEdit>(panel, partYearName, "Rok rekonstrukce", 680, years, 60);
    };
    QXPanel10 = Outer(sheet, "QXPanel10", 4 * kCardRow + 12);
    QXPanel23 = InnerPanel(QXPanel10, "QXPanel23", 2, 2, kPanelWidth - 4);
    reconstruction(QXPanel23, 6, "Rekonstrukce:", "celková rekonstrukce"_cz, QXCheckBox34, QXCheckBox35, HouseParts, QXStringEdit11,
                   "QXStringEdit11", QXStringEdit12, "QXStringEdit12", "QXCheckBox34", "QXCheckBox35");

    QXPanel12 = Outer(sheet, "QXPanel12", 7 * kCardRow + 12);
    QXPanel16 = InnerPanel(QXPanel12, "QXPanel16", 2, 2, kPanelWidth - 4);
    reconstruction(QXPanel16, 6, "Rekonstrukce stavby:", "celková"_cz, QXCheckBox1, QXCheckBox2, BuildingParts, QXStringEdit13,
                   "QXStringEdit13", QXStringEdit14, "QXStringEdit14", "QXCheckBox1", "QXCheckBox2");
    y = 6 + 4 * kCardRow;
    FrameLabel(QXPanel16, "Rekonstrukce jednotky:", 8, y + 2);
    BitBox(QXPanel16, "Rekonstrukce J", 6, 170, y, 200, "celková"_cz);
    QXCheckBox49 = BitBox(QXPanel16, "Rekonstrukce J", 0, 380, y, 100);
    QXCheckBox49->setObjectName(QStringLiteral("QXCheckBox49"));
    for (int bit = 1; bit <= 5; ++bit) {
        UnitParts[bit - 1] = BitBox(QXPanel16, "Rekonstrukce J", bit, 170 + (bit - 1) % 3 * 210,
                                    y + kCardRow * (1 + (bit - 1) / 3), 200);
        // as designed: these follow the unit's "dílčí" box
        UnitParts[bit - 1]->setEnabled(false);
    }

    // location
    QXPanel4 = Outer(sheet, "QXPanel4", 6 * kCardRow + 12);
    QXPanel17 = InnerPanel(QXPanel4, "QXPanel17", 2, 2, kPanelWidth - 4);
    y = 6;
    FrameLabel(QXPanel17, "Poloha v obci:", 8, y + 2);
    PolohaSelection =
        CardSelection(QXPanel17, "PolohaSelection", "Poloha v obci", 300, y, 300, itDWord, DpnPositionSelItems());
    y += kCardRow;
    FrameLabel(QXPanel17, "Okolí nemovitosti:"_cz, 8, y + 2);
    OkoliSelection =
        CardSelection(QXPanel17, "OkoliSelection", "Okoli nemovitosti", 300, y, 300, itDWord, DpnSurroundingsSelItems());
    y += kCardRow;
    FrameLabel(QXPanel17, "Přípojky:"_cz, 8, y + 2);
    for (int bit = 0; bit < 6; ++bit)
        BitBox(QXPanel17, "Pripojky", bit, 300 + bit % 3 * 150, y + bit / 3 * kCardRow, 150);
    y += 2 * kCardRow;
    FrameLabel(QXPanel17, "Dopravní dostupnost (do 10 minut pěšky):"_cz, 8, y + 2);
    for (int bit = 0; bit < 3; ++bit)
        BitBox(QXPanel17, "Druh dopravy", bit, 300 + bit * 150, y, 150);
    y += kCardRow;
    FrameLabel(QXPanel17, "Dopravní dostupnost (do 10 minut autem):"_cz, 8, y + 2);
    BitBox(QXPanel17, "Druh dopravy", 3, 300, y, 200);
    BitBox(QXPanel17, "Druh dopravy", 4, 510, y, 200);

    // ---- page 1: other structures and risks ---------------------------------------------
    auto *more = new QWidget(QXPageControl1);
    more->setObjectName(QStringLiteral("DalsiInformace"));
    QXPanel22 = FramePanel(more, "QXPanel22", 4, kPanelWidth, 6 * kCardRow + 8);
    FrameLabel(QXPanel22, "Ostatní stavby:"_cz, 8, 6, 0, true);
    for (int bit = 0; bit < 5; ++bit)
        BitBox(QXPanel22, "Ostatni stavby", bit, 20, 6 + (bit + 1) * kCardRow, 700);
    QXPanel21 = FramePanel(more, "QXPanel21", 12 + 6 * kCardRow + 8, kPanelWidth, 12 * kCardRow + 8);
    FrameLabel(QXPanel21, "Rizika:", 8, 6, 0, true);
    for (int bit = 0; bit < 11; ++bit)
        BitBox(QXPanel21, "Rizika", bit, 20, 6 + (bit + 1) * kCardRow, 800);
    QXPageControl1->addTab(more, ToQString("Další informace"_cz));

    // ---- pages 2 and 3: photographs --------------------------------------------------------
    auto *photos = new QWidget(QXPageControl1);
    photos->setObjectName(QStringLiteral("FotografieVerejne"));
    constexpr int kPhotoW = 290, kPhotoH = 200;
    QXPanel5 = FramePanel(photos, "QXPanel5", 4, kPanelWidth + 20, kPhotoH + 8);
    QXPanel7 = FramePanel(photos, "QXPanel7", 8 + kPhotoH + 8, kPanelWidth + 20, kPhotoH + 8);
    QXPanel6 = FramePanel(photos, "QXPanel6", 2 * (kPhotoH + 16), kPanelWidth + 20, kPhotoH + 8);
    static const char *const kPublic[6] = {"Foto 1", "Foto 2", "Foto 3", "Foto 4", "Foto 5", "Foto 6"};
    for (int i = 0; i < 6; ++i) {
        const std::string name = "QXImage" + std::to_string(i + 1);
        QXImage[i] = Picture(i < 3 ? QXPanel5 : QXPanel7, name.c_str(), kPublic[i], 4 + i % 3 * (kPhotoW + 8), 4,
                             kPhotoW, kPhotoH);
        QXImage[i]->installEventFilter(this);
    }
    QXImage7 = Picture(QXPanel6, "QXImage7", "Main foto", 4, 4, kPhotoW, kPhotoH);
    QXPageControl1->addTab(photos, ToQString("Fotografie (veřejné)"_cz));

    auto *privatePhotos = new QWidget(QXPageControl1);
    privatePhotos->setObjectName(QStringLiteral("FotografieSoukrome"));
    constexpr int kPrivateW = 430;
    static const char *const kPrivate[6] = {"Private 1", "Private 2", "Private 3",
                                            "Private 4", "Private 5", "Private 6"};
    TQXPanel **rows[3] = {&QXPanel28, &QXPanel29, &QXPanel30};
    for (int r = 0; r < 3; ++r) {
        const std::string panel = "QXPanel" + std::to_string(28 + r);
        *rows[r] = FramePanel(privatePhotos, panel.c_str(), 4 + r * (kPhotoH + 12), kPanelWidth + 20, kPhotoH + 8);
        for (int c = 0; c < 2; ++c) {
            const int i = 2 * r + c;
            const std::string name = "PrivateImage" + std::to_string(i + 1);
            Private[i] = Picture(*rows[r], name.c_str(), kPrivate[i], 4 + c * (kPrivateW + 12), 4, kPrivateW, kPhotoH);
        }
    }
    QXPageControl1->addTab(privatePhotos, ToQString("Fotografie (soukromé)"_cz));
    for (TQXImage *image : QXImage)
        SetUpPhoto(image);
    SetUpPhoto(QXImage7);
    for (TQXImage *image : Private)
        SetUpPhoto(image);

    // ---- pages 4 and 5: the texts ------------------------------------------------------------
    auto textPage = [this](const char *frameName, const char *item, TQXRichText *&text) -> QWidget * {
        QWidget *frame = nullptr;
        text = CreateTextEditor(this, QXPageControl1, item, frame);
        frame->setObjectName(QString::fromLatin1(frameName));
        return frame;
    };
    FTextEditorFrame1 = textPage("FTextEditorFrame1", "Popis", PopisText);
    QXPageControl1->addTab(FTextEditorFrame1, QStringLiteral("Popis"));
    FTextEditorFrame2 = textPage("FTextEditorFrame2", "Poznamky", PoznamkyText);
    QXPageControl1->addTab(FTextEditorFrame2, ToQString("Poznámky (netisknou se s kartou)"_cz));

    // ---- the button panel ----------------------------------------------------------------------
    AddPanel = FramePanel(this, "AddPanel", 0, kWidth, 44);
    AddPanel->setFixedHeight(44);
    Add2DBButton = new QPushButton(AddPanel);
    Add2DBButton->setObjectName(QStringLiteral("Add2DBButton"));
    Add2DBButton->setGeometry(252, 9, 450, 25);
#ifndef NDEBUG
    // a developer's shortcut: the new record straight into the deposit
    Button1 = new QPushButton(AddPanel);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(kWidth - 25 - 8, 9, 25, 25);
    connect(Button1, &QPushButton::clicked, this, &TFDBPorovTrhDetail::Button1Click);
#endif
    layout->addWidget(AddPanel);
    connect(Add2DBButton, &QPushButton::clicked, this, &TFDBPorovTrhDetail::Add2DBButtonClick);

    // ---- behaviour -----------------------------------------------------------------------------
    KrajSelection->OnSetParams = [this](TQXSelection *) { InstallPlaces(KrajSelection, FRegions, 0); };
    OkresSelection->OnSetParams = [this](TQXSelection *) { InstallPlaces(OkresSelection, FDistricts, 1); };
    ObecSelection->OnSetParams = [this](TQXSelection *) { InstallPlaces(ObecSelection, FMunicipalities, 2); };
    KUSelection->OnSetParams = [this](TQXSelection *) { InstallPlaces(KUSelection, FAreas, 3); };
    // a value only loaded runs nothing; the user's choice or the cascade's runs its step
    KrajSelection->OnChangeData = [this](TQXSelection *, int64_t, bool fromLoad) {
        if (!fromLoad)
            KrajSelectionChangeData();
    };
    OkresSelection->OnChangeData = [this](TQXSelection *, int64_t, bool fromLoad) {
        if (!fromLoad)
            OkresSelectionChangeData();
    };
    ObecSelection->OnChangeData = [this](TQXSelection *, int64_t, bool fromLoad) {
        if (!fromLoad)
            ObecSelectionChangeData();
    };
    KUSelection->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
        if (!fromLoad)
            KUSelectionChangeData(value);
    };
    QXIntEdit7->OnChangeData = [this](TQXIntEdit *, int64_t value, bool fromLoad) {
        QXIntEdit7ChangeData(value, fromLoad);
    };
    QXStringEdit1->OnChangeData = [this](TQXStringEdit *, const TQXString &value, bool) {
        if (TQXDataObject *d = GetData())
            d->SetString("Nemovitost.Nazev", value);
    };
    // the layout and the enabled states follow every value, the loaded one too
    TypNemovitostiSelection->OnChangeData = [this](TQXSelection *, int64_t, bool) {
        TypNemovitostiSelectionChangeData();
    };
    auto follow = [](TQXCheckBox *box, std::initializer_list<QWidget *> widgets) {
        std::vector<QWidget *> list(widgets);
        box->OnChangeData = [list](TQXCheckBox *, bool value, bool) {
            for (QWidget *w : list)
                w->setEnabled(value);
        };
    };
    follow(QXCheckBox34, {QXStringEdit11});
    follow(QXCheckBox1, {QXStringEdit13});
    follow(QXCheckBox35, {QXStringEdit12, HouseParts[0], HouseParts[1], HouseParts[2], HouseParts[3]});
    follow(QXCheckBox2, {QXStringEdit14, BuildingParts[0], BuildingParts[1], BuildingParts[2], BuildingParts[3]});
    follow(QXCheckBox49, {UnitParts[0], UnitParts[1], UnitParts[2], UnitParts[3], UnitParts[4]});
    connect(QXPageControl1, &QTabWidget::currentChanged, this, &TFDBPorovTrhDetail::QXPageControl1Change);
    for (QWidget *link : {static_cast<QWidget *>(QXPanel2), static_cast<QWidget *>(QXPanel27)})
        link->installEventFilter(this);

    LayoutPanels();
    SetMode(0);
}

TFDBPorovTrhDetail::~TFDBPorovTrhDetail() = default;

void TFDBPorovTrhDetail::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && FMode == 2) {
        event->accept();
        done(mrCancel);
        return;
    }
    TQXForm::keyPressEvent(event);
}

void TFDBPorovTrhDetail::SetMode(uint8_t mode)
{
    FMode = mode;
    SchrankaLabel->hide();
    QXStringEdit6->hide();
    const bool local = IsDpnLocalStore();
    for (QWidget *w : {static_cast<QWidget *>(GPSLabel), static_cast<QWidget *>(QXStringEdit9),
                       static_cast<QWidget *>(QXPanel27)})
        w->setVisible(!local);
    if (Button1)
        Button1->setVisible(local);
    AddPanel->setVisible(mode != 2);
    if (mode == 0)
        Add2DBButton->setText(ToQString("Přidat tuto nemovitost do databáze porovnatelných nemovitostí"_cz));
    else if (mode == 1)
        Add2DBButton->setText(ToQString("Uložit provedené úpravy do databáze porovnatelných nemovitostí"_cz));
    const bool edit = mode != 2;
    EnableAll({QXPanel5, QXPanel6, QXPanel7, QXPanel13, QXPanel14, QXPanel15, QXPanel16, QXPanel17, QXPanel18, QXPanel19,
            QXPanel21, QXPanel22, QXPanel23, QXPanel25, QXPanel26, PopisText, PoznamkyText},
           edit);
}

ILexikon *TFDBPorovTrhDetail::Lexicon()
{
    try {
        return &EnsureDataModuleDPN().Lexikon1();
    } catch (const std::exception &) {
        // no lexicon: the place selectors stay empty
        return nullptr;
    }
}

void TFDBPorovTrhDetail::InstallPlaces(TQXSelection *selection, TSelItems &slot, int level)
{
    TSelItems table;
    for (const TLexikonItem &item : DpnPlaces(Lexicon(), GetData(), level))
        table.Add(item.Code, item.Text.ToCharPtr());
    table.AddEnd();
    // the old table goes only once the selector shows the new one
    selection->SetParams(nullptr);
    slot = table;
    selection->SetParams(slot.Data());
}

void TFDBPorovTrhDetail::TakeFirst(TQXSelection *selection)
{
    const SelItem *table = selection->Params();
    if (!table || table[0].id == SEL_TABLE_END)
        return;
    int64_t first = table[0].id;
    selection->SetData(&first, sopUser);
}

void TFDBPorovTrhDetail::KrajSelectionChangeData()
{
    TQXDataObject *d = GetData();
    if (!d)
        return;
    EnsureDataModuleDPN();
    SetDpnRegionCode(*d);
    InstallPlaces(OkresSelection, FDistricts, 1);
    TakeFirst(OkresSelection);
}

void TFDBPorovTrhDetail::OkresSelectionChangeData()
{
    TQXDataObject *d = GetData();
    if (!d)
        return;
    EnsureDataModuleDPN();
    SetDpnDistrictCode(*d);
    InstallPlaces(ObecSelection, FMunicipalities, 2);
    TakeFirst(ObecSelection);
}

void TFDBPorovTrhDetail::ObecSelectionChangeData()
{
    if (!GetData())
        return;
    EnsureDataModuleDPN();
    InstallPlaces(KUSelection, FAreas, 3);
    TakeFirst(KUSelection);
}

void TFDBPorovTrhDetail::KUSelectionChangeData(int64_t value)
{
    if (value == IntTypeRange(itDWord).NoValue)
        value = -1;
    ApplyKU(value, false);
}

void TFDBPorovTrhDetail::QXIntEdit7ChangeData(int64_t value, bool fromLoad)
{
    if (value == 0 || value == -1 || value == IntTypeRange(itDWord).NoValue)
        return;
    if (fromLoad) {
        if (ILexikon *lexicon = Lexicon())
            lexicon->SetKodKU(uint32_t(value));
        return;
    }
    ApplyKU(value, true);
}

void TFDBPorovTrhDetail::ApplyKU(int64_t code, bool typed)
{
    TQXDataObject *d = GetData();
    if (!d || code == -1)
        return;
    ILexikon *lexicon = Lexicon();
    if (!lexicon)
        return;
    const TDpnKUResult result = ApplyDpnKU(*d, *lexicon, code, typed);
    if (!result.Applied) {
        if (typed)
            QXMessageBox(result.Error, "Upozornění"_cz, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (result.PlaceWritten) {
        KrajSelection->ReloadValue();
        InstallPlaces(OkresSelection, FDistricts, 1);
        OkresSelection->ReloadValue();
        InstallPlaces(ObecSelection, FMunicipalities, 2);
        ObecSelection->ReloadValue();
        InstallPlaces(KUSelection, FAreas, 3);
        KUSelection->ReloadValue();
    }
    QXIntEdit7->ReloadValue();
}

void TFDBPorovTrhDetail::LayoutPanels()
{
    TQXDataObject *d = GetData();
    const TDpnCardLayout layout = DpnCardLayout(d ? d->GetDword("Typ nemovitosti") : 0);
    if (layout.Known) {
        for (QWidget *w : {QXPanel24, QXPanel10})
            w->setVisible(layout.House);
        for (QWidget *w : {QXPanel3, QXPanel12})
            w->setVisible(layout.Unit);
    }
    // each shown panel right under the one before it, in the design's order
    const int bottom =
        StackPanels({QXPanel1, QXPanel2, QXPanel11, QXPanel24, QXPanel3, QXPanel10, QXPanel12, QXPanel4}, 0);
    ScrollBox->widget()->resize(kPanelWidth, bottom);
}

void TFDBPorovTrhDetail::TypNemovitostiSelectionChangeData()
{
    LayoutPanels();
}

void TFDBPorovTrhDetail::QXPageControl1Change(int index)
{
    if (index == 0)
        QXImage8->ReloadValue();
    else if (index == 2)
        QXImage7->ReloadValue();
}

void TFDBPorovTrhDetail::ReloadPhotos()
{
    for (TQXImage *image : QXImage)
        image->ReloadValue();
    QXImage7->ReloadValue();
    QXImage8->ReloadValue();
}

void TFDBPorovTrhDetail::QXImageDblClick(int photo)
{
    TQXDataObject *d = GetData();
    if (!d || photo < 0 || photo >= 6)
        return;
    if (TakeDpnMainPhoto(*d, QXImage[photo]->Reference.ToCharPtr()))
        ReloadPhotos();
}

void TFDBPorovTrhDetail::Image1Click()
{
    TQXDataObject *d = GetData();
    if (!d)
        return;
    const auto &open = *OpenDpnMapPage();
    if (!open || !open(DpnMapAddress(*d)))
        QXMessageBox("Požadovanou stánku nelze otevřít v externím prohlížeči."_cz, "Chyba", MB_OK | MB_ICONERROR);
}

bool TFDBPorovTrhDetail::OnMapLink(QWidget *panel, const QPoint &pos) const
{
    if (QXPanel27->isHidden())
        return false;
    const QRect link(QXPanel27->mapTo(panel, QPoint(0, 0)), QXPanel27->size());
    return link.contains(pos);
}

bool TFDBPorovTrhDetail::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        for (int i = 0; i < 6; ++i)
            if (watched == QXImage[i]) {
                QXImageDblClick(i);
                return true;
            }
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // the link itself, or its place in the address panel while the inner panel is disabled
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (watched == QXPanel27 || (watched == QXPanel2 && OnMapLink(QXPanel2, pos))) {
            Image1Click();
            return true;
        }
    }
    return TQXForm::eventFilter(watched, event);
}

void TFDBPorovTrhDetail::Add2DBButtonClick()
{
    auto *record = dynamic_cast<TQXDataClassObject *>(GetData());
    if (!record)
        return;
    if (!IsDpnLocalStore()) {
        TDataModuleDPN &module = EnsureDataModuleDPN();
        bool stored = true;
        if (FMode == 0)
            stored = DpnDepositClient().StoreCard(*record, false, true);
        else if (FMode == 1)
            stored = DpnDepositClient().UpdateCard(int32_t(record->GetDword("NemovitostId")), *record, false, false);
        if (!stored) {
            // the card stays open with what the user typed
            module.ShowDepositError();
            return;
        }
    } else if (FMode == 0) {
        MakeMiniPhoto(*record->GetFile("Main foto"), *record->GetFile("Main minifoto"));
        ProvDB().Add(*record);
        QXMessageBox("Nemovitost byla přidána do databáze porovnatelných nemovitostí."_cz, "Informace.",
                     MB_OK | MB_ICONINFORMATION);
    }
    done(mrOk);
}

void TFDBPorovTrhDetail::Button1Click()
{
    auto *record = dynamic_cast<TQXDataClassObject *>(GetData());
    if (!record || FMode != 0)
        return;
    TDataModuleDPN &module = EnsureDataModuleDPN();
    if (!DpnDepositClient().StoreCard(*record, false, false))
        module.ShowDepositError();
}

namespace {

TQXDataObject *NewDpnCard()
{
    return TQXDataClassObject::CreateDCO(DpnItemClass());
}

bool ShowDpnCard(TQXDataObject &card, int mode)
{
    SetNextFormData(&card, nullptr);
    std::unique_ptr<TFDBPorovTrhDetail> window(CreateForm<TFDBPorovTrhDetail>(QApplication::activeWindow()));
    window->SetMode(uint8_t(mode));
    return Dialogs().RunModal(*window) == mrOk;
}

}  // namespace

void RegisterDpnCardWindow()
{
    TComparablesDatabase db = ComparablesDatabase().Get();
    db.NewCard = &NewDpnCard;
    db.ShowCard = &ShowDpnCard;
    ComparablesDatabase().Set(db);
}
