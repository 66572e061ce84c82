/*
 * Builds the dialog for one comparable plot and keeps its dependent values in step while the user
 * types. The edits write to the dialog's own plot in Data; their change handlers then let the
 * Plot... functions work out the dependent items and reload the controls that show them. Setup
 * must say where the result goes before OK is pressed: OK either copies Data into the edited plot
 * or hands Data itself to the list. FOwnsData records which of the two happened, and the
 * destructor relies on it.
 */
#include "MPorovPozemekPM2.h"

#include "FrameKit.h"
#include "Cp1250.h"
#include "LandComparativeEdits.h"
#include "MarketSheets.h"
#include "QXButton.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXLabel.h"
#include "QXList.h"
#include "QXListView.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXStringEdit.h"

#include <algorithm>

namespace {

// One coefficient row: Item is the plot's data item, LabelHint explains the coefficient on its
// caption and EditHint gives its usual range on the edit. The range is a tool tip and is not
// enforced.
struct TCoefficientRow {
    const char *Item, *Label, *LabelHint, *EditHint;
};
// The position here is also the index in Coefficients. The constructor limits entry 0, KRC, to at
// most 1, so KRC has to stay first.
constexpr TCoefficientRow kCoefficients[8] = {
    {"KRC", "KRC - redukce pramene ceny:",
     "Zahrnuje vliv situace na trhu s nemovitostmi, typu vlastnictví, věrohodnosti zdroje."_cz,
     "Rozpětí zpravidla 0,7 až 1,0"_cz},
    {"KMP", "KMP - velikost pozemku:",
     "Zahrnuje vliv skutečnosti, že u pozemku s nižší výměrou je zpravidla o něco vzšší jednotková cena než u "
     "pozemku většího."_cz,
     "Rozpětí zpravidla 0,8 až 1,2"_cz},
    {"KPP", "KPP - poloha pozemku:", "Zahrnuje vliv polohy konkrétního pozemku."_cz, "Rozpětí zpravidla 0,8 až 1,9"_cz},
    {"KDD", "KDD - dopravní dostupnosti:"_cz,
     "Zahrnuje vliv přístupu k pozemku, možnosti parkování v blízkém okolí."_cz, "Rozpětí zpravidla 0,8 až 1,3"_cz},
    {"KMZ", "KMZ - možnost zastavění pozemku:"_cz,
     "Zahrnuje vliv možnosti ev. vyššího využití pozemku v souladu s územně plánovací dokumnetací."_cz,
     "Rozpětí zpravidla 1,0 až 1,5"_cz},
    {"KIV", "KIV - Intenzita využití pozemku:"_cz,
     "Zahrnuje vliv stupně plošného zastavění pozemku, počtu podlaží objektu na pozemku."_cz,
     "Rozpětí zpravidla 0,5 až 1,5"_cz},
    {"KVP", "KVP - vybavenost pozemku:",
     "Zahrnuje vliv inženýrských sítí přivedených na pozemek resp. k pozemku s možností napojení."_cz,
     "Rozpětí zpravidla 0,4 až 2,0"_cz},
    {"KUV", "KUV - úvaha zpracovatele ocenění:"_cz,
     "Zahrnuje vliv věcných práv k nemovitostem, vztahu nemovitosti ke katastru, zajištění přístupu, dalšího "
     "subjektivního posouzení."_cz,
     "Rozpětí zpravidla 0,5 až 1,5"_cz},
};

// mayBeEmpty lets the edit hold no number. The price and the area may be empty, while the unit
// price and the coefficients may not.
TQXDoubleEdit *PlotEdit(QWidget *parent, const char *name, const char *item, int x, int y, int decimals, bool mayBeEmpty)
{
    auto *edit = new TQXDoubleEdit(parent, item);
    edit->setObjectName(QString::fromLatin1(name));
    edit->DecimalPlaces = decimals;
    edit->allowedNaN = mayBeEmpty;
    edit->setGeometry(x, y, 120, 20);
    return edit;
}

}  // namespace

TFPorovPozemekPM2::TFPorovPozemekPM2(QWidget *parent) : TQXForm(parent)
{
    setObjectName(QStringLiteral("FPorovPozemekPM2"));
    resize(640, 640);
    FrameLabel(this, "Lokalita:", 8, 10);
    QXStringEdit1 = new TQXStringEdit(this, "Nazev");
    QXStringEdit1->setObjectName(QStringLiteral("QXStringEdit1"));
    QXStringEdit1->setGeometry(200, 8, 430, 20);
    FrameLabel(this, "Parcelní číslo:"_cz, 8, 34);
    QXStringEdit2 = new TQXStringEdit(this, "PC");
    QXStringEdit2->setObjectName(QStringLiteral("QXStringEdit2"));
    QXStringEdit2->setGeometry(200, 32, 200, 20);

    FrameLabel(this, "Realizovaná cena:"_cz, 8, 64);
    QXDoubleEdit2 = PlotEdit(this, "QXDoubleEdit2", "Realiz_cena", 200, 62, 0, true);
    FrameLabel(this, "Kč"_cz, 326, 64);
    FrameLabel(this, "Výměra:"_cz, 8, 88);
    QXDoubleEdit3 = PlotEdit(this, "QXDoubleEdit3", "Vymera", 200, 86, 0, true);
    FrameLabel(this, "m2", 326, 88);
    FrameLabel(this, "Jednotková realizovaná cena:"_cz, 8, 112);
    QXDoubleEdit4 = PlotEdit(this, "QXDoubleEdit4", "Realiz_jedn_cena", 200, 110, 2, false);
    FrameLabel(this, "Kč/m2"_cz, 326, 112);
    // the derived values stand right of their captions, however wide the font makes them
    QLabel *kcCaption = FrameLabel(this, "Koeficient Kc:", 360, 64);
    QLabel *adjustedCaption = FrameLabel(this, "Upravená jednotková cena:"_cz, 360, 88);
    // With captions up to 150 wide the values start at 360 + 150 + 8 = 518 and the unit label at
    // 612. A unit 40 wide then needs 612 + 40 + 8 = 660, so the dialog grows from 640 to 660 and
    // inner becomes 644.
    const int valueX = 360 + std::max(kcCaption->width(), adjustedCaption->width()) + 8;
    KpLabel = new TQXLabel(this, "Kp");
    KpLabel->setObjectName(QStringLiteral("KpLabel"));
    KpLabel->setGeometry(valueX, 62, 90, 18);
    AdjustedLabel = new TQXLabel(this, "Uprav_jedn_cena");
    AdjustedLabel->setObjectName(QStringLiteral("AdjustedLabel"));
    AdjustedLabel->ThousandSeparators = true;
    AdjustedLabel->setGeometry(valueX, 86, 90, 18);
    QLabel *adjustedUnit = FrameLabel(this, "Kč/m2"_cz, valueX + 94, 88);
    const int width = std::max(640, adjustedUnit->x() + adjustedUnit->width() + 8);
    const int inner = width - 16;

    FrameLabel(this, "Popis pozemku, jeho zasíťování (zhodnocení kladů a záporů)"_cz, 8, 140, 0, true);
    QXRichText1 = new TQXRichText(this, "Popis");
    QXRichText1->setObjectName(QStringLiteral("QXRichText1"));
    QXRichText1->setGeometry(8, 160, inner, 110);

    // the caption may wrap: the rows start below its last line
    QLabel *title = FrameLabel(this,
                              "Koeficienty vyjadřující předpokládaný cenový vztah mezi srovnávacím a oceňovaným "
                              "pozemkem"_cz,
                              8, 280, inner, true);
    title->setWordWrap(true);
    // The label's height depends on where its text wraps, so it is asked for at the final width
    // before y is derived from it. The note below the rows is handled in the same way.
    title->resize(inner, title->heightForWidth(inner));
    int y = title->y() + title->height() + 6;
    for (int i = 0; i < 8; ++i, y += 24) {
        const TCoefficientRow &row = kCoefficients[i];
        QLabel *label = FrameLabel(this, row.Label, 8, y + 2, 300);
        label->setToolTip(ToQString(row.LabelHint));
        // The index is appended to the name, so the eight edits are called QXDoubleEdit10 to
        // QXDoubleEdit17.
        Coefficients[i] = PlotEdit(this, ("QXDoubleEdit1" + std::to_string(i)).c_str(), row.Item, 320, y, 2, false);
        Coefficients[i]->setToolTip(ToQString(row.EditHint));
        Coefficients[i]->resize(80, 20);
    }
    // KRC is the one coefficient with hard limits, 0 to 1; the others have just the ranges in
    // their tool tips.
    Coefficients[0]->MinValue = 0;
    Coefficients[0]->MaxValue = 1;
    QLabel *note = FrameLabel(this,
                             "Jeví-li se v daném kritériu srovnávací pozemek cenově lepší, je koeficient větší než 1, "
                             "jeví-li se horší, je menší než 1."_cz,
                             8, y + 4, inner);
    note->setWordWrap(true);
    note->resize(inner, note->heightForWidth(inner));
    y = note->y() + note->height() + 10;
    QXButton1 = MarketButton(this, "QXButton1", "OK", width - 200, y, 90);
    QXButton2 = MarketButton(this, "QXButton2", "Zrušit"_cz, width - 100, y, 90);
    SetDefaultButton(QXButton1, true);
    resize(width, y + 34);
    // The size is fixed last, when the wrapped texts have settled the height.
    setFixedSize(size());

    for (TQXDoubleEdit *e : Coefficients)
        e->OnChangeData = [this](TQXDoubleEdit *, double, bool fromLoad) { QXDoubleEdit1ChangeData(fromLoad); };
    QXDoubleEdit2->OnChangeData = [this](TQXDoubleEdit *, double, bool fromLoad) { QXDoubleEdit2ChangeData(fromLoad); };
    QXDoubleEdit3->OnChangeData = [this](TQXDoubleEdit *, double, bool fromLoad) { QXDoubleEdit3ChangeData(fromLoad); };
    QXDoubleEdit4->OnChangeData = [this](TQXDoubleEdit *, double, bool fromLoad) { QXDoubleEdit4ChangeData(fromLoad); };
    QXButton1->OnClick = [this](TQXButton *) { QXButton1Click(); };
    QXButton2->OnClick = [this](TQXButton *) { QXButton2Click(); };
}

// Data is deleted as long as the dialog owns it: after Cancel, and also after OK on an edited
// plot, which took a copy. A new plot that went into the list belongs to the list and must survive
// the dialog.
TFPorovPozemekPM2::~TFPorovPozemekPM2()
{
    if (FOwnsData)
        delete Data;
    Data = nullptr;
}

// Whether edited is null decides the title here and the way QXButton1Click stores the plot. The
// dialog keeps the pointers and does not own what they point to.
void TFPorovPozemekPM2::Setup(TQXList *list, TQXDataObject *edited, TQXListView *view)
{
    FTargetList = list;
    FEditedPlot = edited;
    FListView = view;
    setWindowTitle(ToQString(edited ? "Upravit srovnávací pozemek"_cz : "Přidat porovnávací pozemek"_cz));
}

void TFPorovPozemekPM2::ReloadDerived()
{
    KpLabel->GetData();
    AdjustedLabel->GetData();
}

// Shared by the eight coefficient edits. Values that arrive by loading are skipped, since nothing
// was entered and the stored results still fit them.
void TFPorovPozemekPM2::QXDoubleEdit1ChangeData(bool fromLoad)
{
    if (fromLoad || !Data)
        return;
    PlotCoefficientChanged(*Data);
    ReloadDerived();
}

// PlotPriceOrAreaChanged returns false when there is nothing to show. After true, the unit price
// edit and the derived labels are read again.
void TFPorovPozemekPM2::QXDoubleEdit2ChangeData(bool fromLoad)
{
    if (fromLoad || !Data || !PlotPriceOrAreaChanged(*Data))
        return;
    QXDoubleEdit4->GetData();
    ReloadDerived();
}

// Price and area lead to the same unit price, so both edits take the same path.
void TFPorovPozemekPM2::QXDoubleEdit3ChangeData(bool fromLoad)
{
    QXDoubleEdit2ChangeData(fromLoad);
}

// The opposite direction: a unit price typed by hand may change the price and the area, so both
// edits are reloaded. Their reload comes in with fromLoad set, and QXDoubleEdit2ChangeData returns
// at once instead of changing the unit price again.
void TFPorovPozemekPM2::QXDoubleEdit4ChangeData(bool fromLoad)
{
    if (fromLoad || !Data)
        return;
    PlotUnitPriceChanged(*Data);
    ReloadDerived();
    QXDoubleEdit2->GetData();
    QXDoubleEdit3->GetData();
}

// A refused plot leaves the dialog open with its values. The check comes before anything is
// stored, so neither the list nor the edited plot sees a refused entry.
void TFPorovPozemekPM2::QXButton1Click()
{
    if (!Data)
        return;
    const std::string refusal = PlotRefusal(*Data, FEditedPlot != nullptr);
    if (!refusal.empty()) {
        QXMessageBox(TQXString(refusal.c_str()), TQXString("Chyba"), MB_OK | MB_ICONERROR);
        return;
    }
    // An edited plot keeps its identity and just takes over the values, so pointers to it stay
    // valid. A new plot is inserted itself, and FOwnsData must be cleared or the destructor would
    // delete an object the list holds.
    if (FEditedPlot)
        FEditedPlot->Assign(Data);
    else if (FTargetList) {
        FTargetList->Insert(Data);
        FOwnsData = false;
    }
    if (FListView)
        FListView->GetData();
    done(mrOk);
}

void TFPorovPozemekPM2::QXButton2Click()
{
    done(mrCancel);
}
