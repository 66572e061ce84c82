/*
 * Builds the editing page of one title sheet and keeps its grids, its data object and the
 * validated marks in step. The constructor makes all panels once; SetLayoutMode then hides or
 * shows them and Relayout stacks the visible ones. Edits in a grid pass through the handlers set
 * up by SetupBuildings, SetupParcels and SetupUnits, which update the row and withdraw the sheet's
 * validated mark through SetSheetValidated. Choosing a territory refills the sheet from the
 * lexicon. The function at the end picks this frame, the static one or the multi-sheet one for the
 * page.
 */
#include "LVFrame.h"

#include "Cp1250.h"
#include "KatastrCodes.h"
#include "KatastrData.h"
#include "Ki.h"
#include "LVFrameStatic.h"
#include "LVItemEditors.h"
#include "LVMultiFrame.h"
#include "Posudek.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXDataObject.h"
#include "QXDate.h"
#include "QXDialogs.h"
#include "QXIntEdit.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "RPForm.h"
#include "SheetColumns.h"
#include "SheetEditing.h"
#include "SheetUi.h"
#include "SheetValidation.h"
#include "Validate.h"
#include "FrameContext.h"
#include "Vyhlaska.h"

#include <QLabel>
#include <QStyle>

#include <cstring>
#include <memory>

namespace {

// Shared by the panels and the frame; Relayout sets it again, so the width never follows the
// parent.
constexpr int kWidth = 1000;

QWidget *FramePanel(QWidget *parent, const char *name, int height)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->resize(kWidth, height);
    return panel;
}

QLabel *FrameCaption(QWidget *parent, const char *text, int x, int y, int w)
{
    auto *label = new QLabel(ToQString(text), parent);
    label->setGeometry(x, y, w, 18);
    return label;
}

QLabel *FrameGridCaption(QWidget *parent, const char *text)
{
    QLabel *label = FrameCaption(parent, text, 8, 2, 300);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// The caption is made before the edit and is not returned. Callers that move the edit have to find
// the caption among the parent's labels and move it too.
TQXStringEdit *FrameNumberEdit(QWidget *parent, const char *name, const char *reference)
{
    FrameCaption(parent, "Číslo LV:"_cz, 8, 6, 70);
    auto *edit = new TQXStringEdit(parent, reference);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(80, 4, 120, 20);
    return edit;
}

// Tells a list or range such as 123,124 or 123-126 from a single number such as 123. The text must
// not be null, so callers test that first.
bool IsNumberList(const char *text) { return std::strchr(text, ',') != nullptr || std::strchr(text, '-') != nullptr; }

// The validation button of a row: nothing for a manual row, browsing for a validated one.
void RowButtonText(TQXDataObject *row, TQXString &text)
{
    // With no data object behind the row, the text the grid passed in stays as it is.
    if (row == nullptr)
        return;
    // The manual mark is tested first, so a row that is both manual and validated gets an empty
    // caption.
    text = row->GetBool("IsManual")      ? TQXString()
           : row->GetBool("IsValidated") ? TQXString("Nahlížení do KN"_cz)
                                         : TQXString("Ověřit v KN"_cz);
}

// Can only take editing away: a listed column keeps the state the grid passed in. With {0, 1, 3},
// column 1 is left alone and column 2 becomes ecDisabled.
void SetEnabledColumns(eEnableCell &state, int32_t col, std::initializer_list<int32_t> enabled)
{
    for (int32_t c : enabled)
        if (c == col)
            return;
    state = ecDisabled;
}

}  // namespace

TFBQLVFrame::TFBQLVFrame(QWidget *owner, bool inDialog) : TQXFrame(owner)
{
    // Started here and again in UpdateFrame; the destructor makes the matching Finish call.
    FLandRows.Start(Review());
    setObjectName(QStringLiteral("FBQLVFrame"));
    resize(kWidth, 700);

    TopPanel = FramePanel(this, "TopPanel", 30);
    NumberEdit = FrameNumberEdit(TopPanel, "QXStringEdit1", "Název"_cz);
    // The panel gets functions and not pointers, so it looks the review and the sheet up when it
    // needs them and does not keep what the frame had while it was being built.
    RegionPanel = new TRegionPanel(this, [this] { return Review(); }, [this] { return Sheet(); });
    RegionPanel->OnTerritory = [this](uint32_t code, bool fromLoad) { TerritoryChosen(code, fromLoad); };
    RegionPanel->OnTypedCode = [this](uint32_t code, bool fromLoad) { TypedCode(code, fromLoad); };

    OwnersPanel = FramePanel(this, "OwnersPanel", 100);
    OwnersCaption = FrameGridCaption(OwnersPanel, "VLASTNÍCI"_cz);
    OwnersSheet = NewListSheet(OwnersPanel, "OwnersSheet", "Vlastnici");
    OwnersSheet->move(8, 22);
    // The owners grid reports its changes through the second function, so an edit there withdraws
    // the sheet's validated mark as in the other grids.
    SetupOwnersGrid(OwnersSheet, [this] { return Review(); }, [this] { SetSheetValidated(false, -1); }, inDialog);

    BuildingsNumberPanel = FramePanel(this, "BuildingsNumberPanel", 64);
    FrameGridCaption(BuildingsNumberPanel, "STAVBY")->move(8, 6);
    BuildingsNumberEdit = FrameNumberEdit(BuildingsNumberPanel, "QXStringEdit6", "LVStavba");
    BuildingsNumberEdit->move(80, 26);
    // The last label of the panel is the caption FrameNumberEdit has just made, and it follows its
    // edit down. This must run before the note is created, or the note would be the last label and
    // would be moved in its place. The units and parcels panels rely on the same order.
    BuildingsNumberPanel->findChildren<QLabel *>().last()->move(8, 28);
    auto *note = FrameCaption(BuildingsNumberPanel,
                         "Poznámka: v případě budov, které mají více částí (vchodů) je nutno do položky Číslo budovy "
                         "zadat všechny části budovy. Lze použít zápis 123,124,125,126 nebo 123-126.  "_cz,
                         210, 22, 780);
    note->setWordWrap(true);
    note->resize(780, 36);
    BuildingsPanel = FramePanel(this, "BuildingsPanel", 100);
    BuildingsCaption = FrameGridCaption(BuildingsPanel, "STAVBY");
    BuildingsSheet = NewListSheet(BuildingsPanel, "BuildingsSheet", "Stavby");
    BuildingsSheet->move(8, 22);

    UnitsNumberPanel = FramePanel(this, "UnitsNumberPanel", 50);
    FrameGridCaption(UnitsNumberPanel, "JEDNOTKY")->move(8, 2);
    UnitsNumberEdit = FrameNumberEdit(UnitsNumberPanel, "QXStringEdit8", "Název"_cz);
    UnitsNumberEdit->move(80, 24);
    UnitsNumberPanel->findChildren<QLabel *>().last()->move(8, 26);
    UnitsPanel = FramePanel(this, "UnitsPanel", 100);
    UnitsCaption = FrameGridCaption(UnitsPanel, "JEDNOTKY");
    UnitsSheet = NewListSheet(UnitsPanel, "UnitsSheet", "Jednotky");
    UnitsSheet->move(8, 22);

    ParcelsNumberPanel = FramePanel(this, "ParcelsNumberPanel", 50);
    FrameGridCaption(ParcelsNumberPanel, "POZEMKY")->move(8, 2);
    ParcelsNumberEdit = FrameNumberEdit(ParcelsNumberPanel, "QXStringEdit7", "LVPozemek");
    ParcelsNumberEdit->move(80, 24);
    ParcelsNumberPanel->findChildren<QLabel *>().last()->move(8, 26);
    DttoCheckBox = new TQXCheckBox(ParcelsNumberPanel, "DttoLV");
    DttoCheckBox->setObjectName(QStringLiteral("QXCheckBox1"));
    DttoCheckBox->setText(QStringLiteral("dtto stavba"));
    DttoCheckBox->setGeometry(210, 26, 120, 20);
    ParcelsPanel = FramePanel(this, "ParcelsPanel", 100);
    ParcelsCaption = FrameGridCaption(ParcelsPanel, "POZEMKY");
    ParcelsSheet = NewListSheet(ParcelsPanel, "ParcelsSheet", "Pozemky");
    ParcelsSheet->move(8, 22);

    ButtonsPanel = FramePanel(this, "ButtonsPanel", 40);
    ValidateButton = new TQXButton(ButtonsPanel, QString());
    ValidateButton->setObjectName(QStringLiteral("QXButton1"));
    ValidateButton->setGeometry(8, 6, 330, 28);
    ValidateButton->OnClick = [this](TQXButton *) { ValidateSheetClick(); };
    OkButton = new TQXButton(ButtonsPanel, QStringLiteral("OK"));
    OkButton->setObjectName(QStringLiteral("OKButton"));
    OkButton->setGeometry(kWidth - 100, 6, 90, 28);
    OkButton->setVisible(inDialog);
    // The frame does not close anything itself; it asks the form that owns it, and does nothing
    // when there is none.
    OkButton->OnClick = [this](TQXButton *) {
        if (TQXForm *form = GetOwnerForm(this))
            form->TryClose();
    };

    SetupBuildings();
    SetupParcels();
    SetupUnits();
    // A grid changes its height as rows come and go, so the panels below it have to be stacked
    // anew.
    for (TQXSheet *sheet : {OwnersSheet, BuildingsSheet, UnitsSheet, ParcelsSheet})
        sheet->Events().OnResize = [this](TQXSheet *) { Relayout(); };

    // While the box is ticked, the parcels' sheet number is a copy of the buildings' one and
    // cannot be edited. The copy is written straight into the data, so the edit has to be told to
    // reload. Unticking frees the edit and leaves the copied number in it.
    DttoCheckBox->OnChangeData = [this](TQXCheckBox *, bool value, bool) {
        ParcelsNumberEdit->setEnabled(!value);
        if (TQXDataObject *sheet = Sheet(); sheet && value) {
            sheet->SetString("LVPozemek", sheet->GetString("LVStavba"));
            ParcelsNumberEdit->ReloadValue();
        }
    };
    // The other half of the copying: with the box ticked, a later change of the buildings' number
    // is carried to the parcels as well.
    BuildingsNumberEdit->OnChangeData = [this](TQXStringEdit *, const TQXString &, bool) {
        if (TQXDataObject *sheet = Sheet(); sheet && sheet->GetBool("DttoLV")) {
            sheet->SetString("LVPozemek", sheet->GetString("LVStavba"));
            ParcelsNumberEdit->ReloadValue();
        }
    };
    // Comes last because it reaches for the panels, captions and grids made above.
    SetLayoutMode(0);
}

TFBQLVFrame::~TFBQLVFrame()
{
    FLandRows.Finish(Review());
}

TQXReview *TFBQLVFrame::Review() const { return FrameOwnerReview(this); }

TQXDataObject *TFBQLVFrame::Sheet() { return GetData(); }

void TFBQLVFrame::UpdateFrame(int32_t regionMode, int32_t layoutMode)
{
    FLandRows.Start(Review());
    SetLayoutMode(layoutMode);
    RegionPanel->setVisible(regionMode != 1);
    // These columns are edited by picking from a list. Buildings have a second such column, the
    // type, prepared below; the parcels grid has none.
    for (TQXSheet *sheet : {OwnersSheet, BuildingsSheet, UnitsSheet})
        PrepareSelectionEditor(sheet, 0);
    PrepareSelectionEditor(BuildingsSheet, 1);
    Relayout();
}

// Modes 0, 1 and 3 have one sheet number at the top; other modes give buildings, units and parcels
// a number panel each. Units appear in mode 1 and in the non-classic modes, and parcels are
// missing only in mode 3.
void TFBQLVFrame::SetLayoutMode(int32_t mode)
{
    LayoutMode = mode;
    const bool classic = mode == 0 || mode == 1 || mode == 3;
    TopPanel->setVisible(classic);
    BuildingsNumberPanel->setVisible(!classic);
    UnitsNumberPanel->setVisible(!classic);
    ParcelsNumberPanel->setVisible(!classic);
    UnitsPanel->setVisible(mode == 1 || !classic);
    ParcelsPanel->setVisible(mode != 3);
    // In the non-classic modes the number panels carry the headings, so the grids' own captions
    // would repeat them.
    BuildingsCaption->setVisible(classic);
    ParcelsCaption->setVisible(classic);
    UnitsCaption->setVisible(mode == 1);
    ShowValidateButton();
    Relayout();
}

// Stacks the panels from the top down by hand, as no Qt layout is used here. It first fits each
// grid panel to its sheet, then gives the visible panels their positions, so the heights are final
// before they are summed.
void TFBQLVFrame::Relayout()
{
    std::vector<QWidget *> order = {TopPanel, RegionPanel, OwnersPanel};
    if (LayoutMode == 0 || LayoutMode == 3)
        order.insert(order.end(), {BuildingsPanel, ParcelsPanel});
    else if (LayoutMode == 1)
        order.insert(order.end(), {BuildingsPanel, UnitsPanel, ParcelsPanel});
    else
        order.insert(order.end(),
                     {BuildingsNumberPanel, BuildingsPanel, UnitsNumberPanel, UnitsPanel, ParcelsNumberPanel, ParcelsPanel});
    order.push_back(ButtonsPanel);
    const std::pair<QWidget *, std::pair<QLabel *, TQXSheet *>> grids[] = {
        {OwnersPanel, {OwnersCaption, OwnersSheet}},
        {BuildingsPanel, {BuildingsCaption, BuildingsSheet}},
        {UnitsPanel, {UnitsCaption, UnitsSheet}},
        {ParcelsPanel, {ParcelsCaption, ParcelsSheet}},
    };
    for (const auto &[panel, parts] : grids) {
        // isHidden tells only whether the widget itself was hidden, so it also works before the
        // frame is on the screen, when isVisible would be false for all. With a sheet 150 high the
        // panel gets 22 + 150 + 8 = 180 with a caption and 4 + 150 + 8 = 162 without.
        const int top = parts.first->isHidden() ? 4 : 22;
        parts.second->move(8, top);
        panel->resize(kWidth, top + parts.second->height() + 8);
    }
    int y = 0;
    for (QWidget *panel : order) {
        // A hidden panel takes no height, so the next one moves up into its place.
        if (panel->isHidden())
            continue;
        panel->move(0, y);
        y += panel->height();
    }
    // Panels ending at 250 would give 258, which is raised to 300; panels ending at 700 give 708.
    resize(kWidth, std::max(y + 8, 300));
    // The parent is only ever made larger, so shorter contents do not shrink it.
    if (QWidget *client = parentWidget(); client && client->height() < height())
        client->resize(std::max(client->width(), width()), height());
}

void TFBQLVFrame::ShowValidateButton()
{
    TQXDataObject *sheet = Sheet();
    // Without a sheet the button shows the state of one not yet verified.
    const bool validated = sheet && sheet->GetBool("IsValidated");
    ValidateImage = validated ? 0 : 2;
    ValidateButton->setText(ToQString(validated ? "Úspěšně ověřeno v katastru nemovitostí"_cz
                                                : "Ověřit v katastru nemovitostí"_cz));
    ValidateButton->setIcon(style()->standardIcon(validated ? QStyle::SP_DialogApplyButton : QStyle::SP_BrowserReload));
    ValidateButton->repaint();
}

// The one place in the frame that writes the sheet's mark, so the button always gets redrawn with
// it.
void TFBQLVFrame::SetSheetValidated(bool validated, int64_t)
{
    TQXDataObject *sheet = Sheet();
    if (sheet == nullptr)
        return;
    sheet->SetBool("IsValidated", validated);
    // Losing the mark on one sheet takes it from the whole review too. Gaining it is not passed
    // up, since one verified sheet says nothing about the others.
    if (!validated)
        if (TQXReview *review = Review())
            review->Data.SetBool("IsValidated", false);
    ShowValidateButton();
}

void TFBQLVFrame::RefreshGrids()
{
    for (TQXSheet *sheet : {OwnersSheet, BuildingsSheet, UnitsSheet, ParcelsSheet})
        sheet->Refresh();
}

// Reads the municipality code from the sheet on each call, so the list follows a change of
// territory. A missing review, lexicon or sheet gives an empty list.
std::vector<TLexikonItem> TFBQLVFrame::PartsOfMunicipality()
{
    TQXReview *review = Review();
    TQXDataObject *sheet = Sheet();
    if (review == nullptr || review->Lexicon == nullptr || sheet == nullptr)
        return {};
    return review->Lexicon->GetCastiObce(sheet->GetDword("Obec"));
}

// Shared by buildings and units. The refusal text is captured as a pointer and not copied, so it
// has to outlive the grid's handlers.
void TFBQLVFrame::InstallNewRowEvents(TQXSheet *grid, const char *refusal)
{
    TQXSheetEvents &ev = grid->Events();
    // layout 2 takes one row only
    ev.OnCanInsertLine = [this, grid, refusal](TQXSheet *, int32_t, bool &can) {
        // Counted before the new row exists: with 0 rows the first gets in, with 1 the second is
        // refused.
        if (LayoutMode == 2 && grid->DataLineCount() >= 1) {
            ShowNotice(refusal);
            can = false;
        }
    };
    ev.OnLineInserted = [this](TQXSheet *, TQXDataObject *line, TQXDataObject *, int32_t) {
        TQXReview *review = Review();
        if (review && line) {
            // The index identifies the row to others: the delete handlers remove links by it, so
            // it has to be set as soon as the row appears.
            line->SetDword("Index", NewRowIndex(review->Data));
            SetFirstPartOfMunicipality(*line, PartsOfMunicipality(), Sheet()->GetString("KU TXT"));
        }
        SetSheetValidated(false, -1);
    };
}

void TFBQLVFrame::SetupBuildings()
{
    TQXSheet *grid = BuildingsSheet;
    // The handlers below know the columns by their position in this list, from 0 for the part of
    // the municipality to 6 for the verifying button. Adding or moving a column means changing
    // those numbers too.
    AddColumns(grid, {{"CastObce", "CastObceCode", "  Část obce"_cz, gctSelection, 180},
                      {"Typ", "TypStavbyCode", "Typ stavby", gctSelection, 230},
                      {"Cislo", "CPAll", "Číslo budovy"_cz, gctEdit, 120},
                      {"Pouzit", "IsUsed", "Použít"_cz, gctCheck, 50},
                      {"Overeno", "IsValidated", "Ověřeno"_cz, gctCheck, 50},
                      {"Detail", "", "", gctButton, 50, "Detail"},
                      {"Overit", "", "", gctButton, 110, "Ověřit v KN"_cz}});
    grid->SetExtraLineText("Přidat další stavbu ..."_cz);
    grid->SetExtraLineStyle(elsTable);
    TQXSheetEvents &ev = grid->Events();
    ev.OnSelectionSetParams = [this](TQXSheet *, int32_t, int32_t col, const TQXString &, const SelItem *&table) {
        if (col == 0) {
            // The grid receives only a pointer to the table, so the items are kept in members that
            // live on after this handler returns. CastiObce is used again when the row changes.
            CastiObce = PartsOfMunicipality();
            FCastiObceItems = LexiconSelItems(CastiObce);
            table = FCastiObceItems.Data();
        } else {
            // The building types do not depend on the sheet, so their table is made once and
            // shared by all frames.
            static const std::unique_ptr<SelItem[]> types = MakeCadastreCodeSelItems(CadastreBuildingTypes);
            table = types.get();
        }
    };
    ev.OnEditControlEnable = [grid](TQXSheet *, int32_t row, eEnableCell &state, const TQXString &, int32_t col) {
        TQXDataObject *b = grid->GetRowDataObject(row);
        if (b == nullptr)
            return;
        // A manual row leaves just the Detail button, column 5, usable.
        if (b->GetBool("IsManual"))
            SetEnabledColumns(state, col, {5});
        else if (const uint32_t type = b->GetDword("TypStavbyCode"); type == 0 || type == 1)
            SetEnabledColumns(state, col, {0, 1, 2, 3, 5, 6});
        else
            SetEnabledColumns(state, col, {0, 1, 3, 5, 6});
    };
    InstallNewRowEvents(grid,
                        "V tomto režimu je možné zadat pouze jednu stavbu.\r\n\r\nPokud potřebujete zadat více "
                        "staveb nastavte na záložce Titulní strana položku Nemovitosti jsou zapsány na: na "
                        "hodnotu Více listech vlastnictví v jednom (nebo více) k.ú."_cz);
    // The item's index is still readable here, and the links that other data hold to this building
    // are removed by it.
    ev.OnLineDeleted = [this](TQXSheet *, int32_t, TQXDataObject *item) {
        SetSheetValidated(false, -1);
        if (TQXReview *review = Review(); review && item)
            RemoveBuildingLinks(&review->Data, item->GetDword("Index"));
    };
    ev.OnDataChanged = [this, grid](TQXSheet *, int32_t row, int32_t col, const TQXString &) {
        TQXDataObject *b = grid->GetRowDataObject(row);
        TQXReview *review = Review();
        // Only the part of the municipality, the type and the number matter here. Ticking the use
        // box in column 3 stops at this test and leaves the validated mark alone.
        if (b == nullptr || review == nullptr || col < 0 || col > 2)
            return;
        const TBuildingNumberResult result = BuildingRowChanged(review->Data, *b, col, &CastiObce);
        SetSheetValidated(false, -1);
        // A failed number is reported, yet the grids are still refreshed so that they show what
        // the row holds now.
        if (result.Failed)
            QXMessageBox(result.Message, "Chyba", MB_OK | MB_ICONERROR);
        // Units name their building through a list built from the review, so a changed building
        // has to reach the texts in the units grid.
        UnitsSheet->RecreateSheet();
        UnitsSheet->Refresh();
        grid->Refresh();
    };
    ev.OnButtonTextChanged = [grid](TQXSheet *, int32_t col, int32_t row, TQXString &text) {
        if (col == 6)
            RowButtonText(grid->GetRowDataObject(row), text);
    };
    ev.OnButtonClick = [this, grid](TQXSheet *, int32_t row, int32_t col, const TQXString &) {
        TQXDataObject *b = grid->GetRowDataObject(row);
        if (b == nullptr)
            return;
        if (col == 5) {
            // The municipality code belongs to the sheet and is copied to the row just before
            // editing, so the row carries the current one into the editor.
            b->SetDword("Obec", Sheet()->GetDword("Obec"));
            // The row has to be handed over before CreateForm, which makes the form that takes it.
            SetNextFormData(b, nullptr);
            std::unique_ptr<TFLVStavba> editor(CreateForm<TFLVStavba>(window()));
            editor->SetSheetFrame(this);
            Dialogs().RunModal(*editor);
            // The editor works on the row itself. If the row is not validated afterwards, the
            // sheet cannot stay validated either.
            if (!b->GetBool("IsValidated"))
                SetSheetValidated(false, b->GetDword("Index"));
            grid->Refresh();
        } else if (col == 6 && !b->GetBool("IsManual")) {
            // The same button does two jobs, matching its caption from RowButtonText: a validated
            // row is opened for browsing, another one is verified now.
            if (b->GetBool("IsValidated")) {
                BrowseCadastreItem("budova", *b);
                return;
            }
            TQXString message;
            if (ValidateBuildingInCadastre(*b, message, true))
                grid->Refresh();
            else
                ShowValidationFailure(message);
        }
    };
    grid->OnValidateField = [](TQXWinControl *, int32_t col, int32_t, const void *value, const TQXString &,
                               TQXString &message, bool &result) {
        // For a text column the value points to a character pointer, hence the double indirection.
        const char *text = *static_cast<const char *const *>(value);
        // Only a single number goes to the check. Lists and ranges such as 123-126 are let
        // through, and so is a null text.
        if (col == 2 && text && !IsNumberList(text))
            result = ValidateStringPNUM5(text, message);
    };
}

void TFBQLVFrame::SetupParcels()
{
    TQXSheet *grid = ParcelsSheet;
    // The positions in this list, 0 to 11, are the column numbers used by the parcel handlers
    // below.
    AddColumns(grid, {{"Kmen", "PCKmen", "PČ kmen"_cz, gctEdit, 60},
                      {"Lomeno", "", "/", gctStatic, 10, "/"},
                      {"Poddeleni", "PCPoddeleni", "PČ poddělení"_cz, gctEdit, 70},
                      {"Dil", "PCDil", "PČ díl"_cz, gctEdit, 45},
                      {"Cislovani", "Cislovani", "Druh číslování"_cz, gctStatic, 110},
                      {"Puvod", "TypParcely", "Původ pozemku"_cz, gctStatic, 110},
                      {"Vymera", "Vymera", "Výměra"_cz, gctEdit, 70},
                      {"Druh", "DruhPozemku", "Druh pozemku"_cz, gctStatic, 150},
                      {"Pouzit", "IsUsed", "Použít"_cz, gctCheck, 50},
                      {"Overeno", "IsValidated", "Ověřeno"_cz, gctCheck, 50},
                      {"Detail", "", "", gctButton, 50, "Detail"},
                      {"Overit", "", "", gctButton, 110, "Ověřit v KN"_cz}});
    // The area is a number that may be missing, so the column has to accept NaN.
    Column(grid, "Vymera")->AllowedNaN = true;
    grid->SetExtraLineText("Přidat další pozemek ..."_cz);
    grid->SetExtraLineStyle(elsTable);
    TQXSheetEvents &ev = grid->Events();
    ev.OnEditControlEnable = [grid](TQXSheet *, int32_t row, eEnableCell &state, const TQXString &, int32_t col) {
        // Editing is open for both parts of the parcel number, the use box and the two buttons.
        // The columns left out, such as the area in 6, are disabled here.
        if (TQXDataObject *p = grid->GetRowDataObject(row))
            p->GetBool("IsManual") ? SetEnabledColumns(state, col, {10}) : SetEnabledColumns(state, col, {0, 2, 8, 10, 11});
    };
    grid->OnValidateField = [](TQXWinControl *, int32_t col, int32_t, const void *value, const TQXString &,
                               TQXString &message, bool &result) {
        const char *text = *static_cast<const char *const *>(value);
        // Each part of a parcel number has its own check. There is no exception for lists as with
        // buildings, so 123-126 in column 0 goes to the check as it stands.
        if (col == 0)
            result = ValidateStringPNUM5(text, message);
        else if (col == 2)
            result = ValidateStringPNUM3(text, message);
        else if (col == 3)
            result = ValidateStringPNUM1(text, message);
    };
    ev.OnDataChanged = [this, grid](TQXSheet *, int32_t row, int32_t col, const TQXString &) {
        TQXDataObject *p = grid->GetRowDataObject(row);
        // Only the two parts of the parcel number lead on from here; ticking the use box in column
        // 8 does not withdraw the validated mark.
        if (p == nullptr || (col != 0 && col != 2))
            return;
        ParcelRowChanged(*p, col);
        SetSheetValidated(false, -1);
        grid->Refresh();
    };
    // Parcels have a handler of their own because layout 2 does not limit them to one row and they
    // have no part of the municipality to fill in.
    ev.OnLineInserted = [this](TQXSheet *, TQXDataObject *line, TQXDataObject *, int32_t) {
        if (TQXReview *review = Review(); review && line)
            line->SetDword("Index", NewRowIndex(review->Data));
        SetSheetValidated(false, -1);
    };
    // Works like deleting a building, with the links to the parcel removed by its index.
    ev.OnLineDeleted = [this](TQXSheet *, int32_t, TQXDataObject *item) {
        SetSheetValidated(false, -1);
        if (TQXReview *review = Review(); review && item)
            RemoveParcelLinks(&review->Data, item->GetDword("Index"));
    };
    ev.OnButtonTextChanged = [grid](TQXSheet *, int32_t col, int32_t row, TQXString &text) {
        if (col == 11)
            RowButtonText(grid->GetRowDataObject(row), text);
    };
    ev.OnButtonClick = [this, grid](TQXSheet *, int32_t row, int32_t col, const TQXString &) {
        TQXDataObject *p = grid->GetRowDataObject(row);
        if (p == nullptr)
            return;
        if (col == 10) {
            p->SetDword("Obec", Sheet()->GetDword("Obec"));
            SetNextFormData(p, nullptr);
            std::unique_ptr<TFLVPozemek> editor(CreateForm<TFLVPozemek>(window()));
            editor->SetSheetFrame(this);
            // The parcel editor is given the sheet as well as the row, so this has to be set
            // before the form is run.
            editor->SheetData = Sheet();
            Dialogs().RunModal(*editor);
            if (!p->GetBool("IsValidated"))
                SetSheetValidated(false, p->GetDword("Index"));
            grid->Refresh();
        } else if (col == 11 && !p->GetBool("IsManual")) {
            if (p->GetBool("IsValidated")) {
                BrowseCadastreItem("parcela", *p);
                return;
            }
            TQXString message;
            if (TQXReview *review = Review(); review && ValidateItemInCadastre(*review, *p, Sheet(), message))
                grid->Refresh();
            else
                ShowValidationFailure(message);
        }
    };
}

void TFBQLVFrame::SetupUnits()
{
    TQXSheet *grid = UnitsSheet;
    // The share is held in two columns, 3 and 5, with a fixed slash between them in 4. The
    // handlers below use these positions.
    AddColumns(grid, {{"Budova", "StavbaIdx", "  Jednotka v budově"_cz, gctSelection, 260},
                      {"CP", "CisloStavby", "Č. p."_cz, gctEdit, 60},
                      {"Cislo", "CisloJednotky", "Číslo jednotky"_cz, gctEdit, 90},
                      {"Podil1", "SPodil 1", "Spoluvlastnický podíl"_cz, gctEdit, 60},
                      {"Lomeno", "", "/", gctStatic, 10, "/"},
                      {"Podil2", "SPodil 2", "SP jmenovatel", gctEdit, 70},
                      {"Vyuziti", "ZpusobVyuziti", "Způsob využití"_cz, gctStatic, 120},
                      {"Pouzit", "IsUsed", "Použít"_cz, gctCheck, 50},
                      {"Overeno", "IsValidated", "Ověřeno"_cz, gctCheck, 50},
                      {"Detail", "", "", gctButton, 50, "Detail"},
                      {"Overit", "", "", gctButton, 110, "Ověřit v KN"_cz}});
    // One heading covers the numerator, the slash and the denominator, that is columns 3, 4 and 5.
    Column(grid, "Podil1")->HeaderColSpan = 3;
    grid->SetExtraLineText("Přidat další jednotku ..."_cz);
    grid->SetExtraLineStyle(elsTable);
    TQXSheetEvents &ev = grid->Events();
    ev.OnSelectionSetParams = [this](TQXSheet *, int32_t, int32_t, const TQXString &, const SelItem *&table) {
        TQXReview *review = Review();
        // Built anew each time the list is asked for, so buildings added or changed in the
        // meantime are offered. The member keeps the items alive for the pointer handed to the
        // grid.
        FUnitBuildings = LexiconSelItems(review ? BuildingChoices(*review) : std::vector<TLexikonItem>());
        table = FUnitBuildings.Data();
    };
    ev.OnEditControlEnable = [grid](TQXSheet *, int32_t row, eEnableCell &state, const TQXString &, int32_t col) {
        if (TQXDataObject *u = grid->GetRowDataObject(row))
            u->GetBool("IsManual") ? SetEnabledColumns(state, col, {9})
                                   : SetEnabledColumns(state, col, {0, 1, 2, 3, 5, 7, 9, 10});
    };
    InstallNewRowEvents(grid,
                        "V tomto režimu je možné zadat pouze jednu jednotku.\r\n\r\nPokud potřebujete zadat více "
                        "jednotek nastavte na záložce Titulní strana položku Nemovitosti jsou zapsány na: na "
                        "hodnotu Více listech vlastnictví v jednom (nebo více) k.ú."_cz);
    ev.OnLineDeleted = [this](TQXSheet *, int32_t, TQXDataObject *) { SetSheetValidated(false, -1); };
    grid->OnValidateField = [](TQXWinControl *, int32_t col, int32_t, const void *value, const TQXString &,
                               TQXString &message, bool &result) {
        if (col == 2) {
            const char *text = *static_cast<const char *const *>(value);
            if (text && !IsNumberList(text))
                result = ValidateStringPNUM5(text, message);
        } else if (col == 3 || col == 5) {
            // The share columns pass a pointer to an integer, not to a text, so the cast has to
            // follow the column. A zero in either part goes to the check that refuses it.
            result = ValidateNonZeroInt(*static_cast<const int32_t *>(value), message);
        }
    };
    ev.OnDataChanged = [this, grid](TQXSheet *, int32_t row, int32_t col, const TQXString &) {
        TQXDataObject *u = grid->GetRowDataObject(row);
        TQXReview *review = Review();
        // The building, its number, the unit's number and both parts of the share count as changes
        // of the unit. The use box in column 7 does not, so it leaves the validated mark in place.
        if (u == nullptr || review == nullptr || (col != 0 && col != 1 && col != 2 && col != 3 && col != 5))
            return;
        UnitRowChanged(review->Data, *u, col);
        SetSheetValidated(false, -1);
        grid->Refresh();
    };
    ev.OnButtonTextChanged = [grid](TQXSheet *, int32_t col, int32_t row, TQXString &text) {
        if (col == 10)
            RowButtonText(grid->GetRowDataObject(row), text);
    };
    ev.OnButtonClick = [this, grid](TQXSheet *, int32_t row, int32_t col, const TQXString &) {
        TQXDataObject *u = grid->GetRowDataObject(row);
        TQXReview *review = Review();
        if (u == nullptr || review == nullptr)
            return;
        if (col == 9) {
            SetNextFormData(u, nullptr);
            std::unique_ptr<TFLVJednotka> editor(CreateForm<TFLVJednotka>(window()));
            editor->SetSheetFrame(this);
            Dialogs().RunModal(*editor);
            if (!u->GetBool("IsValidated"))
                SetSheetValidated(false, u->GetDword("Index"));
            grid->Refresh();
        } else if (col == 10 && !u->GetBool("IsManual")) {
            if (u->GetBool("IsValidated")) {
                BrowseCadastreItem("jednotka", *u);
                return;
            }
            TQXString message;
            // The sheet goes along with the unit, since the row alone does not hold the sheet's
            // data. On failure the message filled in here is shown to the user.
            if (ValidateItemInCadastre(*review, *u, Sheet(), message))
                grid->Refresh();
            else
                ShowValidationFailure(message);
        }
    };
}

// Runs both when the user picks a territory and when a stored sheet is loaded. Loading refreshes
// only the code, the names and the population; a choice by the user also rewrites the other codes,
// resets the sheet's contents and withdraws the validated mark.
void TFBQLVFrame::TerritoryChosen(uint32_t code, bool fromLoad)
{
    TQXReview *review = Review();
    TQXDataObject *sheet = Sheet();
    if (code == kSheetNoValue || review == nullptr || review->Lexicon == nullptr || sheet == nullptr)
        return;
    ILexikon &lexicon = *review->Lexicon;
    sheet->SetDword("Kód KU"_cz, code);
    // The lexicon answers for the territory set last, so this has to come before the names are
    // read.
    lexicon.SetKodKU(code);
    sheet->SetString("KU TXT", lexicon.NazevKU());
    sheet->SetString("Kraj TXT", lexicon.NazevKraje());
    sheet->SetString("Okres TXT", lexicon.NazevOkresu());
    sheet->SetString("Obec TXT", lexicon.NazevObce());
    review->Data.SetDword("Počet obyvatel"_cz, lexicon.PocetObyvatel());
    RegionPanel->TerritoryCode->ReloadValue();
    // Stops here on loading, or opening a stored sheet would reset its contents and lose its
    // validated mark.
    if (fromLoad)
        return;
    // no inhabitants now: no trend rather than a division by zero
    const TPopulationTrend trend = LexiconPopulationTrend(lexicon);
    // An unknown trend is stored as kSheetNoValue, so it cannot be mistaken for a real code.
    review->Data.SetDword("Demograficky vyvoj", trend.Known ? trend.Code : kSheetNoValue);
    review->Data.SetString("Demograficky vyvoj txt", trend.Text);
    SetTerritoryCodes(*sheet, lexicon);
    // The codes were written straight into the data above, so the panel has to read them again to
    // show them.
    RegionPanel->ReloadCodes();
    // The reset comes before the refresh, so the grids are drawn from the data of the new
    // territory.
    ResetSheetAfterTerritory(*sheet);
    RefreshGrids();
    SetSheetValidated(false, -1);
}

// Handles a code typed by hand: it is checked in the lexicon, shown in the panel's lists and then
// treated like a chosen territory. Loading is left to TerritoryChosen.
void TFBQLVFrame::TypedCode(uint32_t code, bool fromLoad)
{
    TQXReview *review = Review();
    TQXDataObject *sheet = Sheet();
    if (fromLoad || review == nullptr || review->Lexicon == nullptr || sheet == nullptr)
        return;
    ILexikon &lexicon = *review->Lexicon;
    lexicon.SetKodKU(code);
    // An unknown code ends with a notice before anything is written, so the sheet keeps its former
    // territory.
    if (!lexicon.ValidData()) {
        ShowNotice(lexicon.ErrorMessage());
        return;
    }
    RegionPanel->ApplyTypedTerritory(lexicon, code);
    TerritoryChosen(code, false);
    // The lexicon was passed to the calls above, which may have moved it, so it is set to the
    // typed code again before the K5 class is read.
    lexicon.SetKodKU(code);
    // The class is looked up under the decree valid on 1 January 2011, a fixed date that does not
    // depend on the review or on today.
    sheet->SetDouble("Koeficient K5", K5Coefficient(GetK5Class(lexicon, GetVyhlaskaForDate(TQXDateTime(2011, 1, 1)))));
}

void TFBQLVFrame::ValidateSheetClick()
{
    TQXReview *review = Review();
    TQXDataObject *sheet = Sheet();
    // A sheet already validated is not verified again; an edit has to withdraw the mark first.
    if (review == nullptr || sheet == nullptr || sheet->GetBool("IsValidated"))
        return;
    const bool ok = ValidateSheetInCadastre(*review, *sheet, LayoutMode);
    // Verification may change the rows and their marks, so the grids are redrawn whatever the
    // outcome. A failed run then clears the mark of the sheet and of the review.
    RefreshGrids();
    SetSheetValidated(ok, -1);
}

TQXComponent *CreateBQIdentifikacePage(TQXComponent *owner, TQXComponent *parent)
{
    auto *ownerWidget = dynamic_cast<QWidget *>(owner);
    auto *parentWidget = dynamic_cast<QWidget *>(parent);
    TQXReview *review = FrameOwnerReview(parentWidget);
    TQXForm *form = GetOwnerForm(ownerWidget);
    // Without a review or a form there is nothing to show, and the caller gets null.
    if (review == nullptr || form == nullptr)
        return nullptr;
    TQXDataObject &d = review->Data;
    // The form's own frame area is preferred; the parent given by the caller serves only when the
    // form has none.
    QWidget *container = form->FrameParent ? form->FrameParent.data() : parentWidget;
    TQXFrame *frame;
    // The order of the tests matters: data loaded from XML get the static view even when several
    // sheets are set.
    if (d.GetBool("IsXMLLoaded")) {
        // The data have to be handed to the form before CreateFrame in each branch, as the frame
        // made next takes them. The single-sheet frames get the first sheet, the multi-sheet one
        // the whole review.
        form->SetNextFrameData(container, FirstSheet(d), nullptr);
        auto *view = CreateFrame<TFBQLVFrameStatic>(ownerWidget);
        view->UpdateFrame(0, 0);
        frame = view;
    } else if (d.GetByte("Multi LV") != 0) {
        form->SetNextFrameData(container, &d, nullptr);
        frame = CreateFrame<TFBQLVMultiFrame>(ownerWidget);
    } else {
        form->SetNextFrameData(container, FirstSheet(d), nullptr);
        frame = CreateFrame<TFBQLVFrame>(ownerWidget);
    }
    // The frame was created under the owner and is moved here into the container that is to show
    // it.
    frame->setParent(container);
    return frame;
}
