/*
 * Edits one inspection protocol in a tabbed window and turns it into a text document, a PDF, an
 * e-mail or a bank package. Tables of cells describe three tabs; BuildCells creates their controls
 * and the constructor then attaches the behaviour. A user's change goes through a shared
 * calculation on the protocol's data object, after which the dependent controls reread it. The
 * output buttons look up the appraisal with Review(), and the document text comes from
 * ComposeBQProtocol. CreateBQProtocolWindow relies on the protocol being set as the next form's
 * data before it is called.
 */
#include "MBQProtokolyItem.h"

#include "Attachments.h"
#include "BankControls.h"
#include "CellTable.h"
#include "BankPackageCommand.h"
#include "Cp1250.h"
#include "ExportNames.h"
#include "MBQProtokolySubItem.h"
#include "MMainWindow.h"
#include "MMessage.h"
#include "MOtherFrame.h"
#include "MPrilohy.h"
#include "MailSend.h"
#include "Posudek.h"
#include "Protocols.h"
#include "QXAppStatus.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXConsistList.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDataSeq.h"
#include "QXDefs.h"
#include "QXDoubleEdit.h"
#include "QXFiles.h"
#include "QXGrid.h"
#include "QXGroupBox.h"
#include "QXImage.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXReporter.h"
#include "QXRichText.h"
#include "QXSelection.h"
#include "QXStringEdit.h"
#include "ReportCompose.h"
#include "ReportOutput.h"
#include "ReportStartup.h"
#include "ShellRegistry.h"
#include "SpzMailCommand.h"
#include "Streams.h"
#include "TextDocuments.h"
#include "FrameContext.h"
#include "WPDocument.h"
#include "WPRtfReader.h"
#include "volby.h"

#include <QLabel>
#include <QTreeWidgetItem>

#include <memory>

namespace {

// Text-store category of the page's rich texts.
constexpr uint16_t kProtocolTexts = 408;

// Index of the button column in QXSheet1, counted from zero. It has to match the place of "bsOpen"
// in ColControls, which is the fifth entry.
constexpr int kBuildingButtonColumn = 4;

TQXButton *Button(QWidget *parent, const char *name, const char *caption, int x, int y, int w)
{
    auto *b = new TQXButton(parent, ToQString(caption));
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, w, 26);
    return b;
}

using ProtocolWin = TFBQProtokolyItem;

// Two decimals throughout. The narrower percentage fields use it as well, with widths of 70 and 60
// in place of 130.
TCellDef CellMoney(const char *name, const char *item, int x, int y, TCellKeep keep, int width = 130)
{
    return CellDouble(name, item, x, y, width, 2, keep);
}

// The number after a radio's caption is the value stored for it, and the groups differ: "ne" is 2
// for the land register question but 0 for the contract check. Code that tests for "no" has to
// know which group it reads.
TCellDef CellYesNo(const char *name, const char *item, const char *caption, int x, int y, int width, int height,
                   std::vector<TCellRadio> radios, TCellKeep keep)
{
    return {.Kind = TCellKind::Radios, .Name = name, .Item = item, .Text = caption, .X = x, .Width = width,
            .Height = height, .Y = y, .Radios = std::move(radios), .Keep = keep};
}

// Keep puts the created control into the named member of the window. The constructor uses these
// members without a null check, so a cell that loses its Keep, or moves to a table built later,
// breaks the code that follows BuildCells.
const std::vector<TCellDef> kReportCells = {
    CellBold("Aktualizace hodnoty zajišťovacího prostředku (NHZP):"_cz, 8, 8, 480),
    CellLabel("Stav ke dni dohlídky"_cz, 270, 30, 140),
    CellLabel("Budoucí stav po dokončení"_cz, 424, 30, 170),
    CellLabel("Obvyklá cena hlavní stavby:"_cz, 8, 52, 230),
    CellMoney("BuildingEdit", "Obvyklá cena stavby"_cz, 270, 50, Keep<&ProtocolWin::BuildingEdit>),
    CellMoney("BuildingFutureEdit", "Obvyklá cena stavby B"_cz, 424, 50, Keep<&ProtocolWin::BuildingFutureEdit>),
    CellLabel("Obvyklá cena pozemku:"_cz, 8, 78, 230),
    CellMoney("LandEdit", "Obvyklá cena pozemku"_cz, 270, 76, Keep<&ProtocolWin::LandEdit>),
    CellMoney("LandFutureEdit", "Obvyklá cena pozemku B"_cz, 424, 76, Keep<&ProtocolWin::LandFutureEdit>),
    CellBold("Aktuální obvyklá cena nemovitosti:"_cz, 8, 104, 258),
    CellMoney("PriceEdit", "Obvyklá cena"_cz, 270, 102, Keep<&ProtocolWin::PriceEdit>),
    CellLabel("Kč"_cz, 404, 52, 18),
    CellLabel("Kč"_cz, 404, 78, 18),
    CellLabel("Kč"_cz, 404, 104, 18),
    CellLabel("Kč"_cz, 558, 52, 18),
    CellLabel("Kč"_cz, 558, 78, 18),
    CellLabel("Rozpočtové náklady celkem:"_cz, 8, 140, 230),
    CellMoney("CostsEdit", "Náklady"_cz, 270, 138, Keep<&ProtocolWin::CostsEdit>),
    CellLabel("Kč"_cz, 404, 140, 18),
    CellCheck("AutoBuiltUpBox", "IsAutoProstavěno"_cz,
              "Automaticky počítat prostavěnost na na základě  výpočtu rozestavěnosti"_cz, 8, 164, 560,
              Keep<&ProtocolWin::AutoBuiltUpBox>),
    CellLabel("Prostavěno:"_cz, 8, 192, 230),
    CellMoney("BuiltUpEdit", "Prostavěno"_cz, 270, 190, Keep<&ProtocolWin::BuiltUpEdit>),
    CellLabel("Kč"_cz, 404, 192, 18),

    CellLabel("Pořadové číslo zprávy:"_cz, 590, 10, 200),
    CellString("NumberEdit", "Číslo protokolu"_cz, 820, 8, 80, Keep<&ProtocolWin::NumberEdit>),
    CellLabel("Datum vyhotovení:"_cz, 590, 36, 200),
    CellString("DateEdit", "Datum vyhotovení P"_cz, 820, 34, 100, Keep<&ProtocolWin::DateEdit>),
    CellYesNo("RegisteredGroup", "Stavba zapsána v KN"_cz, "Stavba je již zapsána v KN:"_cz, 590, 60, 390, 46,
              {{"RegisteredYes", "ano", 1, 12, 20}, {"RegisteredNo", "ne", 2, 140, 20}}, Keep<&ProtocolWin::RegisteredGroup>),
    CellLabel("Typ zprávy o stavu výstavby:"_cz, 590, 114, 300),
    {.Kind = TCellKind::Selection, .Name = "ReportTypeSelection", .Item = "Typ zprávy"_cz, .X = 590, .Width = 390,
     .Y = 134, .AutoWidth = false, .Keep = Keep<&ProtocolWin::ReportTypeSelection>},
    CellLabel("Číslo smlouvy o stavebním monitoringu:"_cz, 590, 166, 300, Keep<&ProtocolWin::ContractCaption>),
    CellString("ContractEdit", "Číslo smlouvy"_cz, 590, 186, 200, Keep<&ProtocolWin::ContractEdit>),

    CellLabel("Foto č. 1"_cz, 8, 222, 150),
    CellImage("QXImage1", "Foto 1", 8, 240, 300, 210, Keep<&ProtocolWin::QXImage1>),
    CellLabel("Foto č. 2:"_cz, 320, 222, 150),
    CellImage("QXImage2", "Foto 2", 320, 240, 300, 210, Keep<&ProtocolWin::QXImage2>),
    CellLabel("Celkové zhodnocení stavby a závěrečné stanovisko:"_cz, 634, 222, 340),
    CellText("Zhodnoceni", 634, 240, 340, 210, Keep<&ProtocolWin::ConclusionText>),

    CellButton("QXButton1", "Prohlédnout/Upravit dohlídku"_cz, 8, 466, 300, 26, Keep<&ProtocolWin::QXButton1>),
    CellButton("QXButton3", "Převzít data z předcházející dohlídky"_cz, 320, 466, 300, 26, Keep<&ProtocolWin::QXButton3>),
    CellButton("QXButton4", "Odeslat dohlídku e-mailem"_cz, 8, 500, 300, 26, Keep<&ProtocolWin::QXButton4>),
    CellButton("QXButton6", "Vygenerovat dohlídku pro systém KRT"_cz, 320, 500, 300, 26, Keep<&ProtocolWin::QXButton6>),
};

// Each text under its caption.
const std::vector<TCellDef> kMonitoringCells = {
    CellLabel("Posouzení položkového rozpočtu stavby:"_cz, 8, 8, 470),
    CellText("Rozpocet", 8, 26, 470, 140, Keep<&ProtocolWin::BudgetText>),
    CellLabel("Kontrola plnění stavebních prací dle harmonogramu výstavby:"_cz, 8, 174, 470),
    CellText("Harmonogram", 8, 192, 470, 140, Keep<&ProtocolWin::ScheduleText>),
    CellLabel("Kontrola předložených faktur:"_cz, 8, 340, 470),
    CellText("Faktury", 8, 358, 470, 200, Keep<&ProtocolWin::InvoicesText>),
    CellYesNo("ContractCheckGroup", "Kontrola smlouvy", "Kontrola smlouvy o dílo:"_cz, 494, 8, 480, 46,
              {{"ContractCheckYes", "ano", 1, 12, 20}, {"ContractCheckNo", "ne", 0, 140, 20}},
              Keep<&ProtocolWin::ContractCheckGroup>),
    CellText("Smlouva", 494, 60, 480, 106, Keep<&ProtocolWin::ContractText>),
    CellLabel("Zjištěné vady/nedodělky a jiná rizika, návrh způsobu řešení:"_cz, 494, 174, 480),
    CellText("Vady", 494, 192, 480, 366, Keep<&ProtocolWin::DefectsText>),
};

// These cells share their tab with the construction headings and grid, which the constructor
// places from y 76 and 106. The tallest cell here ends at 4 + 64 = 68, so a taller one would run
// into the headings.
const std::vector<TCellDef> kConstructionCells = {
    CellYesNo("ProgressModeGroup", "Rozestavěnost typ"_cz, "Zadávat rozestavěnost:"_cz, 8, 4, 200, 64,
              {{"EstimatedButton", "Odhadem", 1, 10, 20}, {"ComputedButton", "Výpočtem:"_cz, 0, 10, 40}},
              Keep<&ProtocolWin::ProgressModeGroup>),
    CellLabel("Odhadnutá rozestavěnost:"_cz, 220, 14, 160, Keep<&ProtocolWin::ProgressCaption>),
    CellMoney("ProgressEdit", "Rozestavěnost"_cz, 380, 12, Keep<&ProtocolWin::ProgressEdit>, 70),
    CellLabel("%", 454, 14, 16),
    CellLabel("Bourací práce:"_cz, 220, 42, 100),
    CellString("DemolitionEdit", "Bourani popis", 320, 40, 380, Keep<&ProtocolWin::DemolitionEdit>),
    CellMoney("DemolitionDoneEdit", "Bourani dokonceno", 706, 40, Keep<&ProtocolWin::DemolitionDoneEdit>, 60),
    CellLabel("%", 770, 42, 16),
};

}  // namespace

// Builds the protocol's text by running the report templates over the program's, the appraisal's
// and the protocol's data, then reading the resulting RTF into out. False means the templates gave
// no stream; out has been cleared by then, so its former content is gone either way.
bool ComposeBQProtocol(TQXReporter &reporter, TQXReview &review, TQXDataObject &protocol, TWPDocument &out)
{
    out.Clear();
    SetBQSheetKindFlags(protocol.GetList("Prilohy.Podklady"));
    TQXDataObject *print = GetOptionsGroup(OG_PRINT);
    TQXDataObject *page = GetOptionsGroup(OG_PAGE);
    if (print)
        reporter.SetIdProfilu(print->GetInt32("Profil"));
    SetReporterSymbols(reporter, print);
    // The reporter receives a plain pointer to this object, so it has to stay alive until the
    // templates have been processed.
    const std::unique_ptr<TQXDataObject> prepared(review.PrepareData());
    // the protocol above the prepared data: their "Stavby" would hide its building list
    for (TQXDataObject *o : {static_cast<TQXDataObject *>(&review.Data), print, prepared.get(), &protocol})
        if (o)
            reporter.InsertDataObj(o);
    // A report type that is not recognised still prints, using the fallback template set below.
    TBQProtocolReportType type{};
    if (!GetBQProtocolReportType(protocol.GetByte("Typ zprávy"_cz), type))
        type.Template = "BQ Protokol SAO";
    // Written into the protocol's own data, and before the templates run, so that they can tell
    // whether the report has a building list.
    protocol.SetBool("IsSeznam", type.Buildings);
    std::unique_ptr<TMemoryStream> stream = reporter.ProcessTemplates(type.Template);
    if (!stream)
        return false;
    ReadRtf(stream->Memory(), static_cast<size_t>(stream->Size()), out);
    // the template's own header and footer stand; the options' serve one without them
    if (out.HeaderFooter.empty())
        ApplyReportHeaders(out, page);
    // The page settings apply in both cases, whether the header came from the template or from the
    // options.
    ApplyReportPage(out, page);
    return true;
}

// The order matters: the tabs exist before cells are built on them, and the cells before the
// callbacks that use their members are attached.
TFBQProtokolyItem::TFBQProtokolyItem()
{
    setObjectName(QStringLiteral("FBQProtokolyItem"));
    setWindowTitle(ToQString("Dohlídka nemovitosti"_cz));
    resize(1000, 640);

    PageControl1 = new TQXPageControl(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(4, 4, 992, 596);
    const auto tab = [this](const char *name, const char *caption) {
        auto *page = new QWidget();
        page->setObjectName(QString::fromLatin1(name));
        PageControl1->addTab(page, ToQString(caption));
        return page;
    };
    TabReport = tab("TabReport", "Zpráva o stavu stavby"_cz);
    TabMonitoring = tab("TabMonitoring", "Stavební monitoring"_cz);
    TabConstructions = tab("TabConstructions", "Rozestavěnost a popis konstrukcí"_cz);
    TabBuildings = tab("TabBuildings", "Seznam staveb");
    TabAttachments = tab("TabAttachments", "Přílohy"_cz);

    BuildCells(this, TabReport, kReportCells);
    // The price is the result of SumBQProtocolPrice and the progress calculation, so it is not
    // typed in.
    PriceEdit->setReadOnly(true);
    BuildCells(this, TabMonitoring, kMonitoringCells);
    BuildCells(this, TabConstructions, kConstructionCells);
    AddBQConstructionHeadings(TabConstructions, 8, 76);
    // The callback given to the grid recomputes the progress from the constructions and carries it
    // on to the prices.
    VSGrid1 = CreateBQConstructionGrid(this, TabConstructions, [this] { ComputeProgress(); });
    VSGrid1->setGeometry(8, 106, 970, 454);

    // ---- the building list ----
    QWidget *b = TabBuildings;
    QXButton5 = Button(b, "QXButton5", "Přenést údaje o stavbách z hlavního seznamu"_cz, 8, 8, 340);
    struct TBuildingColumn {
        const char *Caption;
        int Width;
    };
    const TBuildingColumn columns[] = {
        {"Název"_cz, 360}, {"Výměra"_cz, 120}, {"Jedn. cena", 140}, {"Rozestavěnost"_cz, 120}, {"", 190}};
    // The headings are laid out by adding up the column widths from the grid's left edge at 8:
    // they begin near 8, 368, 488, 628 and 748. The pattern controls below take the same widths,
    // so a width changed in the table moves both.
    int x = 8;
    for (const TBuildingColumn &col : columns) {
        BankLabel(b, col.Caption, x + 2, 42, col.Width - 4, true);
        x += col.Width;
    }
    // These controls serve as patterns for the grid's cells. The grid finds them by object name
    // through ColControls, so a renamed pattern has to be renamed there too.
    GridPattern<TQXStringEdit>(b, "bsNazev", "Nazev", columns[0].Width);
    GridPattern<TQXDoubleEdit>(b, "bsOP", "OP", columns[1].Width);
    GridPattern<TQXDoubleEdit>(b, "bsJC", "JC", columns[2].Width)->DecimalPlaces = 2;
    GridPattern<TQXDoubleEdit>(b, "bsRozestavenost", "Rozestavěnost"_cz, columns[3].Width)->DecimalPlaces = 2;
    auto *open = new TQXButton(b, ToQString("upravit rozestavěnost ..."_cz));
    open->setObjectName(QStringLiteral("bsOpen"));
    open->setGeometry(0, 0, columns[4].Width, 20);
    open->hide();
    QXSheet1 = new TQXGrid(b, "Stavby");
    QXSheet1->setObjectName(QStringLiteral("QXSheet1"));
    QXSheet1->ColControls = {QStringLiteral("bsNazev"), QStringLiteral("bsOP"), QStringLiteral("bsJC"),
                             QStringLiteral("bsRozestavenost"), QStringLiteral("bsOpen")};
    QXSheet1->setGeometry(8, 62, 970, 498);
    // Just the button column reacts; the other cells show values, and a building is edited in the
    // window that its button opens.
    QXSheet1->OnEnableCell = [](TQXGrid *, int32_t col, int32_t, eEnableCell &state) {
        state = col == kBuildingButtonColumn ? ecEnabled : ecDisabled;
    };
    QXSheet1->OnButtonClicked = [this](TQXGrid *, int32_t, int32_t row) { OpenBuilding(row); };

    // ---- attachments ----
    Prilohy = CreateFrame<TFPrilohy>(this);
    // The frame is created with the form as its owner and then moved onto the attachments tab.
    Prilohy->setParent(TabAttachments);
    Prilohy->setGeometry(0, 0, 984, 566);

    QXButton2 = Button(this, "QXButton2", "Ok", 886, 606, 110);

    // ---- behaviour ----
    for (TQXRichText *text : {ConclusionText, BudgetText, ContractText, ScheduleText, InvoicesText, DefectsText}) {
        // The reference of a text also becomes its object name and, in the default-text callback,
        // the key in the text store. Changing it in the cell table therefore changes all of these.
        text->setObjectName(ToQString(text->Reference));
        text->setProperty("Context", kProtocolTexts);
        text->OnSetDefaultText = [this](TQXRichText *rich) {
            if (TQXDataObject *d = GetData(); d && !rich->Reference.IsEmpty())
                SetTextStoreDefault(*d, rich->Reference.ToCharPtr(), kProtocolTexts);
        };
    }
    for (TQXImage *image : {QXImage1, QXImage2}) {
        image->OnConvert = [](QImage &picture, TQXString &newName, TQXImage *sender) {
            ConvertToJpegPicture(picture, newName);
            // Without the program options the image keeps the JPEG quality it already has.
            if (TQXDataObject *program = GetOptionsGroup(OG_PROGRAM))
                sender->JpegQuality = program->GetByte("Kvalita JPEG");
        };
        // edited as a copy in the private temp folder, removed in every case
        image->OnImageEdit = [](TQXImage *sender) {
            if (bool (*edit)(TQXImage &) = *ShellRegistry().EditPicture)
                edit(*sender);
        };
        image->OnGetPictureMatrix = [](TQXImage *, int32_t &dpi) {
            TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
            // A resolution of 150 is used when there are no program options.
            dpi = program ? program->GetWord("DPI") : 150;
        };
    }
    NumberEdit->OnValidate = [](TQXStringEdit *, const TQXString &value, TQXString &message, bool &result) {
        result = IsBQProtocolNumber(value);
        if (!result)
            message = kBQProtocolNumberMessage;
    };
    // The fromLoaded flag separates a value read from the data from one the user entered. Without
    // the test, merely showing a protocol would recalculate its stored prices.
    ProgressEdit->OnChangeData = [this](TQXDoubleEdit *, double value, bool fromLoaded) {
        if (!fromLoaded)
            ProgressChanged(value);
    };
    // The sum is refreshed for the present state of building and land. The two "B" fields for the
    // state after completion have no such handler, as PriceEdit shows the current price.
    for (TQXDoubleEdit *edit : {BuildingEdit, LandEdit})
        edit->OnChangeData = [this](TQXDoubleEdit *, double, bool fromLoaded) {
            if (TQXDataObject *d = GetData(); d && !fromLoaded) {
                SumBQProtocolPrice(*d);
                // GetData on a control rereads its value from the data object, while GetData on
                // the window returns the object itself. The calculation changes the data alone, so
                // the control has to be told.
                PriceEdit->GetData();
            }
        };
    CostsEdit->OnChangeData = [this](TQXDoubleEdit *, double, bool fromLoaded) {
        if (TQXDataObject *d = GetData(); d && !fromLoaded) {
            ApplyBQProtocolBuiltUp(*d);
            BuiltUpEdit->GetData();
        }
    };
    // The amount field is locked while the box is on, also for loaded values. The amount itself is
    // recalculated when the user switches the box on; switching it off keeps the last amount and
    // opens it for editing.
    AutoBuiltUpBox->OnChangeData = [this](TQXCheckBox *, bool on, bool fromLoaded) {
        BuiltUpEdit->setEnabled(!on);
        if (TQXDataObject *d = GetData(); d && on && !fromLoaded) {
            ApplyBQProtocolBuiltUp(*d);
            BuiltUpEdit->GetData();
        }
    };
    ReportTypeSelection->OnSetParams = [](TQXSelection *s) { s->SetParams(GetBQProtocolTypeSelItems()); };
    // Loaded values are not filtered out here, because the visible tabs have to follow the stored
    // type as well.
    ReportTypeSelection->OnChangeData = [this](TQXSelection *, int64_t value, bool) { ReportTypeChanged(value); };
    ContractCheckGroup->OnChangeData = [this](TQXGroupBox *, int64_t value, bool) { ContractText->setVisible(value == 1); };
    // Lets the user take the answer back, so the question can be left with neither radio chosen.
    RegisteredGroup->AllowUncheck = true;
    ProgressModeGroup->OnChangeData = [this](TQXGroupBox *, int64_t value, bool) { ProgressModeChanged(value); };

    QXButton1->OnClick = [this](TQXButton *) { QXButton1Click(); };
    QXButton2->OnClick = [this](TQXButton *) { QXButton2Click(); };
    QXButton3->OnClick = [this](TQXButton *) { QXButton3Click(); };
    QXButton4->OnClick = [this](TQXButton *) { QXButton4Click(); };
    QXButton5->OnClick = [this](TQXButton *) { QXButton5Click(); };
    QXButton6->OnClick = [this](TQXButton *) { QXButton6Click(); };
    OnClose = [this](TQXForm *, TCloseAction &) { FormClose(); };
}

TFBQProtokolyItem::~TFBQProtokolyItem() = default;

// The search compares object addresses, so it finds the appraisal whose list holds this very
// protocol, not one with equal content. The result can be null, and the output buttons stop in
// that case.
TQXReview *TFBQProtokolyItem::Review() const
{
    // the window it was opened from leads to the appraisal; else the open one that holds the protocol
    if (TQXReview *review = FrameOwnerReview(this))
        return review;
    for (int i = 0; QXCLBasedApplication && i < QXCLBasedApplication->GetDocumentCount(); ++i)
        if (auto *review = dynamic_cast<TQXReview *>(QXCLBasedApplication->Document(i))) {
            TQXList *protocols = review->Data.GetList("Protokoly");
            for (uint16_t p = 0; protocols && p < protocols->GetSize(); ++p)
                if (protocols->GetItem(p) == GetData())
                    return review;
        }
    return nullptr;
}

// Needs the protocol to be attached already, because both the attachments and the state of the
// controls are taken from it.
void TFBQProtokolyItem::BindAttachments()
{
    Prilohy->UpdateFrame(TFPrilohy::kProtocolAttachments, 0);
    ShowProtocolState();
}

// What the loaded values decide besides the controls' own contents.
void TFBQProtokolyItem::ShowProtocolState()
{
    TQXDataObject *d = GetData();
    if (d == nullptr)
        return;
    ReportTypeChanged(d->GetByte("Typ zprávy"_cz));
    ContractText->setVisible(d->GetByte("Kontrola smlouvy") == 1);
    BuiltUpEdit->setEnabled(!d->GetBool("IsAutoProstavěno"_cz));
    // The value 1 is that of EstimatedButton; anything else counts as computed. In that case the
    // percentage is locked, because it comes from the construction grid.
    const bool estimated = d->GetByte("Rozestavěnost typ"_cz) == 1;
    ProgressCaption->setText(ToQString(estimated ? "Odhadnutá rozestavěnost:"_cz : "Vypočtená rozestavěnost:"_cz));
    ProgressEdit->setEnabled(estimated);
    FillBQConstructionCells(VSGrid1);
}

// The row is deliberately not kept: refilling the list replaces its rows, and FormClose looks the
// current one up.
void TFBQProtokolyItem::SetListLine(TQXDataSeq *list, QTreeWidgetItem *)
{
    FList = list;
}

// Applies a new percentage to the protocol and rereads the three amounts that depend on it. A
// further amount changed by the calculation would need its control added here, or the window would
// go on showing the old one.
void TFBQProtokolyItem::ProgressChanged(double progress)
{
    TQXDataObject *d = GetData();
    if (d == nullptr)
        return;
    ApplyBQProtocolProgress(*d, progress);
    for (TQXDoubleEdit *edit : {BuildingEdit, PriceEdit, BuiltUpEdit})
        edit->GetData();
}

// Takes the percentage from the list of constructions, stores it and passes it on to the prices.
void TFBQProtokolyItem::ComputeProgress()
{
    TQXDataObject *d = GetData();
    if (d == nullptr)
        return;
    d->SetDouble("Rozestavěnost"_cz, ComputeBQProtocolProgress(d->GetList("Konstrukce")));
    ProgressEdit->GetData();
    // Called directly because rereading ProgressEdit counts as loading, and its change handler
    // ignores loaded values. Without this call the percentage would change but the prices would
    // not.
    ProgressChanged(d->GetDouble("Rozestavěnost"_cz));
}

// Shows the tabs and contract fields that belong to the report type. A negative or unknown value
// leaves them as they are. The sign is tested before the cast, since -1 would otherwise turn into
// type 255.
void TFBQProtokolyItem::ReportTypeChanged(int64_t value)
{
    TBQProtocolReportType type{};
    if (value < 0 || !GetBQProtocolReportType(static_cast<uint8_t>(value), type))
        return;
    PageControl1->setTabVisible(PageControl1->indexOf(TabConstructions), type.Constructions);
    PageControl1->setTabVisible(PageControl1->indexOf(TabBuildings), type.Buildings);
    PageControl1->setTabVisible(PageControl1->indexOf(TabMonitoring), type.Monitoring);
    ContractCaption->setVisible(type.Monitoring);
    ContractEdit->setVisible(type.Monitoring);
}

void TFBQProtokolyItem::ProgressModeChanged(int64_t mode)
{
    TQXDataObject *d = GetData();
    // the building list's protocols take their progress from the buildings
    if (d == nullptr || d->GetByte("Typ zprávy"_cz) > 1)
        return;
    const bool estimated = mode == 1;
    ProgressCaption->setText(ToQString(estimated ? "Odhadnutá rozestavěnost:"_cz : "Vypočtená rozestavěnost:"_cz));
    // Switching to the computed mode replaces the estimate at once. Switching back keeps the last
    // computed figure as the starting point for the estimate.
    if (!estimated)
        ComputeProgress();
    ProgressEdit->setEnabled(estimated);
    VSGrid1->GetData();
    FillBQConstructionCells(VSGrid1);
}

// The grid row is the index into "Stavby". The range is tested before the cast to 16 bits, where
// -1 would become 65535. A row with no building behind it opens nothing.
void TFBQProtokolyItem::OpenBuilding(int32_t row)
{
    TQXDataObject *d = GetData();
    TQXList *buildings = d ? d->GetList("Stavby") : nullptr;
    auto *building = buildings && row >= 0 && row < buildings->GetSize()
                         ? dynamic_cast<TQXDataObject *>(buildings->GetItem(static_cast<uint16_t>(row)))
                         : nullptr;
    if (building)
        OpenBQBuildingWindow(building, QXSheet1, d, this);
}

// Refreshes the protocol's line in the list, so that it shows what was changed in this window. If
// the list no longer holds the protocol, nothing is updated.
void TFBQProtokolyItem::FormClose()
{
    // the list may have been filled again since: the protocol's row, not the one remembered
    for (int i = 0; FList && i < FList->topLevelItemCount(); ++i)
        if (QTreeWidgetItem *row = FList->topLevelItem(i); dynamic_cast<TQXDataObject *>(FList->RowElement(row)) == GetData()) {
            FList->UpdateLine(row);
            return;
        }
}

// Returns false when the appraisal or protocol is missing, the text cannot be composed or the file
// cannot be written. Of these, the failed write is reported here, so callers simply stop.
bool TFBQProtokolyItem::ComposeProtocolPdf(TQXReview *review, const TQXString &fileName)
{
    TQXDataObject *d = GetData();
    if (review == nullptr || d == nullptr)
        return false;
    TWPDocument text;
    if (!ComposeBQProtocol(*BankReporter(), *review, *d, text))
        return false;
    TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
    // Without the program options the quality setting counts as 1.
    const int quality = PdfJpegQuality(program ? program->GetByte("Kvalita PDF") : 1, 75);
    TQXString error;
    if (!WriteReportPdf(text, QXToUtf8(fileName), quality, error)) {
        QXMessageBox(CannotWriteMessage(QXToUtf8(fileName)), TQXString("Chyba"), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

void TFBQProtokolyItem::QXButton1Click()
{
    TQXReview *review = Review();
    TQXDataObject *d = GetData();
    if (review == nullptr || d == nullptr)
        return;
    MessageWindow wait(TQXString("Probíhá sestavení protokolu ..."_cz), Qt::WaitCursor);
    // Takes over the field that is still being edited; otherwise the text would be composed from
    // its previous value.
    CommitActiveEdit(this);
    TWPDocument text;
    if (!ComposeBQProtocol(*BankReporter(), *review, *d, text) || FMainWindow == nullptr)
        return;
    auto *doc = new TQXTextDocument();
    // Remembered so that QXButton6Click can get from this text back to its appraisal when the text
    // is the active document.
    doc->SourceReview = review;
    doc->LoadFromRichText(text);
    auto *window = dynamic_cast<TTextEditorWindow *>(doc->CreateWindow());
    if (window == nullptr) {
        // No window has taken the document over at this point, so it is released here.
        delete doc;
        return;
    }
    window->SetReadOnly(false);
    wait.Hide();
    FMainWindow->ShowDocumentWindow(doc, window);
    window->SetCaption(review->GetWindowCaption());
}

void TFBQProtokolyItem::QXButton2Click() { CloseWindow(); }

void TFBQProtokolyItem::QXButton3Click()
{
    TQXDataObject *d = GetData();
    if (d && TakeOverPreviousBQProtocol(Review(), *d)) {
        // Attaching the same object again makes the controls read the values just taken over. The
        // visibility and locking that depend on them are then set by ShowProtocolState.
        SetDataObject(d, ExtraData);
        ShowProtocolState();
    }
}

// Sends the protocol to the bank as a PDF. The conditions are checked before any file is made: the
// appraisal must have a file name and the bank an address. A failure at any step ends the sending.
void TFBQProtokolyItem::QXButton4Click()
{
    TQXReview *review = Review();
    TQXDataObject *d = GetData();
    if (review == nullptr || d == nullptr)
        return;
    MessageWindow wait(TQXString("Probíhá sestavení dohlídky ..."_cz), Qt::WaitCursor);
    CommitActiveEdit(this);
    SetBQSheetKindFlags(d->GetList("Prilohy.Podklady"));
    if (!review->IsFileName()) {
        wait.Hide();
        QXMessageBox("Vytvoření dohlídky se nezdařilo, protože odhad není uložen."_cz, TQXString("Chyba"),
                     MB_OK | MB_ICONERROR);
        return;
    }
    const TQXString bank = BankMailAddressOrSay();
    if (bank.IsEmpty())
        return;
    const TQXString pdf =
        MakeProtocolExportFileName(review, d->GetString("Číslo protokolu"_cz), TQXString(), TQXString(".pdf"), true);
    if (!ComposeProtocolPdf(review, pdf))
        return;
    const TBankMail mail = MakeBankMail(*review, bank, " - Dohlídka - PDF soubor"_cz);
    const bool internal = UsesInternalMail();
    const int result = SendBankMail(mail, {pdf});
    // Hidden before the result is reported, so the waiting window does not stand beside the
    // message.
    wait.Hide();
    if (result != MAIL_OK)
        QXMessageBox(MailFailureMessage(result), TQXString("Chyba"), MB_OK | MB_ICONINFORMATION);
    else if (!internal)
        QXMessageBox(MailClientNotice(), TQXString("Upozornění"_cz), MB_OK | MB_ICONINFORMATION);
}

void TFBQProtokolyItem::QXButton5Click()
{
    TQXDataObject *d = GetData();
    if (d == nullptr)
        return;
    RebuildBQProtocolBuildings(Review(), *d);
    // The rebuild changes the list in the data; the grid shows it after rereading.
    QXSheet1->GetData();
}

// Makes the package for the KRT system. The appraisal is taken from the active document, either
// directly or through the source of an open text, and from Review() when that gives none.
void TFBQProtokolyItem::QXButton6Click()
{
    TQXDataObject *d = GetData();
    TQXDocument *active = QXCLBasedApplication ? QXCLBasedApplication->ActiveDocument() : nullptr;
    auto *review = dynamic_cast<TQXReview *>(active);
    if (auto *text = dynamic_cast<TQXTextDocument *>(active))
        review = text->SourceReview;
    if (review == nullptr)
        review = Review();
    if (review == nullptr || d == nullptr)
        return;
    TQXConsistList list;
    // The check fills the list with the missing items. It runs before any file name is proposed,
    // so an incomplete appraisal produces no package.
    if (!CheckBQInspection(*review, list)) {
        TQXString text("Posudek není úplný. Chybí vyplněny položky:"_cz);
        text += "\n\r";
        text += list.AsText();
        QXMessageBox(text, TQXString("Upozornění"_cz), MB_OK | MB_ICONQUESTION);
        return;
    }
    if (FMainWindow == nullptr)
        return;
    SetBQSheetKindFlags(d->GetList("Prilohy.Podklady"));
    const TQXString number = d->GetString("Číslo protokolu"_cz);
    const TQXString proposed = MakeProtocolExportFileName(review, number, TQXString(), TQXString(".zip"), true);
    // Without the folder options the package goes to the folder of the proposed file name.
    TQXDataObject *folders = GetOptionsGroup(OG_ADRESAR);
    // The PDF is not composed here: the command gets a function that writes it under the name the
    // command chooses, and false from it means there is no PDF.
    RunBankPackageCommand(*FMainWindow, review, d, folders ? folders->GetString("Adresar") : GetDir(proposed), proposed,
                          [this, review](const TQXString &pdf) { return ComposeProtocolPdf(review, pdf); });
}

// The protocol is not a parameter: TFBQProtokoly::OpenProtocol sets it as the next form's data,
// and the form picks it up on creation. Attachments are bound before the window is shown, so it
// appears with the right tabs and locked fields.
TQXForm *CreateBQProtocolWindow(TQXDataSeq *list, QTreeWidgetItem *line, uint8_t methodology, uint8_t propertyType)
{
    auto *window = CreateForm<TFBQProtokolyItem>();
    window->Setup(methodology, propertyType);
    window->BindAttachments();
    window->show();
    window->SetListLine(list, line);
    return window;
}
