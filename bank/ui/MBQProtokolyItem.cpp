#include "MBQProtokolyItem.h"

#include "Attachments.h"
#include "BankControls.h"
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

constexpr int kBuildingButtonColumn = 4;

TQXDoubleEdit *Money(QWidget *parent, const char *name, const char *item, int x, int y, int w = 130)
{
    auto *e = new TQXDoubleEdit(parent, item);
    e->setObjectName(QString::fromLatin1(name));
    e->DecimalPlaces = 2;
    e->setGeometry(x, y, w, 20);
    return e;
}

TQXStringEdit *Text(QWidget *parent, const char *name, const char *item, int x, int y, int w)
{
    auto *e = new TQXStringEdit(parent, item);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(x, y, w, 20);
    return e;
}

TQXRadioButton *Radio(TQXGroupBox *group, const char *name, const char *caption, int32_t index, int x, int y)
{
    auto *b = new TQXRadioButton(group, index);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(ToQString(caption));
    b->setGeometry(x, y, 120, 20);
    return b;
}

TQXButton *Button(QWidget *parent, const char *name, const char *caption, int x, int y, int w)
{
    auto *b = new TQXButton(parent, ToQString(caption));
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, w, 26);
    return b;
}

}  // namespace

bool ComposeBQProtocol(TQXReporter &reporter, TQXReview &review, TQXDataObject &protocol, TWPDocument &out)
{
    out.Clear();
    SetBQSheetKindFlags(protocol.GetList("Prilohy.Podklady"));
    TQXDataObject *print = GetOptionsGroup(OG_PRINT);
    TQXDataObject *page = GetOptionsGroup(OG_PAGE);
    if (print)
        reporter.SetIdProfilu(print->GetInt32("Profil"));
    SetReporterSymbols(reporter, print);
    const std::unique_ptr<TQXDataObject> prepared(review.PrepareData());
    // the protocol above the prepared data: their "Stavby" would hide its building list
    for (TQXDataObject *o : {static_cast<TQXDataObject *>(&review.Data), print, prepared.get(), &protocol})
        if (o)
            reporter.InsertDataObj(o);
    TBQProtocolReportType type{};
    if (!GetBQProtocolReportType(protocol.GetByte("Typ zprávy"_cz), type))
        type.Template = "BQ Protokol SAO";
    protocol.SetBool("IsSeznam", type.Buildings);
    std::unique_ptr<TMemoryStream> stream = reporter.ProcessTemplates(type.Template);
    if (!stream)
        return false;
    ReadRtf(stream->Memory(), static_cast<size_t>(stream->Size()), out);
    // the template's own header and footer stand; the options' serve one without them
    if (out.HeaderFooter.empty())
        ApplyReportHeaders(out, page);
    ApplyReportPage(out, page);
    return true;
}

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

    // ---- the report ----
    QWidget *r = TabReport;
    BankLabel(r, "Aktualizace hodnoty zajišťovacího prostředku (NHZP):"_cz, 8, 8, 480, true);
    BankLabel(r, "Stav ke dni dohlídky"_cz, 270, 30, 140);
    BankLabel(r, "Budoucí stav po dokončení"_cz, 424, 30, 170);
    BankLabel(r, "Obvyklá cena hlavní stavby:"_cz, 8, 52, 230);
    BuildingEdit = Money(r, "BuildingEdit", "Obvyklá cena stavby"_cz, 270, 50);
    BuildingFutureEdit = Money(r, "BuildingFutureEdit", "Obvyklá cena stavby B"_cz, 424, 50);
    BankLabel(r, "Obvyklá cena pozemku:"_cz, 8, 78, 230);
    LandEdit = Money(r, "LandEdit", "Obvyklá cena pozemku"_cz, 270, 76);
    LandFutureEdit = Money(r, "LandFutureEdit", "Obvyklá cena pozemku B"_cz, 424, 76);
    BankLabel(r, "Aktuální obvyklá cena nemovitosti:"_cz, 8, 104, 258, true);
    PriceEdit = Money(r, "PriceEdit", "Obvyklá cena"_cz, 270, 102);
    PriceEdit->setReadOnly(true);
    for (int y : {52, 78, 104})
        BankLabel(r, "Kč"_cz, 404, y, 18);
    for (int y : {52, 78})
        BankLabel(r, "Kč"_cz, 558, y, 18);
    BankLabel(r, "Rozpočtové náklady celkem:"_cz, 8, 140, 230);
    CostsEdit = Money(r, "CostsEdit", "Náklady"_cz, 270, 138);
    BankLabel(r, "Kč"_cz, 404, 140, 18);
    AutoBuiltUpBox = new TQXCheckBox(r, "IsAutoProstavěno"_cz);
    AutoBuiltUpBox->setObjectName(QStringLiteral("AutoBuiltUpBox"));
    AutoBuiltUpBox->setText(ToQString("Automaticky počítat prostavěnost na na základě  výpočtu rozestavěnosti"_cz));
    AutoBuiltUpBox->setGeometry(8, 164, 560, 20);
    BankLabel(r, "Prostavěno:"_cz, 8, 192, 230);
    BuiltUpEdit = Money(r, "BuiltUpEdit", "Prostavěno"_cz, 270, 190);
    BankLabel(r, "Kč"_cz, 404, 192, 18);

    BankLabel(r, "Pořadové číslo zprávy:"_cz, 590, 10, 200);
    NumberEdit = Text(r, "NumberEdit", "Číslo protokolu"_cz, 820, 8, 80);
    BankLabel(r, "Datum vyhotovení:"_cz, 590, 36, 200);
    DateEdit = Text(r, "DateEdit", "Datum vyhotovení P"_cz, 820, 34, 100);
    RegisteredGroup = new TQXGroupBox(r, "Stavba zapsána v KN"_cz);
    RegisteredGroup->setObjectName(QStringLiteral("RegisteredGroup"));
    RegisteredGroup->setTitle(ToQString("Stavba je již zapsána v KN:"_cz));
    RegisteredGroup->setGeometry(590, 60, 390, 46);
    Radio(RegisteredGroup, "RegisteredYes", "ano", 1, 12, 20);
    Radio(RegisteredGroup, "RegisteredNo", "ne", 2, 140, 20);
    BankLabel(r, "Typ zprávy o stavu výstavby:"_cz, 590, 114, 300);
    ReportTypeSelection = new TQXSelection(r, "Typ zprávy"_cz);
    ReportTypeSelection->setObjectName(QStringLiteral("ReportTypeSelection"));
    ReportTypeSelection->setGeometry(590, 134, 390, 20);
    ReportTypeSelection->AutoWidth = false;
    ContractCaption = BankLabel(r, "Číslo smlouvy o stavebním monitoringu:"_cz, 590, 166, 300);
    ContractEdit = Text(r, "ContractEdit", "Číslo smlouvy"_cz, 590, 186, 200);

    BankLabel(r, "Foto č. 1"_cz, 8, 222, 150);
    QXImage1 = new TQXImage(r, "Foto 1");
    QXImage1->setObjectName(QStringLiteral("QXImage1"));
    QXImage1->setGeometry(8, 240, 300, 210);
    BankLabel(r, "Foto č. 2:"_cz, 320, 222, 150);
    QXImage2 = new TQXImage(r, "Foto 2");
    QXImage2->setObjectName(QStringLiteral("QXImage2"));
    QXImage2->setGeometry(320, 240, 300, 210);
    BankLabel(r, "Celkové zhodnocení stavby a závěrečné stanovisko:"_cz, 634, 222, 340);
    ConclusionText = new TQXRichText(r, "Zhodnoceni");
    ConclusionText->setGeometry(634, 240, 340, 210);

    QXButton1 = Button(r, "QXButton1", "Prohlédnout/Upravit dohlídku"_cz, 8, 466, 300);
    QXButton3 = Button(r, "QXButton3", "Převzít data z předcházející dohlídky"_cz, 320, 466, 300);
    QXButton4 = Button(r, "QXButton4", "Odeslat dohlídku e-mailem"_cz, 8, 500, 300);
    QXButton6 = Button(r, "QXButton6", "Vygenerovat dohlídku pro systém KRT"_cz, 320, 500, 300);

    // ---- the monitoring ----
    QWidget *m = TabMonitoring;
    const auto monitoringText = [m](const char *caption, const char *item, int x, int y, int w, int h) {
        BankLabel(m, caption, x, y, w);
        auto *text = new TQXRichText(m, item);
        text->setGeometry(x, y + 18, w, h);
        return text;
    };
    BudgetText = monitoringText("Posouzení položkového rozpočtu stavby:"_cz, "Rozpocet", 8, 8, 470, 140);
    ScheduleText = monitoringText("Kontrola plnění stavebních prací dle harmonogramu výstavby:"_cz, "Harmonogram", 8,
                                  174, 470, 140);
    InvoicesText = monitoringText("Kontrola předložených faktur:"_cz, "Faktury", 8, 340, 470, 200);
    ContractCheckGroup = new TQXGroupBox(m, "Kontrola smlouvy");
    ContractCheckGroup->setObjectName(QStringLiteral("ContractCheckGroup"));
    ContractCheckGroup->setTitle(ToQString("Kontrola smlouvy o dílo:"_cz));
    ContractCheckGroup->setGeometry(494, 8, 480, 46);
    Radio(ContractCheckGroup, "ContractCheckYes", "ano", 1, 12, 20);
    Radio(ContractCheckGroup, "ContractCheckNo", "ne", 0, 140, 20);
    ContractText = new TQXRichText(m, "Smlouva");
    ContractText->setGeometry(494, 60, 480, 106);
    DefectsText = monitoringText("Zjištěné vady/nedodělky a jiná rizika, návrh způsobu řešení:"_cz, "Vady", 494, 174,
                                 480, 366);

    // ---- progress and constructions ----
    QWidget *c = TabConstructions;
    ProgressModeGroup = new TQXGroupBox(c, "Rozestavěnost typ"_cz);
    ProgressModeGroup->setObjectName(QStringLiteral("ProgressModeGroup"));
    ProgressModeGroup->setTitle(ToQString("Zadávat rozestavěnost:"_cz));
    ProgressModeGroup->setGeometry(8, 4, 200, 64);
    Radio(ProgressModeGroup, "EstimatedButton", "Odhadem", 1, 10, 20);
    Radio(ProgressModeGroup, "ComputedButton", "Výpočtem:"_cz, 0, 10, 40);
    ProgressCaption = BankLabel(c, "Odhadnutá rozestavěnost:"_cz, 220, 14, 160);
    ProgressEdit = Money(c, "ProgressEdit", "Rozestavěnost"_cz, 380, 12, 70);
    BankLabel(c, "%", 454, 14, 16);
    BankLabel(c, "Bourací práce:"_cz, 220, 42, 100);
    DemolitionEdit = Text(c, "DemolitionEdit", "Bourani popis", 320, 40, 380);
    DemolitionDoneEdit = Money(c, "DemolitionDoneEdit", "Bourani dokonceno", 706, 40, 60);
    BankLabel(c, "%", 770, 42, 16);
    AddBQConstructionHeadings(c, 8, 76);
    VSGrid1 = CreateBQConstructionGrid(this, c, [this] { ComputeProgress(); });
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
    int x = 8;
    for (const TBuildingColumn &col : columns) {
        BankLabel(b, col.Caption, x + 2, 42, col.Width - 4, true);
        x += col.Width;
    }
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
    QXSheet1->OnEnableCell = [](TQXGrid *, int32_t col, int32_t, eEnableCell &state) {
        state = col == kBuildingButtonColumn ? ecEnabled : ecDisabled;
    };
    QXSheet1->OnButtonClicked = [this](TQXGrid *, int32_t, int32_t row) { OpenBuilding(row); };

    // ---- attachments ----
    Prilohy = CreateFrame<TFPrilohy>(this);
    Prilohy->setParent(TabAttachments);
    Prilohy->setGeometry(0, 0, 984, 566);

    QXButton2 = Button(this, "QXButton2", "Ok", 886, 606, 110);

    // ---- behaviour ----
    for (TQXRichText *text : {ConclusionText, BudgetText, ContractText, ScheduleText, InvoicesText, DefectsText}) {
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
            dpi = program ? program->GetWord("DPI") : 150;
        };
    }
    NumberEdit->OnValidate = [](TQXStringEdit *, const TQXString &value, TQXString &message, bool &result) {
        result = IsBQProtocolNumber(value);
        if (!result)
            message = kBQProtocolNumberMessage;
    };
    ProgressEdit->OnChangeData = [this](TQXDoubleEdit *, double value, bool fromLoaded) {
        if (!fromLoaded)
            ProgressChanged(value);
    };
    for (TQXDoubleEdit *edit : {BuildingEdit, LandEdit})
        edit->OnChangeData = [this](TQXDoubleEdit *, double, bool fromLoaded) {
            if (TQXDataObject *d = GetData(); d && !fromLoaded) {
                SumBQProtocolPrice(*d);
                PriceEdit->GetData();
            }
        };
    CostsEdit->OnChangeData = [this](TQXDoubleEdit *, double, bool fromLoaded) {
        if (TQXDataObject *d = GetData(); d && !fromLoaded) {
            ApplyBQProtocolBuiltUp(*d);
            BuiltUpEdit->GetData();
        }
    };
    AutoBuiltUpBox->OnChangeData = [this](TQXCheckBox *, bool on, bool fromLoaded) {
        BuiltUpEdit->setEnabled(!on);
        if (TQXDataObject *d = GetData(); d && on && !fromLoaded) {
            ApplyBQProtocolBuiltUp(*d);
            BuiltUpEdit->GetData();
        }
    };
    ReportTypeSelection->OnSetParams = [](TQXSelection *s) { s->SetParams(GetBQProtocolTypeSelItems()); };
    ReportTypeSelection->OnChangeData = [this](TQXSelection *, int64_t value, bool) { ReportTypeChanged(value); };
    ContractCheckGroup->OnChangeData = [this](TQXGroupBox *, int64_t value, bool) { ContractText->setVisible(value == 1); };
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
    const bool estimated = d->GetByte("Rozestavěnost typ"_cz) == 1;
    ProgressCaption->setText(ToQString(estimated ? "Odhadnutá rozestavěnost:"_cz : "Vypočtená rozestavěnost:"_cz));
    ProgressEdit->setEnabled(estimated);
    FillBQConstructionCells(VSGrid1);
}

void TFBQProtokolyItem::SetListLine(TQXDataSeq *list, QTreeWidgetItem *)
{
    FList = list;
}

void TFBQProtokolyItem::ProgressChanged(double progress)
{
    TQXDataObject *d = GetData();
    if (d == nullptr)
        return;
    ApplyBQProtocolProgress(*d, progress);
    for (TQXDoubleEdit *edit : {BuildingEdit, PriceEdit, BuiltUpEdit})
        edit->GetData();
}

void TFBQProtokolyItem::ComputeProgress()
{
    TQXDataObject *d = GetData();
    if (d == nullptr)
        return;
    d->SetDouble("Rozestavěnost"_cz, ComputeBQProtocolProgress(d->GetList("Konstrukce")));
    ProgressEdit->GetData();
    ProgressChanged(d->GetDouble("Rozestavěnost"_cz));
}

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
    if (!estimated)
        ComputeProgress();
    ProgressEdit->setEnabled(estimated);
    VSGrid1->GetData();
    FillBQConstructionCells(VSGrid1);
}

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

void TFBQProtokolyItem::FormClose()
{
    // the list may have been filled again since: the protocol's row, not the one remembered
    for (int i = 0; FList && i < FList->topLevelItemCount(); ++i)
        if (QTreeWidgetItem *row = FList->topLevelItem(i); dynamic_cast<TQXDataObject *>(FList->RowElement(row)) == GetData()) {
            FList->UpdateLine(row);
            return;
        }
}

bool TFBQProtokolyItem::ComposeProtocolPdf(TQXReview *review, const TQXString &fileName)
{
    TQXDataObject *d = GetData();
    if (review == nullptr || d == nullptr)
        return false;
    TWPDocument text;
    if (!ComposeBQProtocol(*BankReporter(), *review, *d, text))
        return false;
    TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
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
    CommitActiveEdit(this);
    TWPDocument text;
    if (!ComposeBQProtocol(*BankReporter(), *review, *d, text) || FMainWindow == nullptr)
        return;
    auto *doc = new TQXTextDocument();
    doc->SourceReview = review;
    doc->LoadFromRichText(text);
    auto *window = dynamic_cast<TTextEditorWindow *>(doc->CreateWindow());
    if (window == nullptr) {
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
        SetDataObject(d, ExtraData);
        ShowProtocolState();
    }
}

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
    QXSheet1->GetData();
}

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
    TQXDataObject *folders = GetOptionsGroup(OG_ADRESAR);
    RunBankPackageCommand(*FMainWindow, review, d, folders ? folders->GetString("Adresar") : GetDir(proposed), proposed,
                          [this, review](const TQXString &pdf) { return ComposeProtocolPdf(review, pdf); });
}

TQXForm *CreateBQProtocolWindow(TQXDataSeq *list, QTreeWidgetItem *line, uint8_t methodology, uint8_t propertyType)
{
    auto *window = CreateForm<TFBQProtokolyItem>();
    window->Setup(methodology, propertyType);
    window->BindAttachments();
    window->show();
    window->SetListLine(list, line);
    return window;
}
