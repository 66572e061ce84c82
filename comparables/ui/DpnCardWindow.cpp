/*
 * Builds and runs the card window in which one comparable property is shown, edited or entered.
 * Constant tables of cells describe the controls; BuildCard makes them, tied to the record's items
 * by name, and BindControls finds the ones the window works with again by object name. A choice of
 * region, district or municipality runs down the place selectors, each step renewing the next list
 * and taking its first entry. The mode decides what can be edited and, with the store in use,
 * where the button sends the record. ShowDpnCard opens the window and reports whether it ended
 * with mrOk.
 */
#include "DpnCardWindow.h"

#include "CellTable.h"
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

#include <array>
#include <memory>
#include <span>
#include <vector>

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

// The 38 pixels beyond the panels leave room for the vertical scroll bar. The horizontal bar is
// switched off, so wider panels would lose their right edge with no way to reach it.
constexpr int kWidth = 918;
constexpr int kPanelWidth = 880;
// The outer panels' heights are written as a number of these rows plus an allowance for the edges,
// so a row added to a table also needs the row count of its panel raised.
constexpr int kCardRow = 24;
// the address panel's inner panel lies this far into it
constexpr int kInnerX = 9, kInnerY = 5;

using TItems = const SelItem *(*)();

// A cell of the card: the row table's cell and what a card control needs beyond it.
struct TCardCell {
    TRowDef Row;
    eIntType Type = itDWord;  // of a selection or a whole number
    TItems Items = nullptr;  // a selection's fixed list
    int Bit = -1;  // a check box's bit of a set item
};

// The card's cells read as sentences.
constexpr TCardCell Pick(const char *name, const char *item, const char *caption, int x, int width,
                         TItems items = nullptr, eIntType type = itDWord)
{
    // A null list leaves the selector without entries when it is built. The four place selectors
    // use this: their lists depend on the record, and InstallPlaces fills them later.
    return {{.Kind = TRowKind::Selection, .Name = name, .Item = item, .Caption = caption, .X = x, .Width = width},
            type,
            items};
}
constexpr TCardCell Text(const char *name, const char *item, const char *caption, int x, int width)
{
    return {{.Kind = TRowKind::String, .Name = name, .Item = item, .Caption = caption, .X = x, .Width = width}};
}
// codes, years and counts
constexpr TCardCell Count(const char *name, const char *item, const char *caption, int x, int width,
                          eIntType type = itDWord)
{
    return {{.Kind = TRowKind::Int, .Name = name, .Item = item, .Caption = caption, .X = x, .Width = width}, type};
}
constexpr TCardCell Amount(const char *name, const char *item, const char *caption, const char *unit, int x,
                           int width, int decimals = 2)
{
    return {{.Kind = TRowKind::Double,
             .Name = name,
             .Item = item,
             .Caption = caption,
             .Unit = unit,
             .Decimals = decimals,
             .X = x,
             .Width = width}};
}
// A bit of a set item, the box at x; its text from the item's labels unless given, its name
// item_bit unless given.
constexpr TCardCell Bit(const char *item, int bit, int x, int width, const char *text = nullptr,
                        const char *name = nullptr)
{
    // A check box carries its own text, so x and width go into the caption's fields and not into X
    // and Width. A null text or name is filled in by SetUpCell.
    return {{.Kind = TRowKind::Check, .Name = name, .Item = item, .Caption = text, .CaptionX = x, .CaptionWidth = width},
            itDWord,
            nullptr,
            bit};
}
constexpr TCardCell Heading(const char *caption)
{
    return {{.Kind = TRowKind::Heading, .Name = nullptr, .Item = nullptr, .Caption = caption}};
}
constexpr TCardCell Caption(const char *caption)
{
    return {{.Kind = TRowKind::None, .Name = nullptr, .Item = nullptr, .Caption = caption}};
}
// The cell on the row of the one before it; its caption at captionX when given.
constexpr TCardCell Beside(TCardCell c, int captionX = -1)
{
    // The cell comes in and goes out by value, so the wrappers can be nested. With the default of
    // -1 the caption keeps its place; At sets the place without moving the cell to the row before.
    c.Row.Place = TRowPlace::Beside;
    if (captionX >= 0)
        c.Row.CaptionX = captionX;
    return c;
}
constexpr TCardCell At(TCardCell c, int captionX)
{
    c.Row.CaptionX = captionX;
    return c;
}
constexpr TCardCell Tall(TCardCell c, int height)
{
    c.Row.Height = height;
    return c;
}

// controls at a row's top, captions two pixels lower, units five pixels right of their control;
// straight on the inner panels, where the arrows and Tab go across from one to the next
constexpr TRowGrid CardGrid(int top, int width)
{
    return {.Width = width,
            .Height = kCardRow,
            .Top = top,
            .ControlY = 0,
            .CaptionY = 2,
            .HeadingY = 0,
            .UnitGap = 5,
            .RowPanels = false};
}

// The object names here are the ones BindControls searches for, so a name must be changed in both
// places. The lambda gives DpnPropertyTypeSelItems its argument, since a list function in a cell
// takes none; it captures nothing and so converts to a plain function pointer.
const TCardCell kClassification[] = {
    Pick("TypNemovitostiSelection", "Typ nemovitosti", "Typ nemovitosti:", 180, 300,
         [] { return DpnPropertyTypeSelItems(false); }),
    Beside(Text("QXStringEdit6", "Box name", "Schránka:"_cz, 600, 250), 520),
    Text("QXStringEdit1", "Nazev", "Název nemovitosti:"_cz, 180, 670),
    Pick("TypObchoduSelection", "Typ obchodu", "Typ obchodu:", 180, 300, &DpnTradeKindSelItems),
    Pick("ZdrojCenySelection", "Zdroj ceny", "Zdroj ceny:", 180, 300, &DpnPriceSourceSelItems),
};

// the captions at the inner panel's edge; the rows stop short of the main photograph
const TCardCell kAddress[] = {
    At(Pick("KrajSelection", "Region", "Kraj:", 170, 300, nullptr, itByte), 0),
    At(Pick("OkresSelection", "Okres", "Okres:", 170, 300, nullptr, itByte), 0),
    At(Pick("ObecSelection", "Obec", "Obec:", 170, 300), 0),
    At(Pick("KUSelection", "KU", "KU:", 170, 300), 0),
    Tall(At(Count("QXIntEdit7", "Kód KU"_cz, "Kód katastrálního území:"_cz, 170, 100), 0), kCardRow + 4),
    Tall(At(Heading("Adresa nemovitosti"), 0), 20),
    At(Text("QXStringEdit3", "Nemovitost.Ulice", "Ulice:", 170, 300), 0),
    Tall(At(Text("QXStringEdit4", "Nemovitost.CP", "č. p.:"_cz, 170, 80), 0), kCardRow - 2),
    Beside(Text("QXStringEdit7", "Nemovitost.CO", "č. o.:"_cz, 310, 80), 270),
    At(Text("QXStringEdit9", "GPS", "GPS souřadnice:"_cz, 170, 200), 0),
};
constexpr int kAddressRowsWidth = 520;

const TCardCell kPrices[] = {
    Amount("QXDoubleEdit1", "Kupni cena", "Kupní cena:"_cz, "Kč"_cz, 180, 120, 0),
    Beside(Amount("QXDoubleEdit2", "Obvykla cena", "Obvyklá cena:"_cz, "Kč"_cz, 560, 120, 0), 450),
    Text("QXStringEdit2", "Datum zaznamu", "Cena ke dni:", 180, 120),
};

const TCardCell kHouseDescription[] = {
    Heading("Technický popis"_cz),
    Pick("QXSelection1", "Vytapeni", "Vytápění:"_cz, 170, 250, &DpnHeatingSelItems),
    Text("QXStringEdit8", "Dispozice", "Dispozice:", 170, 250),
    Count("QXIntEdit12", "Rok vystavby", "Rok výstavby:"_cz, 170, 80, itWord),
    Pick("QXSelection2", "Technicky stav", "Technický stav stavby:"_cz, 170, 250, &DpnTechnicalStateSelItems),
    Count("QXIntEdit13", "Pocet garazi", "Počet garáží:"_cz, 170, 60),
    Pick("QXSelection3", "Konstrukce", "Konstrukce:", 170, 250, &DpnConstructionSelItems),
    Amount("QXDoubleEdit4", "Opotrebeni", "Opotřebení:"_cz, "%", 170, 60),
};
const TCardCell kHouseAreas[] = {
    Heading("Výměry"_cz),
    Amount("QXDoubleEdit3", "OP", "Obestavěný prostor:"_cz, "m3", 270, 100),
    Amount("QXDoubleEdit9", "Zastavena plocha", "Zastavěná plocha 1. NP:"_cz, "m2", 270, 100),
    Amount("QXDoubleEdit10", "Vymera pozemku", "Výměra pozemku:"_cz, "m2", 270, 100),
    Amount("QXDoubleEdit11", "PP bytova", "Podlahová plocha obytná / nebytová:"_cz, nullptr, 250, 70),
    Beside(Amount("QXDoubleEdit12", "PP nebytova", nullptr, "m2", 325, 70)),
    Count("QXIntEdit15", "Pocet PP", "Počet podlaží podzemních / nadzemních:"_cz, 255, 55),
    Beside(Count("QXIntEdit14", "Pocet NP", nullptr, 315, 55)),
    Count("QXIntEdit16", "Pocet bytu", "Počet jednotek bytových / nebytových:"_cz, 255, 55),
    Beside(Count("QXIntEdit17", "Pocet nebytu", nullptr, 315, 55)),
    Amount("QXDoubleEdit7", "Zapocitatelna plocha", "Započitatelná plocha:"_cz, "m2", 270, 100),
};

// This table and the house's name some of the same items, such as "Vytapeni" and "Konstrukce",
// under different controls, so the two panels are two views of the same stored values.
// LayoutPanels shows the ones that fit the property type.
const TCardCell kUnitDescription[] = {
    Heading("Technický popis"_cz),
    Pick("VytapeniSelection", "Vytapeni", "Vytápění:"_cz, 170, 250, &DpnHeatingSelItems),
    Count("QXIntEdit1", "Rok vystavby", "Rok výstavby:"_cz, 170, 80, itWord),
    Pick("StavStavbySelection", "Technicky stav", "Technický stav stavby:"_cz, 170, 250, &DpnTechnicalStateSelItems),
    Pick("KonstrukceSelection", "Konstrukce", "Konstrukce:", 170, 250, &DpnConstructionSelItems),
    Pick("StavJednotkySelection", "Technicky stav jednotky", "Technický stav jednotky:"_cz, 170, 250,
         &DpnTechnicalStateSelItems),
    Amount("QXDoubleEdit6", "Opotrebeni", "Opotřebení:"_cz, "%", 170, 60),
};
const TCardCell kUnitAreas[] = {
    Heading("Výměry"_cz),
    Amount("QXDoubleEdit8", "Podlahova plocha", "Podlahová plocha:"_cz, "m2", 270, 100),
    Amount("QXDoubleEdit5", "Zapocitatelna plocha", "Započitatelná plocha:"_cz, "m2", 270, 100),
    Count("QXIntEdit4", "Pocet PP", "Počet podlaží podzemních / nadzemních:"_cz, 255, 55),
    Beside(Count("QXIntEdit5", "Pocet NP", nullptr, 315, 55)),
    Text("QXStringEdit5", "Dispozice", "Dispozice:", 270, 150),
    Count("QXIntEdit9", "Pocet garazi", "Počet garáží:"_cz, 270, 60),
    Text("QXStringEdit10", "Podlazi", "Podlaží jednotky:"_cz, 270, 100),
};

// The reconstruction of a house and of a unit's building: the same six boxes, the year edits
// beside labels whose items cross over (the stored records hold them so).
struct TReconstructionNames {
    const char *Caption, *WholeText, *Whole, *Part, *WholeYear, *PartYear;
};
// Bit 5 stands for the whole reconstruction, bit 0 for a partial one and bits 1 to 4 for its
// parts. The first two boxes get their names from the caller; the parts get generated ones such as
// Rekonstrukce_1, which then occur in both QXPanel23 and QXPanel16 and can be told apart only by
// searching within a panel. The nine cells take four rows.
std::array<TCardCell, 9> Reconstruction(const TReconstructionNames &n)
{
    return {
        Caption(n.Caption),
        Beside(Bit("Rekonstrukce", 5, 170, 200, n.WholeText, n.Whole)),
        Beside(Bit("Rekonstrukce", 0, 380, 100, nullptr, n.Part)),
        Bit("Rekonstrukce", 1, 170, 200),
        Beside(Bit("Rekonstrukce", 2, 380, 200)),
        Bit("Rekonstrukce", 3, 170, 200),
        Beside(Bit("Rekonstrukce", 4, 380, 260)),
        Text(n.WholeYear, "Rok dilci rekonstrukce", "Poslední celková rekonstrukce v roce:"_cz, 260, 60),
        Beside(Text(n.PartYear, "Rok rekonstrukce", "Poslední dílčí rekonstrukce v roce:"_cz, 680, 60), 440),
    };
}
// The whole reconstruction is bit 6 here, not 5 as for the building, since bits 1 to 5 are all
// parts of the unit's partial one. These three rows follow the building's four in QXPanel16, which
// is seven rows high.
const TCardCell kUnitReconstruction[] = {
    Caption("Rekonstrukce jednotky:"),
    Beside(Bit("Rekonstrukce J", 6, 170, 200, "celková"_cz)),
    Beside(Bit("Rekonstrukce J", 0, 380, 100, nullptr, "QXCheckBox49")),
    Bit("Rekonstrukce J", 1, 170, 200),
    Beside(Bit("Rekonstrukce J", 2, 380, 200)),
    Beside(Bit("Rekonstrukce J", 3, 590, 200)),
    Bit("Rekonstrukce J", 4, 170, 200),
    Beside(Bit("Rekonstrukce J", 5, 380, 200)),
};

// "Druh dopravy" is one set item shown in two groups: bits 0 to 2 under the walking caption, bits
// 3 and 4 under the one for the car. The bit number ties a box to the stored value, so boxes may
// be moved on the page but not renumbered.
const TCardCell kLocation[] = {
    Pick("PolohaSelection", "Poloha v obci", "Poloha v obci:", 300, 300, &DpnPositionSelItems),
    Pick("OkoliSelection", "Okoli nemovitosti", "Okolí nemovitosti:"_cz, 300, 300, &DpnSurroundingsSelItems),
    Caption("Přípojky:"_cz),
    Beside(Bit("Pripojky", 0, 300, 150)),
    Beside(Bit("Pripojky", 1, 450, 150)),
    Beside(Bit("Pripojky", 2, 600, 150)),
    Bit("Pripojky", 3, 300, 150),
    Beside(Bit("Pripojky", 4, 450, 150)),
    Beside(Bit("Pripojky", 5, 600, 150)),
    Caption("Dopravní dostupnost (do 10 minut pěšky):"_cz),
    Beside(Bit("Druh dopravy", 0, 300, 150)),
    Beside(Bit("Druh dopravy", 1, 450, 150)),
    Beside(Bit("Druh dopravy", 2, 600, 150)),
    Caption("Dopravní dostupnost (do 10 minut autem):"_cz),
    Beside(Bit("Druh dopravy", 3, 300, 200)),
    Beside(Bit("Druh dopravy", 4, 510, 200)),
};

// A heading over one box per bit of a set item.
std::vector<TCardCell> BitList(const char *heading, const char *item, int count, int width)
{
    std::vector<TCardCell> cells{Heading(heading)};
    for (int bit = 0; bit < count; ++bit)
        cells.push_back(Bit(item, bit, 20, width));
    return cells;
}

// The static casts rely on BuildRows making the control class that belongs to each kind. A kind
// added to the tables needs a case here if its control wants more than the row table gives.
void SetUpCell(QWidget *control, const TCardCell &c)
{
    switch (c.Row.Kind) {
    case TRowKind::Selection: {
        auto *s = static_cast<TQXSelection *>(control);
        s->IntType = c.Type;
        if (c.Items)
            s->SetParams(c.Items());
        break;
    }
    case TRowKind::Int: {
        auto *e = static_cast<TQXIntEdit *>(control);
        e->IntType = c.Type;
        e->allowedNaN = true;
        // codes and years, no amounts
        e->UseNrSeparator = false;
        break;
    }
    case TRowKind::Double: static_cast<TQXDoubleEdit *>(control)->allowedNaN = true; break;
    case TRowKind::Check: {
        auto *box = static_cast<TQXCheckBox *>(control);
        box->IntType = citDword;
        box->BitNr = c.Bit;
        // Without a given name the box is called by item and bit, for example "Rekonstrukce J_3"
        // for bit 3. BindControls builds the same names to find the parts, so the pattern must
        // stay the same in both.
        if (!c.Row.Name)
            box->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(c.Row.Item)).arg(c.Bit));
        // A given caption wins and skips the lookup. Otherwise the text comes from the item's
        // label list at the bit's place; an item with no list, or a bit past the list's end,
        // leaves the box's text as it was built.
        const TDpnBitSet *set = c.Row.Caption ? nullptr : FindDpnBitSet(c.Row.Item);
        if (set && c.Bit < set->Count)
            box->setText(ToQString(set->Labels[c.Bit]));
        break;
    }
    default: break;
    }
}

// The span only borrows the cells, which lets the temporaries from Reconstruction and BitList be
// passed directly: they live until the call is over. Cell i is set up on built[i].Control, so
// BuildRows has to return one entry per cell in the same order.
std::vector<TBuiltRow> BuildCard(QWidget *panel, std::span<const TCardCell> cells, const TRowGrid &grid)
{
    std::vector<TRowDef> rows;
    for (const TCardCell &c : cells)
        rows.push_back(c.Row);
    std::vector<TBuiltRow> built = BuildRows(panel, rows, grid);
    for (std::size_t i = 0; i < cells.size(); ++i)
        SetUpCell(built[i].Control, cells[i]);
    return built;
}

// Gives null when no control of that name is in the table. SetMode uses SchrankaLabel and GPSLabel
// without a test, so the two names the constructor asks for must stay in their tables.
QLabel *CaptionOf(const std::vector<TBuiltRow> &built, const char *control)
{
    for (const TBuiltRow &b : built)
        if (b.Control && b.Control->objectName() == QLatin1StringView(control))
            return b.Caption;
    return nullptr;
}

// Two column panels built a row of each at a time, so that the tab goes across before it goes
// down as it always has.
void BuildAcross(QWidget *left, std::span<const TCardCell> leftCells, QWidget *right,
                 std::span<const TCardCell> rightCells, TRowGrid grid)
{
    // Returns the index just past the row that begins at from, taking the Beside cells with it. In
    // kHouseAreas a start at 4 gives 6, since cell 5 stands beside cell 4. At the end of the table
    // from comes back unchanged.
    const auto rowEnd = [](std::span<const TCardCell> cells, std::size_t from) {
        if (from < cells.size())
            for (++from; from < cells.size() && cells[from].Row.Place == TRowPlace::Beside;)
                ++from;
        return from;
    };
    // The grid is a copy, so moving its Top down is seen only here: 4, 28, 52 and so on. When one
    // table is shorter, its part is an empty span and BuildCard adds nothing while the other
    // column goes on.
    for (std::size_t l = 0, r = 0; l < leftCells.size() || r < rightCells.size(); grid.Top += grid.Height) {
        const std::size_t leftEnd = rowEnd(leftCells, l), rightEnd = rowEnd(rightCells, r);
        BuildCard(left, leftCells.subspan(l, leftEnd - l), grid);
        BuildCard(right, rightCells.subspan(r, rightEnd - r), grid);
        l = leftEnd;
        r = rightEnd;
    }
}

// An outer panel with the inner one a view disables, both of the same size.
TQXPanel *InnerPanel(TQXPanel *outer, const char *name, int x = 0, int y = 0, int width = 0, int height = 0)
{
    auto *inner = new TQXPanel(outer);
    inner->setObjectName(QString::fromLatin1(name));
    inner->BevelOuter = bvNone;
    // A width or height of 0 means up to the outer panel's edge: QXPanel19 at y 2 in a panel 108
    // high gets 106. The outer panel must therefore have its size before this is called.
    inner->setGeometry(x, y, width ? width : outer->width() - x, height ? height : outer->height() - y);
    return inner;
}

TQXPanel *Outer(QWidget *parent, const char *name, int height)
{
    TQXPanel *p = FramePanel(parent, name, 0, kPanelWidth, height);
    p->BevelOuter = bvRaised;
    return p;
}

void EnableAll(std::initializer_list<QWidget *> widgets, bool on)
{
    for (QWidget *w : widgets)
        if (w)
            w->setEnabled(on);
}

// A photograph of the card: edited in the program's photo editor, stored as JPEG with the
// options' quality and resolution.
TQXImage *Photo(QWidget *parent, const char *name, const char *item, int x, int y, int width, int height)
{
    auto *image = new TQXImage(parent, item);
    image->setObjectName(QString::fromLatin1(name));
    image->setGeometry(x, y, width, height);
    image->OnImageEdit = [](TQXImage *sender) {
        if (const auto editor = *DpnPhotoEditor())
            editor(*sender);
    };
    image->PictureWidth = 15;
    image->PictureHeight = 10;
    image->OnConvert = [](QImage &picture, TQXString &fileName, TQXImage *sender) {
        ConvertToJpegPicture(picture, fileName);
        if (TQXDataObject *program = GetOptionsGroup(OG_PROGRAM))
            sender->JpegQuality = program->GetByte("Kvalita JPEG");
    };
    image->OnGetPictureMatrix = [](TQXImage *, int32_t &dpi) {
        if (TQXDataObject *program = GetOptionsGroup(OG_PROGRAM); program && program->TestData("DPI"))
            dpi = program->GetWord("DPI");
    };
    return image;
}

// A page of a rich text of the record, its frame named.
QWidget *TextPage(TQXForm *form, TQXPageControl *pages, const char *frameName, const char *item, const char *tab,
                  TQXRichText *&text)
{
    QWidget *frame = nullptr;
    text = CreateTextEditor(form, pages, item, frame);
    frame->setObjectName(QString::fromLatin1(frameName));
    pages->addTab(frame, ToQString(tab));
    return frame;
}

}  // namespace

TQXSeam<bool (*)(TQXImage &image)> &DpnPhotoEditor()
{
    static TQXSeam<bool (*)(TQXImage &)> hook;
    return hook;
}

TQXSeam<std::function<bool(const std::string &url)>> &OpenDpnMapPage()
{
    // Until replaced, the hook opens the address in the desktop's browser. Strict mode makes QUrl
    // take the address as already encoded and not repair mistakes, so DpnMapAddress has to deliver
    // it complete.
    static TQXSeam<std::function<bool(const std::string &)>> hook{[](const std::string &url) {
        return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
    }};
    return hook;
}

// Pages are added in a fixed order because QXPageControl1Change goes by index: 0 is the panel
// page, 2 the public photographs. BindControls needs the panels with their cells; ConnectControls
// needs the members it binds and the button, and SetMode also the photo panels and text editors.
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

    constexpr int kInner = kPanelWidth - 4, kHalf = kPanelWidth / 2;
    QXPanel1 = Outer(sheet, "QXPanel1", 4 * kCardRow + 12);
    QXPanel19 = InnerPanel(QXPanel1, "QXPanel19", 2, 2, kInner);
    SchrankaLabel = CaptionOf(BuildCard(QXPanel19, kClassification, CardGrid(6, kInner)), "QXStringEdit6");

    // address, with the main photograph at the right
    QXPanel2 = Outer(sheet, "QXPanel2", 232);
    QXPanel18 = InnerPanel(QXPanel2, "QXPanel18", kInnerX, kInnerY, kPanelWidth - 2 * kInnerX, 232 - 2 * kInnerY);
    GPSLabel = CaptionOf(BuildCard(QXPanel18, kAddress, CardGrid(4, kAddressRowsWidth)), "QXStringEdit9");
    QXPanel27 = FramePanel(QXPanel18, "QXPanel27", 194, 89, 21);
    // The link belongs to the GPS row. From the top at 4, four rows of 24 and then 28, 20, 24 and
    // 22 add up to 194; another height or row in kAddress means moving this panel too. Its x of
    // 384 lies 14 pixels past the end of the GPS edit at 370.
    QXPanel27->move(384, 194);
    Image1 = new QLabel(QXPanel27);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 89, 21);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(MapLinkPicture());
    // the link's place is the same whether the inner panel takes the mouse or (a view) not
    QXPanel27->setCursor(Qt::PointingHandCursor);
    QXPanel2->setCursor(Qt::ArrowCursor);
    // the photo page's main photograph under another control: stored as JPEG the same way, since
    // the list's thumbnail and the deposit's card read it as one
    QXImage8 = Photo(QXPanel18, "QXImage8", "Main foto", QXPanel18->width() - 335 - 4, 4, 335, 207);

    QXPanel11 = Outer(sheet, "QXPanel11", 2 * kCardRow + 12);
    QXPanel15 = InnerPanel(QXPanel11, "QXPanel15", 2, 2, kInner);
    BuildCard(QXPanel15, kPrices, CardGrid(6, kInner));

    // house and unit data: technical description at the left, areas at the right
    QXPanel24 = Outer(sheet, "QXPanel24", 8 * kCardRow + 12);
    QXPanel25 = InnerPanel(QXPanel24, "QXPanel25", 2, 2, kHalf - 2);
    QXPanel26 = InnerPanel(QXPanel24, "QXPanel26", kHalf, 2, kHalf - 2);
    BuildAcross(QXPanel25, kHouseDescription, QXPanel26, kHouseAreas, CardGrid(4, kHalf - 2));
    QXPanel3 = Outer(sheet, "QXPanel3", 7 * kCardRow + 12);
    QXPanel13 = InnerPanel(QXPanel3, "QXPanel13", 2, 2, kHalf - 2);
    QXPanel14 = InnerPanel(QXPanel3, "QXPanel14", kHalf, 2, kHalf - 2);
    BuildAcross(QXPanel13, kUnitDescription, QXPanel14, kUnitAreas, CardGrid(4, kHalf - 2));

    QXPanel10 = Outer(sheet, "QXPanel10", 4 * kCardRow + 12);
    QXPanel23 = InnerPanel(QXPanel10, "QXPanel23", 2, 2, kInner);
    BuildCard(QXPanel23,
              Reconstruction({"Rekonstrukce:", "celková rekonstrukce"_cz, "QXCheckBox34", "QXCheckBox35",
                              "QXStringEdit11", "QXStringEdit12"}),
              CardGrid(6, kInner));
    QXPanel12 = Outer(sheet, "QXPanel12", 7 * kCardRow + 12);
    QXPanel16 = InnerPanel(QXPanel12, "QXPanel16", 2, 2, kInner);
    BuildCard(QXPanel16,
              Reconstruction({"Rekonstrukce stavby:", "celková"_cz, "QXCheckBox1", "QXCheckBox2", "QXStringEdit13",
                              "QXStringEdit14"}),
              CardGrid(6, kInner));
    // The unit's table goes into the same panel below the building's four rows, so its grid starts
    // at 6 + 4 * 24 = 102.
    BuildCard(QXPanel16, kUnitReconstruction, CardGrid(6 + 4 * kCardRow, kInner));

    QXPanel4 = Outer(sheet, "QXPanel4", 6 * kCardRow + 12);
    QXPanel17 = InnerPanel(QXPanel4, "QXPanel17", 2, 2, kInner);
    BuildCard(QXPanel17, kLocation, CardGrid(6, kInner));

    // ---- page 1: other structures and risks ---------------------------------------------
    auto *more = new QWidget(QXPageControl1);
    more->setObjectName(QStringLiteral("DalsiInformace"));
    QXPanel22 = FramePanel(more, "QXPanel22", 4, kPanelWidth, 6 * kCardRow + 8);
    BuildCard(QXPanel22, BitList("Ostatní stavby:"_cz, "Ostatni stavby", 5, 700), CardGrid(6, kPanelWidth));
    QXPanel21 = FramePanel(more, "QXPanel21", 12 + 6 * kCardRow + 8, kPanelWidth, 12 * kCardRow + 8);
    BuildCard(QXPanel21, BitList("Rizika:", "Rizika", 11, 800), CardGrid(6, kPanelWidth));
    QXPageControl1->addTab(more, ToQString("Další informace"_cz));
    BindControls();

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
        // Photographs 0 to 2 go into the upper panel, 3 to 5 into the one below; x repeats every
        // three. For i = 4 that is QXPanel7 and x 4 + 1 * 298 = 302, showing "Foto 5".
        QXImage[i] = Photo(i < 3 ? QXPanel5 : QXPanel7, name.c_str(), kPublic[i], 4 + i % 3 * (kPhotoW + 8), 4,
                           kPhotoW, kPhotoH);
        QXImage[i]->installEventFilter(this);
    }
    QXImage7 = Photo(QXPanel6, "QXImage7", "Main foto", 4, 4, kPhotoW, kPhotoH);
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
            Private[i] = Photo(*rows[r], name.c_str(), kPrivate[i], 4 + c * (kPrivateW + 12), 4, kPrivateW, kPhotoH);
        }
    }
    QXPageControl1->addTab(privatePhotos, ToQString("Fotografie (soukromé)"_cz));

    // ---- pages 4 and 5: the texts ------------------------------------------------------------
    FTextEditorFrame1 = TextPage(this, QXPageControl1, "FTextEditorFrame1", "Popis", "Popis", PopisText);
    FTextEditorFrame2 = TextPage(this, QXPageControl1, "FTextEditorFrame2", "Poznamky",
                                 "Poznámky (netisknou se s kartou)"_cz, PoznamkyText);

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
#endif
    layout->addWidget(AddPanel);

    ConnectControls();
    LayoutPanels();
    SetMode(0);
}

TFDBPorovTrhDetail::~TFDBPorovTrhDetail() = default;

void TFDBPorovTrhDetail::ConnectControls()
{
    connect(Add2DBButton, &QPushButton::clicked, this, &TFDBPorovTrhDetail::Add2DBButtonClick);
    if (Button1)
        connect(Button1, &QPushButton::clicked, this, &TFDBPorovTrhDetail::Button1Click);
    // The number is the level DpnPlaces is asked for, 0 for regions down to 3 for cadastral areas.
    // Each selector has a table of its own, which must stay alive while the selector shows it.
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
        // The name goes into a second item besides the edit's own "Nazev". The load flag is not
        // looked at, so a loaded name is copied as well as a typed one.
        if (TQXDataObject *d = GetData())
            d->SetString("Nemovitost.Nazev", value);
    };
    // the layout and the enabled states follow every value, the loaded one too
    TypNemovitostiSelection->OnChangeData = [this](TQXSelection *, int64_t, bool) {
        TypNemovitostiSelectionChangeData();
    };
    auto follow = [](TQXCheckBox *box, std::initializer_list<QWidget *> widgets) {
        // The initializer list's array is gone when the handler runs, so the handler keeps a
        // vector of its own. The pointers are copied here, which is why BindControls must have
        // filled the members before. The load flag is ignored: a loaded record sets the enabled
        // states as a click does.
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

}

void TFDBPorovTrhDetail::BindControls()
{
    // the controls' classes have no meta-object of their own: found by name, cast by type
    const auto find = [](QWidget *panel, auto *&field, const char *name) {
        using W = std::remove_reference_t<decltype(*field)>;
        // The cast gives null when the name is missing in that panel or belongs to another class.
        // The loops below and ConnectControls use the members without a test, so the names
        // searched for have to exist in the tables built into those panels.
        field = dynamic_cast<W *>(panel->findChild<QWidget *>(QString::fromLatin1(name)));
    };
    find(QXPanel19, TypNemovitostiSelection, "TypNemovitostiSelection");
    find(QXPanel19, QXStringEdit6, "QXStringEdit6");
    find(QXPanel19, QXStringEdit1, "QXStringEdit1");
    find(QXPanel19, TypObchoduSelection, "TypObchoduSelection");
    find(QXPanel19, ZdrojCenySelection, "ZdrojCenySelection");
    find(QXPanel18, KrajSelection, "KrajSelection");
    find(QXPanel18, OkresSelection, "OkresSelection");
    find(QXPanel18, ObecSelection, "ObecSelection");
    find(QXPanel18, KUSelection, "KUSelection");
    find(QXPanel18, QXIntEdit7, "QXIntEdit7");
    find(QXPanel18, QXStringEdit3, "QXStringEdit3");
    find(QXPanel18, QXStringEdit4, "QXStringEdit4");
    find(QXPanel18, QXStringEdit7, "QXStringEdit7");
    find(QXPanel18, QXStringEdit9, "QXStringEdit9");
    find(QXPanel15, QXStringEdit2, "QXStringEdit2");
    find(QXPanel25, QXSelection1, "QXSelection1");
    find(QXPanel25, QXStringEdit8, "QXStringEdit8");
    find(QXPanel25, QXSelection2, "QXSelection2");
    find(QXPanel25, QXSelection3, "QXSelection3");
    find(QXPanel13, VytapeniSelection, "VytapeniSelection");
    find(QXPanel13, StavStavbySelection, "StavStavbySelection");
    find(QXPanel13, KonstrukceSelection, "KonstrukceSelection");
    find(QXPanel13, StavJednotkySelection, "StavJednotkySelection");
    find(QXPanel14, QXStringEdit5, "QXStringEdit5");
    find(QXPanel14, QXStringEdit10, "QXStringEdit10");
    find(QXPanel23, QXCheckBox34, "QXCheckBox34");
    find(QXPanel23, QXCheckBox35, "QXCheckBox35");
    find(QXPanel23, QXStringEdit11, "QXStringEdit11");
    find(QXPanel23, QXStringEdit12, "QXStringEdit12");
    find(QXPanel16, QXCheckBox1, "QXCheckBox1");
    find(QXPanel16, QXCheckBox2, "QXCheckBox2");
    find(QXPanel16, QXStringEdit13, "QXStringEdit13");
    find(QXPanel16, QXStringEdit14, "QXStringEdit14");
    find(QXPanel16, QXCheckBox49, "QXCheckBox49");
    find(QXPanel17, PolohaSelection, "PolohaSelection");
    find(QXPanel17, OkoliSelection, "OkoliSelection");
    for (int bit = 1; bit <= 4; ++bit) {
        // HouseParts and BuildingParts have the same object names, Rekonstrukce_1 to
        // Rekonstrukce_4; the panel passed in tells them apart. Bit n lands at index n - 1, bit 0
        // being the box they depend on.
        const std::string name = "Rekonstrukce_" + std::to_string(bit);
        find(QXPanel23, HouseParts[bit - 1], name.c_str());
        find(QXPanel16, BuildingParts[bit - 1], name.c_str());
    }
    for (int bit = 1; bit <= 5; ++bit) {
        find(QXPanel16, UnitParts[bit - 1], ("Rekonstrukce J_" + std::to_string(bit)).c_str());
        // as designed: these follow the unit's "dílčí" box
        UnitParts[bit - 1]->setEnabled(false);
    }
    TQXDoubleEdit *wear = nullptr;
    for (auto [panel, name] : {std::pair{QXPanel25, "QXDoubleEdit4"}, std::pair{QXPanel13, "QXDoubleEdit6"}}) {
        find(panel, wear, name);
        wear->MaxValue = 100;
    }
    QXStringEdit6->setEnabled(false);
    // a district's municipalities and a municipality's areas are long lists: in columns
    ObecSelection->MenuBreakCount = 30;
    KUSelection->MenuBreakCount = 40;
}

void TFDBPorovTrhDetail::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && FMode == 2) {
        event->accept();
        done(mrCancel);
        return;
    }
    TQXForm::keyPressEvent(event);
}

// Mode 0 enters a new record, 1 changes a stored one and 2 is a view without the button panel. The
// constructor sets 0 and ShowDpnCard then the mode wanted, so whatever a mode switches must be set
// in both directions here, as setVisible and EnableAll do with their flags.
void TFDBPorovTrhDetail::SetMode(uint8_t mode)
{
    FMode = mode;
    SchrankaLabel->hide();
    QXStringEdit6->hide();
    const bool local = IsDpnLocalStore();
    // The GPS edit, its label and the map link are shown for the deposit alone. OnMapLink relies
    // on the link's panel being hidden to ignore clicks on its place.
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
    // Only a panel's own state changes here; a child switched off by itself, such as a
    // reconstruction year under an empty box, stays off when its panel is enabled again. The outer
    // panel QXPanel2 is left out so that it can still take the click on the map link.
    EnableAll({QXPanel5, QXPanel6, QXPanel7, QXPanel13, QXPanel14, QXPanel15, QXPanel16, QXPanel17, QXPanel18, QXPanel19,
            QXPanel21, QXPanel22, QXPanel23, QXPanel25, QXPanel26, PopisText, PoznamkyText},
           edit);
}

ILexikon *TFDBPorovTrhDetail::Lexicon()
{
    try {
        // The pointer leads into the data module, which SaveComparables frees, so it is fetched
        // anew for each use and not kept. Opening the module may throw; ApplyKU and
        // QXIntEdit7ChangeData test for the null returned then.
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
    // The selector must get the slot's data, not the local table's: the member outlives this call,
    // the local does not.
    selection->SetParams(slot.Data());
}

void TFDBPorovTrhDetail::TakeFirst(TQXSelection *selection)
{
    const SelItem *table = selection->Params();
    if (!table || table[0].id == SEL_TABLE_END)
        return;
    int64_t first = table[0].id;
    // sopUser marks the value as chosen, not loaded, so the selector's handler runs with fromLoad
    // false and fills the next level. Choosing a region thus sets the first district, its first
    // municipality and that one's first area in turn; an empty list ends the chain there.
    selection->SetData(&first, sopUser);
}

void TFDBPorovTrhDetail::KrajSelectionChangeData()
{
    TQXDataObject *d = GetData();
    if (!d)
        return;
    EnsureDataModuleDPN();
    // The order matters: InstallPlaces asks DpnPlaces with the record, so the region's code has to
    // be up to date before the districts are listed, and the list has to stand before its first
    // entry is taken.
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
    // The selection's mark for no value is turned into the -1 on which ApplyKU returns early. The
    // false below means the code was not typed, so a failure shows no message.
    if (value == IntTypeRange(itDWord).NoValue)
        value = -1;
    ApplyKU(value, false);
}

void TFDBPorovTrhDetail::QXIntEdit7ChangeData(int64_t value, bool fromLoad)
{
    if (value == 0 || value == -1 || value == IntTypeRange(itDWord).NoValue)
        return;
    // A loaded code only tells the lexicon which area is current. ApplyKU is not called, so
    // opening a card does not rewrite the stored place.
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
    // An error is told only for a typed code. A code that came from the area selector, perhaps
    // through the cascade, fails without a message.
    if (!result.Applied) {
        if (typed)
            QXMessageBox(result.Error, "Upozornění"_cz, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The record now holds another place, so the selectors are refreshed from the top, each list
    // being built before its selector reloads so that the value finds its entry. TakeFirst must
    // not be used here, since it would replace the places just written with the first of each
    // list.
    if (result.PlaceWritten) {
        KrajSelection->ReloadValue();
        InstallPlaces(OkresSelection, FDistricts, 1);
        OkresSelection->ReloadValue();
        InstallPlaces(ObecSelection, FMunicipalities, 2);
        ObecSelection->ReloadValue();
        InstallPlaces(KUSelection, FAreas, 3);
        KUSelection->ReloadValue();
    }
    // Reloaded whether or not a place was written, so after a choice in the area selector the code
    // edit shows the record's code too.
    QXIntEdit7->ReloadValue();
}

void TFDBPorovTrhDetail::LayoutPanels()
{
    TQXDataObject *d = GetData();
    // Without a record the type counts as 0. When the layout is not known for a type, the house
    // and unit panels keep the visibility they had.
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
    // The scroll area does not resize the sheet, so its height must follow the lowest panel shown;
    // otherwise the page would scroll short or past the end.
    ScrollBox->widget()->resize(kPanelWidth, bottom);
}

void TFDBPorovTrhDetail::TypNemovitostiSelectionChangeData()
{
    LayoutPanels();
}

void TFDBPorovTrhDetail::ReloadPhoto(TQXImage *image)
{
    TQXDataObject *d = GetData();
    TQXFile *file = d ? d->GetFile(image->Reference.ToCharPtr()) : nullptr;
    // a photograph deleted under the other control of the main photograph: its reload alone
    // would keep showing it
    if (!file || file->IsEmpty())
        image->Clear();
    else
        image->ReloadValue();
}

// QXImage8 and QXImage7 show the same item, "Main foto", on pages 0 and 2. Each is reloaded when
// its page comes up, which carries over a picture changed on the other page.
void TFDBPorovTrhDetail::QXPageControl1Change(int index)
{
    if (index == 0)
        ReloadPhoto(QXImage8);
    else if (index == 2)
        ReloadPhoto(QXImage7);
}

void TFDBPorovTrhDetail::ReloadPhotos()
{
    for (TQXImage *image : QXImage)
        ReloadPhoto(image);
    ReloadPhoto(QXImage7);
    ReloadPhoto(QXImage8);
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
    // mapTo adds up the offsets of the panels between: 384, 194 in the inner panel, which lies at
    // 9, 5, makes 393, 199 in QXPanel2.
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
        // The position is relative to the watched widget, so OnMapLink is given the same panel to
        // measure from. For QXPanel27 any left press counts, as the whole panel is the link.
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
    // the card stays open with what the user typed
    if (const TQXString missing = DpnCardPlaceMissing(*record); !missing.IsEmpty()) {
        QXMessageBox(missing, "Upozornění"_cz, MB_OK | MB_ICONWARNING);
        return;
    }
    // With the deposit the mode picks the call: StoreCard for a new record, UpdateCard with the
    // record's "NemovitostId" for one already there. A failure shows the deposit's error and
    // returns before done, so a second try is possible.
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
        // The small picture must be made before Add, so that the record goes into the store with
        // it. In mode 1 with the local store nothing is stored here: the caller learns through
        // mrOk that the card was confirmed.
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
    // The button is visible only with the local store, so this sends a new record to the deposit
    // without switching over. The window stays open afterwards, so the record can still be added
    // locally.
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
    // The data is set for the next form created, so nothing that creates a form may come between
    // this and CreateForm. The constructor already reads the record to lay out the panels. SetMode
    // follows because the constructor leaves the window in mode 0.
    SetNextFormData(&card, nullptr);
    std::unique_ptr<TFDBPorovTrhDetail> window(CreateForm<TFDBPorovTrhDetail>(QApplication::activeWindow()));
    window->SetMode(uint8_t(mode));
    return Dialogs().RunModal(*window) == mrOk;
}

}  // namespace

void RegisterDpnCardWindow()
{
    // The current set is copied, two entries changed and the set put back, so functions registered
    // in it by others survive; setting a fresh one would drop them.
    TComparablesDatabase db = ComparablesDatabase().Get();
    db.NewCard = &NewDpnCard;
    db.ShowCard = &ShowDpnCard;
    ComparablesDatabase().Set(db);
}
