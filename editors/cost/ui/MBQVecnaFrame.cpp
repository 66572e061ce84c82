// The bank cost frame by THU types.
#include "MBQVecnaFrame.h"

#include "CostUi.h"
#include "FrameContext.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "KVAElements.h"
#include "KindFrameLayout.h"
#include "MAditionalFrame.h"
#include "MMessage.h"
#include "MMistnostiFrame.h"
#include "MOpotrebeniFrame.h"
#include "Opotrebeni.h"
#include "MPodlaziFrame.h"
#include "MVlozKonstr.h"
#include "Posudek.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXComboBox.h"
#include "QXComDef.h"
#include "QXContainers.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXException.h"
#include "QXGrid.h"
#include "QXIntEdit.h"
#include "QXLabel.h"
#include "QXList.h"
#include "QXListView.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXRegReviewHierarchy.h"
#include "QXRichText.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "QXUndoStack.h"
#include "RPForm.h"
#include "SheetColumns.h"
#include "ShellRegistry.h"
#include "SummaryLists.h"
#include "ThuElements.h"
#include "ThuRts.h"
#include "ThuUnits.h"
#include "ThuUrs.h"
#include "VecnaThu.h"
#include "Vyhlaska.h"

#include <QFont>
#include <QEvent>
#include <QLabel>
#include <QScrollBar>

#include <array>
#include <cstring>

namespace {

// Shows and edits a cost valuation on four tabs: classification panels, the construction sheet,
// unit sheets and a description. The constructor builds the controls once; UpdateFrame then reads
// the document's cost entry, derives FLayout from it and shows, hides and fills the parts it calls
// for. Handlers write to the bound data object, announce the change through DataChanged and reload
// controls whose items changed. Choosing the RTS database, an item or a material runs a chain of
// handlers down to the unit price. ReloadEquipment also works out the element count and share
// flags that other handlers rely on.
constexpr int kWidth = 800;
constexpr int kControlX = 300;
const uint16_t kTextContext = 403;

// The ids are the values 'Typ_vypoctuBD' holds: QXSelection7ChangeData tests for 1 to switch to
// the price per floor area. The SEL_TABLE_END row closes the table and has to stay last.
const SelItem kBasis[] = {
    {0, "obestavěného prostoru"_cz, nullptr, -1},
    {1, "podlahové plochy"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};
const SelItem kBuildingRegime[] = {
    {0, "bez ohlášení/stavebního povolení"_cz, nullptr, -1},
    {1, "s ohlášením stavebnímu úřadu"_cz, nullptr, -1},
    {2, "na stavební povolení"_cz, nullptr, -1},
    {3, "dle veřejnoprávní smlouvy"_cz, nullptr, -1},
    {4, "dle certifikátu autorizované inspektora"_cz, nullptr, -1},
    {5, "není známo"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};
const SelItem kConstructionWay[] = {
    {0, "úplná svépomoc"_cz, nullptr, -1},
    {1, "částečná svépomoc"_cz, nullptr, -1},
    {2, "převážně dodavatelsky"_cz, nullptr, -1},
    {3, "jedním dodavatelem"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};
const SelItem kBudgetRelevance[] = {
    {0, "více než 20% pod obvyklé náklady"_cz, nullptr, -1},
    {1, "do 20% pod obvyklé náklady"_cz, nullptr, -1},
    {2, "na úrovni obvyklých nákladů"_cz, nullptr, -1},
    {3, "do 20% nad obvyklé náklady"_cz, nullptr, -1},
    {4, "více než 20% nad obvyklé náklady"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

template <class C> C *Bound(QWidget *parent, const char *name, const char *reference, int x, int y, int width)
{
    auto *c = new C(parent, reference);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(x, y, width, 20);
    return c;
}

// The integer type has to fit the item's width as the handlers read it: 'Zpusob' and 'KMCHidx' go
// through GetByte and use the default, while 'Typ', 'rtsJKSOidx' and 'ursJKSOidx' are read with
// GetDword and are created with itDWord.
TQXSelection *Selection(QWidget *parent, const char *name, const char *reference, int x, int y, int width,
                        eIntType type = itByte)
{
    auto *s = Bound<TQXSelection>(parent, name, reference, x, y, width);
    s->IntType = type;
    return s;
}

TQXButton *Button(QWidget *parent, const char *name, const char *caption, int x, int y, int width)
{
    auto *b = new TQXButton(parent, ToQString(caption));
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, width, 24);
    return b;
}

TQXRichText *RichText(QWidget *parent, const char *name, const char *reference, int x, int y, int w, int h)
{
    auto *r = new TQXRichText(parent, reference);
    r->setObjectName(QString::fromLatin1(name));
    r->setGeometry(x, y, w, h);
    r->setProperty("Context", kTextContext);
    r->setFont(QFont(QStringLiteral("Arial"), 9));
    return r;
}

// The whole "Vybaveni" list before an edit that removes lines; the undo puts it back.
class TEquipmentUndo : public TQXUndoData {
public:
    explicit TEquipmentUndo(const TQXList &lines) : Lines(lines) {}
    TQXList Lines;
};

// The sheet's heading labels and their columns.
struct THeading {
    const char *Text;
    // Index into kColumnWidths and into the grid's columns; it is also kept on the label as the
    // 'Column' property, where LayOutEquipmentHeadings reads it.
    int Column;
};
const THeading kHeadings[] = {{"Název konstrukce:"_cz, 1}, {"Obj. podíl"_cz, 2}, {"Popis konstrukce:", 4},
                              {"Podíl:"_cz, 5},           {"P", 7},              {"S", 8},
                              {"N", 9},                   {"C", 10},             {"Cena:", 11},
                              {"Upr. obj .p.:", 13},      {"Rozestav.:", 15},    {"Bourací p.:"_cz, 17}};
// The order is shared: sheet i in BuildUnits, FUnitTypes[i] and the sheet arrays in
// UnitSheetDataChanged and RefreshUnitSheets use the same index, and index 2 stands for the
// garages.
const char *const kUnitLists[3] = {"Přehled jednotek.Byty"_cz, "Přehled jednotek.Nebyty"_cz,
                                   "Přehled jednotek.Garaze"_cz};
const int kHeadingTop = 4, kHeadingHeight = 18;
// the buttons' row below the construction sheet
const int kBottomRow = 34;
// One width for each of the 20 grid columns, 1032 pixels in all. That exceeds the 836 the grid
// starts with, so it can scroll sideways and the headings have to follow. Without columns 15 to 18
// the sum is 1032 - 119 = 913.
const int kColumnWidths[20] = {18, 178, 43, 11, 234, 38, 15, 17, 17, 18, 19, 84, 22, 43, 15, 44, 16, 44, 15, 141};

bool OrdinaryPropertyType(uint32_t code)
{
    const TBankVariantHooks &hooks = ShellRegistry().BankVariant.Get();
    return hooks.OrdinaryPropertyType ? hooks.OrdinaryPropertyType(code) : true;
}

// Without an installed hook the answer is false, and ApplyEquipmentTab then keeps the equipment
// tab shown whatever the box says.
bool InternalReview(TQXReview *review)
{
    const TBankVariantHooks &hooks = ShellRegistry().BankVariant.Get();
    return hooks.InternalReview ? hooks.InternalReview(review) : false;
}

}  // namespace

// The pages exist before the Build methods run, since these put their controls on them. The units
// tab stays hidden until UpdateFrame finds that the layout wants it.
TFBQVecnaFrame::TFBQVecnaFrame(QWidget *owner) : TQXMainFrame(owner)
{
    setObjectName(QStringLiteral("FBQVecnaFrame"));
    resize(kWidth + 40, 600);
    QXPageControl1 = new TQXPageControl(this);
    QXPageControl1->setObjectName(QStringLiteral("QXPageControl1"));
    QXPageControl1->setGeometry(0, 0, kWidth + 40, 600);
    ClassificationBox = new TQXScrollBox(QXPageControl1);
    ClassificationBox->setObjectName(QStringLiteral("ClassificationBox"));
    ClassificationContent = new QWidget;
    ClassificationContent->resize(kWidth, 1200);
    ClassificationBox->setWidget(ClassificationContent);
    QXPageControl1->addTab(ClassificationBox, ToQString("Zatřídění"_cz));
    EquipmentPage = new QWidget;
    EquipmentPage->setObjectName(QStringLiteral("EquipmentPage"));
    QXPageControl1->addTab(EquipmentPage, ToQString("Vybavení"_cz));
    UnitsPage = new QWidget;
    UnitsPage->setObjectName(QStringLiteral("UnitsPage"));
    QXPageControl1->addTab(UnitsPage, ToQString("Jednotky"));
    // The global function needs the leading colons, because the member of the same name hides it
    // inside the class.
    DescriptionPage = ::DescriptionPage(this, &DescriptionText);
    QXPageControl1->addTab(DescriptionPage, ToQString("Popis"));
    DescriptionText->setProperty("Context", kTextContext);
    BuildClassification();
    BuildEquipment();
    BuildUnits();
    SetTabShown(UnitsPage, false);
    // Connected only after the pages are built: QTabWidget emits currentChanged as soon as the
    // first tab comes in, and the handler works on widgets that BuildEquipment and BuildUnits
    // create.
    connect(QXPageControl1, &QTabWidget::currentChanged, this, [this](int index) { QXPageControl1Change(index); });
    Restack();
}

TFBQVecnaFrame::~TFBQVecnaFrame() = default;

// Creates the panels of the first tab, all at the top; Restack gives them their places afterwards.
// The lists offered come from OnSetParams callbacks, so a list that depends on the catalogues or
// the property type can be built late, once these are known.
void TFBQVecnaFrame::BuildClassification()
{
    QWidget *c = ClassificationContent;
    // 1. THU type
    QXPanel12 = FramePanel(c, "QXPanel12", 0, kWidth, 28);
    FrameLabel(QXPanel12, "Typ stavby:", 8, 5);
    QXSelection8 = Selection(QXPanel12, "QXSelection8", "Typ", 120, 4, 560, itDWord);
    QXSelection8->OnSetParams = [this](TQXSelection *) { QXSelection8SetParams(); };
    QXSelection8->OnChangeData = [this](TQXSelection *, int64_t v, bool l) { QXSelection8ChangeData(v, l); };

    // 2. calculation basis of apartment buildings
    QXPanel11 = FramePanel(c, "QXPanel11", 0, kWidth, 28);
    FrameLabel(QXPanel11, "Stanovit věcnou hodnotu na základě:"_cz, 8, 5);
    QXSelection7 = Selection(QXPanel11, "QXSelection7", "Typ_vypoctuBD", 240, 4, 160, itDWord);
    QXSelection7->OnSetParams = [](TQXSelection *s) { s->SetParams(kBasis); };
    QXSelection7->OnChangeData = [this](TQXSelection *, int64_t v, bool l) { QXSelection7ChangeData(v, l); };
    PerAreaLabel = FrameLabel(QXPanel11, "Jednotková cena:"_cz, 420, 5);
    QXDoubleEdit10 = Bound<TQXDoubleEdit>(QXPanel11, "QXDoubleEdit10", "Jedn_cenaM2", 530, 4, 100);
    QXDoubleEdit10->DecimalPlaces = 2;
    PerAreaUnit = FrameLabel(QXPanel11, "Kč/m2"_cz, 636, 5);
    // Hidden until UpdateFrame finds PerAreaChoice in the layout. QXSelection7ChangeData uses this
    // state as its switch and does nothing while the panel is hidden.
    QXPanel11->hide();

    // 3. price database
    QXPanel1 = FramePanel(c, "QXPanel1", 0, kWidth, 28);
    FrameLabel(QXPanel1, "Volba databáze:"_cz, 8, 5);
    QXSelection1 = Selection(QXPanel1, "QXSelection1", "Zpusob", 120, 4, 160);
    QXSelection1->OnSetParams = [this](TQXSelection *) { QXSelection1SetParams(); };
    QXSelection1->OnChangeData = [this](TQXSelection *, int64_t v, bool l) { QXSelection1ChangeData(v, l); };

    // 4. RTS
    QXPanel2 = FramePanel(c, "QXPanel2", 0, kWidth, 54);
    FrameLabel(QXPanel2, "JKSO:", 8, 5);
    QXSelection2 = Selection(QXPanel2, "QXSelection2", "rtsJKSOidx", 120, 4, 560, itDWord);
    QXSelection2->OnSetParams = [this](TQXSelection *) { QXSelection2SetParams(); };
    QXSelection2->OnChangeData = [this](TQXSelection *, int64_t v, bool l) { QXSelection2ChangeData(v, l); };
    FrameLabel(QXPanel2, "Konstrukční materiálová charakteristika:"_cz, 8, 31);
    QXSelection3 = Selection(QXPanel2, "QXSelection3", "KMCHidx", 260, 30, 420);
    QXSelection3->OnSetParams = [this](TQXSelection *) { QXSelection3SetParams(); };
    QXSelection3->OnChangeData = [this](TQXSelection *, int64_t v, bool l) { QXSelection3ChangeData(v, l); };

    // 5. URS comparables
    QXPanel3 = FramePanel(c, "QXPanel3", 0, kWidth, 250);
    FrameLabel(QXPanel3, "JKSO:", 8, 5);
    QXSelection4 = Selection(QXPanel3, "QXSelection4", "ursJKSOidx", 120, 4, 560, itDWord);
    QXSelection4->OnSetParams = [this](TQXSelection *) { QXSelection4SetParams(); };
    QXSelection4->OnChangeData = [this](TQXSelection *, int64_t v, bool l) { QXSelection4ChangeData(v, l); };
    FrameLabel(QXPanel3, "Seznam porovnávacích nemovitostí:"_cz, 8, 30);
    QXListView1 = new TQXListView(QXPanel3, "Urs_objekty");
    QXListView1->setObjectName(QStringLiteral("QXListView1"));
    QXListView1->ColumnReferences = {"JKSO", "NAZEV", "U CENA"};
    QXListView1->setHeaderLabels({QStringLiteral("JKSO"), ToQString("Název"_cz), QStringLiteral("Jedn. cena")});
    QXListView1->setColumnWidth(0, 100);
    QXListView1->setColumnWidth(1, 250);
    QXListView1->setColumnWidth(2, 111);
    QXListView1->AutoHeight = false;
    QXListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    QXListView1->setGeometry(8, 48, 480, 140);
    // read-only: the buttons add and remove
    QXListView1->OnCanDeleteItem = [](TQXListView *, TQXList *, TQXDataObject *, bool &can) { can = false; };
    connect(QXListView1, &QTreeWidget::currentItemChanged, this, [this] { QXListView1SelectItem(); });
    QXButton1 = Button(QXPanel3, "QXButton1", "Přidat z databáze"_cz, 500, 48, 150);
    QXButton1->OnClick = [this](TQXButton *) { QXButton1Click(); };
    QXButton2 = Button(QXPanel3, "QXButton2", "Odebrat", 500, 78, 150);
    QXButton2->setEnabled(false);
    QXButton2->OnClick = [this](TQXButton *) { QXButton2Click(); };
    FrameLabel(QXPanel3, "Průměrná jednotková cena:"_cz, 8, 198);
    QXLabel10 = Bound<TQXLabel>(QXPanel3, "QXLabel10", "Prum_jcena", 180, 198, 100);
    FrameLabel(QXPanel3, "Min:", 8, 222);
    QXLabel13 = Bound<TQXLabel>(QXPanel3, "QXLabel13", "Min_jcena", 50, 222, 100);
    FrameLabel(QXPanel3, "Max:", 180, 222);
    QXLabel15 = Bound<TQXLabel>(QXPanel3, "QXLabel15", "Max_jcena", 220, 222, 100);

    // 6. unit price
    QXPanel4 = FramePanel(c, "QXPanel4", 0, kWidth, 30);
    FrameLabel(QXPanel4, "Jednotková cena:"_cz, 8, 6);
    QXDoubleEdit1 = Bound<TQXDoubleEdit>(QXPanel4, "QXDoubleEdit1", "Jedn_cena", 120, 4, 110);
    QXDoubleEdit1->DecimalPlaces = 2;
    FrameLabel(QXPanel4, "Kč/"_cz, 236, 6);
    QXLabel7 = Bound<TQXLabel>(QXPanel4, "QXLabel7", "Jednotka", 260, 6, 40);
    QXLabel7->setText(QStringLiteral("m3"));
    QXButton3 = Button(QXPanel4, "QXButton3", "Převzít data ze stávajícího stavu"_cz, 400, 3, 250);
    QXButton3->OnClick = [this](TQXButton *) { QXButton3Click(); };
    QXButton3->hide();

    // 7, 8. unit floor areas, floors
    FJednotkyFrame1 = new TFJednotkyFrame(this);
    // The frame is reparented into the scrolled content, so that it moves with the panels and
    // Restack can place it among them. Its height callback restacks the page, because the panels
    // below have to move when it grows or shrinks.
    FJednotkyFrame1->setParent(c);
    FJednotkyFrame1->move(0, 0);
    FJednotkyFrame1->hide();
    FJednotkyFrame1->OnHeightChanged = [this] { Restack(); };
    FPodlaziFrameVecna1 = new TFPodlaziFrameVecna(this);
    FPodlaziFrameVecna1->setParent(c);
    FPodlaziFrameVecna1->move(0, 0);
    FPodlaziFrameVecna1->OnHeightChanged = [this] { Restack(); };

    // 9. house type and garages
    FHouseTypes = HouseTypeItems();
    QXPanel13 = FramePanel(c, "QXPanel13", 0, kWidth, 28);
    FrameLabel(QXPanel13, "Typ domu:", 8, 5);
    QXSelection11 = Selection(QXPanel13, "QXSelection11", "AdditionalBQ.SelTyp domku", 120, 4, 120);
    QXSelection11->OnSetParams = [this](TQXSelection *s) { s->SetParams(FHouseTypes.Data()); };
    // a new house holds the first type's id: choosing that type must count
    QXSelection11->AlwaysChange = true;
    ShowHouseTypeOnceChosen(QXSelection11, "AdditionalBQ.Typ domku");
    QXSelection11->OnChangeData = [this](TQXSelection *, int64_t v, bool l) { QXSelection11ChangeData(v, l); };
    QXStringEdit5 = Bound<TQXStringEdit>(QXPanel13, "QXStringEdit5", "AdditionalBQ.Typ domku", 246, 4, 120);
    QXStringEdit5->hide();
    FrameLabel(QXPanel13, "Garáž:"_cz, 400, 5);
    QXIntEdit7 = Bound<TQXIntEdit>(QXPanel13, "QXIntEdit7", "AdditionalBQ.Garaz", 450, 4, 50);
    QXIntEdit7->IntType = itDWord;
    QXIntEdit7->allowedNaN = true;
    FrameLabel(QXPanel13, "ks", 506, 5);

    // 10. flats and units
    QXPanel8 = FramePanel(c, "QXPanel8", 0, kWidth, 140);
    FrameLabel(QXPanel8, "Spoluvlastnický podíl na společných částech domu a pozemku:"_cz, 8, 5);
    QXIntEdit2 = Bound<TQXIntEdit>(QXPanel8, "QXIntEdit2", "SPodil 1", 400, 4, 80);
    FrameLabel(QXPanel8, "/", 486, 5);
    QXIntEdit3 = Bound<TQXIntEdit>(QXPanel8, "QXIntEdit3", "SPodil 2", 496, 4, 80);
    // Both parts of the share start at 1, so a typed zero denominator is out of range, while
    // allowedNaN lets them be without a number. The upper limit of 2,000,000,000 still fits a
    // signed 32-bit integer.
    for (TQXIntEdit *e : {QXIntEdit2, QXIntEdit3}) {
        e->IntType = itDWord;
        e->MinValue = 1;
        e->MaxValue = 2000000000;
        e->allowedNaN = true;
    }
    FrameLabel(QXPanel8, "Číslo popisného domu/číslo jednotky:"_cz, 8, 31);
    QXStringEdit2 = Bound<TQXStringEdit>(QXPanel8, "QXStringEdit2", "CpCj", 400, 30, 176);
    FrameLabel(QXPanel8, "Podlaží jednotky:"_cz, 8, 57);
    QXStringEdit3 = Bound<TQXStringEdit>(QXPanel8, "QXStringEdit3", "Podlazi txt", 400, 56, 176);
    FrameLabel(QXPanel8, "Typ jednotky:", 8, 83);
    QXSelection6 = Selection(QXPanel8, "QXSelection6", "SelTyp txt", 400, 82, 100);
    QXSelection6->OnSetParams = [this](TQXSelection *s) { s->SetParams(FHouseTypes.Data()); };
    QXSelection6->AlwaysChange = true;
    QXSelection6->OnChangeData = [this](TQXSelection *, int64_t v, bool l) { QXSelection6ChangeData(v, l); };
    QXStringEdit4 = Bound<TQXStringEdit>(QXPanel8, "QXStringEdit4", "Typ txt", 506, 82, 120);
    QXStringEdit4->hide();
    QXCheckBox3 = Bound<TQXCheckBox>(QXPanel8, "QXCheckBox3", "IsVybaveni", 8, 108, 250);
    QXCheckBox3->setText(ToQString("Hodnotit vybavení stavby"_cz));
    QXCheckBox3->OnChangeData = [this](TQXCheckBox *, bool, bool) { QXCheckBox3ChangeData(); };
    // Shown by ApplyValuationMode when the layout has an equipment box. Its hidden state matters:
    // ApplyEquipmentTab ignores the tick of a hidden box.
    QXCheckBox3->hide();
    FrameLabel(QXPanel8, "Garáž:"_cz, 400, 109);
    QXIntEdit6 = Bound<TQXIntEdit>(QXPanel8, "QXIntEdit6", "AdditionalBQ.Garaz", 450, 108, 50);
    QXIntEdit6->IntType = itDWord;
    QXIntEdit6->allowedNaN = true;
    FrameLabel(QXPanel8, "ks", 506, 109);

    // 11. wear
    FOpotrebeniFrame1 = new TFOpotrebeniFrame(this);
    FOpotrebeniFrame1->setParent(c);
    FOpotrebeniFrame1->move(0, 0);
    auto *title = FrameLabel(FOpotrebeniFrame1, "Opotřebení"_cz, 8, 0, 0, true);
    title->lower();

    // 12. budget
    QXPanel14 = FramePanel(c, "QXPanel14", 0, kWidth, 250);
    BudgetHeading = FrameLabel(QXPanel14, "Posouzení nákladů a harmonogramu stavby"_cz, 8, 4, 0, true);
    QXCheckBox5 = Bound<TQXCheckBox>(QXPanel14, "QXCheckBox5", "AdditionalBQ.IsRozpocet", 300, 4, 400);
    QXCheckBox5->setText(ToQString("Současný stav nemovitosti neumožňuje užívání"_cz));
    QXCheckBox5->OnChangeData = [this](TQXCheckBox *, bool, bool) { QXCheckBox2ChangeData(); };
    QLabel *budgetLabel = FrameLabel(QXPanel14, "Rozpočet stavby:"_cz, 8, 30);
    QXDoubleEdit11 = Bound<TQXDoubleEdit>(QXPanel14, "QXDoubleEdit11", "AdditionalBQ.Rozpocet", kControlX, 28, 120);
    QXDoubleEdit11->DecimalPlaces = 2;
    QLabel *budgetUnit = FrameLabel(QXPanel14, "Kč"_cz, kControlX + 126, 30);
    QLabel *opinionLabel = FrameLabel(QXPanel14, "Stanovisko k rozpočtu a harmonogramu:"_cz, 8, 54);
    QXRichText1 = RichText(QXPanel14, "QXRichText1", "AdditionalBQ.Zduvodneni", 8, 72, 760, 110);
    QLabel *wayLabel = FrameLabel(QXPanel14, "Způsob provedení výstavby:"_cz, 8, 192);
    QXSelection12 = Selection(QXPanel14, "QXSelection12", "AdditionalBQ.ZpusobProvedeni", kControlX, 190, 200, itDWord);
    QXSelection12->OnSetParams = [](TQXSelection *s) { s->SetParams(kConstructionWay); };
    QLabel *relevanceLabel = FrameLabel(QXPanel14, "Relevantnost rozpočtu:"_cz, 8, 218);
    QXSelection13 =
        Selection(QXPanel14, "QXSelection13", "AdditionalBQ.RelevantnostRozpoctu", kControlX, 216, 250, itDWord);
    QXSelection13->OnSetParams = [](TQXSelection *s) { s->SetParams(kBudgetRelevance); };
    // These go away while the box is in the layout and not ticked. The heading and the box itself
    // are left out, since the box must stay reachable to bring the rest back.
    BudgetFields = {budgetLabel, QXDoubleEdit11, budgetUnit, opinionLabel, QXRichText1,
                    wayLabel,    QXSelection12,  relevanceLabel, QXSelection13};

    // 13. building regime
    QXPanel5 = FramePanel(c, "QXPanel5", 0, kWidth, 190);
    FrameLabel(QXPanel5, "Posouzení režimu výstavby dle stavebního zákona"_cz, 8, 4, 0, true);
    FrameLabel(QXPanel5,
              "Stanovisko odhadce k režimu provádění stavebních prací dle stavebního řádu (Stavební zákon):"_cz, 8,
              26);
    QXRichText2 = RichText(QXPanel5, "QXRichText2", "AdditionalBQ.Stanovisko", 8, 44, 760, 110);
    FrameLabel(QXPanel5, "Stavební práce budou dle stavebního řádu prováděny:"_cz, 8, 164);
    QXSelection9 = Selection(QXPanel5, "QXSelection9", "AdditionalBQ.StavebniRad", 360, 162, 280, itDWord);
    QXSelection9->OnSetParams = [](TQXSelection *s) { s->SetParams(kBuildingRegime); };
}

// Creates hidden pattern controls for the cells, then the grid that lists them by object name,
// then the buttons and notes below it. A name changed in a pattern must change in ColControls too.
// The positions given here are provisional: LayOutEquipmentPage sets them again when the page is
// resized.
void TFBQVecnaFrame::BuildEquipment()
{
    QWidget *page = EquipmentPage;
    const auto pattern = [](auto *control, const char *name) {
        control->setObjectName(QString::fromLatin1(name));
        // an editor takes the smaller of its pattern's size and its cell's: wider than any
        // column, it fills its cell
        control->setGeometry(0, 0, 1000, 20);
        control->hide();
        return control;
    };
    pattern(new TQXStringEdit(page, "Název konstrukce"_cz), "vsName");
    auto *zp = pattern(new TQXDoubleEdit(page, "ZP"), "vsZP");
    zp->DecimalPlaces = 2;
    // The limit lies just over 100, so a value such as 100.004, which shows as 100.00 with two
    // decimals, is still within it.
    zp->MaxValue = 100.005;
    auto *description = pattern(new TQXComboBox(page, "Popis"), "vsPopis");
    description->ReferenceInt = "Select";
    description->IntType = itWord;
    description->SetWriteInEdit(true);
    FQualityImages = EquipmentQualityImages();
    description->SetImages(&FQualityImages);
    description->SetType(tImageList);
    auto *podil = pattern(new TQXIntEdit(page, "Podil"), "vsPodil");
    podil->MaxValue = 100;
    for (const char *flag : {"S1", "S2", "S3", "S4"})
        pattern(new TQXCheckBox(page, flag), (std::string("vs") + flag).c_str());
    auto *price = pattern(new TQXDoubleEdit(page, "Cena"), "vsCena");
    price->DecimalPlaces = 2;
    for (const char *item : {"UP", "Rozestavenost", "Bouraci_prace"}) {
        auto *e = pattern(new TQXDoubleEdit(page, item), (std::string("vs") + item).c_str());
        e->DecimalPlaces = 2;
        e->MaxValue = 100.005;
    }
    auto *split = new TQXButton(page, ToQString("Rozdělit konstrukci"_cz));
    pattern(split, "vsSplit");

    // Running sums of the widths, starting at 4: column 1 begins at 4 + 18 = 22, column 2 at 22 +
    // 178 = 200. They only give the headings a first place, which LayOutEquipmentHeadings later
    // replaces.
    int x = 4;
    std::array<int, 20> offsets{};
    for (int col = 0; col < 20; ++col) {
        offsets[static_cast<size_t>(col)] = x;
        x += kColumnWidths[col];
    }
    for (const THeading &h : kHeadings) {
        QLabel *label = FrameLabel(page, h.Text, offsets[static_cast<size_t>(h.Column)], kHeadingTop);
        label->setProperty("Column", h.Column);
        EquipmentHeadings.push_back(label);
    }
    VSGrid1 = new TQXGrid(page, "Vybaveni");
    VSGrid1->setObjectName(QStringLiteral("VSGrid1"));
    VSGrid1->DefaultRowHeight = 22;
    // The position in this list is the column number used all over the frame: 4 is the
    // description, 7 to 10 the four flags, 11 the price, 15 to 18 completion and demolition with
    // their percent signs, 19 the split button. Inserting a column means changing kColumnWidths,
    // kHeadings and the tests in VSGrid1DataChanged and ReloadEquipment as well.
    VSGrid1->ColControls = {QStringLiteral("* "),       QStringLiteral("* "),     QStringLiteral("vsZP"),
                            QStringLiteral("*%"),       QStringLiteral("vsPopis"), QStringLiteral("vsPodil"),
                            QStringLiteral("*%"),       QStringLiteral("vsS1"),    QStringLiteral("vsS2"),
                            QStringLiteral("vsS3"),     QStringLiteral("vsS4"),    QStringLiteral("vsCena"),
                            ToQString("*Kč"_cz),        QStringLiteral("vsUP"),    QStringLiteral("*%"),
                            QStringLiteral("vsRozestavenost"), QStringLiteral("*%"), QStringLiteral("vsBouraci_prace"),
                            QStringLiteral("*%"),       QStringLiteral("vsSplit")};
    VSGrid1->setGeometry(0, kHeadingTop + kHeadingHeight, kWidth + 36, 420);
    VSGrid1->OnGetData = [](TQXGrid *, bool &) {};
    VSGrid1->OnEnableCell = [this](TQXGrid *, int32_t col, int32_t row, eEnableCell &state) {
        TQXDataObject *line = Data() ? ListElement(Data()->GetList("Vybaveni"), static_cast<uint16_t>(row)) : nullptr;
        if (line)
            state = static_cast<eEnableCell>(ThuCellState(*line, col, FElementCount, FTypedShares));
    };
    VSGrid1->OnComboDropDown = [this](TQXGrid *, int32_t, int32_t row, TQXWinControl *editor) {
        VSGrid1ComboDropDown(row, dynamic_cast<TQXComboBox *>(editor));
    };
    VSGrid1->OnDataChanged = [this](TQXGrid *, int32_t col, int32_t row) { VSGrid1DataChanged(col, row); };
    VSGrid1->OnButtonClicked = [this](TQXGrid *, int32_t, int32_t row) { VSGrid1ButtonClicked(row); };
    VSGrid1->OnCanDelete = [this](TQXGrid *, TQXDataObject *, int32_t row, bool &can) {
        can = Data() && CanDeleteEquipmentLine(*Data(), static_cast<uint16_t>(row));
        if (!can)
            QXMessageBox("Poslední položku dané konstrukce nelze odstranit."_cz, "Chyba!!", MB_OK);
    };
    VSGrid1->OnDeleteLine = [this](TQXGrid *, TQXDataObject *line, int32_t) {
        if (line && Data())
            EquipmentLineDeleted(*Data(), *line, 0);
        ReloadEquipment();
        DataChanged();
    };
    VSGrid1->OnMakeUndo = [this](TQXWinControl *, TQXUndoItem &item, TQXUndoStack &stack) {
        auto *undo = dynamic_cast<TEquipmentUndo *>(item.Data.get());
        TQXList *lines = Data() ? Data()->GetList("Vybaveni") : nullptr;
        if (!undo || !lines)
            return;
        // Before the old lines go back, the present ones are saved in a new item with the same
        // window, form and description, which goes on the stack passed in. The step can thus be
        // reversed again by this same handler, each run leaving behind what the next one needs.
        TQXUndoItem back;
        back.Window = VSGrid1;
        back.Kind = uikStore;
        back.Data = std::make_unique<TEquipmentUndo>(*lines);
        back.Form = item.Form;
        back.Description = item.Description;
        lines->Assign(&undo->Lines);
        stack.AddItem(std::move(back));
        ReloadEquipment();
        DataChanged();
    };
    connect(VSGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { VSGrid1SelectCell(row); });
    // Scrolling sideways moves the columns but not the labels above the grid, so they are laid out
    // again.
    connect(VSGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { LayOutEquipmentHeadings(); });

    AddConstButton = Button(page, "AddConstButton", "Přidat konstrukci"_cz, 4, 448, 140);
    AddConstButton->OnClick = [this](TQXButton *) { AddConstButtonClick(); };
    EditConstButton = Button(page, "EditConstButton", "Upravit konstrulci", 150, 448, 140);
    EditConstButton->OnClick = [this](TQXButton *) { EditConstButtonClick(); };
    EditConstButton->hide();
    DelConstButton = Button(page, "DelConstButton", "Odstranit konstrulci", 296, 448, 140);
    DelConstButton->OnClick = [this](TQXButton *) { DelConstButtonClick(); };
    DelConstButton->hide();
    CompletionLabel = FrameLabel(page, "Celková rozestavěnost:"_cz, 480, 451);
    QXDoubleEdit9 = Bound<TQXDoubleEdit>(page, "QXDoubleEdit9", "Rozestavenost", 630, 449, 70);
    QXDoubleEdit9->DecimalPlaces = 2;
    QXDoubleEdit9->setEnabled(false);
    CompletionUnit = FrameLabel(page, "%", 706, 451);
    for (QWidget *w : {static_cast<QWidget *>(CompletionLabel), static_cast<QWidget *>(QXDoubleEdit9),
                       static_cast<QWidget *>(CompletionUnit)})
        w->hide();
    SharesMissingLabel = new QLabel(page);
    SharesMissingLabel->setObjectName(QStringLiteral("SharesMissingLabel"));
    SharesMissingLabel->setWordWrap(true);
    SharesMissingLabel->setStyleSheet(QStringLiteral("color: #b00000"));
    SharesMissingLabel->hide();
    // The page has no layout manager: the filter catches its resize events, and eventFilter places
    // the sheet, buttons and headings.
    page->installEventFilter(this);
}

// Builds three like sheets from one table of differences: flats get a category column and a limit
// on wear, garages take 'Plocha' in place of 'Upravena plocha'. Each sheet sits in its own scroll
// box, and the callbacks know their sheet by the index i.
void TFBQVecnaFrame::BuildUnits()
{
    QXButton7 = Button(UnitsPage, "QXButton7", "Přepočítat"_cz, 4, 4, 120);
    QXButton7->OnClick = [this](TQXButton *) { QXButton7Click(); };
    QXPageControl2 = new TQXPageControl(UnitsPage);
    QXPageControl2->setObjectName(QStringLiteral("QXPageControl2"));
    QXPageControl2->setGeometry(0, 34, kWidth + 36, 500);
    const struct {
        const char *Tab, *Name, *List, *Types;
        bool Flats, Garages;
    } sheets[3] = {
        {"Bytové prostory"_cz, "BytySheet", "Přehled jednotek.Byty"_cz, "Přehled jednotek.Typy bytu"_cz, true, false},
        {"Nebytové prostory"_cz, "NebytySheet", "Přehled jednotek.Nebyty"_cz, "Přehled jednotek.Typy nebytu"_cz,
         false, false},
        {"Garáže a garážová stání"_cz, "QXSheet1", "Přehled jednotek.Garaze"_cz, "Přehled jednotek.Typy garazi"_cz,
         false, true},
    };
    TQXSheet **out[3] = {&BytySheet, &NebytySheet, &QXSheet1};
    for (int i = 0; i < 3; ++i) {
        const auto &d = sheets[i];
        // the sheet grows with its lines: hundreds of units scroll in the page
        auto *page = new TQXScrollBox;
        auto *content = new QWidget;
        TQXSheet *sheet = NewListSheet(content, d.Name, d.List);
        // the units are the unit overview's: they come and go there
        sheet->SetFixedLines();
        sheet->move(4, 4);
        const char *number = d.Flats ? "číslo bytu"_cz : "číslo jednotky"_cz;
        AddColumns(sheet, {{"Objekt", "Objekt", "objekt", gctStatic, 60},
                           {"Cislo", "Cislo", number, gctStatic, 70},
                           {"Podlazi", "Podlazi", "podlaží"_cz, gctStatic, 50},
                           {"Plocha", d.Garages ? "Plocha" : "Upravena plocha", "plocha", gctStatic, 70},
                           {"Typ", "Typ prostoru", "typ prostoru", gctSelection, 120}});
        if (d.Flats)
            AddColumns(sheet, {{"Kategorie", "Kategorie", "kategorie", gctStatic, 70}});
        // 'JRC', 'Opotrebeni' and 'Rozestavenost' are edit columns whose roles
        // UnitSheetDataChanged compares by text; renaming a role here would stop the recalculation
        // there.
        AddColumns(sheet, {{"JRC", "JRC", "jednotková cena"_cz, gctEdit, 100},
                           {"RC", "RC", "reprodukční cena"_cz, gctStatic, 100},
                           {"Opotrebeni", "Opotrebeni", "opotřebení"_cz, gctEdit, 100},
                           {"VHB", "VHB", "věcná hodnota BS"_cz, gctStatic, 100},
                           {"Rozestavenost", "Rozestavenost", "rozestavěnost"_cz, gctEdit, 100},
                           {"VHS", "VHS", "věcná hodnota SS"_cz, d.Flats ? gctStatic : gctEdit, 100}});
        for (int c = 0; c < sheet->Columns().Count(); ++c)
            sheet->Columns()[c]->CaptionAlignment = almCenter;
        Column(sheet, "Plocha")->DblDecimalPlaces = 2;
        Column(sheet, "Opotrebeni")->DblDecimalPlaces = 2;
        if (d.Flats)
            Column(sheet, "Opotrebeni")->MaxValue = 100;
        Column(sheet, "Typ")->Enabled = false;
        // The callback outlives the local table, so it captures the string pointer and the index
        // instead of a reference to d.
        const char *types = d.Types;
        sheet->Events().OnSelectionSetParams = [this, i, types](TQXSheet *, int32_t, int32_t, const TQXString &,
                                                                 const SelItem *&table) {
            // asked for every cell painted: made again only when the sheets are filled again
            TSelItems &items = FUnitTypes[i];
            // Filled on first demand from the sheet's own type list. With no data or no list the
            // table still gets its end entry, so it is well formed but offers nothing.
            if (items.Empty()) {
                TQXList *list = Data() ? Data()->GetList(types) : nullptr;
                for (uint16_t k = 0; list && k < list->GetSize(); ++k)
                    if (TQXDataObject *type = ListElement(list, k))
                        items.Add(type->GetWord("Id"), type->GetString("Nazev").ToCharPtr());
                items.AddEnd();
            }
            // The sheet gets a pointer into FUnitTypes, good until RefreshUnitSheets replaces that
            // entry.
            table = items.Data();
        };
        // The role is passed rather than the column number, because the category column moves the
        // later columns of the flats sheet by one.
        sheet->Events().OnDataChanged = [this, i](TQXSheet *s, int32_t row, int32_t col, const TQXString &) {
            UnitSheetDataChanged(i, row, ColumnRole(s, col));
        };
        sheet->resize(kWidth + 20, 440);
        // The content follows the sheet's size with 8 pixels to spare, which is what makes the
        // scroll box scroll when the sheet grows.
        sheet->Events().OnResize = [content](TQXSheet *s) { content->resize(s->width() + 8, s->height() + 8); };
        content->resize(kWidth + 28, 448);
        page->setWidget(content);
        *out[i] = sheet;
        QXPageControl2->addTab(page, ToQString(d.Tab));
    }
    connect(QXPageControl2, &QTabWidget::currentChanged, this, [this](int) { RefreshUnitSheets(); });
    UnitsPage->installEventFilter(this);
}

void TFBQVecnaFrame::resizeEvent(QResizeEvent *event)
{
    TQXMainFrame::resizeEvent(event);
    QXPageControl1->resize(size());
}

TQXDataObject *TFBQVecnaFrame::Data()
{
    return GetData();
}

TQXReview *TFBQVecnaFrame::Review()
{
    return FrameOwnerReview(this);
}

// Announces the change through the global hook. VSGrid1DataChanged relies on the elements being
// priced anew by the time this returns, and reads the sheet again afterwards.
void TFBQVecnaFrame::DataChanged()
{
    CallHook(&TQXConfig::DataChangedHook, this);
}

// The tab is hidden, not taken out, so the page and the indexes of the other tabs remain. A page
// that is in no tab gives -1 and is skipped.
void TFBQVecnaFrame::SetTabShown(QWidget *page, bool shown)
{
    const int i = QXPageControl1->indexOf(page);
    if (i >= 0)
        QXPageControl1->setTabVisible(i, shown);
}

void TFBQVecnaFrame::Restack()
{
    // The order of this list is the order on the screen. Code that shows, hides or resizes a panel
    // has to call Restack afterwards, or the places of the others go stale.
    const int bottom = StackPanels({QXPanel12, QXPanel11, QXPanel1, QXPanel2, QXPanel3, QXPanel4, FJednotkyFrame1,
                                    FPodlaziFrameVecna1, QXPanel13, QXPanel8, FOpotrebeniFrame1, QXPanel14, QXPanel5},
                                   0);
    // a panel wider than the design width (the floors' sheets) is not cut off: the box scrolls
    int width = kWidth;
    // Only direct children count, because their x and width are in the content's own coordinates.
    // With no wider panel the width stays at 800.
    for (QWidget *w : ClassificationContent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden())
            width = std::max(width, w->x() + w->width());
    ClassificationContent->resize(width, bottom + 8);
}

// ---- the layout of the document ----------------------------------------------------------------

void TFBQVecnaFrame::SetKindGroupFromPropertyType()
{
    TQXReview *review = Review();
    if (!review)
        return;
    FKindGroup = KindGroupOfPropertyType(DocumentPropertyType(review), FKindGroup);
}

// Fits the frame to the document: finds the cost entry, derives the layout, arranges the panels,
// then looks for the price catalogues and offers those found. The order matters, since
// ApplyValuationMode uses FLayout and the last two calls depend on which controls the earlier
// steps have left shown.
void TFBQVecnaFrame::UpdateFrame(int32_t, int32_t)
{
    TQXDataObject *data = Data();
    SetKindGroupFromPropertyType();
    FOpotrebeniFrame1->UpdateFrame(BANK_WEAR_OFFER_MODE, BANK_WEAR_DECREE_BYTE);
    TQXReview *review = Review();
    const bool fullFuture = data && data->GetBool("Is FullFuture");
    const TQXReviewInterfaceItem *entry = review ? review->FindInterfaceItem(fullFuture ? 16 : 15) : nullptr;
    // without the document's cost entry the design layout stays and no database is offered
    FCatalogueRts = FCatalogueUrs = false;
    if (!data || !entry) {
        BuildDatabaseItems();
        QXSelection1->SetParams(FDatabaseItems.Data());
        QXSelection1->ReloadValue();
        Restack();
        return;
    }
    const uint32_t T = static_cast<uint32_t>(entry->Param1);
    FLayout = ThuFrameLayout(T, entry->Param2, fullFuture, OrdinaryPropertyType(T));

    // For a unit the area frame takes the place of the floors, the price database panels and the
    // house type panel, and the unit price is labelled per m2. Otherwise the floors are shown and
    // the panel of unit details goes.
    if (FLayout.Unit) {
        FJednotkyFrame1->show();
        FJednotkyFrame1->SetMode(1);
        for (QWidget *w : {static_cast<QWidget *>(FPodlaziFrameVecna1), static_cast<QWidget *>(QXPanel1),
                           static_cast<QWidget *>(QXPanel2), static_cast<QWidget *>(QXPanel3),
                           static_cast<QWidget *>(QXPanel13)})
            w->hide();
        QXLabel7->setText(QStringLiteral("m2"));
    } else {
        FJednotkyFrame1->hide();
        QXPanel8->hide();
        FPodlaziFrameVecna1->show();
        FPodlaziFrameVecna1->SetMode(FLayout.FloorsMode);
        if (FLayout.PerAreaChoice) {
            // Shown before the handler is called, since QXSelection7ChangeData returns at once
            // while this panel is hidden. The stored basis decides which panels follow.
            QXPanel11->show();
            QXSelection7ChangeData(static_cast<int64_t>(data->GetDword("Typ_vypoctuBD")), false);
        }
    }
    ApplyValuationMode();
    SetTabShown(UnitsPage, FLayout.UnitsTab);

    TRTS *rts = nullptr;
    TURS *urs = nullptr;
    // Both catalogues are asked for in one try block: if the first throws, the second is not asked
    // and both stay null; if the second throws, the first is kept. The user sees the message and
    // the frame goes on with what was found.
    try {
        rts = TRTS::GetInstance();
        urs = TURS::GetInstance();
    } catch (const EQXException &e) {
        QXMessageBox(e.Message(), "Chyba", MB_OK | MB_ICONERROR);
    }
    FCatalogueRts = rts != nullptr;
    FCatalogueUrs = urs != nullptr;
    SetThuCataloguesFound(FCatalogueRts, FCatalogueUrs);
    BuildDatabaseItems();
    QXSelection1->SetParams(FDatabaseItems.Data());
    QXSelection1->ReloadValue();
    if (FLayout.DatabaseByCatalogues)
        QXPanel1->setVisible(FCatalogueRts || FCatalogueUrs);
    // Has to follow ApplyValuationMode, which may just have shown QXCheckBox3, as the tab depends
    // on whether that box is hidden.
    ApplyEquipmentTab();
    Restack();
}

// Carries the valuation mode's part of FLayout over to the controls. With an unknown mode the
// first block is skipped and those controls keep their state; TShow::Keep does the same for the
// two panels at the end.
void TFBQVecnaFrame::ApplyValuationMode()
{
    const TThuFrameLayout &l = FLayout;
    if (l.ModeKnown) {
        for (QWidget *w : {static_cast<QWidget *>(CompletionLabel), static_cast<QWidget *>(QXDoubleEdit9),
                           static_cast<QWidget *>(CompletionUnit)})
            w->setVisible(l.CompletionColumn);
        QXButton3->setVisible(l.TakeOverButton);
        BudgetHeading->setVisible(l.BudgetHeading);
        QXCheckBox5->move(l.BudgetBoxLeft ? 6 : 300, QXCheckBox5->y());
        QXCheckBox5->setVisible(l.BudgetBox);
        // Called after setVisible, because the budget fields depend on whether the box is hidden
        // as well as on its tick.
        QXCheckBox2ChangeData();
        // unit sheets: in modes 0 and 3 one value column, titled "věcná hodnota"
        for (TQXSheet *sheet : {BytySheet, NebytySheet, QXSheet1}) {
            Column(sheet, "Rozestavenost")->Visible = !l.ReducedUnitSheets;
            Column(sheet, "VHS")->Visible = !l.ReducedUnitSheets;
            Column(sheet, "VHB")->Caption = l.ReducedUnitSheets ? "věcná hodnota"_cz : "věcná hodnota BS"_cz;
            sheet->RecreateSheet();
        }
        if (l.EquipmentBox)
            QXCheckBox3->show();
    }
    if (l.BuildingRegime != TShow::Keep)
        QXPanel5->setVisible(l.BuildingRegime == TShow::Show);
    if (l.Budget != TShow::Keep)
        QXPanel14->setVisible(l.Budget == TShow::Show);
    // The widths of the completion and demolition columns come from FLayout, so the sheet has to
    // be read again under the new layout.
    ReloadEquipment();
}

// The box governs the tab only in an internal review where the box is not hidden. With follow
// false the tab is shown whatever the box holds; with follow true an unticked box hides it.
void TFBQVecnaFrame::ApplyEquipmentTab()
{
    const bool follow = InternalReview(Review()) && !QXCheckBox3->isHidden();
    SetTabShown(EquipmentPage, !follow || QXCheckBox3->isChecked());
}

void TFBQVecnaFrame::BuildDatabaseItems()
{
    // Replaces the list that QXSelection1 works on, so a call has to be followed by SetParams with
    // the new data, as the callers do.
    FDatabaseItems = ThuDatabaseItems(FCatalogueRts, FCatalogueUrs);
}

// ---- price database --------------------------------------------------------------------------

void TFBQVecnaFrame::QXSelection1SetParams()
{
    if (FDatabaseItems.Empty())
        BuildDatabaseItems();
    QXSelection1->SetParams(FDatabaseItems.Data());
}

// Value 0 stands for RTS, 1 for URS, and anything else hides both panels. A load only arranges the
// panels and keeps the stored indexes and price; a user's choice starts over from the catalogue's
// first item.
void TFBQVecnaFrame::QXSelection1ChangeData(int64_t value, bool fromLoad)
{
    TQXDataObject *data = Data();
    if (!data)
        return;
    if (value == 0) {
        TRTS *rts = FCatalogueRts ? TRTS::GetInstance() : nullptr;
        if (rts && !fromLoad) {
            const uint8_t a = data->GetByte("DBidx");
            const int32_t first = rts->GetFirstItemIndex(a);
            // The indexes are set in the data first, then the list is rebuilt and reloaded, and
            // the item's handler is called by hand to carry the choice on to the material and the
            // unit price.
            data->SetDword("rtsJKSOidx", static_cast<uint32_t>(first));
            data->SetByte("KMCHidx", rts->GetDefaultKmch(a, first));
            QXSelection2SetParams();
            QXSelection2->ReloadValue();
            // This handler reads 'Zpusob' itself and stops unless it is 0, so that item must
            // already hold the new value at this point.
            QXSelection2ChangeData(static_cast<int64_t>(data->GetDword("rtsJKSOidx")), false);
        }
        QXPanel3->hide();
        QXPanel2->show();
    } else if (value == 1) {
        if (FCatalogueUrs && !fromLoad) {
            // Unlike an RTS item, a URS item brings only its unit of measure; the price side is
            // worked out from the list of comparables by UpdatePriceStatistics.
            data->SetDword("ursJKSOidx", static_cast<uint32_t>(TURS::GetFirstItemIndex()));
            QXSelection4SetParams();
            QXSelection4->ReloadValue();
            QXSelection4ChangeData(static_cast<int64_t>(data->GetDword("ursJKSOidx")), false);
        }
        QXPanel2->hide();
        QXPanel3->show();
    } else {
        QXPanel2->hide();
        QXPanel3->hide();
    }
    Restack();
}

void TFBQVecnaFrame::QXSelection2SetParams()
{
    TQXDataObject *data = Data();
    TRTS *rts = FCatalogueRts ? TRTS::GetInstance() : nullptr;
    if (!rts || !data)
        return;
    // The tree is kept in a member, as the selection is given only the raw pointer from get(). A
    // new tree replaces the one the selection knew, so SetParams has to follow directly.
    FRtsTree = rts->GetItemTree(data->GetByte("DBidx"));
    QXSelection2->SetParams(FRtsTree.get());
}

// A new item first gets its own list of materials and its default material, then the unit price
// through QXSelection3ChangeData, and last its unit of measure, which is empty if the index finds
// no item. On load nothing is touched, so a stored price is not overwritten by the catalogue's.
void TFBQVecnaFrame::QXSelection2ChangeData(int64_t, bool fromLoad)
{
    TQXDataObject *data = Data();
    TRTS *rts = FCatalogueRts ? TRTS::GetInstance() : nullptr;
    if (fromLoad || !data || !rts || data->GetByte("Zpusob") != 0)
        return;
    const uint8_t a = data->GetByte("DBidx");
    const auto i = static_cast<int32_t>(data->GetDword("rtsJKSOidx"));
    QXSelection3SetParams();
    data->SetByte("KMCHidx", rts->GetDefaultKmch(a, i));
    QXSelection3->ReloadValue();
    QXSelection3ChangeData(data->GetByte("KMCHidx"), false);
    const TRTSEntry *item = rts->GetItem(a, i);
    data->SetString("Jednotka", TQXString(item ? TRTS::GetQuantityUnit(item->QuantityKind) : ""));
    QXLabel7->ReloadValue();
    DataChanged();
}

void TFBQVecnaFrame::QXSelection3SetParams()
{
    TQXDataObject *data = Data();
    TRTS *rts = FCatalogueRts ? TRTS::GetInstance() : nullptr;
    if (!rts || !data)
        return;
    // An index of 0xFFFFFFFF would become -1 as a signed number, so the materials of item 0 are
    // listed instead.
    const uint32_t i = data->GetDword("rtsJKSOidx");
    FKmchItems = rts->GetKmchSelItems(data->GetByte("DBidx"), i == 0xFFFFFFFFu ? 0 : static_cast<int32_t>(i));
    QXSelection3->SetParams(FKmchItems.get());
}

void TFBQVecnaFrame::QXSelection3ChangeData(int64_t, bool fromLoad)
{
    TQXDataObject *data = Data();
    TRTS *rts = FCatalogueRts ? TRTS::GetInstance() : nullptr;
    if (fromLoad || !data || !rts || data->GetByte("Zpusob") != 0)
        return;
    data->SetDouble("Jedn_cena", rts->GetUnitPrice(data->GetByte("DBidx"), static_cast<int32_t>(data->GetDword("rtsJKSOidx")),
                                                   data->GetByte("KMCHidx")));
    QXDoubleEdit1->ReloadValue();
    DataChanged();
}

void TFBQVecnaFrame::QXSelection4SetParams()
{
    TQXDataObject *data = Data();
    TURS *urs = FCatalogueUrs ? TURS::GetInstance() : nullptr;
    if (!urs || !data)
        return;
    FUrsItems = urs->GetJksoSelItems(data->GetByte("DBidx"));
    QXSelection4->SetParams(FUrsItems.get());
}

// Runs on load too: it writes no price, just the unit of the chosen item, and does nothing unless
// URS is the database in use.
void TFBQVecnaFrame::QXSelection4ChangeData(int64_t, bool)
{
    TQXDataObject *data = Data();
    TURS *urs = FCatalogueUrs ? TURS::GetInstance() : nullptr;
    if (!data || data->GetByte("Zpusob") != 1 || !urs)
        return;
    data->SetString("Jednotka", TQXString(urs->GetItemUnit(data->GetByte("DBidx"),
                                                           static_cast<int32_t>(data->GetDword("ursJKSOidx"))).c_str()));
    QXLabel7->ReloadValue();
}

void TFBQVecnaFrame::QXButton1Click()
{
    TQXDataObject *data = Data();
    TQXList *list = data ? data->GetList("Urs_objekty") : nullptr;
    const TUrsBrowserForListProc browse = ShellRegistry().UrsBrowserForList.Get();
    if (!list || !FCatalogueUrs || !browse)
        return;
    // The browser works on the list itself, so the view has to read it again and the mean, minimum
    // and maximum have to be worked out anew.
    browse(*list, static_cast<int32_t>(data->GetDword("ursJKSOidx")));
    QXListView1->GetData();
    UpdatePriceStatistics();
}

void TFBQVecnaFrame::QXButton2Click()
{
    TQXDataObject *data = Data();
    TQXList *list = data ? data->GetList("Urs_objekty") : nullptr;
    QTreeWidgetItem *current = QXListView1->currentItem();
    const int row = current ? QXListView1->indexOfTopLevelItem(current) : -1;
    if (!list || row < 0)
        return;
    // The row in the view is not taken as the index in the list: RowValue translates it, and the
    // range test stops a row that stands for no list entry.
    const int32_t index = QXListView1->RowValue(row);
    if (index < 0 || index >= list->GetSize())
        return;
    list->Remove(static_cast<uint16_t>(index));
    QXListView1->GetData();
    UpdatePriceStatistics();
    QXListView1SelectItem();
}

void TFBQVecnaFrame::QXListView1SelectItem()
{
    QTreeWidgetItem *current = QXListView1->currentItem();
    const int row = current ? QXListView1->indexOfTopLevelItem(current) : -1;
    QXButton2->setEnabled(row >= 0 && QXListView1->RowValue(row) >= 0);
}

void TFBQVecnaFrame::UpdatePriceStatistics()
{
    // The free function of the same name does the sums; without the leading colons the member
    // would hide it.
    if (TQXDataObject *data = Data())
        ::UpdatePriceStatistics(*data);
    for (TQXLabel *l : {QXLabel10, QXLabel13, QXLabel15})
        l->ReloadValue();
    QXDoubleEdit1->ReloadValue();
    DataChanged();
}

// ---- type, basis, house and unit types -----------------------------------------------------------

void TFBQVecnaFrame::QXSelection8SetParams()
{
    SetKindGroupFromPropertyType();
    FTypeItems = GetThuObjectTypeSelItems(FKindGroup);
    QXSelection8->SetParams(FTypeItems.Data());
}

void TFBQVecnaFrame::QXSelection8ChangeData(int64_t value, bool fromLoad)
{
    // No type is chosen: the value may come as -1, as a byte of 255 or as an unsigned 32-bit -1,
    // and the three stay different numbers in an int64_t. The construction lines are then left
    // alone.
    if (value == -1 || value == 255 || value == 0xFFFFFFFF)
        return;
    // Has to run before the test below, since it ends in ReloadEquipment, which sets FTypedShares
    // and FSharesMissing for the new type.
    SyncConstructionsWithType(fromLoad);
    // said when chosen, not each time a document opens: the sheet's note stays meanwhile
    if (!fromLoad && FTypedShares)
        QXMessageBox(FSharesMissing, "Upozornění"_cz, MB_OK | MB_ICONWARNING);
}

// Shows either the price per floor area or the panels for the volume. isHidden is asked rather
// than isVisible, because a panel on a tab out of sight is not visible even though nobody has
// hidden it.
void TFBQVecnaFrame::QXSelection7ChangeData(int64_t value, bool)
{
    if (QXPanel11->isHidden())
        return;
    const TPriceSourcePanels now{!QXPanel2->isHidden(), !QXPanel3->isHidden(), !QXPanel4->isHidden()};
    // FBasisSwitch is given the panels now shown and answers with those to show. Suppose RTS and
    // price were open and URS was not: going back to the volume shows those two again and leaves
    // URS as it is.
    const TPriceSourcePanels shown = FBasisSwitch.Switch(static_cast<uint32_t>(value), now);
    const bool perArea = value == 1;
    for (QWidget *w : {static_cast<QWidget *>(PerAreaLabel), static_cast<QWidget *>(PerAreaUnit),
                       static_cast<QWidget *>(QXDoubleEdit10)})
        w->setVisible(perArea);
    QXPanel1->setVisible(!perArea);
    // back on the volume: the panels shown at the switch come back, the others stay as they are
    const std::pair<TQXPanel *, bool> panels[] = {{QXPanel2, shown.Rts}, {QXPanel3, shown.Urs}, {QXPanel4, shown.Price}};
    for (const auto &[panel, show] : panels)
        if (perArea || show)
            panel->setVisible(show);
    FPodlaziFrameVecna1->setVisible(!perArea);
    Restack();
}

void TFBQVecnaFrame::QXSelection11ChangeData(int64_t value, bool fromLoad)
{
    ApplyHouseType(Data(), "AdditionalBQ.Typ domku", QXStringEdit5, value, fromLoad);
}

void TFBQVecnaFrame::QXSelection6ChangeData(int64_t value, bool fromLoad)
{
    ApplyHouseType(Data(), "Typ txt", QXStringEdit4, value, fromLoad);
}

void TFBQVecnaFrame::QXCheckBox2ChangeData()
{
    // A hidden box has no say, and the fields are then shown. A box that is not hidden shows them
    // only when ticked.
    const bool shown = QXCheckBox5->isHidden() || QXCheckBox5->isChecked();
    for (QWidget *w : BudgetFields)
        w->setVisible(shown);
}

void TFBQVecnaFrame::QXCheckBox3ChangeData()
{
    ApplyEquipmentTab();
}

void TFBQVecnaFrame::QXPageControl1Change(int index)
{
    if (index == QXPageControl1->indexOf(EquipmentPage))
        ReloadEquipment();
    if (index == QXPageControl1->indexOf(UnitsPage))
        RefreshUnitSheets();
}

void TFBQVecnaFrame::QXButton3Click()
{
    TQXReview *review = Review();
    TQXDataObject *data = Data();
    TQXMethod *source = review ? FindCurrentMethodOfKinds(review, ThuTakeOverKinds()) : nullptr;
    // Stops as well when the method found is the one being edited, as there is nothing to take
    // over from itself.
    if (!source || !data || &source->Data == data)
        return;
    // the future state stays the future state
    const bool fullFuture = data->GetBool("Is FullFuture");
    // Assign brings over the source's 'Is FullFuture' too, which is why the flag was read before
    // and is written back after.
    data->Assign(&source->Data);
    data->SetBool("Is FullFuture", fullFuture);
    // the statistics came along: working them out again would put the URS mean over a unit
    // price that came from RTS or was typed
    ReloadControls();
    ReloadEquipment();
    DataChanged();
}

// ---- construction elements ---------------------------------------------------------------------

void TFBQVecnaFrame::SyncConstructionsWithType(bool fromLoad)
{
    TQXDataObject *data = Data();
    if (!data)
        return;
    TQXReview *review = Review();
    const bool underConstruction = review && review->Data.TestData("Typ stavby") != 0 &&
                                   review->Data.GetDword("Typ stavby") == 1;
    ::SyncConstructionsWithType(*data, GetVyhlaskaOfControl(this), fromLoad, underConstruction);
    ReloadEquipment();
}

// Works out what the chosen type implies, refills the grid from 'Vybaveni', sets the column widths
// and headings, and then writes the mark, name and flag cells itself. The grid is read first,
// since its row count bounds the last loop.
void TFBQVecnaFrame::ReloadEquipment()
{
    TQXDataObject *data = Data();
    if (!data)
        return;
    FElementCount = ThuElementCount(GetThuObjectTypeKind(data->GetDword("Typ")));
    FSharesMissing = ThuMissingSharesText(data->GetDword("Typ"), GetVyhlaskaOfControl(this));
    // A text from ThuMissingSharesText means that shares must be typed; an empty one turns the
    // note off altogether.
    FTypedShares = !FSharesMissing.IsEmpty();
    SharesMissingLabel->setText(ToQString(FSharesMissing));
    // the note stays until the typed shares make the whole
    const bool note = FTypedShares && !ThuTypedSharesComplete(*data, FElementCount);
    // True only when the label's state has to change: hidden with a note due, or shown with none.
    // The page is laid out again just then, because the note takes 40 pixels from the sheet.
    if (SharesMissingLabel->isHidden() == note) {
        SharesMissingLabel->setVisible(note);
        LayOutEquipmentPage();
    }
    VSGrid1->GetData();
    // As factors of 0 or 1 these turn the width 44 of column 15 into 44 or 0, and a column of
    // width 0 is hidden as well.
    const int progress = FLayout.CompletionColumn ? 1 : 0, demolition = FLayout.DemolitionColumn ? 1 : 0;
    for (int col = 0; col < 20; ++col) {
        int width = kColumnWidths[col];
        if (col == 15 || col == 16)
            width *= progress;
        if (col == 17 || col == 18)
            width *= demolition;
        VSGrid1->setColumnWidth(col, width);
        VSGrid1->setColumnHidden(col, width == 0);
    }
    LayOutEquipmentHeadings();
    TQXList *lines = data->GetList("Vybaveni");
    // Holds the first line found for each construction number; a byte index cannot leave the 256
    // entries. Lines with the same number all show the name from that first line.
    std::array<TQXDataObject *, 256> named{};
    for (uint16_t i = 0; lines && i < lines->GetSize(); ++i)
        if (TQXDataObject *e = ListElement(lines, i); e && !named[e->GetByte("Konstrukce")])
            named[e->GetByte("Konstrukce")] = e;
    static const char *const flags[] = {"S1", "S2", "S3", "S4"};
    for (uint16_t row = 0; lines && row < lines->GetSize() && row < VSGrid1->rowCount(); ++row) {
        TQXDataObject *line = ListElement(lines, row);
        const uint8_t k = line->GetByte("Konstrukce");
        // Numbers from FElementCount up are added constructions, marked with a plus and image
        // index 4. With 20 elements, say, number 19 gets -1 and no mark, and number 20 gets the
        // plus.
        line->SetInt8("Image idx", k >= FElementCount ? 4 : -1);
        VSGrid1->SetCell(0, row, k >= FElementCount ? QStringLiteral("+") : QString());
        VSGrid1->SetCell(1, row, ToQString(named[k]->GetString("Název konstrukce"_cz)));
        for (int col = 7; col <= 10; ++col)
            VSGrid1->SetCell(col, row, line->GetBool(flags[col - 7]) ? QStringLiteral("1") : QStringLiteral("0"));
    }
    VSGrid1->viewport()->update();
    QXDoubleEdit9->ReloadValue();
}

// Places a label over each headed column in sight, on the line LayOutColumnHeadings gives it from
// the positions and text widths. If the number of lines moves the grid's top, the page is laid out
// once more.
void TFBQVecnaFrame::LayOutEquipmentHeadings()
{
    // the headings stand over their columns wherever the grid puts them; the grid starts below
    // the lines they take
    const int left = VSGrid1->x() + VSGrid1->viewport()->x();
    std::vector<QLabel *> shown;
    std::vector<THeadingBox> boxes;
    for (QLabel *h : EquipmentHeadings) {
        const int col = h->property("Column").toInt();
        // a column scrolled out of sight takes its heading with it
        const int at = VSGrid1->columnViewportPosition(col);
        // The viewport position turns negative for a column whose start is scrolled off to the
        // left, so its heading goes even while part of the column still shows.
        const bool inSight = !VSGrid1->isColumnHidden(col) && at >= 0 && at < VSGrid1->viewport()->width();
        h->setVisible(inSight);
        if (inSight) {
            shown.push_back(h);
            boxes.push_back({left + at, h->sizeHint().width()});
        }
    }
    const std::vector<THeadingPlace> places = LayOutColumnHeadings(boxes, 4);
    int lines = 1;
    for (size_t i = 0; i < shown.size(); ++i) {
        shown[i]->setGeometry(places[i].Left, kHeadingTop + places[i].Line * kHeadingHeight, boxes[i].Width,
                              kHeadingHeight);
        lines = std::max(lines, places[i].Line + 1);
    }
    FHeadingLines = lines;
    // One line of headings puts the grid at 4 + 18 = 22, two lines at 4 + 36 = 40.
    const int gridTop = kHeadingTop + lines * kHeadingHeight;
    if (VSGrid1->y() != gridTop)
        LayOutEquipmentPage();
}

void TFBQVecnaFrame::LayOutEquipmentPage()
{
    // the sheet takes the page's width and height, the buttons and the overall completion
    // below it
    const int gridTop = kHeadingTop + FHeadingLines * kHeadingHeight;
    const int note = SharesMissingLabel->isHidden() ? 0 : 40;
    // On a page 500 high with one heading line the bottom row starts at 500 - 34 = 466, or at 426
    // with the note, whose label then takes 460 to 498. On a very low page the sheet still keeps
    // 100 pixels.
    const int bottomRow = std::max(gridTop + 100, EquipmentPage->height() - kBottomRow - note);
    VSGrid1->setGeometry(0, gridTop, std::max(EquipmentPage->width(), 200), bottomRow - gridTop);
    const int y = bottomRow + 4;
    SharesMissingLabel->setGeometry(4, y + 30, std::max(EquipmentPage->width() - 8, 200), 38);
    AddConstButton->move(4, y);
    EditConstButton->move(150, y);
    DelConstButton->move(296, y);
    CompletionLabel->move(480, y + 3);
    QXDoubleEdit9->move(630, y + 1);
    CompletionUnit->move(706, y + 3);
}

bool TFBQVecnaFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The page goes first and the headings second, because which columns are in sight depends on
    // the grid's new width.
    if (watched == EquipmentPage && event->type() == QEvent::Resize) {
        LayOutEquipmentPage();
        LayOutEquipmentHeadings();
    }
    // the unit sheets take the page below "Přepočítat"
    if (watched == UnitsPage && event->type() == QEvent::Resize)
        QXPageControl2->setGeometry(0, 34, std::max(UnitsPage->width(), 200), std::max(UnitsPage->height() - 34, 100));
    return TQXMainFrame::eventFilter(watched, event);
}

void TFBQVecnaFrame::VSGrid1DataChanged(int32_t col, int32_t row)
{
    TQXDataObject *data = Data();
    TQXDataObject *line = data ? ListElement(data->GetList("Vybaveni"), static_cast<uint16_t>(row)) : nullptr;
    if (!line)
        return;
    if (col == 4)
        DescriptionStored(*line);
    // Columns 7 to 10 are the four flags and give quality 0 to 3, so column 9 passes 2. The whole
    // sheet is read again, since a new quality can change the other flags of the line too.
    if (col >= 7 && col <= 10) {
        SetThuQuality(*line, static_cast<uint8_t>(col - 7));
        DataChanged();
        ReloadEquipment();
        return;
    }
    // The hook comes before the reloads, since the overall completion and the prices are read from
    // what the valuation has just stored.
    DataChanged();
    QXDoubleEdit9->ReloadValue();
    // the valuation just priced every element anew
    ReloadEquipment();
}

void TFBQVecnaFrame::VSGrid1ComboDropDown(int32_t row, TQXComboBox *combo)
{
    TQXDataObject *data = Data();
    TQXDataObject *line = data ? ListElement(data->GetList("Vybaveni"), static_cast<uint16_t>(row)) : nullptr;
    if (!line)
        return;
    const uint32_t type = data->GetDword("Typ");
    FDescription.DropDown(combo, *line, 13, GetThuObjectTypeKind(type), GetThuObjectTypeIndex(type));
}

void TFBQVecnaFrame::DescriptionStored(TQXDataObject &line)
{
    // The cast gives null when there is no open editor or it is no combo box. VSGrid1DataChanged
    // gets here only after it has found the line in the data, so Data() is not null then.
    FDescription.Stored(dynamic_cast<TQXComboBox *>(VSGrid1->Editor()), line,
                        GetThuObjectTypeKind(Data()->GetDword("Typ")));
}

void TFBQVecnaFrame::VSGrid1ButtonClicked(int32_t row)
{
    if (Data() && SplitConstruction(*Data(), static_cast<uint16_t>(row), 0)) {
        DataChanged();
        ReloadEquipment();
    }
}

void TFBQVecnaFrame::VSGrid1SelectCell(int32_t row)
{
    // A row of -1, as with no current cell, is sorted out before the cast to uint16_t would make
    // it 65535.
    const bool added = Data() && row >= 0 && IsAddedConstruction(*Data(), static_cast<uint16_t>(row), FElementCount);
    EditConstButton->setVisible(added);
    DelConstButton->setVisible(added);
}

void TFBQVecnaFrame::AddConstButtonClick()
{
    TQXDataObject *data = Data();
    if (!data)
        return;
    // The unique_ptr owns the new line while it is edited, so a cancelled edit destroys it. Only
    // after acceptance does release hand the line to AppendAddedConstruction.
    std::unique_ptr<TQXDataObject> line(
        TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_VECNA_VYBAVENI_ITEM")));
    if (!EditExtraConstruction(line.get(), FrameHostMethod(this)))
        return;
    AppendAddedConstruction(*data, line.release());
    ReloadEquipment();
    DataChanged();
}

void TFBQVecnaFrame::EditConstButtonClick()
{
    const int row = VSGrid1->currentRow();
    TQXDataObject *line = Data() && row >= 0 ? ListElement(Data()->GetList("Vybaveni"), static_cast<uint16_t>(row)) : nullptr;
    if (!line || !EditExtraConstruction(line, nullptr))
        return;
    ReloadEquipment();
    DataChanged();
}

void TFBQVecnaFrame::DelConstButtonClick()
{
    const int row = VSGrid1->currentRow();
    TQXDataObject *data = Data();
    TQXList *lines = data ? data->GetList("Vybaveni") : nullptr;
    // Tested again here although the button shows only for added constructions: FElementCount
    // separates them from the type's own elements, which must not be removed this way.
    if (!lines || row < 0 || !IsAddedConstruction(*data, static_cast<uint16_t>(row), FElementCount))
        return;
    // The snapshot of the whole list goes on the undo stack before the line is removed, and the
    // grid's OnMakeUndo puts it back. Without an undo stack the line is deleted all the same.
    if (Globals && Globals->UndoStack) {
        TQXUndoItem item;
        item.Window = VSGrid1;
        item.Kind = uikStore;
        item.Data = std::make_unique<TEquipmentUndo>(*lines);
        item.Form = GetOwnerForm(this);
        item.Description = "Odstranit konstrulci";
        Globals->UndoStack->AddItem(std::move(item));
    }
    DeleteExtraConstruction(*data, static_cast<uint16_t>(row));
    ReloadEquipment();
    VSGrid1SelectCell(VSGrid1->currentRow());
    DataChanged();
}

// ---- unit values -------------------------------------------------------------------------------

void TFBQVecnaFrame::UnitSheetDataChanged(int sheet, int32_t row, const TQXString &role)
{
    TQXDataObject *data = Data();
    TQXDataObject *unit = data ? ListElement(data->GetList(kUnitLists[sheet]), static_cast<uint16_t>(row)) : nullptr;
    if (!unit)
        return;
    // The column's role tells RecomputeUnit which figure the user changed, so that the dependent
    // values follow from that one. Roles other than these three end the handler.
    TUnitEdit edit;
    if (role == "JRC")
        edit = TUnitEdit::UnitPrice;
    else if (role == "Opotrebeni")
        edit = TUnitEdit::Wear;
    else if (role == "Rozestavenost")
        edit = TUnitEdit::Completion;
    else
        return;
    RecomputeUnit(*unit, edit, sheet == 2, FLayout.CompletionShown);
    TQXSheet *sheets[3] = {BytySheet, NebytySheet, QXSheet1};
    sheets[sheet]->RepaintLine(row);
    DataChanged();
}

void TFBQVecnaFrame::QXButton7Click()
{
    TQXDataObject *data = Data();
    TQXDataObject *overview = data ? data->GetDataObject("Přehled jednotek"_cz) : nullptr;
    if (!overview)
        return;
    TQXReview *review = Review();
    TUnitSpread spread;
    spread.ReproductionTotal = review ? review->Data.GetDouble(FLayout.TotalItem) : 0.0;
    // Only NaN differs from itself; a total that is not a number is spread as 0 instead of being
    // passed on to the units.
    if (spread.ReproductionTotal != spread.ReproductionTotal)
        spread.ReproductionTotal = 0;
    spread.CompletionShown = FLayout.CompletionShown;
    SpreadOverUnits(*overview, *data, spread);
    FUnitSheetsStale = true;
    RefreshUnitSheets();
    DataChanged();
}

void TFBQVecnaFrame::RefreshUnitSheets()
{
    // a sheet out of sight is filled when its tab comes up: hundreds of units are not cheap
    if (!FUnitSheetsStale)
        return;
    FUnitSheetsStale = false;
    // Emptied so that the next cell that asks for its types has the table made again from the
    // current list.
    for (TSelItems &types : FUnitTypes)
        types = TSelItems();
    TQXSheet *sheets[3] = {BytySheet, NebytySheet, QXSheet1};
    for (int i = 0; i < 3; ++i) {
        TQXSheet *sheet = sheets[i];
        if (!sheet->isVisible()) {
            // With one tab up at a time at least two sheets are skipped, so the flag goes up again
            // and the next tab switch does its sheet. After a recalculation with the flats in
            // sight, the garages are refreshed only when their tab opens.
            FUnitSheetsStale = true;
            continue;
        }
        TQXList *units = Data() ? Data()->GetList(kUnitLists[i]) : nullptr;
        if (!units || sheet->DataLineCount() != units->GetSize()) {
            sheet->GetData();
            continue;
        }
        // the same lines: only the cells in sight whose values changed are drawn again (a
        // refill walks every line of a long list)
        sheet->RefreshCells();
    }
}

// ---- creator -----------------------------------------------------------------------------------

TQXComponent *CreateBQVecnaFrame(TQXMethod *method, TQXComponent *owner)
{
    if (method)
        AttachUnitOverview(method);
    // An owner that is no widget gives a null result, though a method passed in has its unit
    // overview attached by then.
    auto *form = dynamic_cast<QWidget *>(owner);
    return form ? CreateFrame<TFBQVecnaFrame>(form) : nullptr;
}

void RegisterThuCostFrame()
{
    // These two installs do not depend on the variant. The creator is hooked to 'Vecna THU' alone:
    // the loop passes over null entries and other ids, and without a match nothing is set.
    InstallThuInputsSync();
    InstallUnitCostValues();
    // the method is made on first use: the variant may not exist yet
    for (TQXMVariant *variant : GetVecnaMethod()->Variants)
        if (variant && variant->Id == TQXString("Vecna THU"))
            variant->CreateFrame = &CreateBQVecnaFrame;
}
