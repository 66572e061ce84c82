/*
 * Ties the selectors of a search request to the request's data and to the result sheet. A user's
 * change of type, range or period empties the results and then adapts the controls, while a change
 * of place rebuilds the selector one level lower and picks its first entry, which sets off the
 * next level. Values arriving by loading skip both the emptying and the cascade, so a stored
 * request is shown as it was. A search clears the list, fills it through RunDpnSearch and reloads
 * the sheet. The derived window must create its controls before it connects the handlers.
 */
#include "DpnSearchForm.h"

#include "FrameKit.h"
#include "DataModuleDPN.h"
#include "DpnCard.h"
#include "DpnClasses.h"
#include "DpnCodeLists.h"
#include "DpnSearch.h"
#include "ILexikon.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "Cp1250.h"
#include "QXMessageSink.h"
#include "QXList.h"
#include "LocalStore.h"
#include "QXFile.h"
#include "QXImage.h"
#include "QXSelection.h"
#include "QXSelectionTable.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "SheetColumns.h"
#include "FrameContext.h"
#include "WaitWindow.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <string>

// Items, texts, pairs and the finished table live and die together, because the pairs hold raw
// pointers into Texts. The struct is kept behind a unique_ptr, so handing it over does not move
// the strings.
struct TDpnSearchForm::TPlaceTable {
    std::vector<TLexikonItem> Items;
    std::vector<std::string> Texts;
    std::vector<TSelPair> Pairs;
    std::unique_ptr<SelItem[]> Table;
};

TDpnSearchForm::TDpnSearchForm(QWidget *parent) : TQXForm(parent) {}

// Defined here and not in the header, because destroying the unique_ptr members needs the complete
// TPlaceTable.
TDpnSearchForm::~TDpnSearchForm() = default;

void TDpnSearchForm::Show(std::initializer_list<QWidget *> widgets, bool on)
{
    for (QWidget *w : widgets)
        w->setVisible(on);
}

// Like Show, it dereferences each pointer unchecked, so the controls named in a list must already
// exist.
void TDpnSearchForm::Enable(std::initializer_list<QWidget *> widgets, bool on)
{
    for (QWidget *w : widgets)
        w->setEnabled(on);
}

TQXSelection *TDpnSearchForm::AddSelection(QWidget *panel, QLabel **label, const char *labelText, const char *name,
                                           const char *item, int labelX, int x, int y, int width, bool byteCodes)
{
    QLabel *l = FrameLabel(panel, labelText, labelX, y + 2);
    if (label)
        *label = l;
    auto *s = DpnControl<TQXSelection>(panel, name, item, x, y, width);
    // The width has to match the item in the request. The range and the period are read with
    // GetDword, which fits the default; byteCodes is for items of one byte.
    s->IntType = byteCodes ? itByte : itDWord;
    return s;
}

// Takes 245 pixels from x: with x = 100 the first edit spans 125 to 215, the second label stands
// at 230 and the second edit spans 255 to 345.
void TDpnSearchForm::AddDateRow(QWidget *panel, int x, int y)
{
    DatumOdLabel = FrameLabel(panel, "od:", x, y + 2);
    QXStringEdit1 = DpnControl<TQXStringEdit>(panel, "QXStringEdit1", "Datum od", x + 25, y, 90);
    DatumDoLabel = FrameLabel(panel, "do:", x + 130, y + 2);
    QXStringEdit2 = DpnControl<TQXStringEdit>(panel, "QXStringEdit2", "Datum do", x + 155, y, 90);
}

void TDpnSearchForm::CreateResultSheet()
{
    QXSheet1 = NewListSheet(this, "QXSheet1", "Seznam");
    QXSheet1->SetShowExtraLine(false);
    QXSheet1->AutoWidth = false;
    QXSheet1->AutoHeight = false;
    QXSheet1->OnCellSetImage = [this](TQXSheet *, int32_t line, int32_t, QPixmap &image) {
        TQXDataObject *r = QXSheet1->GetRowDataObject(line);
        TQXFile *file = r ? r->GetFile("Main minifoto") : nullptr;
        if (file && file->GetSize() > 0) {
            // the store's thumbnails are BMPs (whatever their names say); one from a damaged
            // or hostile list is held to the limits of any picture from outside
            TMemoryStream &bytes = file->GetFile();
            // fromRawData does not copy, so the row's file must stay unchanged until the decoding
            // is done.
            const QImage picture = DecodeStoredPicture(
                QByteArray::fromRawData(bytes.Memory(), static_cast<qsizetype>(bytes.Size())), TQXString("minifoto.bmp"));
            // A picture that cannot be decoded leaves the cell's image as it was passed in.
            if (!picture.isNull())
                image = QPixmap::fromImage(picture);
        }
    };
    TQXSheetEvents &events = QXSheet1->Events();
    // The column is dropped, so a button in any column of the row leads to the same detail action.
    events.OnButtonClick = [this](TQXSheet *, int32_t line, int32_t, const TQXString &) { QXSheet1ButtonClick(line); };
    events.OnCanInsertLine = [](TQXSheet *, int32_t, bool &can) { can = false; };
    events.OnCanDeleteLine = [](TQXSheet *, int32_t, bool &can) { can = false; };
}

void TDpnSearchForm::ConnectParameters(const SelItem *types)
{
    TypNemovitostiSelection->SetParams(types);
    // The choice of ranges depends on the storage mode at this moment; a later change of mode does
    // not alter the list of a window already open.
    VyhledavatSelection->SetParams(DpnSearchRangeSelItems(IsDpnLocalStore()));
    DatumSelection->SetParams(DpnPeriodSelItems());
    // the place tables of the values the request brings, built when first shown
    KrajSelection->OnSetParams = [this](TQXSelection *) { InstallPlaces(KrajSelection, FRegions, Places(0), false); };
    OkresSelection->OnSetParams = [this](TQXSelection *) { InstallPlaces(OkresSelection, FDistricts, Places(1), false); };
    ObecSelection->OnSetParams = [this](TQXSelection *) { InstallPlaces(ObecSelection, FMunicipalities, Places(2), false); };
    // Only this first table of areas has the unassigned entry, so a request without a chosen area
    // can be shown.
    KUSelection->OnSetParams = [this](TQXSelection *) { InstallPlaces(KUSelection, FAreas, Places(3), true); };

    TypNemovitostiSelection->OnChangeData = [this](TQXSelection *, int64_t, bool fromLoad) {
        if (!fromLoad)
            TypNemovitostiSelectionChangeData();
    };
    VyhledavatSelection->OnChangeData = [this](TQXSelection *, int64_t, bool fromLoad) {
        // Loading still has to enable the right place selectors, but must not empty the results
        // that came with the request.
        if (fromLoad)
            ApplyRange();
        else
            VyhledavatSelectionChangeData();
    };
    DatumSelection->OnChangeData = [this](TQXSelection *, int64_t, bool fromLoad) {
        if (fromLoad)
            ShowDates();
        else
            DatumSelectionChangeData();
    };
    // If loading also ran the cascade, the stored district, municipality and area would be
    // overwritten by the first ones of each table.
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
}

ILexikon *TDpnSearchForm::Lexicon()
{
    // The lexicon of the review that owns the window takes precedence; the data module's is the
    // fallback for a window without one.
    if (TQXReview *review = FrameOwnerReview(this); review && review->Lexicon)
        return review->Lexicon.get();
    try {
        return &EnsureDataModuleDPN().Lexikon1();
    } catch (const std::exception &) {
        // no lexicon: the place selectors stay empty
        return nullptr;
    }
}

void TDpnSearchForm::InstallPlaces(TQXSelection *selection, std::unique_ptr<TPlaceTable> &slot,
                                   std::vector<TLexikonItem> items, bool unassigned)
{
    auto table = std::make_unique<TPlaceTable>();
    table->Items = std::move(items);
    table->Texts.reserve(table->Items.size());
    for (const TLexikonItem &item : table->Items) {
        table->Texts.push_back(item.Text.ToAnsiString());
    }
    // Pointers are taken in a second pass, once Texts is complete. Taken while it still grew, they
    // could dangle after a reallocation, which also moves short strings stored inside the string
    // objects.
    for (size_t i = 0; i < table->Items.size(); ++i)
        table->Pairs.push_back({table->Texts[i].c_str(), table->Items[i].Code});
    // The null pair marks the end for the functions that build the table.
    table->Pairs.push_back({nullptr, 0});
    table->Table = unassigned ? MakeSelItemsWithUnassigned(table->Pairs.data()) : MakeSelItems(table->Pairs.data());
    selection->SetParams(table->Table.get());
    // the old table goes only once the selector shows the new one
    slot = std::move(table);
}

void TDpnSearchForm::TakeFirst(TQXSelection *selection)
{
    const SelItem *table = selection->Params();
    // For a table starting with code 19 the selection becomes 19. An empty table starts with
    // SEL_TABLE_END, which gives -1 and leaves the choice to GetFirstId.
    int64_t first = table && table[0].id != SEL_TABLE_END ? table[0].id : -1;
    if (first == -1)
        first = selection->GetFirstId();
    // Set as a user's choice, not as a load, so that the handler of this selector runs and the
    // cascade goes on downwards.
    selection->SetData(&first, sopUser);
}

std::vector<TLexikonItem> TDpnSearchForm::Places(int level)
{
    return DpnPlaces(Lexicon(), GetData(), level);
}

void TDpnSearchForm::KrajSelectionChangeData()
{
    if (!GetData())
        return;
    // Places(1) looks below the region held in the request, so the new region must already be
    // stored there when this handler runs.
    InstallPlaces(OkresSelection, FDistricts, Places(1), false);
    TakeFirst(OkresSelection);
}

void TDpnSearchForm::OkresSelectionChangeData()
{
    if (!GetData())
        return;
    InstallPlaces(ObecSelection, FMunicipalities, Places(2), false);
    TakeFirst(ObecSelection);
}

void TDpnSearchForm::ObecSelectionChangeData()
{
    if (!GetData())
        return;
    // Built without the unassigned entry, unlike the table first shown. The cascade ends here, as
    // KUSelection has no change handler.
    InstallPlaces(KUSelection, FAreas, Places(3), false);
    TakeFirst(KUSelection);
}

void TDpnSearchForm::ApplyRange()
{
    TQXDataObject *d = GetData();
    // Without a request the range counts as 0. Labels are switched together with their selectors.
    const TDpnPlaceLook look = DpnPlaceLook(d ? d->GetDword("Typ vyhledavani") : 0);
    Enable({KrajLabel, KrajSelection}, look.Kraj);
    Enable({OkresLabel, OkresSelection}, look.Okres);
    Enable({ObecLabel, ObecSelection}, look.Obec);
    Enable({KULabel, KUSelection}, look.KU);
}

void TDpnSearchForm::ShowDates()
{
    TQXDataObject *d = GetData();
    Show({DatumOdLabel, DatumDoLabel, QXStringEdit1, QXStringEdit2}, d && d->GetDword("Typ obdobi") == 4);
}

void TDpnSearchForm::ReloadSheet()
{
    QXSheet1->RecreateSheet();
    QXSheet1->GetData();
}

void TDpnSearchForm::ClearResults()
{
    if (TQXDataObject *d = GetData())
        EmptyDpnResults(*d);
    ReloadSheet();
}

// The list is emptied before the derived window reacts, so PropertyTypeChanged never meets rows of
// the former type.
void TDpnSearchForm::TypNemovitostiSelectionChangeData()
{
    ClearResults();
    PropertyTypeChanged();
}

void TDpnSearchForm::VyhledavatSelectionChangeData()
{
    ClearResults();
    ApplyRange();
}

void TDpnSearchForm::DatumSelectionChangeData()
{
    ClearResults();
    ShowDates();
}

void TDpnSearchForm::RunSearch(bool tellNothingFound)
{
    TQXDataObject *d = GetData();
    if (!d)
        return;
    EnsureDataModuleDPN();
    ClearResults();
    if (IsDpnLocalStore()) {
        // the user sees that the search ran, however fast the store answers
        std::unique_ptr<IDpnWaitWindow> wait = NewDpnWaitWindow();
        // The timed wait runs to its end before the search starts, and the window is destroyed
        // when this block is left.
        ShowDpnWaitModalTimed(*wait, 400, 800);
    }
    // a deposit search that failed (no answer in time, a refused login) says why
    const bool ran = RunDpnSearch(*d);
    // Only a deposit search explains its failure here.
    if (!ran && !IsDpnLocalStore() && DataModuleDPN())
        DataModuleDPN()->ShowDepositError();
    ReloadSheet();
    // an empty sheet alone does not tell a search that found nothing from one that never ran
    TQXList *rows = d->GetList("Seznam");
    // Requiring ran keeps a failed search from being reported as one without matches. A missing
    // list counts as empty, and an empty local store gets its own text, since changing the
    // parameters would not help there.
    if (tellNothingFound && ran && (rows == nullptr || rows->GetSize() == 0))
        QXMessageBox(IsDpnLocalStore() && ProvDB().Items().GetSize() == 0
                         ? "Databáze porovnatelných nemovitostí je prázdná, není v čem hledat. Nemovitosti do ní "
                           "přidáte v okně databáze tlačítkem „Přidat novou nemovitost do databáze“."_cz
                         : "Zadaným parametrům neodpovídá žádná nemovitost."_cz,
                     "Databáze porovnatelných nemovitostí"_cz, MB_OK | MB_ICONINFORMATION);
}
