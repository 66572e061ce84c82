/*
 * Shows a property's ownership sheets as a list, edits one of them in a modal dialog and has them
 * checked in the cadastre. The list mode decides the columns, whether the shared territory panel
 * is visible and whether its territory is copied into the sheets. A territory picked by the user
 * is written to the page's data through the lexicon and clears the validated flags of the list and
 * its sheets. The document is reached through the owner and can be absent, so handlers test for it
 * first.
 */
#include "LVMultiFrame.h"

#include "Cp1250.h"
#include "ILexikon.h"
#include "KatastrData.h"
#include "LVFrame.h"
#include "Posudek.h"
#include "QXButton.h"
#include "QXContainers.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDataSeq.h"
#include "QXDialogs.h"
#include "QXList.h"
#include "QXQt.h"
#include "SheetEditing.h"
#include "SheetUi.h"
#include "SheetValidation.h"
#include "FrameContext.h"

#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QTreeWidgetItem>

#include <memory>



TFBQLVMultiFrame::TFBQLVMultiFrame(QWidget *owner) : TQXFrame(owner)
{
    FLandRows.Start(Review());
    setObjectName(QStringLiteral("FBQLVMultiFrame"));
    resize(1000, 500);
    RegionPanel = new TRegionPanel(this, [this] { return Review(); }, [this] { return GetData(); });
    // With the panel's own check off, an unknown code still reaches TypedCode, which reports it in
    // a notice.
    RegionPanel->CheckTypedCode = false;
    RegionPanel->OnTerritory = [this](uint32_t code, bool fromLoad) { TerritoryChosen(code, fromLoad); };
    RegionPanel->OnTypedCode = [this](uint32_t code, bool fromLoad) { TypedCode(code, fromLoad); };
    auto *caption = new QLabel(ToQString("Seznam LV:"), this);
    caption->setObjectName(QStringLiteral("ListCaption"));
    caption->setGeometry(8, 110, 200, 18);
    SheetList = new TQXDataSeq(this);
    SheetList->setObjectName(QStringLiteral("QXDataSeq1"));
    SheetList->LastLineText = "Vložte další část posudku ..."_cz;
    SheetList->setGeometry(8, 130, 700, 200);
    ValidateButton = new TQXButton(this, QString());
    ValidateButton->setObjectName(QStringLiteral("QXButton1"));
    ValidateButton->setGeometry(8, 340, 330, 28);
    ValidateButton->OnClick = [this](TQXButton *) { ValidateClick(); };

    if (TQXDataObject *d = GetData())
        ListMode = d->GetByte("Multi LV");
    SheetList->OnAttachData = [this](TQXDataSeq *seq) {
        TQXDataObject *d = GetData();
        seq->AttachedData(d ? d->GetList("Listy vlastnictvi") : nullptr, d, Review());
        Relayout();
    };
    SheetList->OnSetColumns = [this](TQXDataSeq *seq, void *) {
        // UpdateRow goes by this copy, not by ListMode, so cells match the columns that were
        // really built even after the mode has changed.
        FColumnsMode = ListMode;
        seq->AddColumn("Poř. č."_cz, 50, false);
        seq->AddColumn("Číslo LV"_cz, 100, true);
        if (ListMode == 2) {
            seq->AddColumn("Katastrální území"_cz, 100, true);
            seq->AddColumn("Okres", 100, true);
        }
        seq->AddColumn("Ověřeno v KN"_cz, 100, true);
    };
    SheetList->OnFillItems = [this](TQXDataSeq *seq, TQXList *list, void *) {
        for (uint16_t i = 0; list && i < list->GetSize(); ++i)
            UpdateRow(seq->AddElementRow(list->GetItem(i)));
    };
    SheetList->OnUpdateItem = [this](TQXDataSeq *, QTreeWidgetItem *row, void *) { UpdateRow(row); };
    SheetList->OnCreateItem = [this](TQXDataSeq *, TQXList *, TQXBasic *source, TQXBasic *&made) {
        TQXDataObject *d = GetData();
        if (d == nullptr)
            return;
        auto *copied = dynamic_cast<TQXDataClassObject *>(source);
        auto *sheet = copied ? new TQXDataClassObject(*copied) : TQXDataClassObject::CreateDCO(GetLvClass());
        // A copied sheet takes over its source's fields, so it needs an Id of its own; two sheets
        // must not share one.
        sheet->SetDword("Id", NewSheetId(*d));
        made = sheet;
    };
    SheetList->OnCreateInterface = [this](TQXDataSeq *, TQXBasic *element) {
        OpenSheet(dynamic_cast<TQXDataObject *>(element));
    };
}

TFBQLVMultiFrame::~TFBQLVMultiFrame()
{
    FLandRows.Finish(Review());
}

TQXReview *TFBQLVMultiFrame::Review() const { return FrameOwnerReview(this); }

void TFBQLVMultiFrame::UpdateFrame(int32_t listMode, int32_t)
{
    FLandRows.Start(Review());
    ListMode = listMode;
    RegionPanel->setVisible(listMode == 1);
    // columns and rows agree with the mode
    if (FColumnsMode != ListMode)
        SheetList->OnAttachData(SheetList);
    TQXDataObject *d = GetData();
    SetListValidated(d && d->GetBool("IsValidated"));
    Relayout();
}

void TFBQLVMultiFrame::Relayout()
{
    // isHidden tells of an explicit hide, while isVisible is also false before the page itself is
    // shown. With the panel 104 high the caption goes to 108 and the list to 128; a list 200 high
    // ends at 327 and the button starts at 337.
    const int top = RegionPanel->isHidden() ? 4 : RegionPanel->height() + 4;
    SheetList->parentWidget()->findChild<QLabel *>(QStringLiteral("ListCaption"))->move(8, top);
    SheetList->move(8, top + 20);
    ValidateButton->move(8, SheetList->geometry().bottom() + 10);
    resize(width(), ValidateButton->geometry().bottom() + 10);
}

void TFBQLVMultiFrame::UpdateRow(QTreeWidgetItem *row)
{
    auto *sheet = dynamic_cast<TQXDataObject *>(SheetList->RowElement(row));
    if (sheet == nullptr)
        return;
    // Column 0, the order number, is not written here. In mode 2 territory and district take
    // columns 2 and 3 and the validated mark 4; otherwise the mark takes column 2.
    int column = 1;
    row->setText(column++, ToQString(sheet->GetString("Název"_cz)));
    if (FColumnsMode == 2) {
        row->setText(column++, ToQString(sheet->GetString("KU TXT")));
        row->setText(column++, ToQString(sheet->GetString("Okres TXT")));
    }
    row->setText(column, QString::fromLatin1(sheet->GetBool("IsValidated") ? "ano" : "ne"));
}

void TFBQLVMultiFrame::SetListValidated(bool validated)
{
    if (TQXDataObject *d = GetData())
        d->SetBool("IsValidated", validated);
    ValidateImage = validated ? 0 : 2;
    ValidateButton->setText(ToQString(validated ? "Úspěšně ověřeno v katastru nemovitostí"_cz
                                                : "Ověřit v katastru nemovitostí."_cz));
    ValidateButton->setIcon(style()->standardIcon(validated ? QStyle::SP_DialogApplyButton : QStyle::SP_BrowserReload));
    ValidateButton->repaint();
}

// The page must have data here; both callers have tested that before they call.
void TFBQLVMultiFrame::CopyTerritory(TQXDataObject &sheet)
{
    TQXDataObject *d = GetData();
    for (const char *item : {"Region", "Okres"})
        sheet.SetByte(item, d->GetByte(item));
    for (const char *item : {"Obec", "KU", "Kód KU"_cz, "Kód obce"_cz})
        sheet.SetDword(item, d->GetDword(item));
    for (const char *item : {"Kód okres"_cz, "Kód region"_cz})
        sheet.SetString(item, d->GetString(item));
}

void TFBQLVMultiFrame::OpenSheet(TQXDataObject *sheet)
{
    TQXReview *review = Review();
    TQXDataObject *d = GetData();
    if (sheet == nullptr || review == nullptr || d == nullptr)
        return;
    const int group = GetPropertyTypeGroup(review, d->GetWord("Typ nemovitosti"));
    // Group 8 gives layout 3. Groups 4 and 5 give 1 when the list mode is not 0 and 2 when it is;
    // other groups give 0.
    const int32_t layout = group == 8 ? 3 : group == 4 || group == 5 ? (ListMode != 0 ? 1 : 2) : 0;
    // Done before the dialog opens, since in mode 1 the sheet's form has no territory panel of its
    // own to set these codes.
    if (ListMode == 1)
        CopyTerritory(*sheet);
    SetNextFormData(sheet, nullptr);
    std::unique_ptr<TFBQLV> dialog(CreateForm<TFBQLV>(window()));
    dialog->Setup(ListMode, layout);
    Dialogs().RunModal(*dialog);
    // The dialog is destroyed before the rows are redrawn. The list's validation is dropped after
    // each visit, even one that changed nothing, because edits are not tracked here.
    dialog.reset();
    SheetList->UpdateAllLines();
    SetListValidated(false);
    SyncLandParcelsWithSheets(review);
}

void TFBQLVMultiFrame::ValidateClick()
{
    TQXReview *review = Review();
    TQXDataObject *d = GetData();
    if (review == nullptr || d == nullptr)
        return;
    // Brings the shared territory into the sheets before they are checked, so that none is checked
    // with a code from an earlier choice.
    if (ListMode == 1)
        for (TQXDataObject *sheet : CountingSheets(d))
            CopyTerritory(*sheet);
    SetListValidated(ValidateSheetsInCadastre(*review));
    SheetList->UpdateAllLines();
}

void TFBQLVMultiFrame::TerritoryChosen(uint32_t code, bool fromLoad)
{
    TQXReview *review = Review();
    TQXDataObject *d = GetData();
    if (review == nullptr || review->Lexicon == nullptr || d == nullptr)
        return;
    ILexikon &lexicon = *review->Lexicon;
    lexicon.SetKodKU(code);
    d->SetString("KU TXT", lexicon.NazevKU());
    d->SetString("Kraj TXT", lexicon.NazevKraje());
    d->SetString("Okres TXT", lexicon.NazevOkresu());
    d->SetString("Obec TXT", lexicon.NazevObce());
    // The names above are written even for no value and while loading; the codes below need a real
    // territory.
    if (code == kSheetNoValue)
        return;
    d->SetDword("Kód KU"_cz, code);
    d->SetDword("Počet obyvatel"_cz, lexicon.PocetObyvatel());
    // Loading ends here, because stored validation results must survive opening the page; only a
    // user's choice clears them.
    if (fromLoad)
        return;
    const TPopulationTrend trend = LexiconPopulationTrend(lexicon);
    d->SetDword("Demograficky vyvoj", trend.Known ? trend.Code : kSheetNoValue);
    // Selected again so that the codes are read for this territory, wherever the trend calculation
    // has left the lexicon.
    lexicon.SetKodKU(code);
    SetTerritoryCodes(*d, lexicon);
    RegionPanel->ReloadCodes();
    SetListValidated(false);
    TQXList *sheets = d->GetList("Listy vlastnictvi");
    for (uint16_t i = 0; sheets && i < sheets->GetSize(); ++i)
        if (auto *sheet = dynamic_cast<TQXDataObject *>(sheets->GetItem(i)))
            sheet->SetBool("IsValidated", false);
    SheetList->UpdateAllLines();
}

// Turns a code typed by the user into matching pickers. The lexicon works on one current
// territory, so the code is selected first and ValidData is asked after; an unknown code leaves
// the pickers alone.
void TFBQLVMultiFrame::TypedCode(uint32_t code, bool fromLoad)
{
    TQXReview *review = Review();
    if (fromLoad || review == nullptr || review->Lexicon == nullptr)
        return;
    ILexikon &lexicon = *review->Lexicon;
    lexicon.SetKodKU(code);
    if (!lexicon.ValidData()) {
        ShowNotice(lexicon.ErrorMessage());
        return;
    }
    RegionPanel->ApplyTypedTerritory(lexicon, code);
}

TFBQLV::TFBQLV(QWidget *parent) : TQXForm(parent)
{
    setObjectName(QStringLiteral("FBQLV"));
    setWindowTitle(ToQString("List vlastnictví - LV"_cz));
    resize(1040, 720);
    auto *box = new TQXScrollBox(this);
    box->setObjectName(QStringLiteral("ScrollBox1"));
    box->setGeometry(0, 0, 1040, 720);
    auto *client = new QWidget;
    client->resize(1010, 700);
    box->setWidget(client);
    Frame = new TFBQLVFrame(this, true);
    Frame->setParent(client);
}

void TFBQLV::Setup(int32_t listMode, int32_t layoutMode)
{
    // Modes 0 and 2 both go on as 0, which keeps the region panel: in mode 2 each sheet has its
    // own territory. In mode 1 the list page supplies it.
    Frame->UpdateFrame(listMode == 1 ? 1 : 0, layoutMode);
}
