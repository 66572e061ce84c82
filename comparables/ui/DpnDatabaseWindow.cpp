/*
 * Builds the search window over the comparable property store and handles its buttons.
 * ShowDpnDatabase creates a search record, binds it as the form's data and runs the window
 * modally. A search puts the found rows in that record's list "Seznam", and the sheet shows them.
 * The row, delete and OK handlers then work on those same rows, which belong to the store, so they
 * must leave the search record before it is destroyed. The card windows are reached only through
 * hooks, and a handler whose hook is unset does nothing.
 */
#include "DpnDatabaseWindow.h"

#include "ComparablesCommands.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "DataModuleDPN.h"
#include "DepositClient.h"
#include "DpnClasses.h"
#include "DpnCodeLists.h"
#include "DpnSearch.h"
#include "KnownFolders.h"
#include "LocalStore.h"
#include "MMainWindow.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXException.h"
#include "QXFile.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "SheetColumns.h"
#include "System.h"

#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

// Vertical step between parameter rows, in pixels. Starting from y = 8 the four rows stand at 8,
// 32, 56 and 80, so the last one ends at 104, just inside the 106 pixel inner panel. A larger step
// or a fifth row needs taller panels and a lower search button.
constexpr int kLine = 24;

const char *Caption() { return "Databáze porovnatelných nemovitostí"_cz; }

// The parent widget owns the button, so callers keep a plain pointer and never delete it. The
// object name must be Latin-1, while the text goes through the project's own conversion.
QPushButton *PanelButton(QWidget *parent, const char *name, const char *text, int x, int y, int width, int height)
{
    auto *b = new QPushButton(ToQString(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, width, height);
    return b;
}

// Gives null when the item is not a TQXDataObject, so callers must test the result.
TQXDataObject *Row(TQXList &list, uint16_t i) { return dynamic_cast<TQXDataObject *>(list.GetItem(i)); }

std::unique_ptr<TQXDataClassObject> NewItem()
{
    return std::unique_ptr<TQXDataClassObject>(TQXDataClassObject::CreateDCO(DpnItemClass()));
}

// The file name without its folder, upper-cased (the older program's files are named without
// regard to case).
std::string UpperBaseName(const std::string &path)
{
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
    // kept. "/home/u/PM_data.dat" becomes "PM_data.dat" here and "PM_DATA.DAT" after the next
    // step.
    std::string name = path.substr(path.find_last_of('/') + 1);
    // The parameter is unsigned char because toupper is undefined for negative values, which the
    // bytes of accented letters would give as plain char.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return name;
}


}  // namespace

TFDBPorovEdit::TFDBPorovEdit(QWidget *parent) : TDpnSearchForm(parent)
{
    setObjectName(QStringLiteral("FDBPorovEdit"));
    setWindowTitle(ToQString(Caption()));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // the parameters: type, range and period on the left, the places on the right
    QXPanel5 = FramePanel(this, "QXPanel5", 0, 970, 150);
    // The parameter area and the button bar keep fixed heights; the sheet, added with stretch 1,
    // takes all the remaining height.
    QXPanel5->setFixedHeight(150);
    layout->addWidget(QXPanel5);
    QXPanel6 = FramePanel(QXPanel5, "QXPanel6", 0, 950, 106);
    QXPanel6->move(8, 0);
    int y = 8;
    TypNemovitostiSelection = AddSelection(QXPanel6, nullptr, "Typ nemovitosti:", "TypNemovitostiSelection",
                                           "Typ nemovitosti", 8, 120, y, 300);
    KrajSelection = AddSelection(QXPanel6, &KrajLabel, "Kraj:", "KrajSelection", "Region", 460, 510, y, 300, true);
    y += kLine;
    VyhledavatSelection = AddSelection(QXPanel6, nullptr, "Vyhledávat ve:"_cz, "VyhledavatSelection", "Typ vyhledavani",
                                       8, 120, y, 300);
    OkresSelection = AddSelection(QXPanel6, &OkresLabel, "Okres:", "OkresSelection", "Okres", 460, 510, y, 300, true);
    y += kLine;
    DatumSelection = AddSelection(QXPanel6, nullptr, "Za období:"_cz, "DatumSelection", "Typ obdobi", 8, 120, y, 300);
    ObecSelection = AddSelection(QXPanel6, &ObecLabel, "Obec:", "ObecSelection", "Obec", 460, 510, y, 300);
    y += kLine;
    AddDateRow(QXPanel6, 120, y);
    KUSelection = AddSelection(QXPanel6, &KULabel, "KU:", "KUSelection", "KU", 460, 510, y, 300);
    ObecSelection->MenuBreakCount = 30;
    KUSelection->MenuBreakCount = 40;

    // Centred in the 970 pixel panel: (970 - 400) / 2 puts it at x = 285, below the inner panel
    // that ends at 106.
    SearchButton = PanelButton(QXPanel5, "SearchButton", "Vyhledat nemovitosti v databázi"_cz, (970 - 400) / 2, 112, 400, 30);
    QPalette aqua = SearchButton->palette();
    aqua.setColor(QPalette::Button, QColor(0, 255, 255));
    SearchButton->setPalette(aqua);

    CreateResultSheet();
    // The first string of each entry is the role by which Column() finds the column below.
    // DeleteButtonClick reads the "Vyber" field of the rows to learn which are ticked.
    AddColumns(QXSheet1, {{"Vyber", "Vyber", "Smazat", gctCheck, 50},
                          {"Foto", "", "Foto", gctImage, 80},
                          {"Nazev", "Nazev", "Název nemovitosti"_cz, gctStatic, 260},
                          {"NazevKU", "NazevKU", "Katastrální území"_cz, gctStatic, 180},
                          {"Plocha", "Zapocitatelna plocha", "Plocha", gctStatic, 70},
                          {"Cena", "Kupni cena", "Kupní cena"_cz, gctStatic, 90},
                          {"Datum", "Datum zaznamu", "Datum", gctStatic, 90},
                          {"Detail", "", "", gctButton, 80, "Detail..."}});
    for (const char *role : {"Vyber", "NazevKU", "Datum"})
        Column(QXSheet1, role)->ContentAlignment = almCenter;
    for (const char *role : {"Plocha", "Cena"})
        Column(QXSheet1, role)->ContentAlignment = almRight;
    layout->addWidget(QXSheet1, 1);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("QXPanel3"));
    bottom->setFixedHeight(46);
    Add2DBButton = PanelButton(bottom, "Add2DBButton", "Přidat novou nemovitost do databáze"_cz, 8, 8, 290, 30);
    DeleteButton = PanelButton(bottom, "DeleteButton", "Odstranit označené nemovitosti z databáze"_cz, 306, 8, 320, 30);
    OKButton = PanelButton(bottom, "OKButton", "Ok", 740, 8, 95, 30);
    ImportButton = PanelButton(bottom, "ImportButton", "Import", 845, 8, 95, 30);
#ifndef NDEBUG
    // beyond the window's first width: seen only when the user widens it
    Button1 = PanelButton(bottom, "Button1", "Button1", 964, 8, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TFDBPorovEdit::Button1Click);
#endif
    layout->addWidget(bottom);

    ConnectParameters(DpnPropertyTypeSelItems(true));

    connect(SearchButton, &QPushButton::clicked, this, &TFDBPorovEdit::SearchButtonClick);
    connect(OKButton, &QPushButton::clicked, this, &TFDBPorovEdit::OKButtonClick);
    connect(DeleteButton, &QPushButton::clicked, this, &TFDBPorovEdit::DeleteButtonClick);
    connect(Add2DBButton, &QPushButton::clicked, this, &TFDBPorovEdit::Add2DBButtonClick);
    connect(ImportButton, &QPushButton::clicked, this, &TFDBPorovEdit::ImportButtonClick);

    setMinimumWidth(950);
    // 845 + 95 + 30 gives 970, the width of the parameter panel; the button's height serves as the
    // right margin.
    resize(ImportButton->x() + ImportButton->width() + ImportButton->height(), 635);
    ApplyRange();
    ShowDates();
}

TFDBPorovEdit::~TFDBPorovEdit() = default;

void TFDBPorovEdit::SearchButtonClick()
{
    if (IsDpnLocalStore())
        RunSearch();
}

// Opens the clicked row's card in edit mode and, after OK, copies the result back into both the
// full record and the row. A line without a row, or one past the data lines, is ignored.
void TFDBPorovEdit::QXSheet1ButtonClick(int32_t line)
{
    TQXDataObject *row = QXSheet1->GetRowDataObject(line);
    const TComparablesDatabase &db = ComparablesDatabase().Get();
    if (!row || line >= QXSheet1->DataLineCount() || !db.ShowCard)
        return;
    // the record's full copy: attached, else its item file's; without either the row stands in
    TQXDataObject *detail = IsDpnLocalStore() ? DpnRowDetail(*row) : nullptr;
    // the card edits a copy, so that a card closed without OK leaves the row and its full copy
    // (which the next save writes) as they were
    std::unique_ptr<TQXDataClassObject> copy = NewItem();
    copy->Assign(detail ? detail : row);
    // the area's name is the search's (the full copy may hold none); the card names only an area
    // chosen in it
    const uint32_t area = row->GetDword("KU");
    // Both values must be read before the card's result is assigned to the row, which overwrites
    // them.
    const TQXString areaName = row->GetString("NazevKU");
    if (!db.ShowCard(*copy, 1))
        return;
    // the list's picture follows the main photograph
    TQXFile *photo = copy->GetFile("Main foto");
    TQXFile *thumbnail = copy->GetFile("Main minifoto");
    // A card whose main photograph was removed must lose its thumbnail too, or the list would go
    // on showing the old picture.
    if (photo->IsEmpty())
        thumbnail->Clear();
    else
        MakeMiniPhoto(*photo, *thumbnail);
    if (IsDpnLocalStore()) {
        if (!detail) {
            // The new full record is released to the row, which holds it under "Detail" from here
            // on; it is filled just below.
            detail = NewItem().release();
            row->SetDataObject("Detail", detail);
        }
        detail->Assign(copy.get());
    }
    row->Assign(copy.get());
    // The row now holds the card's area code. If it equals the remembered one, the search's name
    // is put back; if the user chose another area, the name that came with the card stays.
    if (row->GetDword("KU") == area)
        row->SetString("NazevKU", areaName);
    ReloadSheet();
}

void TFDBPorovEdit::OKButtonClick()
{
    // Save is tried only with the local store. A failure is reported with the store's own error
    // text, and the window closes in either case.
    if (IsDpnLocalStore() && !ProvDB().Save())
        QXMessageBox(Utf8ToQX("Databázi porovnatelných nemovitostí se nepodařilo uložit: " + ProvDB().SaveError()),
                     Caption(), MB_OK | MB_ICONWARNING);
    CloseWindow();
}

void TFDBPorovEdit::DeleteButtonClick()
{
    TQXDataObject *d = GetData();
    TQXList *list = d ? d->GetList("Seznam") : nullptr;
    if (!IsDpnLocalStore() || !list)
        return;
    // The ticked rows are gathered first because the list is emptied before the deletion begins.
    // The pointers stay usable after that only because the store, not the list, owns the records.
    std::vector<TQXDataObject *> ticked;
    for (uint16_t i = 0; i < list->GetSize(); ++i)
        if (TQXDataObject *row = Row(*list, i); row && row->GetBool("Vyber"))
            ticked.push_back(row);
    if (ticked.empty())
        return;
    if (QXMessageBox("Opravdu chcete smazat označené položky?"_cz, "Odstranit nemovitosti", MB_YESNO | MB_ICONINFORMATION) !=
        IDYES)
        return;
    {
        // The block destroys the wait window before the results are cleared, so it is shown ahead
        // of the deletion and not during it.
        std::unique_ptr<IDpnWaitWindow> wait = NewDpnWaitWindow();
        wait->SetTexts("Probíhá mazání položek ..."_cz, Caption());
        ShowDpnWaitModalTimed(*wait, 400, 800);
    }
    // the list and the sheet refer to the records about to go
    ClearResults();
    for (TQXDataObject *row : ticked)
        ProvDB().Delete(row);
    // the user sees what is left; what was deleted needs no word
    RunSearch(false);
}

// Opens a blank card in mode 0, a new record, with the property type preset to 1. The record made
// by the hook lives only until the card closes.
void TFDBPorovEdit::Add2DBButtonClick()
{
    const TComparablesDatabase &db = ComparablesDatabase().Get();
    if (!db.NewCard || !db.ShowCard)
        return;
    std::unique_ptr<TQXDataObject> card(db.NewCard());
    card->SetDword("Typ nemovitosti", 1);
    // the card stores the record itself
    db.ShowCard(*card, 0);
}

void TFDBPorovEdit::ImportButtonClick()
{
    TFileRequest request;
    // the older program's files are wherever its user copied them
    request.Folder = ToQString(Utf8ToQX(os::HomeDir()));
    request.Filter = ToQString(
        "Soubory s cenami porovnatelných nemovitostí|PorovDB.dat;PM_data.dat|Všechny soubory|*.*"_cz);
    if (!Dialogs().ChooseFile(this, request) || request.Chosen.isEmpty())
        return;
    const std::string path = request.Chosen.toStdString();
    if (!os::IsRegularFile(path))
        return;
    // The importer is picked by file name alone, whatever its case. The filter also allows all
    // files, but one with another name matches neither branch and nothing is imported.
    const std::string name = UpperBaseName(path);
    try {
        if (name == "PM_DATA.DAT")
            ProvDB().ImportOldDatabase(Utf8ToQX(path));
        else if (name == "POROVDB.DAT")
            ProvDB().ImportOldStoreFile(Utf8ToQX(path));
    } catch (...) {
        // Import errors end here as a message, since an exception must not pass out of a slot into
        // Qt's event loop.
        QXMessageBox(ExceptionMessage(std::current_exception()), Caption(), MB_OK | MB_ICONWARNING);
    }
}

#ifndef NDEBUG
void TFDBPorovEdit::Button1Click()
{
    const TComparablesDatabase &db = ComparablesDatabase().Get();
    if (!db.ShowCard)
        return;
    EnsureDataModuleDPN();
    // A null result, when no card was loaded, opens nothing.
    std::unique_ptr<TQXDataClassObject> card = DpnDepositClient().LoadCard(84);
    if (card)
        db.ShowCard(*card, 1);
}
#endif

void ShowDpnDatabase(QWidget *parent)
{
    std::unique_ptr<TQXDataClassObject> search(TQXDataClassObject::CreateDCO(DpnSearchClass()));
    // The pending data must be set before the form is created, because the form takes it up during
    // construction. The search record is declared outside the block so that it outlives the
    // window.
    SetNextFormData(search.get(), nullptr);
    {
        std::unique_ptr<TFDBPorovEdit> window(CreateForm<TFDBPorovEdit>(parent));
        Dialogs().RunModal(*window);
    }
    // the rows are the store's records
    EmptyDpnResults(*search);
}

void InstallDpnDatabaseCommands(TFMainWindow &w)
{
    // The handler captures the main window by reference, so it must not be called after that
    // window is gone.
    w.SetHandler(QStringLiteral("DPorovnavaciClick"), [&w] { ShowDpnDatabase(&w); });
}
