/*
 * Lets the user browse a dated municipality lexicon and brings a chosen cadastral area into an
 * appraisal's address. In the window, SetDate starts the work: it dates the lexicon and fills the
 * municipality list, and selection then runs from municipality to area to the detail labels. The
 * address frame works on the document's lexicon, a separate object from the window's; through
 * ChooseLexikonArea a date goes in and an area code comes back. A town typed into the address goes
 * through TypedTownArea instead, which shows TFObce when several places match. The constructor
 * leaves the lists empty, so SetDate has to run before the window is of use.
 */
#include "MLexikon.h"

#include "AtomicFile.h"
#include "Cp1250.h"
#include "LexikonSearch.h"
#include "MSmallDialogs.h"
#include "ShellTools.h"
#include "Posudek.h"
#include "QXAppStatus.h"
#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXException.h"
#include "QXFormat.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXStringEdit.h"
#include "StavebniPozemek.h"
#include "FrameContext.h"
#include "ShellRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Captions of the detail pane, in the order shown.
const char *const kDetailCaptions[] = {
    "obec:",        "Kraj:",         "Okres:",          "statut obce:", "PSČ:"_cz,
    "kód obce:"_cz, "Výměra:"_cz,    "Počet obyvatel:"_cz, "Počet obyv. v produkt. věku:"_cz,
    "název:"_cz,    "kód:"_cz,       "Název:"_cz,       "Vyhláška:"_cz, "Cenový věstník:"_cz,
    "Platnost:",    "KP Název:"_cz,  "Adresa:",         "tel / fax / email:",
    "Poloha zem. poz.:", "Poloha stav. poz.:", "cena", "satelit",
};

int32_t TodayDay()
{
    const QDate today = QDate::currentDate();
    return LexikonDay(today.year(), today.month(), today.day());
}

// A file for an export, proposed in the working folder under suggested.
TQXString AskExportFile(QWidget *parent, const char *suggested)
{
    // An empty result means that no file was chosen; both exports test for it before they do any
    // work.
    TFileRequest request;
    request.Save = true;
    request.Folder = QDir::currentPath();
    request.FileName = QString::fromLatin1(suggested);
    request.Filter = QStringLiteral("Text (*.txt)");
    return Dialogs().ChooseFile(parent, request) ? FromQString(request.Chosen) : TQXString();
}

void ReportError(const Exception &e)
{
    QXMessageBox(e.Message(), "Chyba", MB_OK | MB_ICONERROR);
}

// Writes an export through the atomic writer; false after the file error was shown.
bool WriteExport(const TQXString &path, const std::string &text)
{
    std::string error;
    if (os::WriteFileAtomic(QXToUtf8(path), text.data(), text.size(), &error))
        return true;
    QXMessageBox(Utf8ToQX("Soubor " + QXToUtf8(path) + " nelze vytvořit: " + error), "Chyba", MB_OK | MB_ICONERROR);
    return false;
}

}  // namespace

// A QPointer, so it turns null by itself when the window is destroyed, and Instance then makes a
// new one. TakeArea also clears it by hand while its window still exists.
QPointer<TFLexikon> TFLexikon::FInstance;

TFLexikon::TFLexikon(QWidget *parent)
    : TToolWindowOf<TQXForm>(parent), FLexikon(TQXReview::LexiconFactory()), FSearch(new QLineEdit(this)),
      FObce(new QListWidget(this)), FAreas(new QListWidget(this)), FCastObce(new QLineEdit(this)),
      FTree(new QTreeWidget(this)), FPages(new QTabWidget(this)), FFrom(new QLabel(this)), FTo(new QLabel(this)),
      FVersion(new QLabel(this)), FPriceLabel(new QLabel(this)), FNoPriceMap(new QLabel(this))
{
    setObjectName(QStringLiteral("FLexikon"));
    resize(900, 640);
    // Throwing here, before any signal is connected, lets the other methods use FLexikon without a
    // null test. Instance catches the exception, shows its message and returns null.
    if (!FLexikon)
        throw EQXException("Nelze nalézt lexikon měst a obcí. Program nebyl asi správně nainstalován."_cz);

    auto *menu = new QMenuBar(this);
    QAction *byDate = menu->addAction(QStringLiteral("Seznam k datu"));
    connect(byDate, &QAction::triggered, this, &TFLexikon::ChooseDate);
    QAction *take = menu->addAction(ToQString("Přenést data do posudku"_cz));
    take->setObjectName(QStringLiteral("PrenestData"));
    take->setEnabled(false);

    // Left: the lists.
    auto *obcePage = new QWidget(FPages);
    auto *obceLayout = new QGridLayout(obcePage);
    obceLayout->addWidget(new QLabel(QStringLiteral("hledej:"), obcePage), 0, 0);
    FSearch->setParent(obcePage);
    FSearch->setObjectName(QStringLiteral("Hledej"));
    FSearch->setMaxLength(static_cast<int>(kLexikonSearchMaxText));
    obceLayout->addWidget(FSearch, 0, 1);
    FObce->setParent(obcePage);
    FObce->setObjectName(QStringLiteral("Obce"));
    obceLayout->addWidget(FObce, 1, 0, 1, 2);
    obceLayout->addWidget(new QLabel(ToQString("část obce:"_cz), obcePage), 2, 0);
    FCastObce->setParent(obcePage);
    FCastObce->setReadOnly(true);
    obceLayout->addWidget(FCastObce, 2, 1);
    obceLayout->addWidget(new QLabel(ToQString("Katastrální území obce"_cz), obcePage), 3, 0, 1, 2);
    FAreas->setParent(obcePage);
    FAreas->setObjectName(QStringLiteral("KatastralniUzemi"));
    FAreas->setMaximumHeight(120);
    obceLayout->addWidget(FAreas, 4, 0, 1, 2);
    FPages->addTab(obcePage, QStringLiteral("Obce"));
    FTree->setParent(FPages);
    FTree->setHeaderHidden(true);
    FPages->addTab(FTree, QStringLiteral("Katastry"));

    // Right: the details.
    auto *details = new QWidget(this);
    auto *grid = new QGridLayout(details);
    int row = 0;
    // Each caption is the key of its value label in FDetails as well as the text shown. Keys are
    // case-sensitive, so "název:" (the area) and "Název:" (the price map) stay apart. The office's
    // name needs a third key, hence "KP Název:", which is shown without its first three
    // characters, again as "Název:".
    for (const char *caption : kDetailCaptions) {
        // the cadastral office's three rows stand under their heading
        if (std::string(caption) == "KP Název:"_cz)
            grid->addWidget(new QLabel(ToQString("Katastrální pracoviště:"_cz), details), row++, 0, 1, 2);
        auto *value = new QLabel(details);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);
        FDetails[caption] = value;
        QLabel *label = nullptr;
        if (std::string(caption) == "cena")
            label = FPriceLabel;
        else if (std::string(caption) != "satelit")
            label = new QLabel(ToQString(std::string(caption).rfind("KP ", 0) == 0 ? caption + 3 : caption), details);
        // "satelit" has no label, so its sentence spans both columns. "cena" uses FPriceLabel,
        // whose text ShowDetails sets anew because it depends on the lexicon's date.
        if (label) {
            label->setParent(details);
            label->setWordWrap(true);
            grid->addWidget(label, row, 0);
            grid->addWidget(value, row++, 1);
        } else {
            grid->addWidget(value, row++, 0, 1, 2);
        }
    }
    FNoPriceMap->setParent(details);
    FNoPriceMap->setText(ToQString("Pro tuto obec není platná cenová mapa stavebních pozemků"_cz));
    grid->addWidget(FNoPriceMap, row++, 0, 1, 2);
    // Set once here; ShowDetails writes no value under this caption.
    FDetails["Poloha stav. poz.:"]->setText(QStringLiteral("Neuvedeno"));
    grid->addWidget(new QLabel(ToQString("Vybavení obce:"_cz), details), row++, 0, 1, 2);
    int column = 0;
    // Flags of 0 serve just to get the captions. The boxes go two to a row: with three of them,
    // the third stands alone in the next row, and the increment after the loop moves past it.
    // FEquipment keeps the order of LexikonEquipment, because ShowDetails pairs boxes and flags by
    // index.
    for (const TEquipment &e : LexikonEquipment(0)) {
        auto *box = new QCheckBox(ToQString(e.Caption), details);
        box->setEnabled(false);
        FEquipment.push_back(box);
        grid->addWidget(box, row, column);
        if (++column == 2) {
            column = 0;
            ++row;
        }
    }
    ++row;
    auto *prices = new QPushButton(ToQString("Prepare Ceny stav. a zem. pozemků"_cz), details);
    prices->setObjectName(QStringLiteral("ExportPrices"));
    connect(prices, &QPushButton::clicked, this, &TFLexikon::ExportPrices);
    grid->addWidget(prices, row, 0);
    auto *areas = new QPushButton(QStringLiteral("Prepare Seznam Ku full 4 sousedy"), details);
    areas->setObjectName(QStringLiteral("ExportAreas"));
    areas->setVisible(false);
    connect(areas, &QPushButton::clicked, this, &TFLexikon::ExportAreas);
    grid->addWidget(areas, row++, 1);
    grid->setRowStretch(row, 1);

    auto *bottom = new QWidget(this);
    auto *h = new QHBoxLayout(bottom);
    auto *back = new QPushButton(QStringLiteral("<<"), bottom);
    auto *forward = new QPushButton(QStringLiteral(">>"), bottom);
    auto *konec = new QPushButton(QStringLiteral("Konec"), bottom);
    FFrom->setObjectName(QStringLiteral("PlatnostOd"));
    FTo->setObjectName(QStringLiteral("PlatnostDo"));
    h->addWidget(FVersion, 1);
    h->addWidget(back);
    h->addWidget(new QLabel(QStringLiteral("od"), bottom));
    h->addWidget(FFrom);
    h->addWidget(new QLabel(QStringLiteral("do"), bottom));
    h->addWidget(FTo);
    h->addWidget(forward);
    h->addStretch(1);
    h->addWidget(konec);
    connect(back, &QPushButton::clicked, this, &TFLexikon::StepBack);
    connect(forward, &QPushButton::clicked, this, &TFLexikon::StepForward);
    connect(konec, &QPushButton::clicked, this, &TFLexikon::Konec);

    auto *top = new QHBoxLayout();
    top->addWidget(FPages, 1);
    top->addWidget(details, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(top, 1);
    layout->addWidget(bottom);

    // textEdited reports typing but not a setText from code, so filling the field in code starts
    // no search.
    connect(FSearch, &QLineEdit::textEdited, this, &TFLexikon::Search);
    connect(FObce, &QListWidget::currentRowChanged, this, &TFLexikon::SelectMunicipality);
    connect(FAreas, &QListWidget::currentRowChanged, this, &TFLexikon::SelectArea);
    connect(FAreas, &QListWidget::itemDoubleClicked, this, [this] { TakeArea(); });
    connect(FAreas, &QListWidget::itemActivated, this, [this] { TakeArea(); });
    // The tree covers every region, district and area, so it is built when its page is first
    // opened. An empty tree is the sign that this has not happened yet; ChooseDate relies on the
    // same sign.
    connect(FPages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1 && FTree->topLevelItemCount() == 0)
            FillCadastreTree();
    });
    Register();
}

TFLexikon::~TFLexikon() = default;

// The parent counts only when a window has to be created; an existing window keeps the one it has.
// Callers must expect null, which is returned after the error was shown.
TFLexikon *TFLexikon::Instance(QWidget *parent)
{
    if (!FInstance) {
        try {
            FInstance = CreateForm<TFLexikon>(parent);
        } catch (const Exception &e) {
            ReportError(e);
            return nullptr;
        }
    }
    return FInstance;
}

int32_t TFLexikon::Datum() const
{
    return FLexikon->Datum();
}

// The caption must be the exact key, including the "KP " that the screen does not show. An unknown
// one gives null, and SetDetail then does nothing.
QLabel *TFLexikon::Detail(const char *caption) const
{
    auto it = FDetails.find(caption);
    return it == FDetails.end() ? nullptr : it->second;
}

QCheckBox *TFLexikon::Equipment(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < FEquipment.size() ? FEquipment[static_cast<size_t>(index)] : nullptr;
}

// Starts the window afresh for a day. The lexicon gets its date first, because the title data, the
// lists and the details are all read from it afterwards.
void TFLexikon::SetDate(int32_t day)
{
    // Clears the area left from an earlier use, since the window is kept and shown again. Closing
    // it without a choice then leaves ChosenArea at 0.
    FResult = 0;
    if (day == 0)
        day = TodayDay();
    FLexikon->SetDatum(day);
    setWindowTitle(ToQString("Lexikon měst a obcí (ke dni "_cz) + ToQString(LexikonDayText(day)) + QLatin1Char(')'));
    FVersion->setText(QStringLiteral("verze COM: ") + ToQString(FLexikon->ComVersion()) + QStringLiteral(", verze dat: ") +
                      ToQString(FLexikon->DataVersion()));
    // Filling the list also selects the first municipality, which loads its change days into
    // FChanges. The validity on the next line is worked out from those days, so the two calls
    // cannot change places.
    FillMunicipalityList();
    SetValidity(LexikonValidFrom(FChanges, day), LexikonValidTo(FChanges, day));
    FPeriod.Datum = day;
}

void TFLexikon::SetValidity(int32_t from, int32_t to)
{
    // Keeps the period and the two labels in step; StepBack and StepForward start from FPeriod,
    // not from the label texts.
    FPeriod.From = from;
    FPeriod.To = to;
    FFrom->setText(ToQString(LexikonValidityText(from)));
    FTo->setText(ToQString(LexikonValidityText(to)));
}

void TFLexikon::FillMunicipalityList()
{
    FPlaces = FLexikon->GetSeznamObci();
    // With signals blocked, clearing and refilling cause no selection calls for half-filled
    // contents. That is why the first row is selected below by a direct call to
    // SelectMunicipality.
    const QSignalBlocker quiet(FObce);
    FObce->clear();
    for (const TLexikonItem &place : FPlaces)
        FObce->addItem(ToQString(place.Text));
    if (!FPlaces.empty()) {
        FCurrentObec = static_cast<uint32_t>(FPlaces.front().Code);
        FObce->setCurrentRow(0);
        SelectMunicipality(0);
    }
}

void TFLexikon::SelectMunicipality(int row)
{
    // Qt reports row -1 when a list has no current item; this is taken as the first municipality.
    // A row past the end is ignored, which also covers an empty list.
    if (row < 0)
        row = 0;
    if (static_cast<size_t>(row) >= FPlaces.size())
        return;
    FCurrentObec = static_cast<uint32_t>(FPlaces[static_cast<size_t>(row)].Code);
    FChanges = FLexikon->GetZmeny(FCurrentObec);
    FCastObce->setText(ToQString(FPlaces[static_cast<size_t>(row)].Text));
    RefillAreas();
}

void TFLexikon::RefillAreas()
{
    const std::vector<TLexikonItem> areas = FLexikon->GetKUForObec(FCurrentObec);
    // Blocked so that clear and setCurrentRow do not call SelectArea on their own; the one call at
    // the end does it when the list is complete.
    const QSignalBlocker quiet(FAreas);
    FAreas->clear();
    for (const TLexikonItem &area : areas) {
        auto *item = new QListWidgetItem(ToQString(area.Text), FAreas);
        item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(area.Code));
    }
    if (areas.empty())
        return;
    // a step in time shows the same place: the area chosen stays, else the first
    int row = 0;
    // Codes are compared, not row numbers, because the list may differ at another date. If the
    // selected area now stands third, row becomes 2; if it is not in the list, as after a move to
    // another municipality, row stays 0.
    for (int i = 0; i < FAreas->count(); ++i)
        if (FAreas->item(i)->data(Qt::UserRole).toLongLong() == FSelectedArea)
            row = i;
    FAreas->setCurrentRow(row);
    SelectArea(row);
}

void TFLexikon::SelectArea(int row)
{
    // item() gives null for a row outside the list, including the -1 of an empty selection, and
    // the last selected area then stays.
    QListWidgetItem *item = FAreas->item(row);
    if (!item)
        return;
    FSelectedArea = static_cast<uint32_t>(item->data(Qt::UserRole).toLongLong());
    // Must come before ShowDetails, which takes no argument and reads whatever area the lexicon is
    // set to.
    FLexikon->SetKodKU(FSelectedArea);
    ShowDetails();
}

void TFLexikon::SetDetail(const char *caption, const TQXString &text)
{
    if (QLabel *l = Detail(caption))
        l->setText(ToQString(text));
}

void TFLexikon::ShowDetails()
{
    ILexikon &l = *FLexikon;
    // Without valid data the labels keep what they last showed.
    if (!l.ValidData())
        return;
    auto number = [](int64_t n) { return TQXString(std::to_string(n).c_str()); };
    SetDetail("obec:", l.NazevObce());
    SetDetail("Kraj:", l.NazevKraje());
    SetDetail("Okres:", l.NazevOkresu());
    SetDetail("statut obce:", l.StatutText());
    SetDetail("PSČ:"_cz, PostalCodeText(l.PSC()));
    SetDetail("kód obce:"_cz, number(l.KodObce()));
    SetDetail("Výměra:"_cz, number(l.Vymera()) + " ha");
    SetDetail("Počet obyvatel:"_cz, number(l.PocetObyvatel()));
    SetDetail("Počet obyv. v produkt. věku:"_cz, number(l.PocetPracujicich()));
    SetDetail("název:"_cz, l.NazevKU());
    SetDetail("kód:"_cz, number(l.KodKU()));
    SetDetail("Název:"_cz, l.CMNazev());
    // An empty price-map name is the sign that no price map applies, and the notice appears in its
    // place.
    FNoPriceMap->setVisible(l.CMNazev().IsEmpty());
    SetDetail("Vyhláška:"_cz, l.CMVyhlaska());
    SetDetail("Cenový věstník:"_cz, l.CMVestnik());
    TQXString validity;
    // A start of 0 leaves the text empty. With a start but an end of 0 or kLexikonOpenEnd, only
    // "od" and the first day are shown; any other end adds "do" and the last day.
    if (l.CMPlatnostOd() != 0) {
        validity = "od ";
        validity += LexikonDayText(l.CMPlatnostOd());
        if (l.CMPlatnostDo() != 0 && l.CMPlatnostDo() != kLexikonOpenEnd) {
            validity += " do ";
            validity += LexikonDayText(l.CMPlatnostDo());
        }
    }
    SetDetail("Platnost:", validity);
    SetDetail("KP Název:"_cz, l.KPNazev());
    SetDetail("Adresa:", l.KPAdresa());
    SetDetail("tel / fax / email:", l.KPTelefon() + " / " + l.KPFax() + " / " + l.KPEmail());
    const std::vector<TEquipment> equipment = LexikonEquipment(l.Vybaveni());
    // Both bounds are tested, so a list of another length than the one the boxes were made from
    // cannot run past either vector.
    for (size_t i = 0; i < equipment.size() && i < FEquipment.size(); ++i)
        FEquipment[i]->setChecked(equipment[i].Checked);
    SetDetail("Poloha zem. poz.:", l.TextPrirazkyZP());
    SetDetail("cena", FormatFloat(l.PrumCenaZem(), 2) + " Kč/m2"_cz);
    SetDetail("satelit", l.IsSatelit() ? TQXString("k.ú. územně odděleno od sídelní části obce územím jiné obce"_cz)
                                      : TQXString());
    FPriceLabel->setText(ToQString(LexikonPriceLabel(l.Datum())));
}

void TFLexikon::Search(const QString &text)
{
    if (FPlaces.empty())
        return;
    // The first name that does not sort before the text: the halving as written could stop one
    // entry after it (a text before every name selected the second).
    const TQXString wanted = FromQString(text.left(static_cast<int>(kLexikonSearchMaxText)));
    const int row = static_cast<int>(LexikonSearch(*FLexikon, FPlaces, wanted));
    // setCurrentRow signals only when the row really changes. The direct call after it makes sure
    // that the found municipality is loaded even when its row was already current.
    FObce->setCurrentRow(row);
    SelectMunicipality(row);
}

void TFLexikon::StepBack()
{
    // LexikonStepBack moves FPeriod itself to the neighbouring period in FChanges; false means
    // that there is no step to take, and nothing on screen changes. The municipality list is not
    // read again, so the same municipality is shown at the new date, and RefillAreas keeps the
    // chosen area if it still exists.
    if (!LexikonStepBack(FChanges, FPeriod))
        return;
    FLexikon->SetDatum(FPeriod.Datum);
    SetValidity(FPeriod.From, FPeriod.To);
    RefillAreas();
}

void TFLexikon::StepForward()
{
    // The mirror of StepBack: FPeriod is moved first, and the lexicon must have the new date
    // before RefillAreas reads the areas.
    if (!LexikonStepForward(FChanges, FPeriod))
        return;
    FLexikon->SetDatum(FPeriod.Datum);
    SetValidity(FPeriod.From, FPeriod.To);
    RefillAreas();
}

void TFLexikon::FillCadastreTree()
{
    // Cleared first because ChooseDate calls this again for a tree already filled with the areas
    // of the former date.
    FTree->clear();
    for (const TLexikonItem &region : FLexikon->GetKraje()) {
        auto *r = new QTreeWidgetItem(FTree, QStringList{ToQString(region.Text)});
        const auto regionCode = static_cast<uint8_t>(region.Code);
        for (const TLexikonItem &district : FLexikon->GetOkresy(regionCode)) {
            auto *d = new QTreeWidgetItem(r, QStringList{ToQString(district.Text)});
            // A district is looked up by its region's code together with its own. Only the items
            // at this lowest level carry an area code; regions and districts hold just their text.
            for (const TLexikonItem &area : FLexikon->GetKUForOkres(regionCode, static_cast<uint8_t>(district.Code))) {
                auto *a = new QTreeWidgetItem(d, QStringList{ToQString(area.Text)});
                a->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(area.Code));
            }
        }
    }
}

void TFLexikon::ChooseDate()
{
    // the program's one calendar, as the main window's command shows it, without a target
    const int32_t day = ShowCalendar(nullptr);
    if (!CalendarChoseDate(day))
        return;
    // A tree already built shows the former date and has to be filled again. One never opened
    // stays empty and is built at the new date when its page is first shown.
    const bool treeBuilt = FTree->topLevelItemCount() > 0;
    SetDate(day);
    FPages->setCurrentIndex(0);
    if (treeBuilt)
        FillCadastreTree();
}

void TFLexikon::ExportPrices()
{
    const TQXString path = AskExportFile(this, "Lexikon.txt");
    if (path.IsEmpty())
        return;
    // The whole text is made before the file is touched, so an exception in the price calculation
    // is reported and nothing is written.
    std::string text;
    try {
        text = ExportLexikonPrices(*FLexikon, [](const ILexikon &l) {
            return GetBuildingLandBasePrice(13, l, l.PocetObyvatel());
        });
    } catch (const Exception &e) {
        ReportError(e);
        return;
    }
    if (!WriteExport(path, text))
        return;
    // After a successful export the window closes through Konec, thus with no area chosen. If
    // writing failed, it stays open.
    QApplication::beep();
    Konec();
}

void TFLexikon::ExportAreas()
{
    const TQXString path = AskExportFile(this, "KUFull.txt");
    if (path.IsEmpty())
        return;
    WriteExport(path, ExportAllAreas(*FLexikon));
}

void TFLexikon::TakeArea()
{
    // Giving up FInstance marks this window as finished: the next Instance call makes a new one,
    // and ChooseLexikonArea sees the difference and deletes this one. FInstance has to be cleared
    // before that comparison, so it is done ahead of closing.
    FResult = FSelectedArea;
    FInstance = nullptr;
    CloseWindow();
}

void TFLexikon::Konec()
{
    // FInstance is left alone here, so the same window can be shown again later.
    FResult = 0;
    CloseWindow();
}

void TFLexikon::closeEvent(QCloseEvent *event)
{
    TQXForm::closeEvent(event);
}

// ---- TFObce -----------------------------------------------------------------------------------


TFObce::TFObce(QWidget *parent) : TToolWindowOf<TQXForm>(parent), FList(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("FObce"));
    setWindowTitle(ToQString("Seznam nalezených obcí"_cz));
    resize(640, 320);
    FList->setObjectName(QStringLiteral("ListView1"));
    FList->setRootIsDecorated(false);
    FList->setHeaderLabels({ToQString("Část obce"_cz), ToQString("Název obce"_cz), QStringLiteral("Okres"),
                            QStringLiteral("Kraj"), ToQString("PSČ"_cz)});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FList);
    connect(FList, &QTreeWidget::itemDoubleClicked, this, [this] { ChooseSelected(); });
    Register();
}

void TFObce::FillList(const std::vector<TLexikonPlace> &places)
{
    // Rows are sorted by the first column, the part of the municipality, and only then is the
    // first one made current; the other way round, the current row could end up in the middle of
    // the list.
    FList->clear();
    for (const TLexikonPlace &p : places) {
        auto *row = new QTreeWidgetItem(FList, QStringList{ToQString(p.CastObce), ToQString(p.Obec), ToQString(p.Okres),
                                                           ToQString(p.Kraj), QString::number(p.PSC)});
        // The id travels with the row, so sorting does not separate a place from it.
        row->setData(0, Qt::UserRole, p.Id);
    }
    FList->sortItems(0, Qt::AscendingOrder);
    if (FList->topLevelItemCount() > 0)
        FList->setCurrentItem(FList->topLevelItem(0));
}

void TFObce::ChooseSelected()
{
    QTreeWidgetItem *row = FList->currentItem();
    if (!row)
        return;
    // The offset keeps a choice apart from ordinary dialog results such as 0 for a cancelled
    // dialog. Place 57 closes with 10057, and TypedTownArea takes the 10000 off again; ids must
    // therefore not be negative.
    done(10000 + row->data(0, Qt::UserRole).toInt());
}

void TFObce::keyPressEvent(QKeyEvent *event)
{
    // Both Enter keys are used up here, even when no row is current and the list stays open.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ChooseSelected();
        return;
    }
    TQXForm::keyPressEvent(event);
}

// ---- TFAdresaFrame ------------------------------------------------------------------------------

TFAdresaFrame::TFAdresaFrame(QWidget *owner, QWidget *parent) : TQXFrame(owner, parent)
{
    setObjectName(QStringLiteral("AdresaFrame"));
    auto *grid = new QGridLayout(this);
    auto *heading = new QLabel(ToQString("Adresa nemovitosti:"_cz), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->addWidget(heading, 0, 0, 1, 4);
    const struct {
        const char *Caption;
        const char *Item;
    } kFields[] = {
        {"Název nemovitosti:"_cz, "Nemovitost.Nazev"}, {"Ulice:", "Nemovitost.Ulice"},
        {"č. p.:"_cz, "Nemovitost.CP"},                {"č. o.:"_cz, "Nemovitost.CO"},
        {"Obec:", "Nemovitost.Mesto"},                 {"PSČ:"_cz, "Nemovitost.PSC"},
    };
    int row = 1;
    for (const auto &f : kFields) {
        grid->addWidget(new QLabel(ToQString(f.Caption), this), row, 0);
        auto *edit = new TQXStringEdit(this, f.Item);
        edit->setObjectName(ToQString(f.Item));
        grid->addWidget(edit, row++, 1, 1, 3);
        // FTown and FPostalCode get their values only in this loop and are used right after it, so
        // both items must stay in kFields.
        if (std::string(f.Item) == "Nemovitost.Mesto")
            FTown = edit;
        else if (std::string(f.Item) == "Nemovitost.PSC")
            FPostalCode = edit;
    }
    // fromLoad separates a value coming from the data from one the user entered. Without the test,
    // showing a stored address could open the pick list or overwrite its postal code.
    FTown->OnChangeData = [this](TQXStringEdit *, const TQXString &value, bool fromLoad) {
        if (!fromLoad)
            TownChanged(value);
    };
    FPostalCode->OnChangeData = [this](TQXStringEdit *, const TQXString &value, bool fromLoad) {
        if (!fromLoad)
            PostalCodeTyped(value);
    };
    auto *lexikon = new QPushButton(ToQString("Lexikon měst a obcí"_cz), this);
    lexikon->setObjectName(QStringLiteral("LexikonButton"));
    connect(lexikon, &QPushButton::clicked, this, &TFAdresaFrame::LexikonButtonClick);
    grid->addWidget(lexikon, row, 1);
    auto *byOrderer = new QPushButton(QStringLiteral("Podle objednatele"), this);
    byOrderer->setVisible(false);
    grid->addWidget(byOrderer, row, 2);
}

ILexikon *TFAdresaFrame::DocumentLexicon() const
{
    // A lexicon set by a test goes before the document's. The result is null when no review owns
    // the frame, and the pointer stays owned by whoever holds the lexicon.
    if (FTestLexicon)
        return FTestLexicon;
    TQXReview *review = FrameOwnerReview(this);
    return review ? review->Lexicon.get() : nullptr;
}

TQXString TypedPostalCode(const TQXString &code)
{
    TQXString text = code;
    // The formatting function is optional; when none is registered, the code is returned as typed.
    if (void (*format)(TQXString &) = *ShellRegistry().PostCodeFormat)
        format(text);
    return text;
}

void TFAdresaFrame::PostalCodeTyped(const TQXString &code)
{
    TQXDataObject *object = GetData();
    if (!object)
        return;
    const TQXString text = TypedPostalCode(code);
    // A code already in the right form needs no second write and no reload of the field.
    if (text == code)
        return;
    object->SetString("Nemovitost.PSC", text);
    FPostalCode->ReloadValue();
}

void TFAdresaFrame::TakeArea(uint32_t area)
{
    // The caller must have made sure that there is a lexicon, as TownChanged does. Unlike the
    // lexicon button, this replaces a postal code already filled in, since the town itself has
    // just changed.
    ILexikon *l = DocumentLexicon();
    l->SetKodKU(area);
    if (TQXDataObject *object = GetData()) {
        object->SetString("Nemovitost.PSC", PostalCodeText(l->PSC()));
        FPostalCode->ReloadValue();
    }
    // Tells the owner's frames that the lexicon now stands on another area. The code is 0, so
    // Notify in this class takes no action of its own on it.
    TQXForm::NotifyFrames(Owner(), this, 0, 0);
}

std::optional<uint32_t> TypedTownArea(QWidget *parent, const ILexikon &lexicon, const TQXString &town)
{
    const std::vector<TLexikonPlace> places = lexicon.FindObec(town);
    if (places.empty())
        return std::nullopt;
    int32_t place = places.front().Id;
    // A single match is taken without asking. With several, any result below 10000 means that the
    // list was closed without a choice.
    if (places.size() > 1) {
        TFObce list(parent);
        list.FillList(places);
        const int result = Dialogs().RunModal(list);
        if (result < 10000)
            return std::nullopt;
        place = result - 10000;
    }
    return lexicon.GetKUForCastObce(place);
}

void TFAdresaFrame::TownChanged(const TQXString &town)
{
    ILexikon *l = DocumentLexicon();
    if (!l)
        return;
    if (const std::optional<uint32_t> area = TypedTownArea(window(), *l, town))
        TakeArea(*area);
}

bool ChooseLexikonArea(QWidget *parent, ILexikon &lexicon)
{
    TFLexikon *window = TFLexikon::Instance(parent);
    if (!window)
        return false;
    // Gives the window the date of the caller's lexicon and also clears the result of its last
    // use, so the area read after the modal run belongs to this run.
    window->SetDate(lexicon.Datum());
    Dialogs().RunModal(*window);
    const uint32_t area = window->ChosenArea();
    // A window closed with an area gave up its place as the one lexicon window.
    if (TFLexikon::Existing() != window)
        window->deleteLater();
    if (area == 0)
        return false;
    // The window worked on its own lexicon; the caller's is changed only here, so closing without
    // a choice leaves it as it was.
    lexicon.SetKodKU(area);
    return true;
}

void TFAdresaFrame::LexikonButtonClick()
{
    ILexikon *l = DocumentLexicon();
    if (!l || !ChooseLexikonArea(window(), *l))
        return;
    if (l->ValidData()) {
        TQXDataObject *object = GetData();
        // Only empty fields are filled, so a postal code or town the user has entered is kept.
        // Each value goes into the data object first, and ReloadValue then brings it to the
        // screen.
        if (object && object->GetString("Nemovitost.PSC").IsEmpty()) {
            object->SetString("Nemovitost.PSC", PostalCodeText(l->PSC()));
            FPostalCode->ReloadValue();
        }
        if (object && object->GetString("Nemovitost.Mesto").IsEmpty()) {
            object->SetString("Nemovitost.Mesto", l->NazevObce());
            FTown->ReloadValue();
        }
    }
    // Sent even when no field was filled, because the lexicon's area has been set anyway.
    TQXForm::NotifyFrames(Owner(), this, 0, 0);
}

void TFAdresaFrame::Notify(QObject *sender, int32_t code, int32_t param)
{
    // The base class gets every notice first, whatever its code; the postal code is completed for
    // code 1 alone, and only while it is empty.
    TQXFrame::Notify(sender, code, param);
    if (code != 1)
        return;
    ILexikon *l = DocumentLexicon();
    TQXDataObject *object = GetData();
    if (l && object && object->GetString("Nemovitost.PSC").IsEmpty()) {
        object->SetString("Nemovitost.PSC", PostalCodeText(l->PSC()));
        FPostalCode->ReloadValue();
    }
}
