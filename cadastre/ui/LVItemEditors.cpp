/*
 * Gives the dialogs that edit one row of an ownership sheet a common behaviour, and builds on it
 * the editors for a building, a unit, a parcel and an owner, plus the list in which a parcel is
 * picked for a building. Controls are bound to fields of the edited item by name. User changes
 * that affect identification go through UnValidate, and the verify button calls the editor's own
 * Validate. The item's flags IsManual, IsValidated and IsPomocnaIdent decide which controls are
 * enabled. Each editor's constructor creates its controls first and calls Wire afterwards, because
 * Wire already uses them.
 */
#include "LVItemEditors.h"

#include "Cp1250.h"
#include "KatastrData.h"
#include "LVFrame.h"
#include "Posudek.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXIntEdit.h"
#include "QXList.h"
#include "QXQt.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "SheetColumns.h"
#include "SheetEditing.h"
#include "SheetItems.h"
#include "SheetValidation.h"
#include "Validate.h"
#include "FrameContext.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QToolTip>
#include <QTreeWidget>

namespace {

QLabel *EditorCaption(QWidget *parent, const char *text, int x, int y, int w)
{
    auto *label = new QLabel(ToQString(text), parent);
    // The caption sits 2 pixels lower than the given y and is 18 high, so it ends level with a 20
    // pixel field created with the same y.
    label->setGeometry(x, y + 2, w, 18);
    return label;
}

TQXStringEdit *EditorText(QWidget *parent, const char *name, const char *reference, int x, int y, int w)
{
    auto *edit = new TQXStringEdit(parent, reference);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(x, y, w, 20);
    return edit;
}

TQXIntEdit *EditorDword(QWidget *parent, const char *name, const char *reference, int x, int y, int w)
{
    auto *edit = new TQXIntEdit(parent, reference);
    edit->setObjectName(QString::fromLatin1(name));
    edit->IntType = itDWord;
    edit->setGeometry(x, y, w, 20);
    return edit;
}

TQXSelection *EditorPicker(QWidget *parent, const char *name, const char *reference, int x, int y, int w)
{
    auto *picker = new TQXSelection(parent, reference);
    picker->setObjectName(QString::fromLatin1(name));
    picker->IntType = itDWord;
    picker->setGeometry(x, y, w, 20);
    return picker;
}

void EditorValidator(TQXStringEdit *edit, bool (*check)(const char *, TQXString &))
{
    // The lambda keeps a copy of the function pointer. The check returns whether the text is
    // accepted and writes the reason for a refusal straight into the message of the field.
    edit->OnValidate = [check](TQXStringEdit *, const TQXString &value, TQXString &message, bool &result) {
        result = check(value.ToCharPtr(), message);
    };
}

void EditorShareValidator(TQXIntEdit *edit)
{
    edit->OnValidate = [](TQXIntEdit *, int64_t value, TQXString &message, bool &result) {
        // ValidateShare reports only a message, so an empty message is what counts as a valid
        // share.
        message = ValidateShare(value);
        result = message.IsEmpty();
    };
}

void ReloadAll(std::initializer_list<TQXWinControl *> controls)
{
    for (TQXWinControl *c : controls)
        c->ReloadValue();
}

}  // namespace

// ---- the shared pattern

TFLVItemEditor::TFLVItemEditor(QWidget *parent, const char *kind, const char *caption, int width, int height)
    : TQXForm(parent), FKind(kind)
{
    setWindowTitle(ToQString(caption));
    resize(width, height);
    Buttons = AddItemEditorButtons(this, height - 34, width);
}

void TFLVItemEditor::AddRegistered(const char *caption, int y)
{
    RegisteredCheckBox = new TQXCheckBox(this, "IsPomocnaIdent");
    RegisteredCheckBox->setObjectName(QStringLiteral("RegisteredCheckBox"));
    // The box shows bit 0 of the byte IsPomocnaIdent and not a flag of its own. A stored 1
    // therefore means ticked, which is why ManualChanged writes 1 to return an item to the
    // registered state.
    RegisteredCheckBox->IntType = citByte;
    RegisteredCheckBox->BitNr = 0;
    RegisteredCheckBox->setText(ToQString(caption));
    RegisteredCheckBox->setGeometry(8, y, 220, 20);
    AuxiliaryLabel = EditorCaption(this, "Pomocná identifikace:"_cz, 240, y, 130);
    AuxiliaryEdit = EditorText(this, "AuxiliaryEdit", "PomocnaIdent", 375, y, 200);
}

// Connects the common buttons to the virtual methods and brings the controls into their first
// state. It must be called from the derived constructor after its controls exist: Enable is
// virtual and touches them, and from the base constructor the call would not reach the derived
// version.
void TFLVItemEditor::Wire()
{
    // BeforeOk comes first so that an editor can complete its item before closing is attempted.
    // The owner editor composes the owner there.
    Buttons.Ok->OnClick = [this](TQXButton *) {
        BeforeOk();
        TryClose();
    };
    Buttons.Manual->OnChangeData = [this](TQXCheckBox *, bool, bool fromLoad) { ManualChanged(fromLoad); };
    Buttons.Verify->OnClick = [this](TQXButton *) { VerifyClick(); };
    if (RegisteredCheckBox)
        RegisteredCheckBox->OnChangeData = [this](TQXCheckBox *, bool, bool fromLoad) { RegisteredChanged(fromLoad); };
    // With an item, a non-empty CloseMessage is shown as a warning and keeps the dialog open.
    // Finish runs only after this check has passed, so it can count on an item that CloseMessage
    // accepted. Without an item the dialog just closes.
    OnCloseQuery = [this](TQXForm *, bool &canClose) {
        if (Item() == nullptr)
            return;
        if (const TQXString message = CloseMessage(); !message.IsEmpty()) {
            ShowWarning(message);
            canClose = false;
            return;
        }
        Finish();
    };
    if (Item()) {
        // An empty kind marks an editor with no caption of its own for the verify button and
        // nothing to browse in the cadastre; the owner editor passes one.
        if (*FKind)
            SetVerifyCaption(Buttons.Verify, *Item());
        Enable();
    }
}

void TFLVItemEditor::SetSheetFrame(TFBQLVFrame *frame)
{
    FSheetFrame = frame;
}

// The flags of the item may have changed between construction and showing, so the enabled state is
// computed again just before the dialog appears.
void TFLVItemEditor::showEvent(QShowEvent *event)
{
    if (Item())
        Enable();
    TQXForm::showEvent(event);
}

const char *const TFLVItemEditor::ManualFieldReason =
    "Údaje vyplní ověření v katastru nemovitostí. Ručně je lze zadat po zaškrtnutí „Zadat údaje manuálně“."_cz;

// Remembers the fields and watches their parents for clicks. Several fields usually share one
// parent; installing the same filter on it again does not make it run twice, since Qt only moves
// it to the front.
void TFLVItemEditor::ExplainManualFields(const std::vector<TQXStringEdit *> &fields)
{
    FManualFields = fields;
    // a disabled field gets no click: its parent does
    for (TQXStringEdit *field : fields)
        if (QWidget *parent = field->parentWidget())
            parent->installEventFilter(this);
}

// Explains a disabled field when the user clicks it. Both the press and the release over such a
// field are consumed, and the tip appears on the release. Clicks elsewhere, and clicks on fields
// that are enabled, go on to the base class.
bool TFLVItemEditor::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    if ((press || event->type() == QEvent::MouseButtonRelease) && !FManualFields.empty()) {
        auto *parent = qobject_cast<QWidget *>(watched);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The position is relative to the watched parent, which is what childAt expects. The hit
        // may be a widget inside the field, so the loop below accepts descendants as well as the
        // field itself.
        QWidget *hit = parent ? parent->childAt(mouse->position().toPoint()) : nullptr;
        for (TQXStringEdit *field : FManualFields)
            if (hit && (hit == field || field->isAncestorOf(hit)) && !field->isEnabled()) {
                // shown on the release: a tip shown on the press would go with the release
                if (!press)
                    QToolTip::showText(mouse->globalPosition().toPoint(), ToQString(ManualFieldReason), field);
                return true;
            }
    }
    return TQXForm::eventFilter(watched, event);
}

void TFLVItemEditor::ReloadValidated() { Buttons.Validated->ReloadValue(); }

// The common path for any edit that makes an earlier verification obsolete. The button text and
// the fields are refreshed only when ClearValidation reports that it cleared something, but the
// sheet frame is told every time, because the sheet as a whole no longer counts as validated.
void TFLVItemEditor::UnValidate()
{
    TQXDataObject *item = Item();
    if (item == nullptr)
        return;
    if (ClearValidation()) {
        Buttons.Verify->setText(ToQString("Ověřit"_cz));
        ReloadValidated();
    }
    if (FSheetFrame)
        FSheetFrame->SetSheetValidated(false, item->GetDword("Index"));
}

// Reacts to the switch for manual entry. A load only refreshes the enabled state, so opening a
// stored item changes no data. Turning the switch on drops the validated flag but skips
// UnValidate, so that method's clearing does not run before the user starts typing. Turning it off
// runs UnValidate and returns the item to the registered state. In both directions the identifiers
// are cleared at the end.
void TFLVItemEditor::ManualChanged(bool fromLoad)
{
    TQXDataObject *item = Item();
    if (item == nullptr)
        return;
    Enable();
    if (fromLoad)
        return;
    if (item->GetBool("IsManual")) {
        item->SetBool("IsValidated", false);
        Buttons.Validated->ReloadValue();
        Buttons.Verify->setText(ToQString("Ověřit"_cz));
    } else {
        UnValidate();
        // The owner editor never calls AddRegistered and so has no such box. For the others the
        // byte is written first, then the box is reloaded, then RegisteredChanged is called
        // directly with false so that its clearing runs as for a click.
        if (RegisteredCheckBox) {
            item->SetByte("IsPomocnaIdent", 1);
            RegisteredCheckBox->ReloadValue();
            RegisteredChanged(false);
        }
        ManualCleared();
    }
    ClearIdentifiers();
}

// Shows the auxiliary identification only for an item that is not registered. On a user change the
// validation is dropped, and an item that has just become unregistered also loses its cadastre
// numbers through RegisteredCleared.
void TFLVItemEditor::RegisteredChanged(bool fromLoad)
{
    TQXDataObject *item = Item();
    if (item == nullptr)
        return;
    const bool registered = IsRegistered(*item);
    AuxiliaryLabel->setVisible(!registered);
    AuxiliaryEdit->setVisible(!registered);
    Enable();
    if (fromLoad)
        return;
    UnValidate();
    if (!registered)
        RegisteredCleared();
}

// One button with two roles. An item already validated is opened in the cadastre, if the editor
// has a kind; otherwise the item is verified. Manual items are ignored here even though Enable
// also disables the button.
void TFLVItemEditor::VerifyClick()
{
    TQXDataObject *item = Item();
    if (item == nullptr || item->GetBool("IsManual"))
        return;
    if (item->GetBool("IsValidated")) {
        if (*FKind)
            BrowseCadastreItem(FKind, *item);
        return;
    }
    TQXString message;
    if (Validate(message)) {
        if (*FKind)
            SetVerifyCaption(Buttons.Verify, *item);
        // The fields are reloaded first because Validate may have written new values into the
        // item. AfterValidation then adjusts whatever depends on those values.
        ReloadValidated();
        AfterValidation();
    } else {
        ShowValidationFailure(message);
    }
}

// ---- building

int64_t TFLVStavba::ChooseParcel(TQXReview *review, uint32_t building)
{
    // Runs the overview as a modal dialog on the stack and reads its result after it closes. The
    // caller treats -1 as no parcel chosen.
    TFLVPrehledParcel overview;
    overview.Fill(review, building);
    Dialogs().RunModal(overview);
    return overview.Result();
}

TFLVStavba::TFLVStavba(QWidget *parent) : TFLVItemEditor(parent, "budova", "LV - Stavba", 640, 470)
{
    setObjectName(QStringLiteral("FLVStavba"));
    EditorCaption(this, "Část obce:"_cz, 8, 8, 120);
    PartPicker = EditorPicker(this, "QXSelection1", "CastObceCode", 130, 8, 250);
    EditorCaption(this, "Typ budovy:", 8, 32, 120);
    TypePicker = EditorPicker(this, "QXSelection2", "TypStavbyCode", 130, 32, 300);
    NumberLabel = EditorCaption(this, "Číslo popisné:"_cz, 8, 56, 120);
    NumberEdit = EditorText(this, "QXStringEdit1", "CP", 130, 56, 100);
    EditorValidator(NumberEdit, &ValidateStringPNUM5);
    PartsSheet = NewListSheet(this, "PartsSheet", "CastiBudovy");
    PartsSheet->move(130, 82);
    AddColumns(PartsSheet, {{"Cp", "", "", gctStatic, 30, "č.p.:"_cz}, {"Nazev", "Název"_cz, "Části budovy"_cz, gctEdit, 300}});
    PartsSheet->SetExtraLineText("Přidat další část budovy ..."_cz);
    PartsSheet->SetExtraLineStyle(elsTable);
    // For this text column the value arrives as the address of a char pointer, hence the cast to a
    // pointer to a pointer and the extra dereference. The check is the same one NumberEdit uses,
    // as the first part's name is copied into the building's number.
    PartsSheet->OnValidateField = [](TQXWinControl *, int32_t, int32_t, const void *value, const TQXString &,
                                     TQXString &message, bool &result) {
        result = ValidateStringPNUM5(*static_cast<const char *const *>(value), message);
    };
    // Inserting, deleting and editing a part all lead to PartsChanged, since each of them can
    // change which name comes first.
    PartsSheet->Events().OnLineInserted = [this](TQXSheet *, TQXDataObject *, TQXDataObject *, int32_t) { PartsChanged(); };
    PartsSheet->Events().OnLineDeleted = [this](TQXSheet *, int32_t, TQXDataObject *) { PartsChanged(); };
    PartsSheet->Events().OnDataChanged = [this](TQXSheet *, int32_t, int32_t, const TQXString &) { PartsChanged(); };
    AddRegistered("Budova je zapsána v KN"_cz, 230);
    EditorCaption(this, "Způsob využití:"_cz, 8, 256, 120);
    UseEdit = EditorText(this, "QXStringEdit2", "ZpusobVyuziti", 130, 256, 300);
    EditorCaption(this, "Budova na pozemcích"_cz, 8, 282, 200);
    ParcelList = new QListWidget(this);
    ParcelList->setObjectName(QStringLiteral("ParcelList"));
    ParcelList->setGeometry(8, 302, 420, 120);
    AddParcelButton = new TQXButton(this, ToQString("Přidat pozemek"_cz));
    AddParcelButton->setObjectName(QStringLiteral("AddParcelButton"));
    AddParcelButton->setGeometry(440, 302, 130, 25);
    RemoveParcelButton = new TQXButton(this, ToQString("Smazat pozemek"_cz));
    RemoveParcelButton->setObjectName(QStringLiteral("RemoveParcelButton"));
    RemoveParcelButton->setGeometry(440, 332, 130, 25);
    RemoveParcelButton->hide();
    // the button acts on the list's selection: it never takes the focus from it
    RemoveParcelButton->setFocusPolicy(Qt::NoFocus);
    ParcelList->installEventFilter(this);
    AddParcelButton->OnClick = [this](TQXButton *) { AddParcelClick(); };
    RemoveParcelButton->OnClick = [this](TQXButton *) { RemoveParcelClick(); };
    connect(ParcelList, &QListWidget::itemSelectionChanged, this,
            [this] { RemoveParcelButton->setVisible(!ParcelList->selectedItems().isEmpty()); });

    // Offers the parts of the municipality stored in the item. Without a review, a lexicon or an
    // item the list is empty. FParts is kept as a member because the change handler below looks up
    // the chosen code in it, and FPartItems because the picker is handed a pointer to its data.
    PartPicker->OnSetParams = [this](TQXSelection *s) {
        TQXReview *review = Review();
        FParts = review && review->Lexicon && Item() ? review->Lexicon->GetCastiObce(Item()->GetDword("Obec"))
                                                     : std::vector<TLexikonItem>();
        FPartItems = LexiconSelItems(FParts);
        s->SetParams(FPartItems.Data());
    };
    PartPicker->OnSetParams(PartPicker);
    // Built on the first use and shared by all building editors. Being static, the array outlives
    // each dialog, so the raw pointer given to the picker stays valid.
    static const std::unique_ptr<SelItem[]> types = MakeCadastreCodeSelItems(CadastreBuildingTypes);
    TypePicker->SetParams(types.get());
    // The item stores both the code and its text. The text is brought in line on a load too, but
    // only a choice by the user drops the validation. A code not found in FParts leaves the stored
    // text as it was.
    PartPicker->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
        for (const TLexikonItem &part : FParts)
            if (part.Code == value && Item())
                Item()->SetString("CastObce", part.Text);
        if (!fromLoad)
            UnValidate();
    };
    TypePicker->OnChangeData = [this](TQXSelection *, int64_t, bool fromLoad) { TypeChanged(fromLoad); };
    NumberEdit->OnChangeData = [this](TQXStringEdit *, const TQXString &, bool fromLoad) {
        if (!fromLoad)
            UnValidate();
    };
    UseEdit->OnChangeData = [this](TQXStringEdit *, const TQXString &, bool) { Enable(); };
    // The list is filled before Wire, so the dialog opens with the current parcels of this
    // building.
    FillParcels();
    Wire();
}

TQXReview *TFLVStavba::Review() const { return FrameOwnerReview(this); }

// Hides the remove button as soon as the list loses the focus, since the button acts on the list's
// selection. The event is not consumed; the base filter and the list still get it.
bool TFLVStavba::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ParcelList && event->type() == QEvent::FocusOut)
        RemoveParcelButton->hide();
    return TFLVItemEditor::eventFilter(watched, event);
}

bool TFLVStavba::ClearValidation() { return Item() && UnValidateBuilding(*Item()); }

void TFLVStavba::ClearIdentifiers() { ClearBuildingIdentifiers(*Item()); }

bool TFLVStavba::Validate(TQXString &message)
{
    const bool ok = ValidateBuildingInCadastre(*Item(), message, true);
    // The number is reloaded even after a failed verification, so the field shows what the item
    // holds after the call.
    NumberEdit->ReloadValue();
    return ok;
}

void TFLVStavba::ReloadValidated()
{
    TFLVItemEditor::ReloadValidated();
    ReloadAll({UseEdit, PartPicker});
}

// Derives the state of all controls from the item, which must exist; Wire and showEvent check that
// before calling. The number can be typed only for a registered building of type 0 or 1 that has
// no parts. With parts entered, the field is locked because PartsChanged supplies its value.
void TFLVStavba::Enable()
{
    TQXDataObject *b = Item();
    const bool manual = b->GetBool("IsManual");
    const bool registered = IsRegistered(*b);
    const uint32_t type = b->GetDword("TypStavbyCode");
    const bool numbered = type == 0 || type == 1;
    const bool noParts = b->GetList("CastiBudovy")->GetSize() == 0;
    RegisteredCheckBox->setEnabled(manual);
    TypePicker->setEnabled(registered);
    NumberEdit->setEnabled(registered && numbered && noParts);
    NumberLabel->setEnabled(registered && numbered);
    AuxiliaryLabel->setVisible(!registered);
    AuxiliaryEdit->setVisible(!registered);
    PartsSheet->setEnabled(registered);
    UseEdit->setEnabled(manual);
    ParcelList->setEnabled(manual);
    QPalette palette = ParcelList->palette();
    palette.setColor(QPalette::Base, manual ? QColor(Qt::white) : palette.color(QPalette::Window));
    ParcelList->setPalette(palette);
    AddParcelButton->setVisible(manual);
    Buttons.Verify->setEnabled(!manual);
}

// Types 0 and 1 carry a number and may have parts; they differ in the caption of the number. Any
// other type has its number emptied and the parts grid hidden, on a load as well. For example,
// changing from 1 to 2 puts back the caption for type 0, clears CP, and Enable then disables both
// the caption and the field.
void TFLVStavba::TypeChanged(bool fromLoad)
{
    TQXDataObject *b = Item();
    const uint32_t type = b->GetDword("TypStavbyCode");
    if (type == 0 || type == 1) {
        NumberLabel->setText(ToQString(type == 0 ? "Číslo popisné:"_cz : "Číslo evidenční:"_cz));
        PartsSheet->show();
        if (!fromLoad)
            PartsChanged();
    } else {
        NumberLabel->setText(ToQString("Číslo popisné:"_cz));
        b->SetString("CP", TQXString());
        PartsSheet->hide();
    }
    Enable();
    NumberEdit->ReloadValue();
    SetVerifyCaption(Buttons.Verify, *b);
    // Only a change by the user drops the validation; without this test, opening a validated
    // building would already invalidate it.
    if (!fromLoad)
        UnValidate();
}

// Keeps the building's number equal to the name of its first part. With parts 12 and 14 the number
// becomes 12; deleting the first one makes it 14. When the last part is deleted the number keeps
// its value and Enable makes the field editable again, provided the building is registered and of
// type 0 or 1.
void TFLVStavba::PartsChanged()
{
    TQXDataObject *b = Item();
    Enable();
    UnValidate();
    if (TQXList *parts = b->GetList("CastiBudovy"); parts->GetSize() > 0)
        if (auto *first = dynamic_cast<TQXDataObject *>(parts->GetItem(0)))
            b->SetString("CP", first->GetString("Název"_cz));
    NumberEdit->ReloadValue();
}

// An unregistered building has neither number nor parts, so both are emptied in the item first and
// the controls are refreshed from it afterwards.
void TFLVStavba::RegisteredCleared()
{
    TQXDataObject *b = Item();
    b->SetString("CP", TQXString());
    b->GetList("CastiBudovy")->Clear(true);
    NumberEdit->ReloadValue();
    PartsSheet->Refresh();
    PartsSheet->setEnabled(false);
}

// Rebuilds the list from the links in the document. Each row carries the Index of its parcel as
// user data, and RemoveParcelClick relies on that and not on the caption. Without an item,
// building 0 is asked for.
void TFLVStavba::FillParcels()
{
    ParcelList->clear();
    std::vector<TParcelLine> lines;
    FillBuildingParcelList(Review(), lines, Item() ? Item()->GetDword("Index") : 0);
    for (const TParcelLine &line : lines) {
        auto *row = new QListWidgetItem(ToQString(line.Caption), ParcelList);
        row->setData(Qt::UserRole, static_cast<qulonglong>(line.Index));
    }
}

// Links the chosen parcel to this building in the document and reads the list again. The link is
// written at once, not when the dialog is confirmed.
void TFLVStavba::AddParcelClick()
{
    TQXReview *review = Review();
    if (review == nullptr)
        return;
    const int64_t parcel = ChooseParcel(review, Item()->GetDword("Index"));
    if (parcel != -1) {
        SetParcelBuildingLink(&review->Data, Item()->GetDword("Index"), static_cast<uint32_t>(parcel));
        FillParcels();
    }
    // The list gets the focus back in either case, also after the overview was closed without a
    // choice.
    ParcelList->setFocus();
}

void TFLVStavba::RemoveParcelClick()
{
    TQXReview *review = Review();
    const QList<QListWidgetItem *> selected = ParcelList->selectedItems();
    if (review == nullptr || selected.isEmpty())
        return;
    // The stored Index is read before FillParcels, which clears the list and deletes its rows. All
    // links of that parcel are addressed, not one row of the list.
    RemoveParcelLinks(&review->Data, static_cast<uint32_t>(selected.front()->data(Qt::UserRole).toULongLong()));
    FillParcels();
    ParcelList->setFocus();
}

TQXString TFLVStavba::CloseMessage() { return BuildingCloseMessage(*Item()); }

void TFLVStavba::Finish() { FinishBuilding(*Item()); }

// ---- unit

TFLVJednotka::TFLVJednotka(QWidget *parent) : TFLVItemEditor(parent, "jednotka", "LV - Jednotka", 640, 330)
{
    setObjectName(QStringLiteral("FLVJednotka"));
    QLabel *numbers = EditorCaption(this, "Číslo vchodu / číslo jednotky:"_cz, 8, 8, 290);
    EntranceEdit = EditorText(this, "QXStringEdit1", "CisloStavby", 300, 8, 70);
    QLabel *slash1 = EditorCaption(this, "/", 374, 8, 8);
    UnitNumberEdit = EditorText(this, "QXStringEdit2", "CisloJednotky", 385, 8, 70);
    QLabel *shares = EditorCaption(this, "Spoluvlastnický podíl na spol. částech domu:"_cz, 8, 32, 290);
    Share1 = EditorDword(this, "QXIntEdit1", "SPodil 1", 300, 32, 70);
    QLabel *slash2 = EditorCaption(this, "/", 374, 32, 8);
    Share2 = EditorDword(this, "QXIntEdit2", "SPodil 2", 385, 32, 70);
    DttoCheckBox = new TQXCheckBox(this, "SPodil dtto");
    DttoCheckBox->setObjectName(QStringLiteral("QXCheckBox1"));
    DttoCheckBox->setText(QStringLiteral("dtto"));
    DttoCheckBox->setGeometry(465, 56, 60, 20);
    EditorCaption(this, "Spoluvlastnický podíl na pozemku:"_cz, 8, 56, 290);
    LandShare1 = EditorDword(this, "QXIntEdit3", "SPodil P1", 300, 56, 70);
    QLabel *slash3 = EditorCaption(this, "/", 374, 56, 8);
    LandShare2 = EditorDword(this, "QXIntEdit4", "SPodil P2", 385, 56, 70);
    // Enable switches these groups as a whole, captions and slashes included. The land share is
    // separate because it depends on the dtto box as well as on registration.
    NumberControls = {numbers, EntranceEdit, slash1, UnitNumberEdit, shares, Share1, slash2, Share2, DttoCheckBox};
    LandShareControls = {LandShare1, slash3, LandShare2};
    EditorCaption(this, "Jednotka v budově:"_cz, 8, 84, 140);
    BuildingPicker = EditorPicker(this, "QXSelection1", "StavbaIdx", 150, 84, 400);
    BuildingPicker->AlwaysSetParams = true;
    // choosing the shown building again takes its identity again
    BuildingPicker->AlwaysChange = true;
    AddRegistered("Jednotka je zapsána v KN"_cz, 110);
    EditorCaption(this, "Typ jednotky:", 8, 140, 140);
    TypePicker = EditorPicker(this, "QXSelection2", "TypJednotkyCode", 150, 140, 300);
    EditorCaption(this, "Způsob využití:"_cz, 8, 164, 140);
    UsePicker = EditorPicker(this, "QXSelection3", "ZpusobVyuzitiCode", 150, 164, 300);
    static const std::unique_ptr<SelItem[]> types = MakeCadastreCodeSelItems(CadastreUnitTypes);
    static const std::unique_ptr<SelItem[]> uses = MakeCadastreCodeSelItems(CadastreUnitUses);
    TypePicker->SetParams(types.get());
    UsePicker->SetParams(uses.get());
    BuildingPicker->OnSetParams = [this](TQXSelection *s) {
        TQXReview *review = Review();
        FBuildings = LexiconSelItems(review ? BuildingChoices(*review) : std::vector<TLexikonItem>());
        s->SetParams(FBuildings.Data());
    };
    BuildingPicker->OnSetParams(BuildingPicker);
    // A chosen building gives the unit its identity. UnValidate runs first and may reload this
    // picker from the item, so the chosen value is then written to the item explicitly and the
    // picker is reloaded at the end. During a load only the caption of the verify button is
    // updated.
    BuildingPicker->OnChangeData = [this](TQXSelection *s, int64_t value, bool fromLoad) {
        TQXDataObject *u = Item();
        SetVerifyCaption(Buttons.Verify, *u);
        if (fromLoad)
            return;
        UnValidate();
        u->SetDword("StavbaIdx", static_cast<uint32_t>(value));
        u->SetString("Stavba", FromQString(s->text()));
        // The building's Id and part of the municipality are taken over only when
        // ValidatedBuildingOfUnit finds one for the new index. This lookup must follow the writing
        // of StavbaIdx, because it works from the unit.
        if (TQXReview *review = Review())
            if (TQXDataObject *building = ValidatedBuildingOfUnit(review->Data, *u)) {
                u->SetString("IdStavba", building->GetString("Id"));
                u->SetString("CastObce", building->GetString("CastObce"));
            }
        s->ReloadValue();
    };
    for (TQXStringEdit *edit : {EntranceEdit, UnitNumberEdit})
        edit->OnChangeData = [this](TQXStringEdit *, const TQXString &, bool fromLoad) {
            if (!fromLoad)
                UnValidate();
        };
    for (TQXIntEdit *edit : {Share1, Share2, LandShare1, LandShare2})
        EditorShareValidator(edit);
    Share1->OnChangeData = [this](TQXIntEdit *, int64_t, bool fromLoad) {
        ShareChanged("SPodil 1", "SPodil P1", LandShare1, fromLoad);
    };
    Share2->OnChangeData = [this](TQXIntEdit *, int64_t, bool fromLoad) {
        ShareChanged("SPodil 2", "SPodil P2", LandShare2, fromLoad);
    };
    for (TQXIntEdit *edit : {LandShare1, LandShare2})
        edit->OnChangeData = [this](TQXIntEdit *, int64_t, bool fromLoad) {
            if (!fromLoad)
                UnValidate();
        };
    DttoCheckBox->OnChangeData = [this](TQXCheckBox *, bool, bool) { DttoChanged(); };
    Wire();
}

TQXReview *TFLVJednotka::Review() const { return FrameOwnerReview(this); }

bool TFLVJednotka::ClearValidation() { return Item() && UnValidateUnit(*Item()); }

void TFLVJednotka::ClearIdentifiers() { ClearUnitIdentifiers(*Item()); }

// With a review at hand the unit is verified in the context of the whole document. Without one,
// the item is verified on its own.
bool TFLVJednotka::Validate(TQXString &message)
{
    if (TQXReview *review = Review())
        return ValidateItemInCadastre(*review, *Item(), nullptr, message);
    return ValidateUnitInCadastre(*Item(), message, true);
}

void TFLVJednotka::ReloadValidated()
{
    TFLVItemEditor::ReloadValidated();
    // These are the pickers whose values a verification can replace; the numbers and shares stay
    // as the user typed them.
    ReloadAll({TypePicker, UsePicker, BuildingPicker});
}

// The numbers can be edited for a registered unit even without manual entry, because they are what
// the verification starts from. Type and use are open only in manual mode. The land share is
// locked while dtto is set, since it then mirrors the share of the common parts.
void TFLVJednotka::Enable()
{
    TQXDataObject *u = Item();
    const bool manual = u->GetBool("IsManual");
    const bool registered = IsRegistered(*u);
    for (QWidget *w : NumberControls)
        w->setEnabled(registered);
    for (QWidget *w : LandShareControls)
        w->setEnabled(registered && !u->GetBool("SPodil dtto"));
    AuxiliaryLabel->setVisible(!registered);
    AuxiliaryEdit->setVisible(!registered);
    TypePicker->setEnabled(manual);
    UsePicker->setEnabled(manual);
    RegisteredCheckBox->setEnabled(manual);
    Buttons.Verify->setEnabled(!manual);
}

// Called for each half of the fraction with the matching pair of field names. With dtto set and
// the first half changed to 5, the land share's first half also becomes 5 and its edit is reloaded
// to show it. Loads are ignored, so the stored land share is not overwritten then.
void TFLVJednotka::ShareChanged(const char *share, const char *land, TQXIntEdit *landEdit, bool fromLoad)
{
    if (fromLoad)
        return;
    UnValidate();
    if (Item()->GetBool("SPodil dtto")) {
        Item()->SetDword(land, Item()->GetDword(share));
        landEdit->ReloadValue();
    }
}

// Copies both halves at once when the box is set. Clearing the box leaves the copied values in
// place as a starting point and only unlocks the fields.
void TFLVJednotka::DttoChanged()
{
    TQXDataObject *u = Item();
    Enable();
    if (u->GetBool("SPodil dtto")) {
        u->SetDword("SPodil P1", u->GetDword("SPodil 1"));
        u->SetDword("SPodil P2", u->GetDword("SPodil 2"));
        ReloadAll({LandShare1, LandShare2});
    }
}

void TFLVJednotka::RegisteredCleared()
{
    Item()->SetString("CisloStavby", TQXString());
    Item()->SetString("CisloJednotky", TQXString());
    // The edits are reloaded after both items are emptied, so the dialog does not keep showing
    // numbers the unit no longer has.
    ReloadAll({EntranceEdit, UnitNumberEdit});
}

void TFLVJednotka::ManualCleared()
{
    TQXList *parts = Item()->GetList("CastiBudovy");
    if (auto *first = parts && parts->GetSize() > 0 ? dynamic_cast<TQXDataObject *>(parts->GetItem(0)) : nullptr)
        Item()->SetString("CP", first->GetString("Název"_cz));
}

TQXString TFLVJednotka::CloseMessage() { return UnitCloseMessage(*Item()); }

void TFLVJednotka::Finish() { FinishUnit(*Item()); }

// ---- parcel

TFLVPozemek::TFLVPozemek(QWidget *parent) : TFLVItemEditor(parent, "parcela", "LV - Pozemek", 640, 400)
{
    setObjectName(QStringLiteral("FLVPozemek"));
    QLabel *number = EditorCaption(this, "Parcelní číslo:"_cz, 8, 8, 120);
    StLabel = EditorCaption(this, "st.", 130, 8, 20);
    StemEdit = EditorText(this, "QXStringEdit1", "PCKmen", 150, 8, 70);
    EditorValidator(StemEdit, &ValidateStringPNUM5);
    QLabel *slash = EditorCaption(this, "/", 224, 8, 8);
    SubdivisionEdit = EditorText(this, "QXStringEdit2", "PCPoddeleni", 235, 8, 50);
    EditorValidator(SubdivisionEdit, &ValidateStringPNUM3);
    QLabel *part = EditorCaption(this, "díl"_cz, 292, 8, 20);
    PartEdit = EditorText(this, "QXStringEdit3", "PCDil", 315, 8, 40);
    EditorValidator(PartEdit, &ValidateStringPNUM1);
    NumberControls = {number, StLabel, StemEdit, slash, SubdivisionEdit, part, PartEdit};
    AddRegistered("Pozemek je zapsán v KN"_cz, 34);
    int y = 62;
    // Adds one caption with its picker and moves y down by 24, so the order of the calls is the
    // order on the screen. The first row is at 62, the second at 86 and the third at 110. The
    // label is returned too because some rows are hidden together with their caption.
    const auto row = [&](const char *caption, const char *name, const char *reference) {
        QLabel *label = EditorCaption(this, caption, 8, y, 190);
        TQXSelection *picker = EditorPicker(this, name, reference, 200, y, 330);
        y += 24;
        return std::make_pair(label, picker);
    };
    RegisterPicker = row("Typ parcely:", "QXSelection1", "TypParcelyCode").second;
    auto origin = row("Původ parcely:"_cz, "QXSelection2", "PuvodParcelyCode");
    OriginPicker = origin.second;
    auto former = row("Původní katastrální území:"_cz, "QXSelection3", "Původ"_cz);
    FormerTerritoryPicker = former.second;
    // These two rows are shown only for TypParcelyCode 1; CodeChanged switches them. Hiding them
    // leaves their space empty, as the rows below have fixed positions.
    SimplifiedRegisterControls = {origin.first, OriginPicker, former.first, FormerTerritoryPicker};
    BuildingPicker = row("Na pozemku budova:", "QXSelection4", "StavbaIdx").second;
    NumberingPicker = row("Druh číslování:"_cz, "QXSelection5", "CislovaniCode").second;
    LandKindPicker = row("Druh pozemku:", "QXSelection6", "DruhPozemkuCode").second;
    EditorCaption(this, "Výměra:"_cz, 8, y, 190);
    AreaEdit = EditorDword(this, "QXIntEdit1", "Vymera", 200, y, 100);
    AreaEdit->allowedNaN = true;
    AreaEdit->MaxValue = 1000000000;
    EditorCaption(this, "m2", 305, y, 30);
    y += 24;
    UsePicker = row("Způsob využití pozemku:"_cz, "QXSelection7", "ZpusobVyuzitiCode").second;
    UsePicker->MenuBreakCount = 23;
    AreaMethodPicker = row("Způsob určení výměry:"_cz, "QXSelection8", "UrceniVymeryCode").second;

    // The lists are members because the pickers receive raw pointers to them, which have to stay
    // valid as long as the dialog exists.
    FRegisters = MakeCadastreCodeSelItems(CadastreParcelRegisters);
    FOrigins = MakeCadastreCodeSelItems(CadastreParcelOrigins);
    FNumbering = MakeCadastreCodeSelItems(CadastreNumberingKinds);
    FLandKinds = MakeCadastreCodeSelItems(CadastreLandKinds);
    FUses = MakeCadastreCodeSelItems(CadastreAllUses);
    FAreaMethods = MakeCadastreCodeSelItems(CadastreAreaMethods);
    RegisterPicker->SetParams(FRegisters.get());
    OriginPicker->SetParams(FOrigins.get());
    NumberingPicker->SetParams(FNumbering.get());
    LandKindPicker->SetParams(FLandKinds.get());
    UsePicker->SetParams(FUses.get());
    AreaMethodPicker->SetParams(FAreaMethods.get());
    // Pairs each picker with the field that stores its text and with its code table. The picker's
    // own reference names the code, so code and text are kept in step by one handler.
    const std::tuple<TQXSelection *, const char *, const TCadastreCode *> codes[] = {
        {RegisterPicker, "TypParcely", CadastreParcelRegisters}, {OriginPicker, "PuvodParcely", CadastreParcelOrigins},
        {NumberingPicker, "Cislovani", CadastreNumberingKinds}, {LandKindPicker, "DruhPozemku", CadastreLandKinds},
        {UsePicker, "ZpusobVyuziti", CadastreAllUses},         {AreaMethodPicker, "UrceniVymery", CadastreAreaMethods},
    };
    // The lambda copies the three pointers, because the array itself ends with the constructor.
    // The flag for loading is not looked at, so texts and visibility are set for loaded values as
    // well.
    for (const auto &[picker, text, rows] : codes)
        picker->OnChangeData = [this, picker, text, rows](TQXSelection *, int64_t, bool) {
            CodeChanged(picker, text, rows);
        };

    TQXReview *review = Review();
    // Which building stands on the parcel is looked up in the document's links, and the item's
    // StavbaIdx is refreshed from them before the picker is filled. It needs both the item and the
    // review.
    if (TQXDataObject *p = Item(); p && review)
        p->SetDword("StavbaIdx", static_cast<uint32_t>(FindBuildingOfParcel(&review->Data, p->GetDword("Index"))));
    // The entry for no building comes first with the code -1, so the picker has a choice even when
    // the document has no buildings. AddEnd closes the list and must come after the last Add and
    // before the data is handed over.
    FBuildings.Add(-1, "Není"_cz);
    if (review)
        for (const TLexikonItem &b : BuildingChoices(*review))
            FBuildings.Add(b.Code, b.Text.ToCharPtr());
    FBuildings.AddEnd();
    BuildingPicker->SetParams(FBuildings.Data());
    BuildingPicker->OnChangeData = [this](TQXSelection *s, int64_t, bool fromLoad) {
        if (!fromLoad)
            Item()->SetString("Stavba", FromQString(s->text()));
    };
    std::vector<TLexikonItem> territories;
    if (review && review->Lexicon && Item())
        territories = TerritoriesForPicker(*review->Lexicon, Item()->GetDword("Obec"));
    FTerritories = LexiconSelItems(territories);
    FormerTerritoryPicker->SetParams(FTerritories.Data());
    for (TQXStringEdit *edit : {StemEdit, SubdivisionEdit})
        edit->OnChangeData = [this](TQXStringEdit *, const TQXString &, bool fromLoad) {
            if (!fromLoad)
                UnValidate();
        };
    Wire();
}

TQXReview *TFLVPozemek::Review() const { return FrameOwnerReview(this); }

// Writes the long text of the chosen code next to the code itself, reading the code from the field
// the picker is bound to. Two pickers also control visibility: the label before the number
// disappears for CislovaniCode 1, and the origin and former territory rows appear only for
// TypParcelyCode 1.
void TFLVPozemek::CodeChanged(TQXSelection *picker, const char *textItem, const TCadastreCode *rows)
{
    TQXDataObject *p = Item();
    if (p == nullptr)
        return;
    p->SetString(textItem, TQXString(FindCodeListRow(rows, static_cast<int32_t>(p->GetDword(picker->Reference.ToCharPtr()))).LongName));
    if (picker == NumberingPicker)
        StLabel->setVisible(p->GetDword("CislovaniCode") != 1);
    if (picker == RegisterPicker)
        for (QWidget *w : SimplifiedRegisterControls)
            w->setVisible(p->GetDword("TypParcelyCode") == 1);
}

bool TFLVPozemek::ClearValidation() { return Item() && UnValidateParcel(*Item()); }

void TFLVPozemek::ClearIdentifiers() { ClearParcelIdentifiers(*Item()); }

bool TFLVPozemek::Validate(TQXString &message)
{
    // If SheetData is set, the parcel is verified against that sheet. Otherwise the review
    // supplies the context, and with neither of them the result is false.
    if (SheetData)
        return ValidateParcelInCadastre(*Item(), *SheetData, message, true);
    TQXReview *review = Review();
    return review && ValidateItemInCadastre(*review, *Item(), nullptr, message);
}

void TFLVPozemek::ReloadValidated()
{
    TFLVItemEditor::ReloadValidated();
    ReloadAll({PartEdit, RegisterPicker, OriginPicker, FormerTerritoryPicker, BuildingPicker, NumberingPicker,
            LandKindPicker, UsePicker, AreaMethodPicker, AreaEdit});
}

// Verification may have changed the numbering or the register in the item. These two codes also
// decide what is visible, so their texts and the dependent controls are brought up to date once
// more.
void TFLVPozemek::AfterValidation()
{
    CodeChanged(NumberingPicker, "Cislovani", CadastreNumberingKinds);
    CodeChanged(RegisterPicker, "TypParcely", CadastreParcelRegisters);
}

// The number parts are open for a registered parcel, the remaining data only in manual mode.
// PartEdit belongs to both groups and the second loop decides last: it needs manual entry and
// registration together. For a registered parcel without manual entry, StemEdit is therefore
// enabled and PartEdit is not.
void TFLVPozemek::Enable()
{
    TQXDataObject *p = Item();
    const bool manual = p->GetBool("IsManual");
    const bool registered = IsRegistered(*p);
    for (QWidget *w : NumberControls)
        w->setEnabled(registered);
    PartEdit->ReadOnly = !manual;
    for (QWidget *w : std::initializer_list<QWidget *>{PartEdit, RegisterPicker, OriginPicker, FormerTerritoryPicker,
                                                       BuildingPicker, NumberingPicker, LandKindPicker, UsePicker,
                                                       AreaMethodPicker, AreaEdit, RegisteredCheckBox})
        w->setEnabled(manual && (w != PartEdit || registered));
    AuxiliaryLabel->setVisible(!registered);
    AuxiliaryEdit->setVisible(!registered);
    Buttons.Verify->setEnabled(!manual);
}

void TFLVPozemek::RegisteredCleared()
{
    // All three parts of the number are emptied together, so no remainder such as a lone
    // subdivision is left behind.
    for (const char *item : {"PCKmen", "PCPoddeleni", "PCDil"})
        Item()->SetString(item, TQXString());
    ReloadAll({StemEdit, SubdivisionEdit, PartEdit});
}

// ---- parcel overview

TFLVPrehledParcel::TFLVPrehledParcel(QWidget *parent) : TQXForm(parent)
{
    setObjectName(QStringLiteral("FLVPrehledParcel"));
    setWindowTitle(ToQString("Přehled parcel"_cz));
    resize(260, 300);
    List = new QTreeWidget(this);
    List->setObjectName(QStringLiteral("ListView1"));
    List->setGeometry(8, 8, 244, 240);
    List->setRootIsDecorated(false);
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->setHeaderLabels({ToQString("List vlastnictví"_cz), ToQString("Parcelní číslo"_cz)});
    List->setColumnWidth(0, 100);
    List->setColumnWidth(1, 100);
    List->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    OkButton = new TQXButton(this, QStringLiteral("OK"));
    OkButton->setObjectName(QStringLiteral("OKButton"));
    OkButton->setGeometry(90, 260, 80, 25);
    // OK starts disabled and follows the selection, so a parcel has to be selected before the
    // dialog can be confirmed.
    OkButton->setEnabled(false);
    connect(List, &QTreeWidget::itemSelectionChanged, this,
            [this] { OkButton->setEnabled(!List->selectedItems().isEmpty()); });
    OkButton->OnClick = [this](TQXButton *) {
        const QList<QTreeWidgetItem *> selected = List->selectedItems();
        // The result is the parcel's Index stored in the first column of the row, or -1 when
        // nothing is selected.
        FResult = selected.isEmpty() ? -1 : selected.front()->data(0, Qt::UserRole).toLongLong();
        CloseWindow();
    };
}

// Lists the parcels of all sheets returned by CountingSheets that are not yet linked to the given
// building. Parcels linked to another building are still offered. Without a review the list is
// left empty.
void TFLVPrehledParcel::Fill(TQXReview *review, uint32_t building)
{
    List->clear();
    if (review == nullptr)
        return;
    for (TQXDataObject *sheet : CountingSheets(&review->Data)) {
        const TQXString number = SheetNumberText(review, sheet);
        TQXList *parcels = sheet->GetList("Pozemky");
        for (uint16_t i = 0; parcels && i < parcels->GetSize(); ++i) {
            auto *p = dynamic_cast<TQXDataObject *>(parcels->GetItem(i));
            if (p == nullptr || FindBuildingOfParcel(&review->Data, p->GetDword("Index")) == building)
                continue;
            // The text is the stem, followed by a slash and the subdivision if there is one: 123
            // and 4 give 123/4, while 123 alone stays 123.
            TQXString text = p->GetString("PCKmen");
            if (const TQXString sub = p->GetString("PCPoddeleni"); !sub.IsEmpty())
                text += TQXString("/") + sub;
            auto *row = new QTreeWidgetItem(List, {ToQString(number), ToQString(text)});
            row->setTextAlignment(1, Qt::AlignCenter);
            row->setData(0, Qt::UserRole, static_cast<qlonglong>(p->GetDword("Index")));
        }
    }
}

// ---- owner

namespace {

QWidget *OwnerEditorPanel(QWidget *parent, const char *name, int height)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->resize(600, height);
    return panel;
}

}  // namespace

// Creates the panels for every owner type at once; Stack then shows those that fit the type. The
// empty kind switches off browsing in the cadastre and the special caption of the verify button.
// Fields the cadastre fills are collected in CadastreEdits, and fields that form the owner's name
// in a local list.
TFLVVlastnik::TFLVVlastnik(QWidget *parent) : TFLVItemEditor(parent, "", "LV - Vlastník"_cz, 620, 520)
{
    setObjectName(QStringLiteral("FLVVlastnik"));
    Buttons.Used->hide();
    Buttons.Used->setEnabled(false);
    auto *type = OwnerEditorPanel(this, "TypePanel", 30);
    EditorCaption(type, "Typ vlastníka:"_cz, 8, 4, 120);
    TypePicker = EditorPicker(type, "QXSelection1", "TypVlastnictviCode", 130, 4, 250);
    static const std::unique_ptr<SelItem[]> types = MakeCadastreCodeSelItems(CadastrePersonTypes);
    TypePicker->SetParams(types.get());

    CompanyNumberPanel = OwnerEditorPanel(this, "CompanyNumberPanel", 26);
    EditorCaption(CompanyNumberPanel, "IČ:"_cz, 8, 2, 120);
    TQXStringEdit *ico = EditorText(CompanyNumberPanel, "IcoEdit", "Vlastnik.ICO", 130, 2, 150);
    // A company number and the first birth number are kept in the same field, Vlastnik.ICO. This
    // works because Stack never shows both panels together; the second birth number belongs to the
    // second person.
    BirthNumbersPanel = OwnerEditorPanel(this, "BirthNumbersPanel", 26);
    EditorCaption(BirthNumbersPanel, "Rodné číslo:"_cz, 8, 2, 120);
    TQXStringEdit *rc1 = EditorText(BirthNumbersPanel, "Rc1Edit", "Vlastnik.ICO", 130, 2, 150);
    TQXStringEdit *rc2 = EditorText(BirthNumbersPanel, "Rc2Edit", "Vlastnik 2.ICO", 330, 2, 150);
    SecondBirthNumber = rc2;
    SharesPanel = OwnerEditorPanel(this, "SharesPanel", 26);
    EditorCaption(SharesPanel, "Vlastnický podíl:"_cz, 8, 2, 120);
    TQXIntEdit *share1 = EditorDword(SharesPanel, "QXIntEdit1", "Podil 1", 130, 2, 70);
    EditorCaption(SharesPanel, "/", 204, 2, 8);
    TQXIntEdit *share2 = EditorDword(SharesPanel, "QXIntEdit2", "Podil 2", 215, 2, 70);
    SjmPanel = OwnerEditorPanel(this, "SjmPanel", 26);
    EditorCaption(SjmPanel, "Název SJM:"_cz, 8, 2, 120);
    TQXStringEdit *sjm = EditorText(SjmPanel, "SjmEdit", "NazevSJM", 130, 2, 450);

    PersonsPanel = OwnerEditorPanel(this, "PersonsPanel", 200);
    const char *labels[] = {"Titul:", "Jméno:"_cz, "Příjmení:"_cz, "Ulice č.p./č.o."_cz, "PSČ:"_cz, "Obec:", "Stát:"_cz};
    for (int i = 0; i < 7; ++i)
        EditorCaption(PersonsPanel, labels[i], 8, 2 + 24 * i, 120);
    std::vector<TQXStringEdit *> names;
    // Builds one column of personal data. The prefix selects the person, so Jmeno is bound to
    // Vlastnik.Jmeno in the first column and to Vlastnik 2.Jmeno in the second. The rows are 24
    // apart and match the captions at the left, which both columns share.
    const auto person = [&](const char *prefix, int x) {
        auto *column = new QWidget(PersonsPanel);
        column->setGeometry(x, 0, 230, 200);
        const auto edit = [&](const char *item, int y, int ex, int w) {
            TQXStringEdit *e = EditorText(column, item, (TQXString(prefix) + item).ToCharPtr(), ex, y, w);
            CadastreEdits.push_back(e);
            return e;
        };
        names.push_back(edit("Titul pred", 2, 0, 80));
        TQXStringEdit *first = edit("Jmeno", 26, 0, 200);
        TQXStringEdit *last = edit("Prijmeni", 50, 0, 200);
        names.push_back(first);
        names.push_back(last);
        first->OnValidate = [](TQXStringEdit *, const TQXString &value, TQXString &message, bool &result) {
            message = ValidateOwnerWords(value, true);
            result = message.IsEmpty();
        };
        last->OnValidate = [](TQXStringEdit *, const TQXString &value, TQXString &message, bool &result) {
            message = ValidateOwnerWords(value, false);
            result = message.IsEmpty();
        };
        edit("Ulice", 74, 0, 120);
        edit("CP", 74, 124, 45);
        EditorCaption(column, "/", 172, 74, 8);
        edit("CO", 74, 182, 45);
        edit("PSC", 98, 0, 70);
        edit("Mesto", 122, 0, 200);
        edit("Stat", 146, 0, 120);
        return column;
    };
    person("Vlastnik.", 130);
    SecondPerson = person("Vlastnik 2.", 370);

    CompanyPanel = OwnerEditorPanel(this, "CompanyPanel", 130);
    const char *companyLabels[] = {"Společnost:"_cz, "Ulice č.p./č.o."_cz, "PSČ:"_cz, "Obec:", "Stát:"_cz};
    for (int i = 0; i < 5; ++i)
        EditorCaption(CompanyPanel, companyLabels[i], 8, 2 + 24 * i, 120);
    const auto companyEdit = [&](const char *item, int x, int y, int w) {
        TQXStringEdit *e = EditorText(CompanyPanel, item, (TQXString("Vlastnik.") + item).ToCharPtr(), x, y, w);
        CadastreEdits.push_back(e);
        return e;
    };
    names.push_back(companyEdit("Spolecnost", 130, 2, 450));
    companyEdit("Ulice", 130, 26, 200);
    companyEdit("CP", 334, 26, 45);
    EditorCaption(CompanyPanel, "/", 382, 26, 8);
    companyEdit("CO", 392, 26, 45);
    companyEdit("PSC", 130, 50, 70);
    companyEdit("Mesto", 130, 74, 200);
    companyEdit("Stat", 130, 98, 120);
    CadastreEdits.push_back(sjm);
    names.push_back(sjm);

    for (TQXStringEdit *e : {ico, rc1, rc2})
        EditorValidator(e, &ValidateRCICO);
    EditorShareValidator(share1);
    // A change in any part of the name updates the owner's name in the item. It does not drop the
    // validation, unlike the numbers and shares below.
    for (TQXStringEdit *e : names)
        e->OnChangeData = [this](TQXStringEdit *, const TQXString &, bool fromLoad) {
            if (!fromLoad)
                OwnerNameFromEdits(*Item());
        };
    const auto identification = [this](bool fromLoad) {
        if (!fromLoad)
            UnValidate();
    };
    for (TQXStringEdit *e : {ico, rc1, rc2})
        e->OnChangeData = [identification](TQXStringEdit *, const TQXString &, bool fromLoad) { identification(fromLoad); };
    for (TQXIntEdit *e : {share1, share2})
        e->OnChangeData = [identification](TQXIntEdit *, int64_t, bool fromLoad) { identification(fromLoad); };
    TypePicker->OnChangeData = [this](TQXSelection *, int64_t, bool fromLoad) { TypeChanged(fromLoad); };
    // The common buttons move into a panel of their own, so Stack can shift them together to just
    // below the last panel shown. The button for use was hidden above and stays hidden.
    ButtonsPanel = OwnerEditorPanel(this, "ButtonsPanel", 40);
    for (QWidget *w : std::initializer_list<QWidget *>{Buttons.Ok, Buttons.Used, Buttons.Validated, Buttons.Manual,
                                                       Buttons.Verify})
        w->setParent(ButtonsPanel), w->move(w->x(), 6);
    // The order counts here: Wire calls Enable, which goes through CadastreEdits, and Stack needs
    // the panel of the buttons. Both must therefore exist by now. The fields are passed on last,
    // once each has its final parent.
    Wire();
    Stack();
    ExplainManualFields(CadastreEdits);
}

// Shows the panels for the owner type and packs them without gaps. Type 0 is one person, 1 a
// company and 2 a couple with two persons and a common name. For type 1 the panels of 26, 26, 130
// and 40 start at 30, 56, 82 and 212, and the dialog becomes 260 high; type 2 gives 356. Without
// an item type 0 is assumed, and any type above 2 leaves only the type and the buttons.
void TFLVVlastnik::Stack()
{
    const uint32_t type = Item() ? Item()->GetDword("TypVlastnictviCode") : 0;
    CompanyNumberPanel->setVisible(type == 1);
    BirthNumbersPanel->setVisible(type == 0 || type == 2);
    SecondBirthNumber->setVisible(type == 2);
    SharesPanel->setVisible(type <= 2);
    SjmPanel->setVisible(type == 2);
    PersonsPanel->setVisible(type == 0 || type == 2);
    SecondPerson->setVisible(type == 2);
    CompanyPanel->setVisible(type == 1);
    int y = 30;
    for (QWidget *panel : {CompanyNumberPanel, BirthNumbersPanel, SharesPanel, SjmPanel, PersonsPanel, CompanyPanel,
                           ButtonsPanel}) {
        // isHidden tells whether the panel itself was hidden. isVisible would be false for every
        // panel while the dialog is not yet on the screen, as in the constructor.
        if (panel->isHidden())
            continue;
        panel->move(0, y);
        y += panel->height();
    }
    resize(width(), y + 8);
}

// The panels are rearranged for loads as well, but the data is changed only when the user picks
// another type. OwnerTypeChanged may alter many fields of the item, so every text and number edit
// is then reloaded, including those in hidden panels.
void TFLVVlastnik::TypeChanged(bool fromLoad)
{
    Stack();
    if (fromLoad)
        return;
    OwnerTypeChanged(*Item());
    for (TQXStringEdit *e : findChildren<TQXStringEdit *>())
        e->ReloadValue();
    for (TQXIntEdit *e : findChildren<TQXIntEdit *>())
        e->ReloadValue();
    Buttons.Validated->ReloadValue();
}

// Returns true only if cadastre data was really cleared, and in that case the edits are reloaded
// here. UnValidate uses the result to decide whether to reset the button.
bool TFLVVlastnik::ClearValidation()
{
    if (Item() == nullptr || !ClearOwnerCadastreData(*Item()))
        return false;
    ReloadValidated();
    return true;
}

void TFLVVlastnik::ReloadValidated()
{
    TFLVItemEditor::ReloadValidated();
    for (TQXStringEdit *e : CadastreEdits)
        e->ReloadValue();
}

void TFLVVlastnik::ClearIdentifiers() { ClearOwnerIdentifiers(*Item()); }

bool TFLVVlastnik::Validate(TQXString &message) { return ValidateOwnerInCadastre(*Item(), message, true); }

// In this editor the names and addresses are open only for manual entry. The numbers, shares and
// type stay editable, as they are what a verification is started from.
void TFLVVlastnik::Enable()
{
    const bool manual = Item()->GetBool("IsManual");
    for (TQXStringEdit *e : CadastreEdits)
        e->setEnabled(manual);
    Buttons.Verify->setEnabled(!manual);
}

TQXString TFLVVlastnik::CloseMessage() { return OwnerCloseMessage(*Item()); }

// Composes the owner from its parts before OK tries to close, so the close check sees the finished
// data.
void TFLVVlastnik::BeforeOk() { ComposeOwner(*Item()); }
