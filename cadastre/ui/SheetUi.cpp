/*
 * Supplies the building blocks that the ownership sheet forms share: opening cadastre pages,
 * message boxes, the territory panel, the owners grid and the button row of the item editors. In
 * the territory panel a user's choice is stored, the table of the level below is filled from it
 * and its first entry is chosen; a typed code is instead resolved by the lexicon and written from
 * region down to territory. Values that come from loading do not start this chain. The grid keeps
 * its state in the owner objects and reports changes through the unvalidate callback.
 */
#include "SheetUi.h"

#include "Cp1250.h"
#include "ILexikon.h"
#include "LexikonCodes.h"
#include "KatastrCodes.h"
#include "LVFrame.h"
#include "LVItemEditors.h"
#include "Posudek.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXIntEdit.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "RPForm.h"
#include "SheetColumns.h"
#include "SheetEditing.h"
#include "SheetValidation.h"
#include "Validate.h"

#include <QDesktopServices>
#include <QLabel>
#include <QUrl>

#include <memory>

// Replaceable at run time, so the caller tests that it is set. Strict mode makes a malformed
// address invalid instead of letting Qt repair it, and opening it then returns false.
TQXSeam<std::function<bool(const std::string &)>> OpenCadastreBrowser = [](const std::string &url) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
};

void BrowseCadastreItem(const char *kind, TQXDataObject &item)
{
    OpenCadastrePage(CadastreBrowseUrl(kind, item.GetString("Id")));
}

// False covers both a browser that would not open and a function that is not set. The user has
// been told by then, so callers need no message of their own.
bool OpenCadastrePage(const std::string &url)
{
    if (OpenCadastreBrowser && OpenCadastreBrowser(url))
        return true;
    ShowNotice("Stránku katastru nemovitostí se nepodařilo otevřít v prohlížeči."_cz);
    return false;
}

TSelItems LexiconSelItems(const std::vector<TLexikonItem> &items)
{
    TSelItems table;
    for (const TLexikonItem &item : items)
        table.Add(item.Code, item.Text.ToCharPtr());
    // The end row is added for an empty list too, so such a table has size 1 and is recognized by
    // SEL_TABLE_END as its first id.
    table.AddEnd();
    return table;
}

void ShowValidationFailure(const TQXString &message)
{
    QXMessageBox(message, "Ověření v KN"_cz, MB_OK | MB_ICONINFORMATION);
}

void ShowNotice(const TQXString &message) { QXMessageBox(message, "Upozornění"_cz, MB_OK | MB_ICONINFORMATION); }

void ShowWarning(const TQXString &message) { QXMessageBox(message, "Upozornění"_cz, MB_OK | MB_ICONWARNING); }

// ---- region pickers

namespace {

QLabel *RegionCaption(QWidget *parent, const char *text, int x, int y, int w)
{
    auto *label = new QLabel(ToQString(text), parent);
    label->setGeometry(x, y + 2, w, 18);
    return label;
}

TQXSelection *NewRegionPicker(QWidget *parent, const char *name, const char *reference, eIntType type, int x, int y, int w)
{
    auto *picker = new TQXSelection(parent, reference);
    picker->setObjectName(QString::fromLatin1(name));
    // The width must match how the data is read elsewhere: Region and Okres as bytes, Obec and KU
    // as double words.
    picker->IntType = type;
    // a code the lexicon does not list stays as stored
    picker->ResetData4Unknown = false;
    picker->setGeometry(x, y, w, 20);
    return picker;
}

TQXStringEdit *RegionText(QWidget *parent, const char *name, const char *reference, int x, int y, int w)
{
    auto *edit = new TQXStringEdit(parent, reference);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(x, y, w, 20);
    return edit;
}

TQXIntEdit *RegionCodeEdit(QWidget *parent, const char *name, const char *reference, int x, int y, int w)
{
    auto *edit = new TQXIntEdit(parent, reference);
    edit->setObjectName(QString::fromLatin1(name));
    edit->IntType = itDWord;
    edit->allowedNaN = true;
    edit->setGeometry(x, y, w, 20);
    return edit;
}

}  // namespace

// Review and data are asked for at each use, so the panel follows the page when its document
// changes. The data function has to be given; the review function may be empty, which leaves the
// pickers without entries.
TRegionPanel::TRegionPanel(QWidget *parent, std::function<TQXReview *()> review, std::function<TQXDataObject *()> data)
    : QWidget(parent), FReview(std::move(review)), FData(std::move(data))
{
    setObjectName(QStringLiteral("RegionPanel"));
    resize(760, 104);
    RegionCaption(this, "Kraj:", 8, 4, 120);
    RegionPicker = NewRegionPicker(this, "QXSelection1", "Region", itByte, 130, 4, 250);
    RegionCaption(this, "Okres:", 8, 28, 120);
    DistrictPicker = NewRegionPicker(this, "QXSelection2", "Okres", itByte, 130, 28, 250);
    RegionCaption(this, "Obec:", 8, 52, 120);
    MunicipalityPicker = NewRegionPicker(this, "QXSelection3", "Obec", itDWord, 130, 52, 250);
    MunicipalityPicker->MenuBreakCount = 20;
    RegionCaption(this, "Katastrální území:"_cz, 8, 76, 120);
    TerritoryPicker = NewRegionPicker(this, "QXSelection4", "KU", itDWord, 130, 76, 250);
    TerritoryPicker->MenuBreakCount = 20;
    RegionCaption(this, "Kód kraje:"_cz, 400, 4, 90);
    RegionCode = RegionText(this, "QXStringEdit2", "Kód region"_cz, 495, 4, 90);
    RegionCaption(this, "Kód okresu:"_cz, 400, 28, 90);
    DistrictCode = RegionText(this, "QXStringEdit3", "Kód okres"_cz, 495, 28, 90);
    RegionCaption(this, "Kód obce:"_cz, 400, 52, 90);
    MunicipalityCode = RegionCodeEdit(this, "QXIntEdit1", "Kód obce"_cz, 495, 52, 90);
    RegionCaption(this, "Kód kú:"_cz, 400, 76, 90);
    TerritoryCode = RegionCodeEdit(this, "QXIntEdit2", "Kód KU"_cz, 495, 76, 90);
    TerritoryCode->UseNrSeparator = false;
    for (TQXWinControl *c : std::initializer_list<TQXWinControl *>{RegionCode, DistrictCode, MunicipalityCode})
        c->ReadOnly = true;
    RegionCaption(this, "Ulice:", 600, 4, 40);
    Street = RegionText(this, "QXStringEdit4", "Ulice", 640, 4, 115);
    RegionCaption(this, "č.o.:"_cz, 600, 28, 40);
    OrientationNumber = RegionText(this, "QXStringEdit5", "ČO"_cz, 640, 28, 60);

    RegionPicker->OnSetParams = [this](TQXSelection *s) {
        // The table is held in a member because the picker gets only a pointer to it.
        FRegions = Lexicon() ? LexiconSelItems(Lexicon()->GetKraje()) : TSelItems();
        s->SetParams(FRegions.Empty() ? nullptr : FRegions.Data());
    };
    DistrictPicker->OnSetParams = [this](TQXSelection *) { FillDistricts(); };
    MunicipalityPicker->OnSetParams = [this](TQXSelection *) { FillMunicipalities(); };
    TerritoryPicker->OnSetParams = [this](TQXSelection *) { FillTerritories(true); };
    RegionPicker->OnChangeData = [this](TQXSelection *, int64_t, bool fromLoad) { RegionChanged(fromLoad); };
    DistrictPicker->OnChangeData = [this](TQXSelection *, int64_t, bool fromLoad) { DistrictChanged(fromLoad); };
    MunicipalityPicker->OnChangeData = [this](TQXSelection *, int64_t, bool fromLoad) {
        MunicipalityChanged(fromLoad);
    };
    TerritoryPicker->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
        if (OnTerritory)
            OnTerritory(static_cast<uint32_t>(value), fromLoad);
    };
    TerritoryCode->OnValidate = [this](TQXIntEdit *, int64_t value, TQXString &message, bool &result) {
        ILexikon *lexicon = Lexicon();
        // Zero, the no-value mark and negative numbers pass unchecked. With CheckTypedCode off an
        // unknown code passes as well, and the page's OnTypedCode handler has to deal with it.
        if (!CheckTypedCode || value == 0 || value == kSheetNoValue || value < 0 || lexicon == nullptr)
            return;
        lexicon->SetKodKU(static_cast<uint32_t>(value));
        if (!lexicon->ValidData()) {
            message = lexicon->ErrorMessage();
            result = false;
        }
    };
    TerritoryCode->OnChangeData = [this](TQXIntEdit *, int64_t value, bool fromLoad) {
        if (value != 0 && value != kSheetNoValue && value > 0 && OnTypedCode)
            OnTypedCode(static_cast<uint32_t>(value), fromLoad);
    };
}

ILexikon *TRegionPanel::Lexicon() const
{
    TQXReview *review = FReview ? FReview() : nullptr;
    return review ? review->Lexicon.get() : nullptr;
}

// Takes the region from the data, not from the picker, so the region has to be stored before this
// is called. The refill replaces the table the picker was pointing to, so SetParams must follow
// it.
void TRegionPanel::FillDistricts()
{
    TQXDataObject *d = FData();
    FDistricts = Lexicon() && d ? LexiconSelItems(Lexicon()->GetOkresy(d->GetByte("Region"))) : TSelItems();
    DistrictPicker->SetParams(FDistricts.Empty() ? nullptr : FDistricts.Data());
}

void TRegionPanel::FillMunicipalities()
{
    TQXDataObject *d = FData();
    FMunicipalities = Lexicon() && d ? LexiconSelItems(Lexicon()->GetObce(d->GetByte("Region"), d->GetByte("Okres")))
                                     : TSelItems();
    MunicipalityPicker->SetParams(FMunicipalities.Empty() ? nullptr : FMunicipalities.Data());
}

// renamed selects the source: TerritoriesForPicker for ordinary choosing, the lexicon's plain list
// when a typed code is applied. Both go by the municipality stored in the data.
void TRegionPanel::FillTerritories(bool renamed)
{
    TQXDataObject *d = FData();
    std::vector<TLexikonItem> items;
    if (ILexikon *lexicon = Lexicon(); lexicon && d)
        items = renamed ? TerritoriesForPicker(*lexicon, d->GetDword("Obec")) : lexicon->GetKUForObec(d->GetDword("Obec"));
    FTerritories = LexiconSelItems(items);
    TerritoryPicker->SetParams(items.empty() ? nullptr : FTerritories.Data());
}

// A new region makes the lower choices wrong, so the districts are refilled and the first is
// chosen, which hands the work on to DistrictChanged. While loading nothing is touched, or the
// stored district would give way to the first of the list.
void TRegionPanel::RegionChanged(bool fromLoad)
{
    TQXDataObject *d = FData();
    if (fromLoad || d == nullptr)
        return;
    FillDistricts();
    d->SetString("Kód region"_cz, RegionCodeText(d->GetByte("Region")));
    RegionCode->ReloadValue();
    if (!FDistricts.Empty() && FDistricts[0].id != SEL_TABLE_END)
        DistrictPicker->Choose(FDistricts[0].id);
}

void TRegionPanel::DistrictChanged(bool fromLoad)
{
    TQXDataObject *d = FData();
    if (fromLoad || d == nullptr)
        return;
    d->SetString("Okres TXT", FromQString(DistrictPicker->text()));
    FillMunicipalities();
    d->SetString("Kód okres"_cz, DistrictCodeText(d->GetByte("Region"), d->GetByte("Okres")));
    DistrictCode->ReloadValue();
    if (!FMunicipalities.Empty() && FMunicipalities[0].id != SEL_TABLE_END)
        MunicipalityPicker->Choose(FMunicipalities[0].id);
}

void TRegionPanel::MunicipalityChanged(bool fromLoad)
{
    TQXDataObject *d = FData();
    if (fromLoad || d == nullptr)
        return;
    FillTerritories(true);
    d->SetDword("Kód obce"_cz, d->GetDword("Obec"));
    MunicipalityCode->ReloadValue();
    // The end row counts: one territory gives size 2 and is chosen, while none gives size 1 and
    // nothing is chosen.
    if (FTerritories.Size() > 1)
        TerritoryPicker->Choose(FTerritories[0].id);
}

// Sets the whole panel from one territory code. The order is fixed: each level's code is stored
// before the table below it is filled, because the fill methods read the data. Values are
// reloaded, not set with Choose, so that the lexicon's answer is kept instead of a first entry.
void TRegionPanel::ApplyTypedTerritory(ILexikon &lexicon, uint32_t code)
{
    TQXDataObject *d = FData();
    if (d == nullptr)
        return;
    lexicon.SetKodKU(code);
    d->SetByte("Region", lexicon.KodKraje());
    RegionPicker->ReloadValue();
    FillDistricts();
    d->SetByte("Okres", lexicon.KodOkresu());
    DistrictPicker->ReloadValue();
    FillMunicipalities();
    d->SetDword("Obec", lexicon.KodObce());
    MunicipalityPicker->ReloadValue();
    FillTerritories(false);
    d->SetDword("KU", code);
    TerritoryPicker->ReloadValue();
    SetTerritoryCodes(*d, lexicon);
    ReloadCodes();
}

void TRegionPanel::ReloadCodes()
{
    for (TQXWinControl *c : std::initializer_list<TQXWinControl *>{RegionCode, DistrictCode, MunicipalityCode, TerritoryCode})
        c->ReloadValue();
}

// ---- owners grid

void SetupOwnersGrid(TQXSheet *sheet, std::function<TQXReview *()> review, std::function<void()> unvalidate,
                     bool dialogCaptions)
{
    // The handlers below know the columns by position: 0 type, 1 number, 4 and 6 the share, 8
    // Detail, 9 the check in the cadastre. Adding or moving a column here means renumbering them.
    AddColumns(sheet, {{"Typ", "TypVlastnictviCode", "Typ", gctSelection, 120},
                       {"ICO", "Vlastnik.ICO", "RČ / IČO"_cz, gctEdit, 90},
                       {"Nazev", "Nazev",
                        dialogCaptions ? "  Jméno a přímení / SJM / Společnost"_cz
                                       : "  Jméno a příjmení / SJM / Společnost"_cz,
                        gctEdit, 200},
                       {"Adresa", "Adresa", "Adresa", gctEdit, 200},
                       {"Podil1", "Podil 1", dialogCaptions ? "VP čitatel"_cz : "Vlastnický podíl"_cz, gctEdit, 50},
                       {"Lomeno", "", "/", gctStatic, 10, "/"},
                       {"Podil2", "Podil 2", "VP jmenovatel", gctEdit, 50},
                       {"Overeno", "IsValidated", "Ověřeno"_cz, gctCheck, 50},
                       {"Detail", "", "", gctButton, 50, "Detail"},
                       {"Overit", "", "", gctButton, 80, "Ověřit v KN"_cz}});
    if (!dialogCaptions)
        Column(sheet, "Podil1")->HeaderColSpan = 3;
    sheet->SetExtraLineText("Přidat dalšího vlastníka ..."_cz);
    sheet->SetExtraLineStyle(elsTable);
    TQXSheetEvents &ev = sheet->Events();
    ev.OnSelectionSetParams = [](TQXSheet *, int32_t, int32_t, const TQXString &, const SelItem *&table) {
        // Static because the sheet gets a bare pointer that must outlive this call; the table's
        // content does not depend on the grid.
        static const std::unique_ptr<SelItem[]> types = MakeCadastreCodeSelItems(CadastrePersonTypes);
        table = types.get();
    };
    ev.OnEditControlEnable = [sheet](TQXSheet *, int32_t row, eEnableCell &state, const TQXString &, int32_t col) {
        TQXDataObject *owner = sheet->GetRowDataObject(row);
        if (owner == nullptr)
            return;
        // A manual owner can only be opened in Detail. Type 2 allows the type, Detail and the
        // check; other types also allow the number and both parts of the share. The state is only
        // changed to disabled, so an allowed cell keeps what it came with.
        bool enabled;
        if (owner->GetBool("IsManual"))
            enabled = col == 8;
        else if (owner->GetDword("TypVlastnictviCode") == 2)
            enabled = col == 0 || col == 8 || col == 9;
        else
            enabled = col == 0 || col == 1 || col == 4 || col == 6 || col == 8 || col == 9;
        if (!enabled)
            state = ecDisabled;
    };
    // What value points to depends on the column: text for the number, a 32-bit integer for the
    // share. The casts must be kept in step with the column order. Other columns leave result as
    // it came.
    sheet->OnValidateField = [](TQXWinControl *, int32_t col, int32_t, const void *value, const TQXString &,
                                TQXString &message, bool &result) {
        if (col == 1)
            result = ValidateRCICO(*static_cast<const char *const *>(value), message);
        else if (col == 4 || col == 6)
            result = ValidateNonZeroInt(*static_cast<const int32_t *>(value), message);
    };
    ev.OnDataChanged = [sheet, unvalidate](TQXSheet *, int32_t row, int32_t col, const TQXString &) {
        TQXDataObject *owner = sheet->GetRowDataObject(row);
        if (owner == nullptr || (col != 0 && col != 1 && col != 4 && col != 6))
            return;
        // The owner is adjusted before the callback runs, so that the callback finds the row in
        // its new state; the refresh then shows cells that the change affected.
        OwnerRowChanged(*owner, col);
        unvalidate();
        sheet->Refresh();
    };
    ev.OnLineInserted = [review, unvalidate](TQXSheet *, TQXDataObject *line, TQXDataObject *, int32_t) {
        // A new owner gets an index from the document. Without a document the line stays without
        // one, but the sheet is un-validated all the same.
        if (TQXReview *r = review(); r && line)
            line->SetDword("Index", NewRowIndex(r->Data));
        unvalidate();
    };
    ev.OnLineDeleted = [unvalidate](TQXSheet *, int32_t, TQXDataObject *) { unvalidate(); };
    ev.OnButtonTextChanged = [sheet](TQXSheet *, int32_t col, int32_t row, TQXString &text) {
        TQXDataObject *owner = sheet->GetRowDataObject(row);
        if (col != 9 || owner == nullptr)
            return;
        // Has to agree with OnButtonClick: only the caption for an owner neither manual nor
        // validated stands for a click that does something.
        text = owner->GetBool("IsManual")      ? TQXString()
               : owner->GetBool("IsValidated") ? TQXString("Ověřeno"_cz)
                                               : TQXString("Ověřit v KN"_cz);
    };
    ev.OnButtonClick = [sheet, unvalidate](TQXSheet *, int32_t row, int32_t col, const TQXString &) {
        TQXDataObject *owner = sheet->GetRowDataObject(row);
        if (owner == nullptr)
            return;
        if (col == 8) {
            SetNextFormData(owner, nullptr);
            std::unique_ptr<TFLVVlastnik> editor(CreateForm<TFLVVlastnik>(sheet->window()));
            Dialogs().RunModal(*editor);
            // The editor writes into the owner directly, so the flag is current here. An owner
            // that comes back unvalidated takes the sheet's validation with it; the refresh is
            // needed either way.
            if (!owner->GetBool("IsValidated"))
                unvalidate();
            sheet->Refresh();
        } else if (col == 9 && !owner->GetBool("IsManual") && !owner->GetBool("IsValidated")) {
            TQXString message;
            if (ValidateOwnerInCadastre(*owner, message, true))
                sheet->Refresh();
            else
                ShowValidationFailure(message);
        }
    };
}

// ---- item editors

TItemEditorButtons AddItemEditorButtons(QWidget *parent, int y, int width)
{
    // The widgets belong to the parent and the struct only carries pointers to them. No click
    // handler is set here, so the editor has to connect the buttons.
    TItemEditorButtons b{};
    b.Ok = new TQXButton(parent, QStringLiteral("OK"));
    b.Ok->setObjectName(QStringLiteral("OKButton"));
    b.Ok->setGeometry(8, y, 80, 25);
    b.Used = new TQXCheckBox(parent, "IsUsed");
    b.Used->setObjectName(QStringLiteral("UsedCheckBox"));
    b.Used->setText(ToQString("Použít v ocenění"_cz));
    b.Used->setGeometry(100, y + 3, 130, 20);
    b.Validated = new TQXCheckBox(parent, "IsValidated");
    b.Validated->setObjectName(QStringLiteral("ValidatedCheckBox"));
    b.Validated->setText(ToQString("Ověřeno"_cz));
    b.Validated->setGeometry(235, y + 3, 80, 20);
    b.Validated->setEnabled(false);
    b.Manual = new TQXCheckBox(parent, "IsManual");
    b.Manual->setObjectName(QStringLiteral("ManualCheckBox"));
    b.Manual->setText(ToQString("Zadat údaje manuálně"_cz));
    b.Manual->setGeometry(320, y + 3, 170, 20);
    b.Verify = new TQXButton(parent, ToQString("Ověřit"_cz));
    b.Verify->setObjectName(QStringLiteral("VerifyButton"));
    // Placed from the right edge: width 640 gives x 510 and leaves 10 free. The manual check box
    // ends at 490, so 620 is the least width that keeps the two apart.
    b.Verify->setGeometry(width - 130, y, 120, 25);
    return b;
}

// To be called again after each change of the flag, since the caption is not bound to the item. It
// tells what the next click does: check the item or open its browsing page.
void SetVerifyCaption(TQXButton *verify, TQXDataObject &item)
{
    verify->setText(ToQString(item.GetBool("IsValidated") ? "Nahlížení do KN"_cz : "Ověřit"_cz));
}
