/*
 * Edits one part of an appraisal: its name, its place from region down to cadastral territory, and
 * its location coefficient. The frame's controls are bound to the items of one data object, while
 * the place lists come from the lexicon. A place can be chosen level by level, typed as a
 * territory code or looked up by name, and all these ways end in SelectCadastralTerritory, which
 * updates the record and reloads the controls that depend on it. The dialog around the frame moves
 * the lexicon to the part's territory on opening and writes the territory's name back on closing.
 */
#include "MBQCast.h"

#include "BankControls.h"
#include "Cp1250.h"
#include "ILexikon.h"
#include "Ki.h"
#include "MLexikon.h"
#include "PartEditor.h"
#include "Posudek.h"
#include "QXButton.h"
#include "QXDataObject.h"
#include "QXDataSeq.h"
#include "QXDialogs.h"
#include "QXDoubleEdit.h"
#include "QXIntEdit.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXSelection.h"
#include "QXStringEdit.h"
#include "TitlePage.h"
#include "FrameContext.h"

#include <QLabel>
#include <QTreeWidgetItem>

#include <memory>

namespace {

// The distance between rows: row 0 starts at y = 8, row 2 at 8 + 2 * 26 = 60.
constexpr int kPartRow = 26;

QLabel *PartCaption(QWidget *parent, const char *text, int row)
{
    return BankLabel(parent, text, 8, 8 + row * kPartRow, 130);
}

// The reference is the data item the control is bound to; the caption of the same row number lines
// up with it.
template <class C>
C *PartControl(QWidget *parent, const char *name, const char *reference, int row, int width)
{
    auto *control = new C(parent, reference);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(140, 8 + row * kPartRow, width, 20);
    return control;
}

TQXSelection *PartPlace(QWidget *parent, const char *name, const char *reference, eIntType type, int row)
{
    auto *selection = PartControl<TQXSelection>(parent, name, reference, row, 300);
    selection->IntType = type;
    selection->AutoWidth = false;
    // a stored place the lists lack (another register) stays in the part
    selection->ResetData4Unknown = false;
    return selection;
}

}  // namespace

// ---- the frame ------------------------------------------------------------------------------

TFBQCastFrame::TFBQCastFrame(QWidget *owner) : TQXFrame(owner)
{
    setObjectName(QStringLiteral("FBQCastFrame"));
    // the name and the coefficient first: parts in one territory show only these two rows
    PartCaption(this, "Název části:"_cz, 0);
    QXStringEdit2 = PartControl<TQXStringEdit>(this, "QXStringEdit2", "Název"_cz, 0, 300);
    PartCaption(this, "Polohový koeficient:"_cz, 1);
    QXSelection2 = PartControl<TQXSelection>(this, "QXSelection2", "Index K5", 1, 300);
    QXSelection2->IntType = itByte;
    QXSelection2->AutoWidth = false;
    QXDoubleEdit1 = new TQXDoubleEdit(this, "Koeficient K5");
    QXDoubleEdit1->setObjectName(QStringLiteral("QXDoubleEdit1"));
    QXDoubleEdit1->DecimalPlaces = 3;
    QXDoubleEdit1->setGeometry(442, 8 + kPartRow, 60, 20);

    // Each call adds two widgets, so half the count plus the two fixed rows gives the caption's
    // row: 0 / 2 + 2 = 2 for the first call, 2 / 2 + 2 = 3 for the next. The calls must therefore
    // follow the row numbers given to the controls. SetupForPartKind hides exactly what is
    // collected here.
    const auto placeRow = [this](const char *caption, QWidget *control) {
        PlaceWidgets.push_back(PartCaption(this, caption, static_cast<int>(PlaceWidgets.size() / 2) + 2));
        PlaceWidgets.push_back(control);
    };
    QXSelection4 = PartPlace(this, "QXSelection4", "Region", itByte, 2);
    placeRow("Kraj:", QXSelection4);
    QXSelection6 = PartPlace(this, "QXSelection6", "Okres", itByte, 3);
    placeRow("Okres:", QXSelection6);
    QXSelection7 = PartPlace(this, "QXSelection7", "Obec", itDWord, 4);
    placeRow("Obec:", QXSelection7);
    QXSelection8 = PartPlace(this, "QXSelection8", "KU", itDWord, 5);
    placeRow("Katastrální území:"_cz, QXSelection8);
    QXIntEdit3 = PartControl<TQXIntEdit>(this, "QXIntEdit3", "Kód KU"_cz, 6, 100);
    QXIntEdit3->IntType = itDWord;
    QXIntEdit3->UseNrSeparator = false;
    placeRow("Kód kú:"_cz, QXIntEdit3);
    QXStringEdit10 = PartControl<TQXStringEdit>(this, "QXStringEdit10", "Část obce"_cz, 7, 300);
    placeRow("Část obce:"_cz, QXStringEdit10);
    QXIntEdit4 = PartControl<TQXIntEdit>(this, "QXIntEdit4", "Počet obyvatel"_cz, 8, 100);
    QXIntEdit4->IntType = itDWord;
    // a new part has no population until it has a territory
    QXIntEdit4->allowedNaN = true;
    placeRow("Počet obyvatel:"_cz, QXIntEdit4);
    QXStringEdit1 = PartControl<TQXStringEdit>(this, "QXStringEdit1", "LV", 9, 100);
    placeRow("LV:", QXStringEdit1);
    resize(512, 8 + 10 * kPartRow);

    // The lists are kept in members of the frame, so the data passed to SetParams stays valid
    // after the handler returns. Without a lexicon the list is built empty.
    QXSelection4->OnSetParams = [this](TQXSelection *s) {
        FRegions = MakeBQPlaceSelItems(Lexicon ? Lexicon->GetKraje() : std::vector<TLexikonItem>());
        s->SetParams(FRegions.Data());
    };
    // From here down each list depends on the places already stored in the record, so the record
    // must hold the upper levels before the list is filled.
    QXSelection6->OnSetParams = [this](TQXSelection *s) {
        TQXDataObject *d = GetData();
        FDistricts = MakeBQPlaceSelItems(Lexicon && d ? Lexicon->GetOkresy(d->GetByte("Region"))
                                                      : std::vector<TLexikonItem>());
        s->SetParams(FDistricts.Data());
    };
    QXSelection7->OnSetParams = [this](TQXSelection *s) {
        TQXDataObject *d = GetData();
        FMunicipalities = MakeBQPlaceSelItems(Lexicon && d ? Lexicon->GetObce(d->GetByte("Region"), d->GetByte("Okres"))
                                                           : std::vector<TLexikonItem>());
        s->SetParams(FMunicipalities.Data());
    };
    // The extra argument sets this list apart from the one MunicipalityChosen builds, where the
    // first entry has to be a real territory.
    QXSelection8->OnSetParams = [this](TQXSelection *s) {
        TQXDataObject *d = GetData();
        FTerritories = MakeBQPlaceSelItems(Lexicon && d ? Lexicon->GetKUForObec(d->GetDword("Obec"))
                                                        : std::vector<TLexikonItem>(),
                                           true);
        s->SetParams(FTerritories.Data());
    };
    QXSelection2->OnSetParams = [this](TQXSelection *s) {
        FK5 = GetK5SelItems(kBQPartK5Decree);
        s->SetParams(FK5.Data());
    };

    // Loading is left out here and in the two handlers below: choosing the first entry of the next
    // list would otherwise overwrite the stored place whenever a part is shown.
    QXSelection4->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
        if (!fromLoad)
            RegionChosen(value);
    };
    QXSelection6->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
        if (!fromLoad)
            DistrictChosen(value);
    };
    QXSelection7->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
        if (!fromLoad)
            MunicipalityChosen(value);
    };
    // The value -1 stands for no choice. The place is kept, since the user has just come to this
    // territory through the lists above it.
    QXSelection8->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
        if (!fromLoad && value != -1)
            SelectCadastralTerritory(value, true);
    };
    QXIntEdit3->OnChangeData = [this](TQXIntEdit *, int64_t value, bool fromLoad) { TerritoryCodeTyped(value, fromLoad); };
    QXStringEdit10->OnChangeData = [this](TQXStringEdit *, const TQXString &value, bool fromLoad) {
        if (!fromLoad)
            PlaceNameTyped(value);
    };
    // Runs on loading too, so the coefficient field is shown or hidden to suit the part being
    // opened.
    QXSelection2->OnChangeData = [this](TQXSelection *, int64_t, bool) { K5Chosen(); };
    QXSelection2->OnResize = [this](TQXSelection *s) {
        // Keeps the coefficient two pixels behind the selection: at x = 140 and 300 wide its right
        // edge is 439, which gives 442, the position set at the start.
        QXDoubleEdit1->move(s->geometry().right() + 1 + 2, QXDoubleEdit1->y());
    };
}

// Refills the districts for the new region and takes the first one. When that selection reports
// the change as the user's, DistrictChosen carries on with the municipalities, and so on down to
// the territory.
void TFBQCastFrame::RegionChosen(int64_t region)
{
    TQXDataObject *d = GetData();
    if (!Lexicon || !d)
        return;
    FDistricts = MakeBQPlaceSelItems(Lexicon->GetOkresy(static_cast<uint8_t>(region)));
    QXSelection6->SetParams(FDistricts.Data());
    QXSelection6->SetFirst(false);
}

void TFBQCastFrame::DistrictChosen(int64_t district)
{
    TQXDataObject *d = GetData();
    if (!Lexicon || !d)
        return;
    // The region is read from the record, not passed in, so it must be stored there before a
    // district is chosen.
    FMunicipalities = MakeBQPlaceSelItems(Lexicon->GetObce(d->GetByte("Region"), static_cast<uint8_t>(district)));
    QXSelection7->SetParams(FMunicipalities.Data());
    QXSelection7->SetFirst(false);
}

void TFBQCastFrame::MunicipalityChosen(int64_t municipality)
{
    if (!Lexicon)
        return;
    // the user's choice of a municipality takes its first real territory
    FTerritories = MakeBQPlaceSelItems(Lexicon->GetKUForObec(static_cast<uint32_t>(municipality)));
    QXSelection8->SetParams(FTerritories.Data());
    QXSelection8->SetFirst(false);
}

void TFBQCastFrame::TerritoryCodeTyped(int64_t code, bool fromLoad)
{
    // Zero and -1 mean no code; 0xFFFFFFFF is the same -1 when it comes from an unsigned 32-bit
    // item, and a 64-bit comparison with -1 would miss it.
    if (code == 0 || code == -1 || code == 0xFFFFFFFF || !Lexicon)
        return;
    // A loaded code only moves the lexicon and leaves the record as stored; a typed one sets the
    // whole place anew.
    if (fromLoad)
        Lexicon->SetKodKU(static_cast<uint32_t>(code));
    else
        SelectCadastralTerritory(code, false);
}

void TFBQCastFrame::PlaceNameTyped(const TQXString &name)
{
    if (!Lexicon)
        return;
    // The callback is there for a name that needs the user's choice among several places.
    const int32_t place = FindBQPlace(*Lexicon, name, [this](const std::vector<TLexikonPlace> &places) {
        TFObce list(window());
        list.FillList(places);
        const int result = Dialogs().RunModal(list);
        // The list returns the chosen row as 10000 plus its index: 10003 is row 3, 10000 the first
        // row. Smaller results, such as a cancelled dialog, become -1, and the part is left
        // unchanged.
        return result < 10000 ? -1 : result - 10000;
    });
    if (place < 0)
        return;
    // The lexicon is moved first, and the code is then read back from it, so record and lexicon
    // name the same territory.
    Lexicon->SetKodKU(Lexicon->GetKUForCastObce(place));
    SelectCadastralTerritory(Lexicon->KodKU(), false);
}

// Fills each list before reloading its value, so that the value is looked up among the new
// entries. The lists are built from the record, which must already hold the new place.
void TFBQCastFrame::ReloadPlaceLists()
{
    for (TQXSelection *s : {QXSelection4, QXSelection6, QXSelection7, QXSelection8}) {
        s->OnSetParams(s);
        s->ReloadValue();
    }
}

// The common end of every choice of a territory. keepPlace is true when the choice came from the
// territory list, whose upper levels already fit; otherwise the place lists are rebuilt as well. A
// message from the selection is shown to the user and ends the step before any control is
// reloaded.
void TFBQCastFrame::SelectCadastralTerritory(int64_t territory, bool keepPlace)
{
    TQXDataObject *d = GetData();
    if (!Lexicon || !d || territory == -1)
        return;
    const TQXString message = SelectBQPartTerritory(*Lexicon, *d, territory, keepPlace);
    if (!message.IsEmpty()) {
        QXMessageBox(message, "Upozornění"_cz, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!keepPlace)
        ReloadPlaceLists();
    // The controls are of different classes, so the list names their common base explicitly.
    for (TQXWinControl *c : std::initializer_list<TQXWinControl *>{QXIntEdit3, QXIntEdit4, QXSelection2, QXDoubleEdit1})
        c->ReloadValue();
    QXDoubleEdit1->setVisible(ApplyBQK5Class(d->GetByte("Index K5"), d->GetDouble("Koeficient K5")).EditShown);
}

void TFBQCastFrame::K5Chosen()
{
    TQXDataObject *d = GetData();
    if (!d)
        return;
    // The class is applied to the record first; the reload then shows the coefficient as the
    // record holds it.
    QXDoubleEdit1->setVisible(ApplyBQPartK5(*d));
    QXDoubleEdit1->ReloadValue();
}

void TFBQCastFrame::Notify(QObject *sender, int32_t code, int32_t param)
{
    TQXFrame::Notify(sender, code, param);
    // Code 0 takes over the territory at which the lexicon now stands, with its whole place.
    if (code == 0 && Lexicon)
        SelectCadastralTerritory(Lexicon->KodKU(), false);
}

// ---- the dialog ----------------------------------------------------------------------------


TFBQCast::TFBQCast(QWidget *parent, ILexikon *lexicon) : TQXForm(parent), FLexicon(lexicon)
{
    setObjectName(QStringLiteral("FBQCast"));
    SetCaption("Údaje o části:"_cz);
    Frame = new TFBQCastFrame(this);
    Frame->Lexicon = lexicon;
    Frame->move(0, 0);
    CloseButton = new TQXButton(this, ToQString("Zavřít"_cz));
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->OnClick = [this](TQXButton *) { done(mrOk); };
    // Comes last because it sizes the frame and places the button, and so needs both to exist.
    SetupForPartKind(true);
}

void TFBQCast::SetupForPartKind(bool severalTerritories)
{
    for (QWidget *w : Frame->PlaceWidgets)
        w->setVisible(severalTerritories);
    // Ten rows make the frame 8 + 10 * 26 = 268 high, two rows 60. The button follows 4 pixels
    // below, so the dialog is 304 or 96 high.
    const int rows = severalTerritories ? 10 : 2;
    Frame->resize(Frame->width(), 8 + rows * kPartRow);
    CloseButton->setGeometry(Frame->width() - 96, Frame->height() + 4, 88, 25);
    setFixedSize(Frame->width(), CloseButton->geometry().bottom() + 8);
}

// Remembers the line by its index and element, not by the item pointer, which could be deleted
// while the dialog is open. With no list or no line the index is -1 and nothing is redrawn.
void TFBQCast::SetListLine(TQXDataSeq *list, QTreeWidgetItem *line)
{
    FList = list;
    FLine = list && line ? list->indexOfTopLevelItem(line) : -1;
    FElement = list && line ? list->RowElement(line) : nullptr;
}

void TFBQCast::FormActivate()
{
    if (FLexicon && Data)
        FLexicon->SetKodKU(Data->GetDword("Kód KU"_cz));
}

// The edit in progress is committed first, so that a code just typed is in the record when it is
// read. The lexicon is then set to that code before it is asked for the territory's name.
void TFBQCast::FormClose()
{
    CommitActiveEdit(this);
    if (FLexicon && Data) {
        FLexicon->SetKodKU(Data->GetDword("Kód KU"_cz));
        Data->SetString("KU TXT", FLexicon->NazevKU());
    }
    // the line is redrawn only while the list still shows the part there
    if (FList && FLine >= 0 && FLine < FList->topLevelItemCount()) {
        QTreeWidgetItem *line = FList->topLevelItem(FLine);
        if (FList->RowElement(line) == FElement)
            FList->UpdateLine(line);
    }
}

void TFBQCast::done(int result)
{
    // The dialog can be ended by its button and again by EditBQPart; the flag lets the closing
    // work run only once.
    if (!FClosed) {
        FClosed = true;
        FormClose();
    }
    TQXForm::done(result);
}

// The part's data is announced before the dialog is created, as the next form takes it. The line
// and the lexicon's position are set before the modal run, because closing relies on them. A part
// without a review has no lexicon, and the place lists then stay empty.
void EditBQPart(QWidget *parent, TQXPart &part, bool severalTerritories, TQXDataSeq *list, QTreeWidgetItem *line)
{
    ILexikon *lexicon = part.Review ? part.Review->Lexicon.get() : nullptr;
    SetNextFormData(&part.Data, nullptr);
    std::unique_ptr<TFBQCast> dialog(CreateForm<TFBQCast>(parent, lexicon));
    dialog->SetupForPartKind(severalTerritories);
    dialog->SetListLine(list, line);
    dialog->FormActivate();
    Dialogs().RunModal(*dialog);
    // however the dialog ended, it closes as the user closes it
    dialog->done(mrOk);
}
