// The comparison-by-units frame.
#include "MPorovTrhFrame2.h"

#include "Comparative.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "QXComDef.h"
#include "MarketSheets.h"
#include "PorovTrh.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXEditValues.h"
#include "PorovTrh.h"
#include "QXList.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXTextPage.h"
#include "QXSheet.h"
#include "RPForm.h"
#include "PorovTrh.h"
#include "RuleRows.h"
#include "SheetColumns.h"
#include "UnitComparison.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <span>
#include <string>

namespace {

// Builds the tabs for flats, non-residential spaces, garages and a free text, and prices the units
// listed in the unit overview. Edits reach the handlers set in ConnectEvents, which end in
// Compute: it passes the frame's data object and the overview to ComputeUnitComparison, then has
// the unit sheet of that kind read its values again. Earlier results feed later ones: an edited
// sold flat goes through ComputeSoldFlats, an edited type through ApplyTypePrices, both before the
// units. The constructor must create every sheet before it calls ConnectEvents, which uses them
// all without checking.
constexpr const char *kComparedOverview = "Přehled jednotek"_cz;

// The unit goes only into the headings: " [m2]" gives "Od [m2]" and "Do [m2]", an empty unit plain
// "Od" and "Do". The roles stay "Od" and "Do" in each band sheet, so the column lookups below
// don't depend on the unit.
TQXSheet *BandSheet(QVBoxLayout *page, const char *caption, const char *name, const char *reference,
                    const char *unit)
{
    MarketCaption(page, caption, false);
    TQXSheet *sheet = LaidOutSheet(page, name, reference);
    const std::string from = std::string("Od") + unit, to = std::string("Do") + unit;
    AddColumns(sheet, {{"Od", "Od", from.c_str(), gctEdit, 80},
                       {"Do", "Do", to.c_str(), gctEdit, 80},
                       {"Hodnota", "Hodnota", "Koeficient", gctEdit, 80}});
    for (const char *role : {"Od", "Do"})
        Column(sheet, role)->MaxValue = 1000000;
    ColumnDecimals(sheet, {"Hodnota"}, 2);
    return sheet;
}

// The rows also carry an Id that has no column here: the insert handler in ConnectEvents sets it,
// and the selections in the unit sheets offer each row under that Id, with its name as the text.
TQXSheet *OrientationSheet(QVBoxLayout *page, const char *name, const char *reference)
{
    MarketCaption(page, "Koeficienty orientace:", false);
    TQXSheet *sheet = LaidOutSheet(page, name, reference);
    AddColumns(sheet, {{"Nazev", "Nazev", "Název"_cz, gctEdit, 160}, {"Hodnota", "Hodnota", "Koeficient", gctEdit, 80}});
    ColumnDecimals(sheet, {"Hodnota"}, 2);
    return sheet;
}

// The type's name is read-only, its price can be typed, and the button column leads to the price
// dialog. Both the edit and the click end in TypeSheetDataChanged, which tells them apart by the
// column's role.
TQXSheet *TypePriceSheet(QVBoxLayout *page, const char *name, const char *reference, const char *priceCaption,
                         const char *button)
{
    TQXSheet *sheet = LaidOutSheet(page, name, reference);
    AddColumns(sheet, {{"Nazev", "Nazev", "Typy prostor", gctStatic, 150},
                       {"UJC", "UJC", priceCaption, gctEdit, 110},
                       {"Button", "", "", gctButton, 80, button}});
    ColumnDecimals(sheet, {"UJC"}, 2);
    // the units and types are the unit overview's: they come and go there
    sheet->SetFixedLines();
    return sheet;
}

// Role is the key the code looks a column up by, Item the data it shows. The same role can stand
// on different items: "Plocha" shows "Zapocitatelna plocha" for flats, "Upravena plocha" for
// offices and "Plocha" for garages. UnitsSheet and the event handlers test roles, so renaming one
// here changes how the column is edited and formatted.
struct TUnitColumn {
    const char *Role, *Item, *Caption;
    int Width;
};

// The units of a kind as the overview lists them.
const TUnitColumn kFlatColumns[] = {
    {"Objekt", "Objekt", "Objekt", 70},
    {"Cislo", "Cislo", "Číslo bytu"_cz, 60},
    {"Podlazi", "Podlazi", "Podlaží"_cz, 50},
    {"Plocha", "Zapocitatelna plocha", "Plocha", 60},
    {"Orientace", "Orientace", "Orientace", 110},
    {"Typ", "Typ prostoru", "Typ bytu", 110},
    {"Kt", "Koef typu", "Kt", 40},
    {"Kv", "Koef vybaveni", "Kv", 40},
    {"Ke", "Koef velikost", "Ke", 40},
    {"Kp", "Koef podlazi", "Kp", 40},
    {"Ko", "Koef orientace", "Ko", 40},
    {"JC", "JC", "JC", 80},
    {"KC", "KC", "KC", 40},
    {"UJC", "UJC", "UJC", 80},
    {"Zahrada", "Plocha zahrada", "Plocha zahr.", 60},
    {"UC", "UC", "UC", 100},
};
// Unlike the flats, these have no type coefficient Kt and no garden area.
const TUnitColumn kOfficeColumns[] = {
    {"Objekt", "Objekt", "Objekt", 70},
    {"Cislo", "Cislo", "Číslo bytu"_cz, 60},
    {"Podlazi", "Podlazi", "Podlaží"_cz, 50},
    {"Plocha", "Upravena plocha", "Plocha", 60},
    {"Orientace", "Orientace", "Orientace", 110},
    {"Typ", "Typ prostoru", "Typ prostoru", 110},
    {"Kv", "Koef vybaveni", "K. vyb.", 50},
    {"Ke", "Koef velikost", "K. velik.", 50},
    {"Kp", "Koef podlazi", "K. podl.", 50},
    {"Ko", "Koef orientace", "K. orient.", 50},
    {"JC", "JC", "JC", 80},
    {"KC", "KC", "KC", 40},
    {"UJC", "UJC", "UJC", 80},
    {"UC", "UC", "UC", 100},
};
// Without Ke, Kp and Ko, in step with the garages page, which has no band or orientation sheets.
// With no "Orientace" column either, Kv is the one cell of a garage that can be edited.
const TUnitColumn kGarageColumns[] = {
    {"Objekt", "Objekt", "Objekt", 70},
    {"Cislo", "Cislo", "Číslo"_cz, 60},
    {"Podlazi", "Podlazi", "Podlaží"_cz, 50},
    {"Plocha", "Plocha", "Plocha", 60},
    {"Typ", "Typ prostoru", "Typ garáže"_cz, 110},
    {"Kv", "Koef vybaveni", "K. vyb.", 50},
    {"JC", "JC", "JC", 80},
    {"KC", "KC", "KC", 40},
    {"UJC", "UJC", "UJC", 80},
    {"UC", "UC", "UC", 100},
};

// One builder serves all three kinds; the control and the decimals of each column follow from its
// role alone.
TQXSheet *UnitsSheet(QVBoxLayout *page, const char *name, const char *reference, std::span<const TUnitColumn> columns)
{
    MarketCaption(page, "Oceňované nemovitosti"_cz);
    TQXSheet *sheet = LaidOutSheet(page, name, reference);
    for (const TUnitColumn &c : columns) {
        // These two hold an Id and show a name, so they need a table of pairs, which
        // OnSelectionSetParams in ConnectEvents supplies. "Typ" is a selection for that reason
        // too, though its cells are disabled for editing.
        const bool selection = std::string(c.Role) == "Orientace" || std::string(c.Role) == "Typ";
        AddColumns(sheet, {{c.Role, c.Item, c.Caption, selection ? gctSelection : gctEdit, c.Width}});
    }
    for (int i = 0; i < sheet->GetColCnt(); ++i) {
        const TQXString role = ColumnRole(sheet, i);
        // Any role not named here is taken as a number with two decimals: "JC" and "Kv" are,
        // "Podlazi" is not. A new text column has to be added to this test.
        if (role != "Objekt" && role != "Cislo" && role != "Podlazi" && role != "Orientace" && role != "Typ")
            ColumnDecimals(sheet, {role.ToCharPtr()}, 2, true);
    }
    // the units and types are the unit overview's: they come and go there
    sheet->SetFixedLines();
    return sheet;
}

void UnitLegend(QVBoxLayout *page)
{
    for (const char *line : {"Legenda:", "JC ... jednotková cena"_cz, "KC ... celkový koeficient"_cz,
                             "UJC ... upravená jednotková cena"_cz, "UC ... upravená cena cekem"_cz})
        MarketCaption(page, line, false);
}

// The memo is sized to its text: the widest line plus 24 pixels across, one line spacing per entry
// plus 2 down. Six entries at a spacing of 16 give a height of 98. Each entry must therefore be a
// single line, as a line break inside one would not be counted.
TQXMemo *LegendMemo(const char *name, std::initializer_list<const char *> lines)
{
    auto *memo = new TQXMemo;
    memo->setObjectName(QString::fromLatin1(name));
    memo->SetLines(std::vector<TQXString>(lines.begin(), lines.end()));
    int width = 0;
    // Measured after conversion to Unicode, since that is the text the memo paints.
    for (const char *line : lines)
        width = std::max(width, memo->fontMetrics().horizontalAdvance(ToQString(line)));
    memo->setFixedSize(width + 24, memo->fontMetrics().lineSpacing() * static_cast<int>(lines.size()) + 2);
    return memo;
}

// The comparable flats' legend in two memos side by side, the second starting at the first's
// second line, and the note on the coefficients with its closing line on a line of its own.
void ComparableFlatsLegend(QVBoxLayout *page)
{
    auto *legend = new QWidget;
    auto *columns = new QHBoxLayout(legend);
    columns->setContentsMargins(8, 0, 0, 0);
    TQXMemo *left = LegendMemo("QXMemo1", {"Legenda:", "JC ... jednotková cena"_cz,
                                           "K1 ... koeficient technického stavu"_cz, "K3 ... koeficient podlaží"_cz,
                                           "K5 ... koeficient velikosti"_cz, "K7 ... koeficient zdroje nabídky"_cz});
    TQXMemo *right = LegendMemo("QXMemo2", {"UJC .. upravená jednotková cena"_cz, "K2 ... koeficient typu stavby"_cz,
                                            "K4 ... koeficient orientace"_cz, "K6 ... koeficient lokality"_cz,
                                            "KC ... celkový koeficient"_cz});
    columns->addWidget(left, 0, Qt::AlignTop);
    auto *shifted = new QVBoxLayout;
    // One empty line on top pairs the entries across the two memos: UJC stands beside JC, K2
    // beside K1, K4 beside K3, K6 beside K5 and KC beside K7. Adding a line to one memo breaks the
    // pairing unless the other follows.
    shifted->addSpacing(right->fontMetrics().lineSpacing());
    shifted->addWidget(right);
    shifted->addStretch(1);
    columns->addLayout(shifted);
    columns->addStretch(1);
    page->addWidget(legend);
    MarketCaption(page,
                  "Koeficienty vyjadřující předpokládaný cenový vztah mezi srovnávací a oceňovanou nemovitostí. "
                  "Jeví-li se v daném kritériu srovnávací nemovitost cenově lepší, je koeficient větší než 1, jeví-li "
                  "se horší, je menší než 1.\nKoeficient K7 - koeficient zdroje nabídky je vždy v rozsahu 0.00 - "
                  "1.00."_cz,
                  false)
        ->setWordWrap(true);
}

// The comparable flats with their seven coefficients.
TQXSheet *ComparableFlatsSheet(QVBoxLayout *page)
{
    TQXSheet *sheet = LaidOutSheet(page, "sheet", "Srovnavaci byty");
    AddColumns(sheet, {{"Lokalita", "Lokalita", "Lokalita", gctEdit, 150},
                                   {"Dispozice", "Dispozice", "Dispozice", gctEdit, 100},
                                   {"Plocha", "Plocha", "Plocha", gctEdit, 70},
                                   {"Cena", "Cena", "Cena", gctEdit, 100},
                                   {"JC", "JC", "JC", gctStatic, 80}});
    for (int k = 1; k <= 7; ++k) {
        // The same string serves as role, data item and heading, so the first column is "K1" in
        // all three.
        const std::string id = "K" + std::to_string(k);
        AddColumns(sheet, {{id.c_str(), id.c_str(), id.c_str(), gctEdit, 40}});
        TGridColumn *column = Column(sheet, id.c_str());
        column->DblDecimalPlaces = 2;
        // The limits are kept on the column and enforced by the validation handler below: 1.10
        // passes, 1.30 is refused with a message.
        column->MinValue = 0.75;
        column->MaxValue = 1.25;
    }
    AddColumns(sheet, {{"KC", "KC", "KC", gctStatic, 50}, {"UJC", "UJC", "UJC", gctStatic, 90}});
    // the sheet's own validation replaces the editors' limits: the coefficients' range here
    sheet->OnValidateField = [sheet](TQXWinControl *, int32_t col, int32_t, const void *value,
                                                const TQXString &, TQXString &message, bool &result) {
        // An index past the last column gives no column and so no check.
        const TGridColumn *column = sheet->GetColCnt() > col ? Column(sheet, ColumnRole(sheet, col).ToCharPtr()) : nullptr;
        // A maximum of 0 counts as "no limit", so a range that ends at 0 could not be expressed
        // this way.
        if (!column || column->MaxValue == 0 || !value)
            return;
        // The value is read as a double without a type check, so a maximum may be set only on
        // columns that hold doubles. An empty message means the value is accepted.
        message = DoubleLimitMessage(*static_cast<const double *>(value), column->MinValue, column->MaxValue, 2);
        result = message.IsEmpty();
    };
    ColumnDecimals(sheet, {"Plocha", "Cena", "JC"}, 2);
    ColumnDecimals(sheet, {"KC", "UJC"}, 2, true);
    return sheet;
}

TQXDoubleEdit *PriceRow(QVBoxLayout *page, const char *name, const char *caption, const char *item)
{
    auto *row = new QWidget;
    // The children are placed by coordinates, not by a layout, so the row has no size hint of its
    // own; without a fixed height the page's layout could squeeze it flat.
    row->setFixedHeight(26);
    FrameLabel(row, caption, 8, 5);
    auto *edit = new TQXDoubleEdit(row, item);
    edit->setObjectName(QString::fromLatin1(name));
    edit->DecimalPlaces = 2;
    edit->setGeometry(220, 2, 120, 20);
    FrameLabel(row, "Kč/m2"_cz, 346, 5);
    page->addWidget(row);
    return edit;
}

}  // namespace

// One hook for the whole program, created on the first call and returned by reference so that a
// dialog can be installed from elsewhere. With none installed, the button in the type sheets opens
// nothing and the prices are just applied again.
TQXSeam<void (*)(QWidget *parent, TQXDataObject &type, bool garages)> &UnitTypePriceDialog()
{
    static TQXSeam<void (*)(QWidget *, TQXDataObject &, bool)> hook;
    return hook;
}

TFPorovTrhFrame2::TFPorovTrhFrame2(QWidget *owner) : TQXMainFrame(owner)
{
    setObjectName(QStringLiteral("FPorovTrhFrame2"));
    resize(1100, 640);
    QXPageControl1 = MarketPageControl(this);
    // Lists of the unit overview are addressed by a path, such as the overview's name followed by
    // ".Byty". The coefficient lists and the sold flats belong to the frame's own data object and
    // are given by bare name.
    const std::string prefix = std::string(kComparedOverview) + ".";
    // Returns a temporary string, so the c_str() taken from it below is valid only until the end
    // of that call's statement.
    const auto ref = [&prefix](const char *list) { return prefix + list; };

    QVBoxLayout *flats = MarketPage(QXPageControl1, "Bytové prostory"_cz);
    MarketCaption(flats, "Srovnávací nemovitosti:"_cz);
    BytySrovnaniSheet = ComparableFlatsSheet(flats);
    ComparableFlatsLegend(flats);
    // Holds the mean price of the sold flats, or a typed one when there are none;
    // ShowMeanPriceTyped switches between the two.
    QXDoubleEdit1 = PriceRow(flats, "QXDoubleEdit1", "Průměrná jednotková cena:"_cz, "SJC byty");
    BytyVelikostSheet = BandSheet(flats, "Koeficienty velikosti:", "BytyVelikostSheet", "Koef byty velikost", " [m2]");
    BytyPodlaziSheet = BandSheet(flats, "Koeficienty podlaží:"_cz, "BytyPodlaziSheet", "Koef byty podlazi", "");
    BytyOrientaceSheet = OrientationSheet(flats, "BytyOrientaceSheet", "Koef byty orientace");
    QXDoubleEdit2 = PriceRow(flats, "QXDoubleEdit2", "Jednotková cena předzahrádky:"_cz, "JCP");
    BytySheet = UnitsSheet(flats, "BytySheet", ref("Byty").c_str(),
                           kFlatColumns);
    MarketCaption(flats,
                  "Legenda: Kt - koeficient typu prostoru; Kv - koeficient vybavení; Ke - koeficient velikosti; Kp - "
                  "koeficient podlaží; Ko - koeficient orientace"_cz,
                  false);

    QVBoxLayout *offices = MarketPage(QXPageControl1, "Nebytové prostory"_cz);
    MarketCaption(offices, "Typy nebytových prostor:"_cz);
    TypyNebytuSheet = TypePriceSheet(offices, "TypyNebytuSheet", ref("Typy nebytu").c_str(), "Prům. jedn. cena"_cz,
                                     "spočítat"_cz);
    NebytyVelikostSheet =
        BandSheet(offices, "Koeficienty velikosti:", "NebytyVelikostSheet", "Koef nebyty velikost", " [m2]");
    NebytyPodlaziSheet = BandSheet(offices, "Koeficienty podlaží:"_cz, "NebytyPodlaziSheet", "Koef nebyty podlazi", "");
    NebytyOrientaceSheet = OrientationSheet(offices, "NebytyOrientaceSheet", "Koef nebyty orientace");
    NebytySheet = UnitsSheet(offices, "NebytySheet", ref("Nebyty").c_str(),
                             kOfficeColumns);
    UnitLegend(offices);

    QVBoxLayout *garages = MarketPage(QXPageControl1, "Garáže a garážová stání"_cz);
    MarketCaption(garages, "Typy garáží:"_cz);
    TypyGaraziSheet =
        TypePriceSheet(garages, "TypyGaraziSheet", ref("Typy garazi").c_str(), "Průměrná cena"_cz, "Spočítat"_cz);
    GarazeSheet = UnitsSheet(garages, "GarazeSheet", ref("Garaze").c_str(),
                             kGarageColumns);
    UnitLegend(garages);

    auto *text = new QWidget;
    text->setObjectName(QStringLiteral("FTextEditorFrame1"));
    DescriptionText = FillTextPage(this, text, "RTFPopis", kComparativeTextContext);
    // The data object is fetched when the default text is asked for, not when the frame is built,
    // so the text follows the data the frame holds then.
    DescriptionText->OnSetDefaultText = [this](TQXRichText *rich) {
        SetDefaultTextFromStore(GetData(), rich->Reference.ToCharPtr(), kComparativeTextContext);
    };
    QXPageControl1->addTab(text, QStringLiteral("Popis"));

    ConnectEvents();
}

// the sheets compute their kind again after every edit
void TFPorovTrhFrame2::ConnectEvents()
{
    BytySrovnaniSheet->Events().OnDataChanged = [this](TQXSheet *, int32_t row, int32_t col, const TQXString &) {
        BytySrovnaniSheetDataChanged(row, col);
    };
    // Inserting or deleting a sold flat can change whether the list is empty, and that decides if
    // the mean price may be typed.
    BytySrovnaniSheet->Events().OnLineInserted = [this](TQXSheet *, TQXDataObject *, TQXDataObject *, int32_t) {
        ShowMeanPriceTyped();
    };
    BytySrovnaniSheet->Events().OnLineDeleted = [this](TQXSheet *, int32_t, TQXDataObject *) { ShowMeanPriceTyped(); };
    QXDoubleEdit1->OnChangeData = [this](TQXDoubleEdit *, double, bool fromLoad) {
        // A value arriving from a load is not an edit. Without this test, loading the method or
        // refreshing the field would start a computation by itself.
        if (!fromLoad)
            ComputeByty();
    };
    const TUnitKind kinds[] = {TUnitKind::Flats, TUnitKind::NonResidential, TUnitKind::Garages};
    // The handlers below capture kind by value; a reference would dangle as soon as the loop moved
    // on.
    for (TUnitKind kind : kinds) {
        TQXSheetEvents &units = UnitSheet(kind)->Events();
        units.OnDataChanged = [this, kind](TQXSheet *, int32_t, int32_t, const TQXString &) { Compute(kind); };
        units.OnEditControlEnable = [](TQXSheet *s, int32_t, eEnableCell &state, const TQXString &, int32_t col) {
            const TQXString role = ColumnRole(s, col);
            // Units can be changed here only in their orientation and their Kv; the other cells
            // are shown but locked, whatever state the sheet proposed.
            state = role == "Orientace" || role == "Kv" ? ecEnabled : ecDisabled;
        };
        // Builds the Id and name pairs for a selection cell. The sheet gets a bare pointer, so the
        // table lives in a member of the frame, since a local one would be gone on return. Each
        // kind has its own table for orientations and for types, so that the sheets don't
        // overwrite each other's.
        units.OnSelectionSetParams = [this, kind](TQXSheet *s, int32_t, int32_t col, const TQXString &,
                                                  const SelItem *&table) {
            const size_t k = static_cast<size_t>(kind);
            TQXDataObject *overview = Overview();
            TQXDataObject *d = GetData();
            TSelItems &items = ColumnRole(s, col) == "Orientace" ? FOrientationItems[k] : FTypeItems[k];
            // Starts from an empty table; otherwise each request would append the same entries
            // again.
            items = TSelItems();
            if (ColumnRole(s, col) == "Orientace") {
                // Comes first and doesn't depend on the rows, so the orientation list offers a
                // choice even when no orientation is defined.
                items.Add(kOrientationAny, "nerozhoduje");
                // Garages would fall to the non-residential list, but their sheet has no
                // orientation column and never gets here.
                TQXList *rows = d ? d->GetList(kind == TUnitKind::Flats ? "Koef byty orientace" : "Koef nebyty orientace")
                                  : nullptr;
                for (uint16_t i = 0; i < RowCount(rows); ++i)
                    if (TQXDataObject *row = RowAt(rows, i))
                        items.Add(row->GetWord("Id"), row->GetString("Nazev").ToCharPtr());
            } else if (overview) {
                // Types come from the overview, orientations from the method's data. With no
                // overview the type table holds just its end mark.
                TQXList *types = overview->GetList(UnitKindInfo(kind).Types);
                for (uint16_t i = 0; i < RowCount(types); ++i)
                    if (TQXDataObject *type = RowAt(types, i))
                        items.Add(type->GetWord("Id"), type->GetString("Nazev").ToCharPtr());
            }
            // The end mark goes in after the last entry, and the pointer is taken only from the
            // finished table.
            items.AddEnd();
            table = items.Data();
        };
    }
    const std::pair<TQXSheet *, TUnitKind> orientations[] = {{BytyOrientaceSheet, TUnitKind::Flats},
                                                             {NebytyOrientaceSheet, TUnitKind::NonResidential}};
    for (const auto &[sheet, kind] : orientations) {
        TQXSheetEvents &e = sheet->Events();
        // Gives the new row an Id drawn from its own kind's list, so flats and non-residential
        // spaces number their orientations separately.
        e.OnLineInserted = [this, kind](TQXSheet *, TQXDataObject *line, TQXDataObject *, int32_t) {
            if (TQXDataObject *d = GetData(); line && d)
                line->SetWord("Id", NextOrientationId(d->GetList(kind == TUnitKind::Flats ? "Koef byty orientace"
                                                                                          : "Koef nebyty orientace")));
        };
        // Uses the question whether a row may go as the moment to act, because its Id can still be
        // read then. The units' list and the Id go to OrientationDeleted, and the unit sheet reads
        // its data again. If deletion has already been refused nothing happens, and the answer
        // itself is never changed here.
        e.OnCanDeleteLine = [this, kind](TQXSheet *s, int32_t row, bool &can) {
            TQXDataObject *line = s->GetRowDataObject(row);
            if (TQXDataObject *overview = Overview(); can && line && overview) {
                OrientationDeleted(overview->GetList(UnitKindInfo(kind).Units), line->GetWord("Id"));
                UnitSheet(kind)->GetData();
            }
        };
        e.OnDataChanged = [this, kind](TQXSheet *, int32_t, int32_t, const TQXString &) {
            // The unit sheet shows the orientations by name, so it reads again before the
            // computation. This also covers a frame with no overview, where Compute returns
            // without refreshing anything.
            UnitSheet(kind)->GetData();
            Compute(kind);
        };
    }
    // A changed band can move any unit into another coefficient, so the whole kind is computed
    // again rather than one row.
    for (TQXSheet *band : {BytyVelikostSheet, BytyPodlaziSheet})
        band->Events().OnDataChanged = [this](TQXSheet *, int32_t, int32_t, const TQXString &) { ComputeByty(); };
    for (TQXSheet *band : {NebytyVelikostSheet, NebytyPodlaziSheet})
        band->Events().OnDataChanged = [this](TQXSheet *, int32_t, int32_t, const TQXString &) { ComputeNebyty(); };
    const std::pair<TQXSheet *, TUnitKind> types[] = {{TypyNebytuSheet, TUnitKind::NonResidential},
                                                      {TypyGaraziSheet, TUnitKind::Garages}};
    for (const auto &[sheet, kind] : types) {
        sheet->Events().OnDataChanged = [this, kind](TQXSheet *, int32_t row, int32_t col, const TQXString &) {
            TypeSheetDataChanged(kind, row, col);
        };
        // A click takes the same path as an edit; only the "Button" role makes the method open the
        // dialog.
        sheet->Events().OnButtonClick = [this, kind](TQXSheet *, int32_t row, int32_t col, const TQXString &) {
            TypeSheetDataChanged(kind, row, col);
        };
    }
}

void TFPorovTrhFrame2::AfterLoad()
{
    // the units are priced by the comparison's computation; the page only shows them
    TQXMainFrame::AfterLoad();
    // Has to follow the base class's load, because the lock depends on the sold flats in the
    // loaded data.
    ShowMeanPriceTyped();
}

void TFPorovTrhFrame2::ShowMeanPriceTyped()
{
    // the computation works the mean out of the sold flats again: a price typed over it would go
    TQXDataObject *method = GetData();
    // One sold flat is enough to lock the field. With no data object it stays writable.
    QXDoubleEdit1->setReadOnly(method && RowCount(method->GetList("Srovnavaci byty")) > 0);
}

TQXDataObject *TFPorovTrhFrame2::Overview()
{
    // Looked up afresh on each call, never kept. The result can be null, and callers test it
    // before use.
    TQXDataObject *data = GetData();
    return data ? MethodUnitOverview(*data) : nullptr;
}

TQXSheet *TFPorovTrhFrame2::UnitSheet(TUnitKind kind)
{
    // Whatever is neither flats nor non-residential gets the garage sheet, so a further kind would
    // need a branch of its own here.
    return kind == TUnitKind::Flats ? BytySheet : kind == TUnitKind::NonResidential ? NebytySheet : GarazeSheet;
}

void TFPorovTrhFrame2::Compute(TUnitKind kind)
{
    // The data object supplies the coefficients and the overview the units; if either is missing,
    // nothing is computed, no sheet refreshed and no hook called.
    TQXDataObject *data = GetData();
    TQXDataObject *overview = Overview();
    if (!data || !overview)
        return;
    ComputeUnitComparison(kind, *data, *overview);
    // the sheet takes the values and paints with the next turn of the event loop
    UnitSheet(kind)->GetData();
    // what the sheets' handlers derived (type prices, the mean flat price) came after the
    // edit's own recalculation: the status bar follows them now
    CallHook(&TQXConfig::DataChangedHook, this);
}

void TFPorovTrhFrame2::BytySrovnaniSheetDataChanged(int32_t row, int32_t col)
{
    const TQXString role = ColumnRole(BytySrovnaniSheet, col);
    TQXDataObject *flat = BytySrovnaniSheet->GetRowDataObject(row);
    TQXDataObject *data = GetData();
    // Locality and layout only describe the flat and enter no price, so editing them costs no
    // computation.
    if (!flat || !data || role == "Lokalita" || role == "Dispozice")
        return;
    // what the document's recalculation works out, shown at once
    ComputeSoldFlats(*data);
    BytySrovnaniSheet->RepaintLine(row);
    QXDoubleEdit1->GetData();
    ComputeByty();
}

void TFPorovTrhFrame2::TypeSheetDataChanged(TUnitKind kind, int32_t row, int32_t col)
{
    // Meant for non-residential spaces and garages, the two kinds with a type sheet; flats would
    // end up on the non-residential one.
    TQXSheet *sheet = kind == TUnitKind::Garages ? TypyGaraziSheet : TypyNebytuSheet;
    TQXDataObject *type = sheet->GetRowDataObject(row);
    if (ColumnRole(sheet, col) == "Button" && type)
        if (const auto dialog = *UnitTypePriceDialog())
            dialog(this, *type, kind == TUnitKind::Garages);
    if (TQXDataObject *overview = Overview())
        ApplyTypePrices(kind, *overview);
    sheet->RepaintLine(row);
    Compute(kind);
}
