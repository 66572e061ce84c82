// The comparable dialog.
#include "MPorovTrhItem.h"

#include "CellTable.h"
#include "ComparablesCommands.h"
#include "Comparative.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "MPorovTrhFrame.h"
#include "MarketSheets.h"
#include "PropertyTypes.h"
#include "QXButton.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXFile.h"
#include "QXImage.h"
#include "QXList.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "SheetColumns.h"
#include "FrameContext.h"
#include "volby.h"

#include <QBuffer>
#include <QLabel>
#include <QResizeEvent>
#include <QTextCursor>

#include <memory>
#include <string>

namespace {

// The three stacked panels and their container share this width; the window is opened 20 wider,
// which resizeEvent turns into equal margins.
constexpr int kPanelWidth = 760;

// A label of a line: its object name (null: none), its Windows-1250 text, its width (0: its own).
struct TLabelDef {
    const char *Name = nullptr, *Text = nullptr;
    int Width = 0;
};

// A line of a caption, an edit at 180 and its unit right of it.
TCellRow Line(TCellKind kind, const char *name, const char *item, TLabelDef caption, TLabelDef unit = {},
              int width = 120, int decimals = 2)
{
    // The caption starts at 8 and the edit at 180, so a caption wider than 172 would run into the
    // edit; the long ones are given a width of 170.
    TCellRow row{.Height = 24,
                 .Cells = {{TCellKind::Text, caption.Name, nullptr, caption.Text, 8, caption.Width},
                           {kind, name, item, nullptr, 180, width, nullptr, decimals}},
                 .TextY = 4};
    // A default TLabelDef has a null Text, so a line without a unit gets just two cells. With the
    // default width of 120 the unit stands at 180 + 120 + 6 = 306.
    if (unit.Text)
        row.Cells.push_back({TCellKind::Text, unit.Name, nullptr, unit.Text, 180 + width + 6});
    return row;
}

void Enable(std::initializer_list<QWidget *> widgets, bool on)
{
    for (QWidget *w : widgets)
        w->setEnabled(on);
}

}  // namespace

// The seam is a static made on the first call and returned by reference, so what one caller
// installs is what the dialogs read. It is read at the moment of the edit command, which lets an
// editor be installed after a dialog has been built.
TQXSeam<bool (*)(TQXImage &image)> &ComparablePhotoEditor()
{
    static TQXSeam<bool (*)(TQXImage &)> hook;
    return hook;
}

// Builds the whole window from row tables, in which each cell carries an object name and the data
// item it edits. The order counts: the panels create the cells, BindControls finds them by name
// and stores the pointers, and ConnectEvents dereferences those pointers. The layout is the same
// for every comparable; Setup then adapts it to the property group and the price basis.
TFPorovTrhItem::TFPorovTrhItem(QWidget *parent) : TQXForm(parent)
{
    setObjectName(QStringLiteral("FPorovTrhItem"));
    setWindowFlag(Qt::Window);
    setWindowTitle(ToQString("Zadání porovnatelné nemovitosti"_cz));
    resize(kPanelWidth + 20, 665);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->resize(kPanelWidth, 645);
    using CK = TCellKind;

    // Only a starting text for the two unit labels: Setup replaces it with the unit of the chosen
    // basis.
    const char *perUnit = "Kč / m2"_cz;
    QXPanel1 = CellPanel(
        Panel1, "QXPanel1", kPanelWidth,
        {{.Height = 24, .Cells = {{CK::Heading, nullptr, nullptr, "Srovnatelná nemovitost"_cz}}, .TextY = 4},
         Line(CK::String, "QXStringEdit1", "Nazev", {nullptr, "Název:"_cz}, {}, 300),
         Line(CK::String, "QXStringEdit2", "Lokalita", {nullptr, "Lokalita:"}, {}, 300),
         {.Height = 66,
          .Cells = {{CK::Text, nullptr, nullptr, "Popis"},
                    {.Kind = CK::Rich, .Name = "QXRichText1", .Item = "Popis", .X = 180, .Width = 300, .Height = 60}},
          .TextY = 4},
         Line(CK::String, "QXStringEdit3", "Podlazi", {"PodlaziLabel", "Podlaží:"_cz}),
         Line(CK::String, "QXStringEdit4", "Typ stavby", {"TypLabel", "Typ stavby:"}),
         Line(CK::String, "QXStringEdit5", "Dispozice", {"DispoziceLabel", "Dispozice:"}),
         Line(CK::Double, "QXDoubleEdit1", "Plocha", {"QXLabel7", "Užitná plocha stavby:"_cz, 170}, {"QXLabel17", "m2"}),
         Line(CK::Double, "QXDoubleEdit2", "Zastavena plocha", {"ZastavenaLabel", "Zastavěná plocha:"_cz},
              {"QXLabel18", "m2"}),
         Line(CK::Double, "QXDoubleEdit3", "Vymera", {"VymeraLabel", "Plocha pozemku:"}, {"QXLabel19", "m2"}, 120, 0),
         Line(CK::Double, "QXDoubleEdit7", "OP", {"OPLabel", "Obestavěný prostor:"_cz}, {"OPUnitLabel", "m3"}),
         Line(CK::Double, "QXDoubleEdit4", "Cena", {nullptr, "Cena:"}, {nullptr, "Kč"_cz}, 120, 0),
         Line(CK::Double, "QXDoubleEdit5", "JCena", {nullptr, "Základní jednotková cena:"_cz, 170}, {"QXLabel13", perUnit}),
         Line(CK::Double, "QXDoubleEdit6", "UCena", {nullptr, "Upravená jednotková cena:"_cz, 170}, {"QXLabel15", perUnit})},
        470);
    QXImage1 = new TQXImage(QXPanel1, "Main foto");
    QXImage1->setObjectName(QStringLiteral("QXImage1"));
    QXImage1->setGeometry(500, 26, 250, 190);
    // The photo ends at 26 + 190 = 216, so the coefficient block starts just below it at 222. At
    // 385 it stays clear of the short edits on the left, whose units begin at 306.
    AddCellRows(QXPanel1, 222,
                {{.Height = 20, .Cells = {{CK::Text, nullptr, nullptr, "Úprava ceny:"_cz, 385}}, .TextY = 4},
                 {0, {{CK::Sheet, "QXSheet1", "Koeficienty", nullptr, 385}}}});
    AddCellRows(QXPanel1, 386,
                {{.Height = 72,
                  .Cells = {{.Kind = CK::Note,
                             .Text = "Koeficienty vyjadřující předpokládaný cenový vztah mezi srovnávací a oceňovanou "
                                     "nemovitostí. Jeví-li se v daném kritériu srovnávací nemovitost cenově lepší, je "
                                     "koeficient větší než 1, jeví-li se horší, je menší než 1."_cz,
                             .Width = 350,
                             .Height = 72}},
                  .TextY = 4}});
    // The sheet is fetched here rather than in BindControls because its columns have to be added
    // straight away.
    QXSheet1 = Cell<TQXSheet>(QXPanel1, "QXSheet1");
    QXSheet1->SetShowExtraLine(false);
    AddColumns(QXSheet1, {{"Id", "Id", "[ K ]", gctStatic, 30},
                          {"Nazev", "Nazev", "Název koeficientu"_cz, gctStatic, 150},
                          {"Popis", "Popis", "Popis", gctEdit, 100},
                          {"Hodnota", "Hodnota", "Hodnota", gctEdit, 55}});
    Column(QXSheet1, "Id")->ContentAlignment = almCenter;
    Column(QXSheet1, "Hodnota")->DblDecimalPlaces = 2;

    QXPanel2 = CellPanel(
        Panel1, "QXPanel2", kPanelWidth,
        {{.Height = 26,
          .Cells = {{CK::Double, "KCDoubleEdit", "KC", "Celkový koeficient KC:"_cz, 180, 80}},
          .TextY = 6,
          .ControlY = 4},
         {.Height = 70,
          .Cells = {{.Kind = CK::Rich,
                     .Name = "QXRichText2",
                     .Item = "Zduvodneni KC",
                     .Text = "Zdůvodnění koeficientu KC:"_cz,
                     .X = 180,
                     .Width = 570,
                     .Height = 64}},
          .TextY = 4},
         {34,
          {{CK::Button, "QXButton2", nullptr, "Převzít zdůvodnění koeficientu Kc z popisu dílčích koeficientů"_cz, 180,
            460}}}},
        130);
    // The panels are stacked by hand: the first is 470 high, this one 130, so the third starts at
    // 600. A change to the height of one means moving those below it and checking the 645 of
    // Panel1.
    QXPanel2->move(0, 470);
    QXPanel3 = CellPanel(Panel1, "QXPanel3", kPanelWidth,
                         {{.Height = 40,
                           .Cells = {{CK::Button, "QXButton1", nullptr, "Uložit údaje"_cz, 8, 150},
                                     {CK::Button, "DetailButton", nullptr, "Zobrazit kompletní detail nemovitosti"_cz,
                                      166, 260}},
                           .ControlY = 8}});
    QXPanel3->move(0, 600);
    BindControls();
    ConnectEvents();
}

// an edited price, area or coefficient prices the comparable again and shows it in the list
void TFPorovTrhItem::ConnectEvents()
{
    // The set of coefficients is fixed in this dialog: the user edits their rows but neither adds
    // nor removes any.
    QXSheet1->Events().OnCanInsertLine = [](TQXSheet *, int32_t, bool &can) { can = false; };
    QXSheet1->Events().OnCanDeleteLine = [](TQXSheet *, int32_t, bool &can) { can = false; };
    // A changed coefficient gives a new total, which is then handled exactly as if it had been
    // typed into the KC edit. The two edits are reloaded afterwards because the values were
    // written to the data object, not to the controls.
    QXSheet1->Events().OnDataChanged = [this](TQXSheet *, int32_t, int32_t, const TQXString &) {
        if (TQXDataObject *c = GetData()) {
            // the adjusted unit price shown beside the coefficient must agree with it
            DialogKcTyped(*c, DialogCoefficientChanged(*c));
            KCDoubleEdit->GetData();
            QXDoubleEdit6->GetData();
            ShowInList();
        }
    };
    // Reached by typing only while Setup leaves the edit enabled, that is without coefficient
    // rows. Changes that come from loading are skipped here and in the handlers below, since
    // showing a stored value must not reprice the comparable.
    KCDoubleEdit->OnChangeData = [this](TQXDoubleEdit *, double k, bool fromLoad) {
        if (TQXDataObject *c = GetData(); c && !fromLoad) {
            DialogKcTyped(*c, k);
            QXDoubleEdit6->GetData();
            ShowInList();
        }
    };
    QXDoubleEdit4->OnChangeData = [this](TQXDoubleEdit *, double price, bool fromLoad) {
        // The quantity is looked up by the basis at the time of the edit, so a basis set by Setup
        // after the handlers were connected still counts.
        if (TQXDataObject *c = GetData(); c && !fromLoad)
            UnitPrice(price, c->GetDouble(PriceBasisItem(FBasis)));
    };
    // With basis 0 the floor area is what the price is related to, so editing it recomputes the
    // unit price. With basis 1 the price depends on the volume instead, and an edited area just
    // refreshes the list.
    QXDoubleEdit1->OnChangeData = [this](TQXDoubleEdit *, double area, bool fromLoad) {
        if (TQXDataObject *c = GetData(); c && !fromLoad && FBasis != 1)
            UnitPrice(c->GetDouble("Cena"), area);
        else if (!fromLoad)
            ShowInList();
    };
    // The counterpart for the volume: with basis 0 it has no part in the price and the edit
    // changes nothing else.
    QXDoubleEdit7->OnChangeData = [this](TQXDoubleEdit *, double volume, bool fromLoad) {
        if (TQXDataObject *c = GetData(); c && !fromLoad && FBasis != 0)
            UnitPrice(c->GetDouble("Cena"), volume);
    };
    QXStringEdit1->OnChangeData = [this](TQXStringEdit *, const TQXString &, bool fromLoad) {
        if (!fromLoad)
            ShowInList();
    };
    QXButton1->OnClick = [this](TQXButton *) { TryClose(); };
    QXButton2->OnClick = [this](TQXButton *) { QXButton2Click(); };
    DetailButton->OnClick = [this](TQXButton *) { DetailButtonClick(); };
    // Both the save button, through TryClose, and the window's own closing end here. caFree lets
    // the form be destroyed after closing, so nobody may keep a plain pointer to it.
    OnClose = [this](TQXForm *, TCloseAction &action) {
        action = caFree;
        FormClose();
    };
    QXImage1->OnConvert = [](QImage &image, TQXString &name, TQXImage *) { ConvertToJpegPicture(image, name); };
    QXImage1->OnGetPictureMatrix = [](TQXImage *, int32_t &dpi) {
        // Without a DPI entry in the program options the caller's value of dpi stays as it was.
        if (TQXDataObject *program = GetOptionsGroup(OG_PROGRAM); program && program->TestData("DPI"))
            dpi = program->GetWord("DPI");
    };
    QXImage1->OnImageEdit = [](TQXImage *image) {
        // The inner dereference yields the installed function pointer, which is null when no
        // editor was handed in.
        if (const auto editor = *ComparablePhotoEditor())
            editor(*image);
    };
    // One handler serves both texts: the text's own Reference selects which default is fetched
    // from the store.
    for (TQXRichText *text : {QXRichText1, QXRichText2})
        text->OnSetDefaultText = [this](TQXRichText *rich) {
            SetDefaultTextFromStore(GetData(), rich->Reference.ToCharPtr(), kComparativeTextContext);
        };
}

void TFPorovTrhItem::BindControls()
{
    // The lists are positional: the entry's place stands for the number at the end of the object
    // name, so a new edit goes in at its number. The search starts at Panel1 because the cells are
    // spread over several panels.
    BindNumbered<TQXStringEdit>(Panel1, "QXStringEdit",
                                {&QXStringEdit1, &QXStringEdit2, &QXStringEdit3, &QXStringEdit4, &QXStringEdit5});
    BindNumbered<TQXDoubleEdit>(Panel1, "QXDoubleEdit",
                                {&QXDoubleEdit1, &QXDoubleEdit2, &QXDoubleEdit3, &QXDoubleEdit4, &QXDoubleEdit5,
                                 &QXDoubleEdit6, &QXDoubleEdit7});
    KCDoubleEdit = Cell<TQXDoubleEdit>(Panel1, "KCDoubleEdit");
    BindCells<QLabel>(QXPanel1, {{&QXLabel7, "QXLabel7"},
                                 {&QXLabel13, "QXLabel13"},
                                 {&QXLabel15, "QXLabel15"},
                                 {&QXLabel17, "QXLabel17"},
                                 {&QXLabel18, "QXLabel18"},
                                 {&QXLabel19, "QXLabel19"},
                                 {&ZastavenaLabel, "ZastavenaLabel"},
                                 {&VymeraLabel, "VymeraLabel"},
                                 {&OPLabel, "OPLabel"},
                                 {&OPUnitLabel, "OPUnitLabel"},
                                 {&PodlaziLabel, "PodlaziLabel"},
                                 {&TypLabel, "TypLabel"},
                                 {&DispoziceLabel, "DispoziceLabel"}});
    BindCells<TQXRichText>(Panel1, {{&QXRichText1, "QXRichText1"}, {&QXRichText2, "QXRichText2"}});
    BindNumbered<TQXButton>(Panel1, "QXButton", {&QXButton1, &QXButton2});
    DetailButton = Cell<TQXButton>(Panel1, "DetailButton");
    for (TQXRichText *text : {QXRichText1, QXRichText2})
        text->setProperty("Context", kComparativeTextContext);
    // Both unit prices are results. They change through the price, quantity and coefficient
    // handlers, which write the data object and then reload these edits.
    QXDoubleEdit5->setEnabled(false);
    QXDoubleEdit6->setEnabled(false);
}

// Call it after the comparable has been set, because the choice between coefficient rows and a
// typed total is made from its data. It also hands over the frame that ShowInList refreshes and
// FormClose recalculates.
void TFPorovTrhItem::Setup(uint32_t group, uint8_t basis, TFPorovTrhFrame *frame, bool withCoefficients)
{
    FFrame = frame;
    TQXDataObject *c = GetData();
    // With at least one coefficient row the sheet is shown and the total is locked, as it follows
    // from the rows. With an empty list, no comparable or withCoefficients false, the sheet is
    // hidden and the total is typed.
    const bool coefficients = withCoefficients && c && c->GetList("Koeficienty")->GetSize() > 0;
    QXSheet1->setVisible(coefficients);
    KCDoubleEdit->setEnabled(!coefficients);
    const bool units = group == PTG_UNITS;
    QXLabel7->setText(ToQString(units ? "Užitná plocha jednotky:"_cz : "Užitná plocha stavby:"_cz));
    // Units and whole buildings use opposite sets of fields: a unit has floor, type and layout, a
    // building has built-up area, land and volume. The fields of the other set are disabled, not
    // hidden, so the layout never shifts.
    Enable({ZastavenaLabel, VymeraLabel, OPLabel, QXLabel18, OPUnitLabel, QXDoubleEdit2, QXDoubleEdit3, QXDoubleEdit7},
           !units);
    Enable({PodlaziLabel, TypLabel, DispoziceLabel, QXStringEdit3, QXStringEdit4, QXStringEdit5}, units);
    QXImage1->show();
    FBasis = basis;
    const char *unit = basis != 0 ? "Kč/m3"_cz : "Kč/m2"_cz;
    QXLabel13->setText(ToQString(unit));
    QXLabel15->setText(ToQString(unit));
    // An empty text means that the detail can be opened; otherwise the text is the reason, shown
    // as the tip of the disabled button.
    const QString unavailable = QString::fromStdString(ComparablesUnavailableText());
    DetailButton->setEnabled(unavailable.isEmpty());
    DetailButton->setStatusTip(unavailable);
    DetailButton->setToolTip(unavailable);
}

// Recomputes the unit price in the comparable and reloads both price edits if DialogUnitPrice
// reports success. The list is refreshed in either case, because the edited price or quantity
// itself has changed.
void TFPorovTrhItem::UnitPrice(double price, double area)
{
    TQXDataObject *c = GetData();
    if (c && DialogUnitPrice(*c, price, area)) {
        QXDoubleEdit5->GetData();
        QXDoubleEdit6->GetData();
    }
    ShowInList();
}

// FFrame is a QPointer and turns null when the frame is destroyed, so a late edit then refreshes
// nothing.
void TFPorovTrhItem::ShowInList()
{
    // the frame's list shows the comparable as it is typed, not as it was when it was added
    if (TFPorovTrhFrame *frame = FFrame.data())
        frame->QXSheet2->RefreshCells();
}

void TFPorovTrhItem::QXButton2Click()
{
    TQXDataObject *c = GetData();
    if (!c)
        return;
    const std::string text = CoefficientJustification(*c);
    // With no reasons to take over, the justification already written stays untouched.
    if (text.empty())
        return;
    QXRichText2->setFocus();
    // The text goes in at the cursor and replaces only a selection, so what the user wrote before
    // is kept. SetData then stores the result as a user's change.
    QXRichText2->textCursor().insertText(ToQString(text.c_str()));
    QXRichText2->SetData(nullptr, sopUser);
}

void TFPorovTrhItem::DetailButtonClick()
{
    TQXDataObject *c = GetData();
    const TComparablesDatabase &db = ComparablesDatabase().Get();
    if (!c || !HasComparablesDatabase())
        return;
    // The card is a temporary object owned here and destroyed on return, so it must not be used
    // once this method has ended.
    std::unique_ptr<TQXDataObject> card(db.NewCard());
    if (!card)
        return;
    BuildComparableCard(*c, *card);
    db.ShowCard(*card, 2);
    // Binds the dialog to the same comparable again after the card has been shown.
    SetDataObject(c, nullptr);
}

void TFPorovTrhItem::Abandon()
{
    // The flag is set first so that a close arriving from now on makes FormClose return at once.
    // Clearing the data object makes the handlers' GetData checks fail, and deleteLater puts off
    // the destruction until control is back in the event loop, so a handler of this dialog still
    // running can finish.
    FAbandoned = true;
    SetDataObject(nullptr, nullptr);
    hide();
    deleteLater();
}

void TFPorovTrhItem::FormClose()
{
    if (FAbandoned)
        return;
    // The value still being typed must be written before the frame recalculates, or the method
    // would be computed from the old one.
    CommitActiveEdit(this);
    if (TFPorovTrhFrame *frame = FFrame.data())
        frame->Recalculate();
}

void TFPorovTrhItem::resizeEvent(QResizeEvent *event)
{
    TQXForm::resizeEvent(event);
    const QSize area = event->size();
    // The panel is centred where there is room and otherwise pinned to 0, which keeps its top left
    // corner visible. For a client area of 900 by 725 it gets left (900 - 760) / 2 = 70 and top
    // (725 - 645) / 2 = 40.
    const int top = Panel1->height() < area.height() ? (area.height() - Panel1->height()) / 2 : 0;
    const int left = Panel1->width() < area.width() ? (area.width() - Panel1->width()) / 2 : 0;
    Panel1->move(left, top);
}
