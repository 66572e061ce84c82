/*
 * Runs the title page of a bank valuation: tables of cells describe the fields, BuildCells turns
 * them into controls bound to named document items, and the constructor hangs the handlers on
 * them. Handlers that change an item write it to the data object first and then call ReloadValue
 * on the control that shows it. A change of property type or construction state goes through the
 * page rule, which decides what is visible, and a change by the user also rebuilds the document's
 * pages. The identification import and the list of parts work on the review that owns the frame,
 * and the handlers do nothing when there is none.
 */
#include "MBQTitulniStranaFrame.h"

#include "CodeLists.h"

#include "CellTable.h"
#include "BankDocument.h"
#include "IdentificationImport.h"
#include "KatastrData.h"
#include "MBQCast.h"
#include "PropertyTypes.h"
#include "Cp1250.h"
#include "MLexikon.h"
#include "PageSet.h"
#include "Posudek.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDataSeq.h"
#include "QXDialogs.h"
#include "QXDocument.h"
#include "QXDoubleEdit.h"
#include "QXFileDialogs.h"
#include "QXFiles.h"
#include "QXGroupBox.h"
#include "QXImage.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXComDef.h"
#include "QXQt.h"
#include "QXSelection.h"
#include "QXShape.h"
#include "QXStringEdit.h"
#include "RPForm.h"
#include "ShellRegistry.h"
#include "System.h"
#include "TitlePage.h"
#include "FrameContext.h"
#include "volby.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QTreeWidgetItem>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The least height of the page; QXSelection1ChangeData makes it taller when the parts group is
// shown.
constexpr int kDesignHeight = 1010;

// The tables are handed on as bare pointers without a length, so the SEL_TABLE_END entry must stay
// last.
constexpr SelItem kLoanPurposes[] = {
    {0, "koupě"_cz, nullptr, -1},       {1, "výstavba"_cz, nullptr, -1}, {2, "změna stavby"_cz, nullptr, -1},
    {3, "rekonstrukce", nullptr, -1},   {4, "leasing", nullptr, -1},     {5, "jiné"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};
constexpr SelItem kRegistrations[] = {
    {0, "Na jednom LV", nullptr, -1},
    {1, "Na více LV v jednom k.ú."_cz, nullptr, -1},
    {2, "na více LV v různých k.ú."_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};
// The numbers are tested in the code: 0 hides the list of parts and 2 switches the part editor to
// its variant for different cadastral areas, so they cannot be renumbered freely.
constexpr SelItem kPartKinds[] = {
    {0, "Odhad nemá části"_cz, nullptr, -1},
    {1, "Odhad má části v jednom k.ú."_cz, nullptr, -1},
    {2, "Odhad má části v různých k.ú."_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

QGroupBox *Group(QWidget *parent, const char *caption, int x, int y, int w, int h)
{
    auto *group = new QGroupBox(ToQString(caption), parent);
    group->setGeometry(x, y, w, h);
    return group;
}

// The date edits' check: the message goes back to the edit, which keeps the old value.
void ValidateDate(TQXStringEdit *edit, int daysAhead)
{
    // An empty message means the value is accepted. The number of days is captured by value
    // because the handler outlives this call.
    edit->OnValidate = [daysAhead](TQXStringEdit *, const TQXString &value, TQXString &message, bool &result) {
        message = ValidateBQDate(value, daysAhead);
        result = message.IsEmpty();
    };
}

using TitleWin = TFBQTitulniStranaFrame;

// A group of radio buttons on the answers of a selection table, 100 pixels high.
TCellDef CellAnswers(const char *name, const char *item, const char *caption, const SelItem *answers, int x, int y,
                     int width, TCellKeep keep)
{
    // Only the pointer to the answers is stored in the cell, so the table must live as long as the
    // cell; the constant tables above do.
    return {.Kind = TCellKind::Answers, .Name = name, .Item = item, .Text = caption, .X = x, .Width = width,
            .Height = 100, .Y = y, .Answers = answers, .Keep = keep};
}

// Keep names the frame member that receives the finished control. The handlers use those members
// directly, so a control they need must have its Keep here. Coordinates count from the corner of
// the group box.
const std::vector<TCellDef> kHeaderCells = {
    CellLabel("Předmět ocenění:"_cz, 8, 14, 130),
    CellSelection("QXSelection1", "Typ nemovitosti", itWord, 140, 14, 320, Keep<&TitleWin::QXSelection1>),
    CellLabel("Typ ocenění:"_cz, 8, 38, 130, Keep<&TitleWin::StateLabel>),
    CellSelection("QXSelection2", "Typ stavby", itDWord, 140, 38, 200, Keep<&TitleWin::QXSelection2>),
    CellLabel("Metodika:", 8, 62, 130),
    CellSelection("MetodikaSelection", "Metodika", itDWord, 140, 62, 200, Keep<&TitleWin::MetodikaSelection>),
    CellLabel("Odhad č.:"_cz, 360, 62, 60),
    CellString("QXStringEdit16", "Číslo odhadu"_cz, 425, 62, 165, Keep<&TitleWin::QXStringEdit16>),
    CellLabel("Vypracovat jako:", 8, 86, 130, Keep<&TitleWin::ResultFormLabel>),
    CellSelection("QXSelection4", "Type of result", itByte, 140, 86, 320, Keep<&TitleWin::QXSelection4>),
};

const std::vector<TCellDef> kPurposeCells = {
    CellLabel("Účel ocenění:"_cz, 8, 14, 130),
    CellString("QXStringEdit1", "Ucel oceneni", 140, 14, 430, Keep<&TitleWin::QXStringEdit1>),
    CellButton("QXButton1", "...", 572, 14, 24, 20, Keep<&TitleWin::QXButton1>),
    // clear of the "..." button beside the purpose
    CellAnswers("QXGroupBox3", "Ucel uveru", "Účel úvěru:"_cz, kLoanPurposes, 604, 8, 152, Keep<&TitleWin::QXGroupBox3>),
    CellLabel("Podle stavu ke dni:"_cz, 8, 40, 130),
    CellString("QXStringEdit13", "Datum započtení"_cz, 140, 40, 100, Keep<&TitleWin::QXStringEdit13>),
    CellLabel("Datum vyhotovení:"_cz, 8, 64, 130),
    CellString("QXStringEdit7", "Datum vyhotovení"_cz, 140, 64, 100, Keep<&TitleWin::QXStringEdit7>),
    CellCheck("QXCheckBox4", "Datum vyhotovení dtto"_cz, "dtto", 247, 64, 60, Keep<&TitleWin::QXCheckBox4>),
    CellCheck("QXCheckBox1", "SecondaryUser", "Použít druhou adresu zhotovitele"_cz, 140, 88, 300,
              Keep<&TitleWin::QXCheckBox1>),
    CellLabel("Název nemovitosti:"_cz, 8, 112, 130),
    CellString("QXStringEdit10", "Nemovitost.Nazev", 140, 112, 430, Keep<&TitleWin::QXStringEdit10>),
};

// The item names are the keys under which the values are stored. Edits without a Keep are still
// refreshed by the "Banka" button, which reloads every string edit found in the group, so a new
// field here needs no further code for that.
const std::vector<TCellDef> kClientCells = {
    CellString("QXStringEdit2", "Objednatel.Titul pred", 125, 18, 60),
    CellLabel("Titul:", 8, 18, 110),
    CellLabel("Jméno:"_cz, 195, 18, 50),
    CellString("QXStringEdit3", "Objednatel.Jmeno", 250, 18, 130),
    CellLabel("Příjmení:"_cz, 390, 18, 60),
    CellString("QXStringEdit5", "Objednatel.Prijmeni", 455, 18, 180),
    CellLabel("Společnost:"_cz, 8, 42, 110),
    CellString("QXStringEdit11", "Objednatel.Spolecnost", 125, 42, 510),
    CellLabel("Ulice:", 8, 66, 110),
    CellString("QXStringEdit4", "Objednatel.Ulice", 125, 66, 255, Keep<&TitleWin::QXStringEdit4>),
    CellLabel("č. p.:"_cz, 390, 66, 40),
    CellString("QXStringEdit17", "Objednatel.CP", 430, 66, 70, Keep<&TitleWin::QXStringEdit17>),
    CellLabel("č. o.:"_cz, 510, 66, 40),
    CellString("QXStringEdit18", "Objednatel.CO", 555, 66, 80, Keep<&TitleWin::QXStringEdit18>),
    CellLabel("Obec:", 8, 90, 110),
    CellString("QXStringEdit19", "Objednatel.Mesto", 125, 90, 255, Keep<&TitleWin::QXStringEdit19>),
    CellLabel("PSČ:"_cz, 390, 90, 40),
    CellString("QXStringEdit20", "Objednatel.PSC", 430, 90, 70, Keep<&TitleWin::QXStringEdit20>),
    CellLabel("IČ:"_cz, 8, 114, 110),
    CellString("QXStringEdit12", "Objednatel.ICO", 125, 114, 120),
    CellLabel("DIČ:"_cz, 255, 114, 40),
    CellString("QXStringEdit14", "Objednatel.DIC", 300, 114, 120),
    CellLabel("Telefon:", 8, 138, 110),
    CellString("QXStringEdit15", "Objednatel.Telefon", 125, 138, 120),
    CellLabel("Fax:", 255, 138, 40),
    CellString("QXStringEdit21", "Objednatel.Fax", 300, 138, 120),
    CellLabel("E-mail:", 430, 138, 50),
    CellString("QXStringEdit22", "Objednatel.Email", 485, 138, 150),
    CellLabel("Číslo objednávky:"_cz, 8, 162, 110),
    CellString("QXStringEdit6", "Cislo objednavky", 125, 162, 120, Keep<&TitleWin::QXStringEdit6>),
    CellLabel("Datum objednávky:"_cz, 255, 162, 115),
    CellString("QXStringEdit8", "Datum objednavky", 375, 162, 100, Keep<&TitleWin::QXStringEdit8>),
    CellButton("QXButton2", "Banka", 660, 18, 90, 24, Keep<&TitleWin::QXButton2>),
};

const std::vector<TCellDef> kPhotoCells = {
    CellLabel("Fotografie 1 (Přední pohled)"_cz, 8, 8, 300),
    CellImage("QXImage1", "Titulní obrázek"_cz, 8, 30, 368, 162, Keep<&TitleWin::QXImage1>),
    CellLabel("Fotografie 2 (Zadní pohled)"_cz, 388, 8, 300),
    CellImage("QXImage2", "Titulní obrázek 2"_cz, 388, 30, 368, 162, Keep<&TitleWin::QXImage2>),
};

const std::vector<TCellDef> kRegistrationCells = {
    CellAnswers("QXGroupBox2", "Multi LV", "Nemovitosti jsou zapsány:"_cz, kRegistrations, 8, 6, 300,
                Keep<&TitleWin::QXGroupBox2>),
};

const std::vector<TCellDef> kPartsCells = {
    CellAnswers("QXGroupBox1", "Druh casti", "Části odhadu:"_cz, kPartKinds, 8, 6, 300, Keep<&TitleWin::QXGroupBox1>),
};

// The loan number, the price and the yield check box are kept because UpdateFrame shows them only
// in the internal variant. The XML button has no text here, as ShowXmlCaption sets it according to
// the state of the document.
const std::vector<TCellDef> kContactCells = {
    CellLabel("Titul:", 8, 18, 110),
    CellString("QXStringEdit23", "Kontakt.Titul pred", 125, 18, 60),
    CellLabel("Jméno:"_cz, 195, 18, 50),
    CellString("QXStringEdit24", "Kontakt.Jmeno", 250, 18, 130),
    CellLabel("Příjmení:"_cz, 390, 18, 60),
    CellString("QXStringEdit25", "Kontakt.Prijmeni", 455, 18, 180),
    CellLabel("Telefon:", 8, 42, 110),
    CellString("QXStringEdit26", "Kontakt.Telefon", 125, 42, 120),
    CellLabel("Fax:", 255, 42, 40),
    CellString("QXStringEdit27", "Kontakt.Fax", 300, 42, 120),
    CellLabel("E-mail:", 430, 42, 50),
    CellString("QXStringEdit28", "Kontakt.Email", 485, 42, 150),
    CellLabel("Číslo úvěru:"_cz, 8, 66, 110, Keep<&TitleWin::LoanNumberLabel>),
    CellString("QXStringEdit9", "Cislo uveru", 125, 66, 120, Keep<&TitleWin::QXStringEdit9>),
    CellLabel("Cena odhadu:", 255, 66, 90, Keep<&TitleWin::PriceLabel>),
    CellDouble("QXDoubleEdit1", "Cena odhadu", 350, 66, 120, 0, Keep<&TitleWin::QXDoubleEdit1>),
    CellLabel("Kč"_cz, 475, 66, 30, Keep<&TitleWin::PriceUnitLabel>),
    CellCheck("QXCheckBox2", "Required vynos", "Vyžadována výnosová metoda"_cz, 125, 92, 300, Keep<&TitleWin::QXCheckBox2>),
    CellButton("ReadFromXMLButton", nullptr, 125, 120, 420, 26, Keep<&TitleWin::ReadFromXMLButton>),
};

}  // namespace

// Builds the groups from top to bottom first and connects the handlers afterwards, since the
// members they are hung on are filled by BuildCells. Handlers look up the document at the time of
// the call, so nothing here needs a loaded document.
TFBQTitulniStranaFrame::TFBQTitulniStranaFrame(QWidget *owner) : TQXFrame(owner)
{
    setObjectName(QStringLiteral("FBQTitulniStranaFrame"));
    resize(780, kDesignHeight);

    HeaderGroup = Group(this, "", 8, 4, 764, 120);
    Image1 = new QLabel(HeaderGroup);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(600, 14, 156, 60);
    Image1->setScaledContents(true);
    Shape1 = new TQXShape(HeaderGroup);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(600, 80, 156, 6);
    // Group 1 is the one MetodikaSelectionChangeData recolours.
    Shape1->SetGroup(1);
    BuildCells(this, HeaderGroup, kHeaderCells);
    PurposeGroup = Group(this, "", 8, 128, 764, 178);
    BuildCells(this, PurposeGroup, kPurposeCells);
    QXPopupMenu1 = new TQXPopupMenu(this);
    QXPopupMenu1->setObjectName(QStringLiteral("QXPopupMenu1"));
    // The entries start without text because the first one depends on the methodology; the "..."
    // button sets all three each time it opens the menu. The captured number is the index
    // UcelPopupClick uses.
    for (int entry = 0; entry < 3; ++entry)
        QXPopupMenu1->addAction(QString(), this, [this, entry] { UcelPopupClick(entry); });
    ClientGroup = Group(this, "Objednatel", 8, 310, 764, 200);
    BuildCells(this, ClientGroup, kClientCells);
    PhotoGroup = Group(this, "", 8, 514, 764, 200);
    BuildCells(this, PhotoGroup, kPhotoCells);
    RegistrationGroup = Group(this, "", 8, 718, 764, 84);
    BuildCells(this, RegistrationGroup, kRegistrationCells);
    // parts, directly below the registration group while shown
    PartsGroup = Group(this, "", 8, 806, 764, 196);
    BuildCells(this, PartsGroup, kPartsCells);
    QXDataSeq2 = new TQXDataSeq(PartsGroup);
    QXDataSeq2->setObjectName(QStringLiteral("QXDataSeq2"));
    QXDataSeq2->LastLineText = "Vložte další část posudku ..."_cz;
    QXDataSeq2->setGeometry(316, 12, 440, 176);
    // Starts at the same height as the parts group; QXSelection1ChangeData moves it below the
    // parts when they are shown.
    ContactGroup = Group(this, "Vystavitel kontaktního listu"_cz, 8, 806, 764, 170);
    BuildCells(this, ContactGroup, kContactCells);
    // the suggestions offer the addresses of the bank's departments that take valuations
    dynamic_cast<TQXStringEdit *>(ContactGroup->findChild<QWidget *>(QStringLiteral("QXStringEdit28")))->ContextName =
        "BQ Email";

    // the handlers
    QXSelection1->OnSetParams = [](TQXSelection *s) { s->SetParams(GetBQPropertyTypeSelItems(IsInternalVariantActive())); };
    // The choices depend on the property type, read when this runs. The list therefore has to be
    // refilled after each change of type, which QXSelection1ChangeData does. Without a document
    // type 0 is used.
    QXSelection2->OnSetParams = [this](TQXSelection *s) {
        TQXDataObject *d = GetData();
        s->SetParams(GetBQConstructionStateSelItems(d ? d->GetWord("Typ nemovitosti") : 0));
    };
    MetodikaSelection->OnSetParams = [](TQXSelection *s) { s->SetParams(GetMetodikaSelItems()); };
    QXSelection4->OnSetParams = [](TQXSelection *s) { s->SetParams(GetBQResultFormSelItems()); };
    // Called by hand once, so that the lists have their entries before a value is loaded into
    // them.
    for (TQXSelection *s : {QXSelection1, QXSelection2, MetodikaSelection, QXSelection4})
        s->OnSetParams(s);
    // One handler serves both selections: it passes on neither the sender nor the value, because
    // the page rule works from the review.
    const auto typeChanged = [this](TQXSelection *, int64_t, bool fromLoad) { QXSelection1ChangeData(fromLoad); };
    QXSelection1->OnChangeData = typeChanged;
    QXSelection2->OnChangeData = typeChanged;
    MetodikaSelection->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
        MetodikaSelectionChangeData(value, fromLoad);
    };
    // The load flag is dropped on purpose of the state: a loaded tick must also lock the
    // completion date.
    QXCheckBox4->OnChangeData = [this](TQXCheckBox *, bool value, bool) { QXCheckBox4ChangeData(value); };
    QXStringEdit13->OnChangeData = [this](TQXStringEdit *, const TQXString &, bool fromLoad) {
        QXStringEdit13ChangeData(fromLoad);
    };
    ValidateDate(QXStringEdit13, 0);
    ValidateDate(QXStringEdit8, 0);
    // The completion date is checked with 14 days ahead, the valuation and order dates with 0.
    ValidateDate(QXStringEdit7, 14);
    // The number is checked against the property type and the valuation date stored in the
    // document. Without a document the message stays empty and the value is accepted.
    QXStringEdit16->OnValidate = [this](TQXStringEdit *, const TQXString &value, TQXString &message, bool &result) {
        TQXDataObject *d = GetData();
        message = d ? ValidateBQEstimateNumber(value, d->GetWord("Typ nemovitosti"), d->GetString("Datum započtení"_cz))
                    : TQXString();
        result = message.IsEmpty();
    };
    QXStringEdit19->OnChangeData = [this](TQXStringEdit *, const TQXString &, bool fromLoad) {
        QXStringEdit19ChangeData(fromLoad);
    };
    QXButton1->OnClick = [this](TQXButton *) {
        TQXDataObject *d = GetData();
        // The actions come in the order they were added, so indexes 0 to 2 match the entries of
        // UcelPopupClick; the texts here and there must be kept in the same order.
        const QList<QAction *> actions = QXPopupMenu1->actions();
        actions[0]->setText(ToQString(GetBQPurposeText(d ? static_cast<int32_t>(d->GetDword("Metodika")) : 256)));
        actions[1]->setText(ToQString("Přecenění zajištění úvěru"_cz));
        actions[2]->setText(ToQString("Jiné"_cz));
        QXPopupMenu1->popup(QXButton1->mapToGlobal(QPoint(QXButton1->width(), 0)));
    };
    QXButton2->OnClick = [this](TQXButton *) { QXButton2Click(); };
    ReadFromXMLButton->OnClick = [this](TQXButton *) { ReadFromXMLButtonClick(); };
    QXGroupBox1->OnChangeData = [this](TQXGroupBox *, int64_t value, bool) { QXGroupBox1ChangeData(value); };
    QXGroupBox2->OnChangeData = [this](TQXGroupBox *, int64_t, bool) { QXGroupBox2ChangeData(); };
    for (TQXImage *image : {QXImage1, QXImage2}) {
        image->OnConvert = [](QImage &picture, TQXString &newName, TQXImage *) { ConvertToJpegPicture(picture, newName); };
        image->OnGetPictureMatrix = [](TQXImage *, int32_t &dpi) {
            // The resolution is read from the program options at each request, so a changed option
            // applies without rebuilding the page; 150 is used when the group is not there.
            TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
            dpi = program ? program->GetWord("DPI") : 150;
        };
        // The picture editor is reached through a slot in the shell registry; while the slot holds
        // null, the request does nothing.
        image->OnImageEdit = [](TQXImage *sender) {
            if (bool (*edit)(TQXImage &) = *ShellRegistry().EditPicture)
                edit(*sender);
        };
    }

    // Attaches the review's own list of parts, or null when there is no document.
    // QXGroupBox1ChangeData also calls this handler by hand.
    QXDataSeq2->OnAttachData = [this](TQXDataSeq *seq) {
        TQXReview *review = Review();
        seq->AttachedData(review ? &review->Parts : nullptr, review ? &review->Data : nullptr, review);
    };
    // The columns follow the stored kind of parts, and UpdatePart passes the same item to
    // MakeBQPartLine. Both must use the same kind, or texts would land under the wrong captions.
    QXDataSeq2->OnSetColumns = [this](TQXDataSeq *seq, void *) {
        TQXDataObject *d = GetData();
        // a negative width sizes the column to the list (the stretching columns)
        for (const TBQPartColumn &c : GetBQPartColumns(d ? d->GetByte("Druh casti") : 0))
            seq->AddColumn(TQXString(c.Caption), c.Width < 0 ? 120 : c.Width, c.AutoSize);
    };
    QXDataSeq2->OnFillItems = [this](TQXDataSeq *seq, TQXList *list, void *) { FillParts(seq, list); };
    QXDataSeq2->OnUpdateItem = [this](TQXDataSeq *seq, QTreeWidgetItem *row, void *) { UpdatePart(seq, row); };
    // A source that is a part is copied; otherwise a new part is made for the review. With
    // neither, the result is left untouched.
    QXDataSeq2->OnCreateItem = [this](TQXDataSeq *, TQXList *, TQXBasic *source, TQXBasic *&made) {
        if (auto *part = dynamic_cast<TQXPart *>(source))
            made = new TQXPart(*part);
        else if (TQXReview *review = Review())
            made = new TQXPart(review);
    };
    QXDataSeq2->OnCreateInterface = [this](TQXDataSeq *seq, TQXBasic *element) {
        auto *part = dynamic_cast<TQXPart *>(element);
        TQXDataObject *d = GetData();
        if (part == nullptr || d == nullptr)
            return;
        QTreeWidgetItem *line = nullptr;
        // Finds the row that shows this element, so the editor gets both the part and its line.
        // The search stops at the first match, and line stays null when no row shows the element.
        for (int i = 0; i < seq->topLevelItemCount() && line == nullptr; ++i)
            if (seq->RowElement(seq->topLevelItem(i)) == element)
                line = seq->topLevelItem(i);
        EditBQPart(window(), *part, d->GetByte("Druh casti") == 2, seq, line);
    };
}

// Looked up on each call instead of being kept, as the result depends on where the frame hangs;
// callers must check for null.
TQXReview *TFBQTitulniStranaFrame::Review() const { return FrameOwnerReview(this); }

// Sets what depends on the options and the program variant rather than on a field: both arguments
// are unused. It must run after the frame has its parent, because the document is found through
// it.
void TFBQTitulniStranaFrame::UpdateFrame(int32_t, int32_t)
{
    // The second address of the valuer is offered only when its options group exists and is
    // enabled.
    TQXDataObject *user2 = GetOptionsGroup(OG_USER2);
    QXCheckBox1->setVisible(user2 != nullptr && user2->GetBool("Enable"));
    const bool internal = IsInternalVariantActive();
    for (QWidget *w : std::initializer_list<QWidget *>{LoanNumberLabel, QXStringEdit9, PriceLabel, QXDoubleEdit1,
                                                       PriceUnitLabel, QXCheckBox2})
        w->setVisible(internal);
    TQXDataObject *d = GetData();
    ShowXmlCaption();
    // The handler is called directly, so the list of parts matches the stored kind even if the
    // radio group reports no change.
    QXGroupBox1ChangeData(d ? d->GetByte("Druh casti") : 0);
}

// The caption follows the IsXMLLoaded flag, which also decides what a click does, so this has to
// be called after every change of the flag.
void TFBQTitulniStranaFrame::ShowXmlCaption()
{
    TQXDataObject *d = GetData();
    ReadFromXMLButton->setText(ToQString(d && d->GetBool("IsXMLLoaded")
                                             ? "Smazat identifikaci nemovitosti načtenou z XML souboru"_cz
                                             : "Načíst Identifikaci nemovitosti z XML souboru"_cz));
}

QString TFBQTitulniStranaFrame::ChooseXmlFile(QWidget *parent)
{
    TFileRequest request;
    request.Title = ToQString("Otevřít zaslaný *.xml soubor"_cz);
    request.Filter = ToQString("XML soubory (*.XML *.xml *.XSL *.xsl);;Všechny soubory (*)"_cz);
    // A cancelled dialog gives an empty string, which the caller takes as nothing to do.
    return Dialogs().ChooseFile(parent, request) ? request.Chosen : QString();
}

namespace {

// The wait window of the identification import; none where the program shows none (tests).
std::unique_ptr<TQXBusyNotice> TitleImportNotice()
{
    return TQXDocument::BusyNotice ? TQXDocument::BusyNotice("Probíhá načítání a ověřování dat ..."_cz) : nullptr;
}

}  // namespace

// The button has two roles, chosen by the IsXMLLoaded flag: releasing the imported data or
// importing a file. On import every check and question comes before ImportBQIdentification, so
// each early return leaves the document as it was.
void TFBQTitulniStranaFrame::ReadFromXMLButtonClick()
{
    TQXReview *review = Review();
    TQXDataObject *d = GetData();
    if (review == nullptr || d == nullptr)
        return;
    // With the flag set, a click only releases the data and ends; choosing another file takes a
    // second click.
    if (d->GetBool("IsXMLLoaded")) {
        // released: the sheets stay and become editable
        d->SetBool("IsXMLLoaded", false);
        ShowXmlCaption();
        CallHook(&TQXConfig::DataChangedHook, this);
        return;
    }
    const QString file = ChooseXmlFile(this);
    if (file.isEmpty())
        return;
    // toStdString gives UTF-8, so both the existence check and the reader get the path in that
    // encoding.
    const std::string path = file.toStdString();
    if (!FileExist(path.c_str())) {
        QXMessageBox("Zadaný soubor neexistuje!"_cz, "Chyba!", MB_OK | MB_ICONWARNING);
        return;
    }
    // the file is read and checked before anything of the document goes; the wait window is
    // not left over a message box
    TBQIdentification identification;
    TQXString message;
    {
        const std::unique_ptr<TQXBusyNotice> notice = TitleImportNotice();
        message = ReadBQIdentificationFile(path, identification);
    }
    if (!message.IsEmpty()) {
        QXMessageBox(message, "Chyba!", MB_OK | MB_ICONWARNING);
        return;
    }
    // The question is asked only when the sheets hold data, as the second operand is not evaluated
    // otherwise. Any answer but OK ends the import.
    if (BQSheetsHoldData(*review) &&
        QXMessageBox("Seznam LV není prázdný. Při načtení dat bude seznam smazán."_cz, "Upozornění!"_cz,
                     MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    {
        const std::unique_ptr<TQXBusyNotice> notice = TitleImportNotice();
        ImportBQIdentification(*review, identification);
    }
    ShowXmlCaption();
    // The import works on the review behind the controls, so the registration answer is reloaded
    // and the identification mode worked out again before the change is announced.
    QXGroupBox2->ReloadValue();
    QXGroupBox2ChangeData();
    CallHook(&TQXConfig::DataChangedHook, this);
}

void TFBQTitulniStranaFrame::RebuildDocumentPages()
{
    FrameRebuildPages(this);
}

// Compares the item name of every string edit on the page, so all edits bound to the same item are
// refreshed. Other kinds of controls are not searched.
void TFBQTitulniStranaFrame::ReloadItem(const char *item)
{
    for (TQXWinControl *control : findChildren<TQXStringEdit *>())
        if (control->Reference == item)
            control->ReloadValue();
}

// Applies the page rule to the visible controls, the position of the contact group and the page
// height. It does so on load as well; only the rebuild of the document's pages is kept for changes
// by the user.
void TFBQTitulniStranaFrame::QXSelection1ChangeData(bool fromLoad)
{
    TQXReview *review = Review();
    if (review == nullptr)
        return;
    const TBQPageSet set = ApplyBQPageRule(review);
    ResultFormLabel->setVisible(set.ShowResultForm);
    QXSelection4->setVisible(set.ShowResultForm);
    StateLabel->setEnabled(set.EnableConstructionState);
    QXSelection2->setEnabled(set.EnableConstructionState);
    PartsGroup->setVisible(set.ShowParts);
    // the contact sheet moves below the parts while they are shown
    ContactGroup->move(ContactGroup->x(), set.ShowParts ? PartsGroup->geometry().bottom() + 4 : PartsGroup->y());
    // QRect::bottom is top + height - 1. With parts shown, their bottom is 806 + 196 - 1 = 1001,
    // the contact group moves to 1005 and ends at 1174, so the page becomes 1182 high. Without
    // them it ends at 975 and the minimum of 1010 applies.
    resize(width(), std::max(kDesignHeight, ContactGroup->geometry().bottom() + 8));
    // the scroll box's client grows with the page
    if (QWidget *client = parentWidget(); client && client->height() < height())
        client->resize(client->width(), height());
    // The choices are refilled for the new type first; only then can the stored construction state
    // be shown against the right list.
    QXSelection2->OnSetParams(QXSelection2);
    QXSelection2->ReloadValue();
    if (!fromLoad)
        RebuildDocumentPages();
}

// Changes the logo and the colour band on load too, while the pages are rebuilt only after a
// change by the user.
void TFBQTitulniStranaFrame::MetodikaSelectionChangeData(int64_t value, bool fromLoad)
{
    if (!fromLoad)
        RebuildDocumentPages();
    // a missing logo leaves the place empty
    QPixmap logo;
    logo.load(ToQString(GetExeDir() + TQXString(GetBQLogoFile(static_cast<int32_t>(value)))));
    Image1->setPixmap(logo);
    // every brand draws its band in the same red
    constexpr uint32_t kBrandRed = 0x251CEE;
    // The red part is the lowest byte: EE red, 1C green, 25 blue. The colours are set for shape
    // group 1, which Shape1 joined in the constructor.
    TQXShape::ChangePenColor(1, kBrandRed);
    TQXShape::ChangeBrushColor(1, kBrandRed);
}

// While ticked, the completion date is locked and takes the valuation date. Clearing the tick only
// unlocks the edit: the copied date stays as a starting value.
void TFBQTitulniStranaFrame::QXCheckBox4ChangeData(bool value)
{
    QXStringEdit7->setEnabled(!value);
    TQXDataObject *d = GetData();
    if (value && d) {
        d->SetString("Datum vyhotovení"_cz, d->GetString("Datum započtení"_cz));
        QXStringEdit7->ReloadValue();
    }
}

void TFBQTitulniStranaFrame::QXStringEdit13ChangeData(bool fromLoad)
{
    TQXDataObject *d = GetData();
    // The copy is made on load as well, so the two dates agree whenever the tick is stored.
    if (d && d->GetBool("Datum vyhotovení dtto"_cz)) {
        d->SetString("Datum vyhotovení"_cz, d->GetString("Datum započtení"_cz));
        QXStringEdit7->ReloadValue();
    }
    // After a change by the user, the tick's own handler also brings the locked state of the
    // completion date in line with the stored flag.
    if (!fromLoad && d)
        QXCheckBox4ChangeData(d->GetBool("Datum vyhotovení dtto"_cz));
}

// Looks up the post code for the municipality that was entered. When the lookup needs a decision,
// it calls pick, which shows the places in a list window.
void TFBQTitulniStranaFrame::QXStringEdit19ChangeData(bool fromLoad)
{
    TQXReview *review = Review();
    TQXDataObject *d = GetData();
    // A load must not replace a stored post code by one from the lexicon.
    if (fromLoad || review == nullptr || review->Lexicon == nullptr || d == nullptr)
        return;
    TQXString postCode;
    const auto pick = [this](const std::vector<TLexikonPlace> &places) {
        TFObce list(window());
        list.FillList(places);
        const int result = Dialogs().RunModal(list);
        // The window returns a chosen row as 10000 + index, which keeps it apart from ordinary
        // dialog results: 10003 gives index 3, and anything below 10000 gives -1 for no choice.
        return result < 10000 ? -1 : result - 10000;
    };
    // When the lookup gives no result, the post code already in the document stays.
    if (!LookupBQPostCode(*review->Lexicon, d->GetString("Objednatel.Mesto"), pick, postCode))
        return;
    d->SetString("Objednatel.PSC", postCode);
    QXStringEdit20->ReloadValue();
}

void TFBQTitulniStranaFrame::QXButton2Click()
{
    if (TQXDataObject *d = GetData()) {
        SetBankAsClient(*d);
        // The client's items are written behind the edits, so all edits of the group are reloaded,
        // including those without a member of their own.
        for (TQXStringEdit *edit : ClientGroup->findChildren<TQXStringEdit *>())
            edit->ReloadValue();
        // the head office is the bank's own data: say why only the name was filled in
        if (!UstrediCodeList()->Code)
            QXMessageBox(TQXString("Adresa ústředí banky není vyplněna: doplní ji správce banky do souboru „"_cz) +
                             kBankCodeListFile + TQXString("“ v datové složce programu (seznam „ustredi“)."_cz),
                         "Upozornění"_cz, MB_OK | MB_ICONINFORMATION);
    }
}

// entry is the index of the menu action, 0 to 2. The first text is worked out again from the
// stored methodology and not taken from the menu, so it must come from the same function as the
// menu's text.
void TFBQTitulniStranaFrame::UcelPopupClick(int entry)
{
    TQXDataObject *d = GetData();
    if (d == nullptr)
        return;
    const char *texts[] = {GetBQPurposeText(static_cast<int32_t>(d->GetDword("Metodika"))),
                           "Přecenění zajištění úvěru"_cz, "Jiné"_cz};
    d->SetString("Ucel oceneni", TQXString(texts[entry]));
    QXStringEdit1->ReloadValue();
}

// Kind 0 hides the list. For the others the list is attached again; its column handler reads the
// kind from the document and not from value, so the item must already hold the new kind when this
// runs.
void TFBQTitulniStranaFrame::QXGroupBox1ChangeData(int64_t value)
{
    QXDataSeq2->setVisible(value != 0);
    // the columns depend on the kind
    if (value != 0)
        QXDataSeq2->OnAttachData(QXDataSeq2);
    PartsGroup->update();
}

// Takes the type and the registration answer from the document instead of from the radio group, so
// the XML import can call it after changing the data.
void TFBQTitulniStranaFrame::QXGroupBox2ChangeData()
{
    TQXReview *review = Review();
    if (review == nullptr)
        return;
    const uint32_t type = review->Data.GetWord("Typ nemovitosti");
    const int32_t multiLV = review->Data.GetByte("Multi LV");
    // The mode is worked out from the registration answer and two property groups, one determined
    // with the review and one from the type alone.
    review->SetInterfaceItemRange(130, multiLV,
                                  GetBQIdentificationMode(GetPropertyTypeGroup(review, type), multiLV,
                                                          GetPropertyTypeGroup(type)));
}

void TFBQTitulniStranaFrame::FillParts(TQXDataSeq *seq, TQXList *list)
{
    // A null list gives no rows. The row is added before it is filled, because UpdatePart takes
    // both the element and the position from it.
    for (uint16_t i = 0; list && i < list->GetSize(); ++i)
        UpdatePart(seq, seq->AddElementRow(list->GetItem(i)));
}

void TFBQTitulniStranaFrame::UpdatePart(TQXDataSeq *seq, QTreeWidgetItem *row)
{
    auto *part = dynamic_cast<TQXPart *>(seq->RowElement(row));
    TQXDataObject *d = GetData();
    if (part == nullptr || d == nullptr)
        return;
    // The line is made from the row's zero-based position, so the row must already be a top-level
    // item of this list; for any other row the index would be -1 and turn into a huge number in
    // the cast.
    const std::vector<TQXString> line =
        MakeBQPartLine(part->Data, static_cast<std::size_t>(seq->indexOfTopLevelItem(row)), d->GetByte("Druh casti"));
    for (std::size_t column = 0; column < line.size(); ++column)
        row->setText(static_cast<int>(column), ToQString(line[column]));
}

// Brings the stored property type in line with the active program variant before the frame is
// created, so the page starts with a type converted for the same variant that its selection list
// is filled for.
TQXComponent *CreateBQTitulniStranaPage(TQXComponent *owner, TQXComponent *parent)
{
    auto *parentWidget = dynamic_cast<QWidget *>(parent);
    if (TQXReview *review = FrameOwnerReview(parentWidget)) {
        const uint32_t type = review->Data.GetWord("Typ nemovitosti");
        review->Data.SetWord("Typ nemovitosti",
                             static_cast<uint16_t>(ConvertBQPropertyType(type, IsInternalVariantActive())));
    }
    auto *frame = CreateFrame<TFBQTitulniStranaFrame>(dynamic_cast<QWidget *>(owner));
    // The frame is built under the owner and then moved under its parent widget. This comes before
    // UpdateFrame, which looks for the document from the frame's place in the window.
    frame->setParent(parentWidget);
    frame->UpdateFrame(0, 0);
    return frame;
}
