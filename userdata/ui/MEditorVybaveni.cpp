/*
 * Lets the user edit the catalogue of construction entries: a tab picks the building kind, the
 * tree lists its elements with their entries beneath, and the right side shows the chosen entry's
 * decrees, grades and standard text. Entry nodes carry raw pointers to the objects in
 * EditorVybaveni(), and FBound points at the chosen one or at the spare FOwn, so ticks and grades
 * are written straight into the bound object. Name and element are edited in TFEditorItem, which
 * does not block the editor and hands its object back through AddConstruction or
 * ReplaceConstruction. PrepareData refills the tree each time the window is opened by command.
 */
#include "MEditorVybaveni.h"

#include "BudovyHalyTables.h"
#include "Cp1250.h"
#include "DomkyTables.h"
#include "MMessage.h"
#include "EquipmentCatalogue.h"
#include "KatastrData.h"
#include "MExpImp.h"
#include "MMainWindow.h"
#include "MSmallDialogs.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXDialogs.h"
#include "QXQt.h"
#include "QXTextWrap.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

TFEditorVybaveni *WEditorVybaveni = nullptr;

namespace {

// The decree the editor's lists and texts are taken from, and the one of the item dialog.
constexpr uint8_t kListDecree = 10;
constexpr uint8_t kChoiceDecree = 13;
constexpr int kEntryRole = Qt::UserRole + 2;  // the entry of a node (null for an element)
constexpr int kStateRole = Qt::UserRole + 1;
// One bit per grade in a "Stav" byte, in the order of kGradeNames; grid column c (1 to 4) belongs
// to index c - 1, so column 3 is "N" with bit 4.
constexpr uint8_t kGradeBits[4] = {1, 2, 4, 8};
const char *const kGradeNames[4] = {"P", "S", "N", "C"};

// The order is part of the data: a row's index selects its "Stav" element and is passed to the
// annex lookup. Inserting or moving a caption would attach existing grades to another type; "Typ
// CH", for instance, is row 8.
const char *const kHouseTypes[] = {
    "Typ A - zděné, jedno NP, nepodsklpený", "Typ B - zděné, dvě NP, nepodsklpený",
    "Typ C - zděné, jedno NP, podsklpený", "Typ D - zděné, dvě NP, podsklpený",
    "Typ E - monolitické, jedno NP, nepodsklpený", "Typ F - monolitické, dvě NP, nepodsklpený",
    "Typ G - monolitické, jedno NP, podsklpený", "Typ H - monolitické, dvě NP, podsklpený",
    "Typ CH - montované, jedno NP, nepodsklpený", "Typ I - montované, dvě NP, nepodsklpený",
    "Typ J - montované, jedno NP, podsklpený", "Typ K - montované, dvě NP, podsklpený",
    "Typ L - dřevěné, jedno NP, nepodsklpený", "Typ M - dřevěné, dvě NP, nepodsklpený",
    "Typ N - dřevěné, jedno NP, podsklpený", "Typ O - dřevěné, dvě NP, podsklpený",
};
const char *const kCottageTypes[] = {
    "Typ A - zděné, umožňující podkroví", "Typ B - zděné, neumožňující podkroví",
    "Typ C - dřevěné srubové, umožňující p.", "Typ D - dřevěné srubové, neumožňující p.",
    "Typ E - dřevěné oboustraně ob., umožňující p.", "Typ F - dřevěné oboustraně ob., neumožňující p.",
    "Typ G - montované, umožňující podkroví", "Typ H - montované, neumožňující podkroví",
    "Typ CH - dřevěné jednostraně ob., neumožňující p.",
};
const char *const kGarageTypes[] = {
    "Typ A - zděné, umožňující podkroví", "Typ B - zděné, neumožňující podkroví",
    "Typ C - kovové, neumožňující podkroví",
};
const char *const kMinorTypes[] = {
    "Typ A - zděné, umožňující podkroví", "Typ B - zděné, neumožňující podkroví",
    "Typ C - dřevěné oboustraně ob., umožňující p.", "Typ D - dřevěné oboustraně ob., neumožňující p.",
    "Typ E - dřev. nebo kov. jednostr. ob., umožňující p.", "Typ F - dřev. nebo kov. jednostr. ob., neumožňující p.",
    "Typ G - přístřešky, neumožňující podkroví",
};

// The position is the bit number in "Vyhlaska": "127" stands at 3, so its bit is 8. The loops over
// Decree rely on there being 13 names.
const char *const kDecreeNames[13] = {"178", "295", "279", "127", "173", "338", "325",
                                      "540", "452", "640", "617", "76", "3"};

struct TKindTab {
    const char *Caption;
    uint32_t Kind;
    const char *ChoiceLabel;
};
// The position is the tab index, while Kind is the number the catalogue uses. They part at the
// last row, where tab 5 means kind 9, so an index must go through Kind() first.
const TKindTab kTabs[] = {
    {"Budova", 0, "Zatřídit do Budov"},
    {"Hala", 1, "Zatřídit do Hal"},
    {"Rodinný dům", 2, "Zatřídit do Rodinných domků"},
    {"Chata", 3, "Zatřídit do Rekreačních chat"},
    {"Garáž", 4, "Zatřídit do Garáží"},
    {"Vedlejší stavba", 9, "Zatřídit do Vedlejších staveb"},
};

// Null for a kind without a tab; SetMode then leaves its label empty.
const TKindTab *TabOf(uint32_t kind)
{
    for (const TKindTab &t : kTabs)
        if (t.Kind == kind)
            return &t;
    return nullptr;
}

// The construction elements of a kind, in list order (number = position + 1).
std::vector<QString> Elements(uint32_t kind)
{
    TSelItems list;
    switch (kind) {
    case 0: list = GetBuildingConstructionList(); break;
    case 1: list = GetHallConstructionList(); break;
    case 2: list = GetHouseConstructionList(kListDecree); break;
    case 3: list = GetCottageConstructionList(kListDecree); break;
    case 4: list = GetGarageConstructionList(); break;
    case 9: list = GetMinorBuildingConstructionList(); break;
    default: break;
    }
    std::vector<QString> out;
    // A missing text still yields an empty name, because skipping it would shift the numbers of
    // the elements after it.
    for (const SelItem *s = list.Data(); s && s->id != SEL_TABLE_END; ++s)
        out.push_back(ToQString(s->text ? s->text : ""));
    return out;
}

// The id of the chosen item is stored as "Konstrukce", and AddNode uses that number minus one as a
// position in the Elements list. The two lists therefore have to agree in their numbering.
TSelItems ElementChoices(uint32_t kind)
{
    switch (kind) {
    case 0: return GetBuildingConstructionSelItems(kChoiceDecree);
    case 1: return GetHallConstructionSelItems(kChoiceDecree);
    case 2: return GetHouseConstructionSelItems(kChoiceDecree);
    case 3: return GetCottageConstructionSelItems(kChoiceDecree);
    case 4: return GetGarageConstructionSelItems(kChoiceDecree);
    case 9: return GetMinorBuildingConstructionSelItems(kChoiceDecree);
    default: return {};
    }
}

struct TTypeRow {
    QString Caption;
    int32_t Code;  // the type code of a building or hall; the row otherwise
};

// The building types of a kind: the rows of the grid and of an entry's "Stav".
std::vector<TTypeRow> TypeRows(uint32_t kind)
{
    std::vector<TTypeRow> rows;
    const auto fixed = [&rows](const auto &table) {
        // The size is read before the row is appended, so Code equals the row's own index: 0, 1, 2
        // and so on.
        for (const char *caption : table)
            rows.push_back({ToQString(Utf8ToQX(caption)), static_cast<int32_t>(rows.size())});
    };
    // Group markers are left out of the rows, so a row index and its Code may differ here. Grades
    // are kept by row, while the annex lookup takes the Code.
    if (kind == 0 || kind == 1) {
        const TSelItems types = kind == 0 ? GetBuildingTypeSelItems(kListDecree, false) : GetHallTypeSelItems(kListDecree);
        for (const SelItem *s = types.Data(); s && s->id != SEL_TABLE_END; ++s)
            if (s->id != SEL_GROUP_BEGIN && s->id != SEL_GROUP_END)
                rows.push_back({ToQString(s->text ? s->text : ""), s->id});
    } else if (kind == 2) {
        fixed(kHouseTypes);
    } else if (kind == 3) {
        fixed(kCottageTypes);
    } else if (kind == 4) {
        fixed(kGarageTypes);
    } else if (kind == 9) {
        fixed(kMinorTypes);
    }
    if (rows.size() > 26)
        rows.resize(26);  // the entry keeps 26 grades
    return rows;
}

void EquipmentWarn(QWidget *parent, const char *text)
{
    ShowToolMessage(parent, ToQString("Upozornění"_cz), ToQString(text), QMessageBox::Warning);
}

QIcon EntryPicture(int state)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // supplied grey, permanent green, temporary orange
    const QColor colour = state == 7 ? QColor(140, 140, 140) : state == 6 ? QColor(0, 140, 60) : QColor(230, 140, 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(3, 3, 10, 10), 2, 2);
    return QIcon(pixmap);
}

// Keeps the state number and the icon in step with "Typ"; call it again after changing "Typ" on an
// entry that already has a node, as Keep does.
void SetEntryState(QTreeWidgetItem *node, TQXDataObject &entry)
{
    const int state = EquipmentStateIcon(entry.GetByte("Typ"));
    node->setData(0, kStateRole, state);
    node->setIcon(0, EntryPicture(state));
}

}  // namespace

// Any "Typ" other than supplied or temporary counts as permanent.
int EquipmentStateIcon(uint8_t typ)
{
    return typ == evSupplied ? 7 : typ == evTemporary ? 8 : 6;
}

// FBound is initialised from FOwn, so FOwn has to be declared before it in the class. The tree
// stays empty here; PrepareData fills it.
TFEditorVybaveni::TFEditorVybaveni(QWidget *parent)
    : TToolWindow(parent), FOwn(std::make_unique<TQXDataClassObject>(EditorItemClass())), FBound(FOwn.get())
{
    setWindowTitle(ToQString("Editor vybavení"_cz));
    auto *bar = new QToolBar;
    // Each row names the member that receives its action, so the loop must run before the
    // connections below use those members.
    const struct {
        QAction *TFEditorVybaveni::*Action;
        const char *Caption;
    } commands[] = {
        {&TFEditorVybaveni::AddConst, "Přidat konstrukci"_cz},
        {&TFEditorVybaveni::DelConst, "Odebrat konstrukci"},
        {&TFEditorVybaveni::UpdateConst, "Upravit konstrukci"},
        {&TFEditorVybaveni::Tmp2UsrConst, "Uložit dočasnou konstrukci"_cz},
        {&TFEditorVybaveni::ImportConst, "Importovat data"},
        {&TFEditorVybaveni::ExportConst, "Exportovat data"},
    };
    for (const auto &c : commands) {
        this->*c.Action = bar->addAction(ToQString(c.Caption));
        (this->*c.Action)->setToolTip(ToQString(c.Caption));
    }
    Tabs = new QTabBar;
    for (const TKindTab &t : kTabs)
        Tabs->addTab(ToQString(Utf8ToQX(t.Caption)));
    Tree = new QTreeWidget;
    Tree->setHeaderHidden(true);
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    Tree->setMinimumWidth(251);  // the splitter keeps the tree wider than 250 pixels
    Tree->installEventFilter(this);

    auto *decrees = new QGroupBox(ToQString("Platí pro vyhlášku:"_cz));
    auto *decreeBox = new QGridLayout(decrees);
    for (int b = 0; b < 13; ++b) {
        Decree[b] = new QCheckBox(QString::fromLatin1(kDecreeNames[b]));
        // Seven boxes to a row: b = 9 lands in row 1, column 2.
        decreeBox->addWidget(Decree[b], b / 7, b % 7);
        // FBound is read when the box is toggled, so the same boxes serve whichever entry is
        // bound. With mask 5, ticking b = 3 gives 13, and unticking b = 0 then gives 12. Bind
        // raises FLoading because its own setChecked calls also emit this signal.
        connect(Decree[b], &QCheckBox::toggled, this, [this, b](bool on) {
            if (FLoading)
                return;
            const uint32_t mask = FBound->GetDword("Vyhlaska");
            FBound->SetDword("Vyhlaska", on ? mask | (1u << b) : mask & ~(1u << b));
        });
    }
    Grid = new QTableWidget(0, 5);
    Grid->setHorizontalHeaderLabels({ToQString("Typ"), QStringLiteral("P"), QStringLiteral("S"), QStringLiteral("N"),
                                     QStringLiteral("C")});
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(20);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 5; ++c)
        Grid->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    auto *gradeButtons = new QHBoxLayout;
    for (int c = 0; c < 4; ++c) {
        GradeButton[c] = new QPushButton(QString::fromLatin1(kGradeNames[c]));
        GradeButton[c]->setMaximumWidth(40);
        gradeButtons->addWidget(GradeButton[c]);
        // Column 0 holds the caption, hence c + 1: the "N" button has c = 2 and sets column 3.
        connect(GradeButton[c], &QPushButton::clicked, this, [this, c] { SetAllGrades(c + 1); });
    }
    gradeButtons->addStretch();
    Standard = new QPlainTextEdit;
    Standard->setReadOnly(true);
    Standard->setMaximumHeight(90);
    ConstructionName = new QLabel;

    auto *right = new QWidget;
    auto *rightBox = new QVBoxLayout(right);
    rightBox->setContentsMargins(0, 0, 0, 0);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Konstrukce:")));
    nameRow->addWidget(ConstructionName, 1);
    rightBox->addLayout(nameRow);
    rightBox->addWidget(decrees);
    rightBox->addWidget(Grid, 1);
    rightBox->addLayout(gradeButtons);
    rightBox->addWidget(new QLabel(ToQString("Popis standardu konstrukce:")));
    rightBox->addWidget(Standard);
    auto *splitter = new QSplitter;
    splitter->addWidget(Tree);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    auto *top = new QVBoxLayout(this);
    top->addWidget(bar);
    top->addWidget(Tabs);
    top->addWidget(splitter, 1);
    resize(1000, 640);

    connect(Tabs, &QTabBar::currentChanged, this, [this] {
        FillTree();
        LoadGrid();
    });
    connect(Tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) { Choose(node); });
    // The node under the pointer becomes current first, so the menu's commands act on it. A click
    // on empty space keeps the earlier choice.
    connect(Tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (QTreeWidgetItem *node = Tree->itemAt(at))
            Tree->setCurrentItem(node);
        PopupMenu()->popup(Tree->viewport()->mapToGlobal(at));
    });
    // The cells are not user-checkable, so the ticks change only through ClickGrade and the reload
    // it makes. A click on the caption just shows the text.
    connect(Grid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column >= 1 && column <= 4)
            ClickGrade(row, column);
        ShowStandard();
    });
    connect(Grid, &QTableWidget::currentCellChanged, this, [this] { ShowStandard(); });
    connect(AddConst, &QAction::triggered, this, &TFEditorVybaveni::Add);
    connect(DelConst, &QAction::triggered, this, &TFEditorVybaveni::Delete);
    connect(UpdateConst, &QAction::triggered, this, &TFEditorVybaveni::Update);
    connect(Tmp2UsrConst, &QAction::triggered, this, &TFEditorVybaveni::Keep);
    connect(ImportConst, &QAction::triggered, this, [this] { ShowExpImpDialog(0, this); });
    connect(ExportConst, &QAction::triggered, this, [] { ShowExpImpDialog(1, nullptr); });
    // The tabs were added before their signal was connected, so the first grid has to be loaded by
    // hand.
    LoadGrid();
    EnableControls(false);
}

TFEditorVybaveni::~TFEditorVybaveni()
{
    if (WEditorVybaveni == this)
        WEditorVybaveni = nullptr;
}

// With no current tab the index is -1, and kind 0 is returned.
uint32_t TFEditorVybaveni::Kind() const
{
    const int tab = Tabs->currentIndex();
    return tab >= 0 && tab < static_cast<int>(std::size(kTabs)) ? kTabs[tab].Kind : 0;
}

// Rebuilds the tree for the current kind in two passes: element nodes first, then the entries,
// since AddNode finds its parent by position among the elements.
void TFEditorVybaveni::FillTree()
{
    // Without this, clearing the tree could run Choose on nodes that are being deleted.
    const QSignalBlocker quiet(Tree);
    Tree->clear();
    // Choose does not run while signals are blocked, so the earlier entry is unbound here.
    Bind(nullptr);
    EnableControls(false);
    int n = 0;
    for (const QString &name : Elements(Kind())) {
        auto *node = new QTreeWidgetItem(Tree, {name});
        // Numbered from 1 to match "Konstrukce"; Add reads the number back. kEntryRole stays
        // unset, which is how an element node is told from an entry.
        node->setData(0, Qt::UserRole, ++n);
    }
    const TEditorVybaveni &catalogue = EditorVybaveni();
    const uint16_t count = catalogue.GetCount(Kind());
    for (uint16_t i = 0; i < count; ++i)
        AddNode(catalogue.GetItem(i, Kind()));
}

void TFEditorVybaveni::PrepareData()
{
    // The message object lives to the end of the method and so covers the whole fill.
    const MessageWindow wait("Připravují se data pro Editor vybavení ..."_cz);
    FillTree();
}

// Hangs an entry under its element: "Konstrukce" 3 goes under top-level node 2. Returns null for a
// null entry or a number outside the tree, and then adds nothing. The node stores the pointer
// without owning the object.
QTreeWidgetItem *TFEditorVybaveni::AddNode(TQXDataObject *entry)
{
    const int element = entry ? entry->GetByte("Konstrukce") : 0;
    if (element < 1 || element > Tree->topLevelItemCount())
        return nullptr;
    auto *node = new QTreeWidgetItem(Tree->topLevelItem(element - 1), {ToQString(entry->GetString("Nazev"))});
    node->setData(0, kEntryRole, QVariant::fromValue(static_cast<void *>(entry)));
    SetEntryState(node, *entry);
    return node;
}

// Compares pointers, not contents. Pass a real entry: element nodes hold null, so a null argument
// would match the first of them.
QTreeWidgetItem *TFEditorVybaveni::NodeOf(const TQXDataObject *entry) const
{
    for (QTreeWidgetItemIterator it(Tree); *it; ++it)
        if ((*it)->data(0, kEntryRole).value<void *>() == entry)
            return *it;
    return nullptr;
}

// Null both when nothing is selected and when an element node is, so callers need a single test.
TQXDataObject *TFEditorVybaveni::ChosenEntry() const
{
    const QTreeWidgetItem *node = Tree->currentItem();
    return node ? static_cast<TQXDataObject *>(node->data(0, kEntryRole).value<void *>()) : nullptr;
}

// Null binds the spare object FOwn, so FBound is never null and the loading code needs no special
// case. The boxes are set from a mask read beforehand, then the grid is reloaded from the same
// object.
void TFEditorVybaveni::Bind(TQXDataObject *entry)
{
    FBound = entry ? entry : FOwn.get();
    FLoading = true;
    const uint32_t mask = FBound->GetDword("Vyhlaska");
    for (int b = 0; b < 13; ++b)
        Decree[b]->setChecked((mask >> b) & 1u);
    FLoading = false;
    LoadGrid();
}

void TFEditorVybaveni::EnableControls(bool on)
{
    for (QCheckBox *b : Decree)
        b->setEnabled(on);
    for (QPushButton *b : GradeButton)
        b->setEnabled(on);
    Grid->setEnabled(on);
}

// Rebuilds the rows from the "Stav" bytes of FBound. It also writes to the bound object: the flags
// "P", "S", "N" and "C" of each row are set from the same byte, so a "Stav" of 4 sets "N" and
// clears the other three.
void TFEditorVybaveni::LoadGrid()
{
    const std::vector<TTypeRow> rows = TypeRows(Kind());
    const int keep = Grid->currentRow();
    Grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        auto *caption = new QTableWidgetItem(rows[static_cast<size_t>(r)].Caption);
        // The annex lookup in ShowStandard reads the type code back from here.
        caption->setData(Qt::UserRole, rows[static_cast<size_t>(r)].Code);
        Grid->setItem(r, 0, caption);
        const uint8_t grade = FBound->GetByte("Stav", static_cast<uint16_t>(r));
        for (int c = 0; c < 4; ++c) {
            const bool on = grade & kGradeBits[c];
            FBound->SetBool(kGradeNames[c], on, static_cast<uint16_t>(r));
            auto *cell = new QTableWidgetItem;
            cell->setCheckState(on ? Qt::Checked : Qt::Unchecked);
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            Grid->setItem(r, c + 1, cell);
        }
    }
    // Another kind may have fewer types, so the old row is restored only if it still exists.
    if (keep >= 0 && keep < Grid->rowCount())
        Grid->setCurrentCell(keep, Grid->currentColumn());
}

// A row carries at most one grade after a click, because the whole byte is replaced. With "Stav"
// 2, a click in column 3 finds bit 4 clear and writes 4; a click in column 2 finds its bit set and
// writes 0.
void TFEditorVybaveni::ClickGrade(int row, int column)
{
    if (row < 0 || row >= Grid->rowCount() || column < 1 || column > 4)
        return;
    const auto r = static_cast<uint16_t>(row);
    const bool checked = !(FBound->GetByte("Stav", r) & kGradeBits[column - 1]);
    FBound->SetDword("Datum", GetTimeStamp());
    FBound->SetByte("Stav", checked ? kGradeBits[column - 1] : 0, r);
    LoadGrid();
}

// Gives every row the same single grade, replacing what it had; unlike ClickGrade, it does not
// toggle.
void TFEditorVybaveni::SetAllGrades(int column)
{
    if (column < 1 || column > 4)
        return;
    for (int r = 0; r < Grid->rowCount(); ++r)
        FBound->SetByte("Stav", kGradeBits[column - 1], static_cast<uint16_t>(r));
    LoadGrid();
}

// Shows the annex text for the chosen entry's element and the current type row. The box is cleared
// first, so it stays empty when no entry is chosen or the grid has no such row.
void TFEditorVybaveni::ShowStandard()
{
    Standard->clear();
    TQXDataObject *entry = ChosenEntry();
    // With no current cell the first type is shown.
    const int row = Grid->currentRow() >= 0 ? Grid->currentRow() : 0;
    if (!entry || row >= Grid->rowCount())
        return;
    const auto type = Grid->item(row, 0)->data(Qt::UserRole).toInt();
    // "Konstrukce" numbers the elements from 1; the annex lookups take the element's index
    const uint32_t construction = entry->GetByte("Konstrukce");
    if (construction == 0)
        return;
    const uint32_t element = construction - 1;
    const auto row32 = static_cast<uint32_t>(type);
    TQXString text;
    // Buildings and halls pass their type code as a bit mask made by IndexToBitMask, while the
    // other kinds pass the plain row index kept in the same role.
    switch (Kind()) {
    case 0: AppendBuildingConstructionText(text, kListDecree, static_cast<uint32_t>(IndexToBitMask(type)), element); break;
    case 1: AppendHallConstructionText(text, kListDecree, static_cast<uint32_t>(IndexToBitMask(type)), element); break;
    case 2: AppendConstructionTexts1(text, kListDecree, row32, element); break;
    case 3: AppendConstructionTexts2(text, kListDecree, row32, element); break;
    case 4: AppendConstructionTexts3(text, kListDecree, row32, element); break;
    case 9: AppendConstructionTexts4(text, kListDecree, row32, element); break;
    default: break;
    }
    ShowPlainText(Standard, ToQString(text));
}

// Brings the right side into line with the tree's current item, which it reads through ChosenEntry
// rather than from its argument. An element node binds FOwn and disables the controls, so grades
// can be set only with an entry chosen.
void TFEditorVybaveni::Choose(QTreeWidgetItem *node)
{
    TQXDataObject *entry = ChosenEntry();
    Bind(entry);
    EnableControls(entry != nullptr);
    ConstructionName->setText(entry ? ToQString(entry->GetString("Nazev")) : QString());
    ShowStandard();
    (void)node;
}

bool TFEditorVybaveni::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Tree && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        QTreeWidgetItem *node = Tree->currentItem();
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter edits an entry but folds or unfolds an element. The key counts as handled even
            // if nothing is selected, so the tree does not act on it too.
            if (ChosenEntry())
                Update();
            else if (node)
                node->setExpanded(!node->isExpanded());
            return true;
        case Qt::Key_Insert:
            Add();
            return true;
        case Qt::Key_Delete:
            // On an element the key is swallowed quietly; calling Delete there would show its
            // warning.
            if (ChosenEntry())
                Delete();
            return true;
        default:
            break;
        }
    }
    return TToolWindow::eventFilter(watched, event);
}

// Built on first use and kept, with the window as its parent. The enabled states are set again on
// each call, since they depend on the current choice.
QMenu *TFEditorVybaveni::PopupMenu()
{
    if (!FPopup) {
        FPopup = new QMenu(this);
        FPopup->addAction(ToQString("Přidat konstrukci"_cz), this, &TFEditorVybaveni::Add);
        FPopup->addAction(ToQString("Upravit konstrukci"), this, &TFEditorVybaveni::Update);
        FPopup->addAction(ToQString("Odstranit konstrukci"), this, &TFEditorVybaveni::Delete);
        FPopup->addAction(ToQString("Uložit dočasnou konstrukci"_cz), this, &TFEditorVybaveni::Keep);
    }
    const bool onEntry = ChosenEntry() != nullptr;
    const QList<QAction *> items = FPopup->actions();
    // Starts at 1 because the first action, adding, needs no entry; a new action placed before it
    // would break this.
    for (int i = 1; i < items.size(); ++i)
        items[i]->setEnabled(onEntry);
    return FPopup;
}

// Opens the dialog on a new object whose element is preset from the chosen entry or element node.
// The dialog owns the object until it is confirmed, so the catalogue is untouched until then.
void TFEditorVybaveni::Add()
{
    auto *entry = new TQXDataClassObject(EditorItemClass());
    const QTreeWidgetItem *node = Tree->currentItem();
    if (TQXDataObject *chosen = ChosenEntry())
        entry->SetByte("Konstrukce", chosen->GetByte("Konstrukce"));
    else if (node)
        entry->SetByte("Konstrukce", static_cast<uint8_t>(node->data(0, Qt::UserRole).toInt()));
    auto *dialog = new TFEditorItem(entry, nullptr, this);
    dialog->SetMode(0, Kind());
    Dialogs().Show(*dialog);
}

void TFEditorVybaveni::Update()
{
    TQXDataObject *entry = ChosenEntry();
    if (!entry)
        return EquipmentWarn(this, "Nemáte vybranou žádnou konstrukci.\nKlikněte nejprve na nějakou konstrukci v seznamu,\n"
                          "(objeví se u ní šipka) a tu pak můžete dále upravovat."_cz);
    if (entry->GetByte("Typ") == evSupplied)
        return EquipmentWarn(this, "Tato konstrukce nelze upravovat!\nUpravovat lze pouze konstrukce přidané uživatelem."_cz);
    // The dialog works on a copy, so cancelling leaves the entry as it was. The original's pointer
    // goes along for ReplaceConstruction to look up.
    auto *copy = new TQXDataClassObject(static_cast<const TQXDataClassObject *>(entry));
    auto *dialog = new TFEditorItem(copy, entry, this);
    dialog->SetMode(1, Kind());
    Dialogs().Show(*dialog);
}

// Supplied entries and a missing choice are refused with a warning before anything is asked.
void TFEditorVybaveni::Delete()
{
    TQXDataObject *entry = ChosenEntry();
    if (!entry)
        return EquipmentWarn(this, "Nemáte vybranou žádnou konstrukci.\nKlikněte nejprve na nějakou konstrukci v seznamu,"
                          "(objeví se u ní šipka) a tu pak můžete odstranit."_cz);
    if (entry->GetByte("Typ") == evSupplied)
        return EquipmentWarn(this, "Tato konstrukce nelze smazat!\nMazat lze pouze konstrukce přidané uživatelem."_cz);
    QTreeWidgetItem *node = Tree->currentItem();
    const bool yes = AskYesNo(this, ToQString("Upozornění"_cz),
                              ToQString("Chystáte se odstranit konstrukci - "_cz) + node->text(0) +
                                  ToQString(".\nChcete jí opravdu odstranit?"_cz),
                              MB_ICONWARNING);
    if (yes) {
        {
            const QSignalBlocker quiet(Tree);
            delete node;
        }
        EditorVybaveni().RemoveItem(entry, Kind());
    }
    Bind(nullptr);
    Standard->clear();
    ConstructionName->clear();
    EnableControls(ChosenEntry() != nullptr);
    // Deleting the node may have moved the current item while signals were blocked, so the right
    // side is loaded for the new one by hand.
    if (yes)
        Choose(Tree->currentItem());
}

// Turns a temporary entry into a permanent one by changing its "Typ" in place; the node's icon is
// then redrawn.
void TFEditorVybaveni::Keep()
{
    TQXDataObject *entry = ChosenEntry();
    if (!entry)
        return EquipmentWarn(this, "Nemáte vybranou žádnou konstrukci.\nKlikněte nejprve na nějakou konstrukci v seznamu,"
                          "(objeví se u ní šipka) a tu pak můžete uložit."_cz);
    if (entry->GetByte("Typ") != evTemporary)
        return EquipmentWarn(this, "Tato konstrukce je již uložena!\nUložit lze pouze dočasně přidané konstrukce."_cz);
    entry->SetByte("Typ", evPermanent);
    SetEntryState(Tree->currentItem(), *entry);
}

// Takes over the entry from the caller: it is either inserted into the catalogue or deleted here,
// so the caller must not use it afterwards.
void TFEditorVybaveni::AddConstruction(TQXDataObject *entry, uint32_t kind)
{
    const int element = entry->GetByte("Konstrukce");
    // An element number outside the kind's list, such as 0 when nothing was chosen in the dialog,
    // drops the entry.
    if (element < 1 || element > static_cast<int>(Elements(kind).size())) {
        delete entry;
        return;
    }
    entry->SetDword("Datum", GetTimeStamp());
    // a request for a supplied entry is never offered: global editing is off
    if (entry->GetBool("Private"))
        entry->SetByte("Typ", evSupplied);
    EditorVybaveni().InsertItem(entry, kind);
    // The tab may have been changed while the dialog was open. The entry is then in the catalogue
    // but gets no node, and the next fill of its kind adds one.
    if (kind != Kind())
        return;
    if (QTreeWidgetItem *node = AddNode(entry)) {
        node->parent()->setExpanded(true);
        Tree->scrollToItem(node);
    }
}

// Takes over copy and deletes it on each path; edited stays the catalogue's object and only
// receives the new contents.
void TFEditorVybaveni::ReplaceConstruction(TQXDataObject *copy, TQXDataObject *edited, uint32_t kind)
{
    copy->SetDword("Datum", GetTimeStamp());
    // Confirming an edit of a temporary entry also makes it permanent.
    if (copy->GetByte("Typ") == evTemporary)
        copy->SetByte("Typ", evPermanent);
    // the dialog does not wait: the entry may have been removed meanwhile
    bool present = false;
    // Only addresses are compared, so edited is not dereferenced before it has been found in the
    // catalogue.
    for (uint16_t i = 0; i < EditorVybaveni().GetCount(kind) && !present; ++i)
        present = EditorVybaveni().GetItem(i, kind) == edited;
    if (!present) {
        delete copy;
        return;
    }
    ConstructionName->setText(ToQString(copy->GetString("Nazev")));
    const int element = copy->GetByte("Konstrukce");
    const bool known = element >= 1 && element <= static_cast<int>(Elements(kind).size());
    // Contents are copied into the existing object, so pointers held by the catalogue and the tree
    // stay valid. An unknown element number leaves the entry unchanged.
    if (known)
        edited->Assign(copy);
    delete copy;
    if (kind != Kind())
        return;
    QTreeWidgetItem *old = NodeOf(edited);
    // Noted before the node is deleted, because the tree may move its current item as the node
    // goes.
    const bool wasChosen = old && old == Tree->currentItem();
    {
        // The node is rebuilt rather than renamed, since a changed element puts it under another
        // parent.
        const QSignalBlocker quiet(Tree);
        delete old;
        QTreeWidgetItem *node = AddNode(edited);
        if (node && wasChosen)
            Tree->setCurrentItem(node);
        if (node) {
            node->parent()->setExpanded(true);
            Tree->scrollToItem(node);
        }
    }
    // Signals were blocked during the swap, so the choice is applied by hand; this also reloads
    // the grid and the name from the updated entry.
    Choose(Tree->currentItem());
}

void ShowEditorVybaveni()
{
    if (!WEditorVybaveni) {
        WEditorVybaveni = new TFEditorVybaveni(FMainWindow);
        WEditorVybaveni->Register();
    }
    // Refilled on every opening, so the nodes match the catalogue as it stands now.
    WEditorVybaveni->PrepareData();
    WEditorVybaveni->ShowWindow();
}

void InstallEquipmentEditorCommands(TFMainWindow &w)
{
    w.SetHandler(QStringLiteral("Editorstandard1Click"), [] { ShowEditorVybaveni(); });
}

// ---- item dialog

TFEditorItem::TFEditorItem(TQXDataObject *entry, TQXDataObject *edited, QWidget *parent)
    : QDialog(parent), FEntry(entry), FEdited(edited)
{
    // The dialog frees itself on closing, and with it any object still in FEntry.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ToQString("Položka editoru vybavení:"_cz));
    NameEdit = new QLineEdit(ToQString(entry->GetString("Nazev")));
    NameEdit->setMaxLength(125);
    ConstructionLabel = new QLabel;
    ConstructionBox = new QComboBox;
    PrivateBox = new QCheckBox(QStringLiteral("Private construction"));
    PrivateBox->hide();  // global editing is never on
    OkButton = new QPushButton(QStringLiteral("Ok"));
    CancelButton = new QPushButton(ToQString("Zrušit"_cz));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(ToQString("Název konstrukce:"_cz)), 0, 0, 1, 3);
    grid->addWidget(NameEdit, 1, 0, 1, 3);
    grid->addWidget(ConstructionLabel, 2, 0, 1, 3);
    grid->addWidget(ConstructionBox, 3, 0, 1, 3);
    grid->addWidget(PrivateBox, 4, 0, 1, 3);
    grid->addWidget(OkButton, 5, 1);
    grid->addWidget(CancelButton, 5, 2);
    grid->setColumnStretch(0, 1);
    resize(480, sizeHint().height());
    NameEdit->setFocus();
    connect(OkButton, &QPushButton::clicked, this, &TFEditorItem::Confirm);
    connect(CancelButton, &QPushButton::clicked, this, &QWidget::close);
}

// After Confirm the pointer is null and this does nothing.
TFEditorItem::~TFEditorItem()
{
    delete FEntry;  // "Zrušit", or closed: the object goes with the dialog
}

// Call before showing the dialog: it fills the element list and remembers the kind, so a later tab
// change in the editor does not alter where the entry goes. Mode 0 adds; any other mode replaces
// FEdited.
void TFEditorItem::SetMode(int mode, uint32_t kind)
{
    FMode = mode;
    FKind = kind;
    const TKindTab *tab = TabOf(kind);
    ConstructionLabel->setText(tab ? ToQString(Utf8ToQX(tab->ChoiceLabel)) : QString());
    ConstructionBox->clear();
    const TSelItems choices = ElementChoices(kind);
    for (const SelItem *s = choices.Data(); s && s->id != SEL_TABLE_END; ++s)
        ConstructionBox->addItem(ToQString(s->text ? s->text : ""), s->id);
    // An unknown number, such as 0 in a new object, gives index -1 and leaves nothing selected;
    // Confirm then stores 0.
    ConstructionBox->setCurrentIndex(ConstructionBox->findData(static_cast<int>(FEntry->GetByte("Konstrukce"))));
}

void TFEditorItem::Confirm()
{
    FEntry->SetString("Nazev", FromQString(NameEdit->text()));
    const int element = ConstructionBox->currentIndex() >= 0 ? ConstructionBox->currentData().toInt() : 0;
    FEntry->SetByte("Konstrukce", static_cast<uint8_t>(element));
    // While PrivateBox stays hidden this stores false, whatever its tick.
    FEntry->SetBool("Private", PrivateBox->isVisible() && PrivateBox->isChecked());
    TQXDataObject *entry = FEntry;
    // Ownership passes on here: the editor may delete the object at once, so the destructor must
    // no longer see it.
    FEntry = nullptr;
    if (auto *editor = qobject_cast<TFEditorVybaveni *>(parentWidget())) {
        if (FMode == 0)
            editor->AddConstruction(entry, FKind);
        else
            editor->ReplaceConstruction(entry, FEdited, FKind);
    } else {
        // Without an editor as parent nobody takes the object over, so it is freed here.
        delete entry;
    }
    close();
}
