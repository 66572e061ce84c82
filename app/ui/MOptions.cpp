/*
 * Builds the options dialog from tables of fields and lets the user edit a working copy of the
 * program's options. BuildPages turns each row into a control bound to an item and named
 * "group/item", and that name is how the rest of the code finds it again. Changes to the items
 * with follow-up effects pass through ItemChanged, which ends in ApplyRules, where the copy's
 * values decide which rows are shown or enabled. Confirming assigns the copy to the program's
 * options and stores them, while cancelling drops it with the window. The service addresses stay
 * outside the copy and are checked and kept separately, before the rest.
 */
#include "MOptions.h"

#include "Cp1250.h"
#include "MCreateFileDialog.h"
#include "MMainWindow.h"
#include "OptionsPages.h"
#include "QXAppStatus.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXDoubleEdit.h"
#include "QXEditValues.h"
#include "QXIntEdit.h"
#include "QXMessageSink.h"
#include "ShellStartup.h"
#include "QXQt.h"
#include "QXReporter.h"
#include "QXRichText.h"
#include "QXStringEdit.h"
#include "RPFrame.h"
#include "ShellRegistry.h"
#include "WPRuler.h"
#include "volby.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <string>
#include <vector>

namespace {

// ---- the page tables ----------------------------------------------------------------------

enum TFieldKind : uint8_t { fkSection, fkText, fkPassword, fkCheck, fkDouble, fkInt, fkChoice, fkRich, fkColor, fkFolder };
// Bits that can be combined. A row with either flag is still built and bound to its item; it is
// just not shown or not editable.
enum : uint8_t { ffHidden = 1, ffDisabled = 2 };

// One entry of a drop-down. Value is what gets stored, so entries may be listed in any order
// without changing what saved options mean.
struct TChoice {
    int Value;
    const char *Text;
};

// One row of a page. The helpers below fill it by position, so the order of the members up to
// Suffix is part of their contract.
struct TField {
    TFieldKind Kind;
    const char *Caption;  // Windows-1250; check boxes carry it themselves
    const char *Item;     // path in the page's group
    // Bounds for double and integer fields alike. Integer fields cast them to int32_t, and the
    // whole numbers used here, up to 65534, survive that exactly.
    double Min = 0, Max = 0;
    int Decimals = 0;
    const char *Suffix = nullptr;
    std::vector<TChoice> Choices = {};
    // Width of the stored integer, read for fkInt and fkChoice rows. It has to suit the item, as
    // values are read and written through it.
    eIntType IntType = itByte;
    uint8_t Flags = 0;
};

// A heading has no item. Its label is named after the caption instead, which is how ApplyRules can
// hide it together with its rows.
TField Section(const char *caption) { return {fkSection, caption, ""}; }
TField Text(const char *caption, const char *item, uint8_t flags = 0)
{
    TField f{fkText, caption, item};
    f.Flags = flags;
    return f;
}
TField Check(const char *caption, const char *item, uint8_t flags = 0)
{
    TField f{fkCheck, caption, item};
    f.Flags = flags;
    return f;
}
// The bounds and decimals go to the edit itself; the suffix becomes a label in the third column,
// and null means no label.
TField Number(const char *caption, const char *item, double min, double max, int decimals, const char *suffix = nullptr,
              uint8_t flags = 0)
{
    TField f{fkDouble, caption, item, min, max, decimals, suffix};
    f.Flags = flags;
    return f;
}
TField Integer(const char *caption, const char *item, eIntType type, double min, double max, const char *suffix = nullptr)
{
    TField f{fkInt, caption, item, min, max, 0, suffix};
    f.IntType = type;
    return f;
}
// An empty list of choices is allowed: BuildPages fills such rows at run time, as for "Profil" and
// "Technik ičo".
TField Choice(const char *caption, const char *item, std::vector<TChoice> choices, eIntType type = itByte,
              uint8_t flags = 0)
{
    TField f{fkChoice, caption, item};
    f.Choices = std::move(choices);
    f.IntType = type;
    f.Flags = flags;
    return f;
}
TField Rich(const char *caption, const char *item) { return {fkRich, caption, item}; }
TField Folder(const char *caption, const char *item) { return {fkFolder, caption, item}; }

// The last row and the table of folders per decree edition exclude each other: ApplyRules shows
// the single folder while "Is multi save" is on and the table while it is off.
std::vector<TField> AdresarFields()
{
    return {
        Folder("Adresář pro data ÚRS:"_cz, "Adresar URS"),
        Folder("Adresář pro data RTS:"_cz, "Adresar RTS"),
        Folder("Adresář pro uživatelská data:"_cz, "Adresar userdata"),
        Folder("Adresář pro načítání odhadů:"_cz, "Adresar open"),
        Check("Posudky všech metodik ukládat do jednoho adresáře"_cz, "Is multi save", ffDisabled),
        Folder("Adresář pro ukládání odhadů:"_cz, "Adresar"),
    };
}

// The choices store their number, not what the text says: " 50 %" under "Kvalita PDF" is kept as
// 2. The rows "Required name" and "Email internal" appear only while the switch they depend on is
// on.
std::vector<TField> ProgramFields()
{
    return {
        Section("Editory"),
        Check("Používat oddělovač tisíců v editorech čísel"_cz, "Edit tis space"),
        Check("Smazat obsah jednořádkových editorů před začátkem editace"_cz, "Begin overwrite"),
        Check("Automaticky zaměňovat uvozovky za oblé"_cz, "Auto corr RQ"),
        Check("Automatický horní index za metry"_cz, "Auto corr m23"),
        Integer("Měřítko zobrazení vestavěných textových editorů:"_cz, "Zoom", itWord, 75, 150, "%"),
        Section("Program"),
        Check("Obnovit stav programu při spuštění"_cz, "Restore program status", ffDisabled),
        Check("Kontrolovat aktualizace"_cz, "Check update"),
        Check("Automatické ukládání posudku"_cz, "Auto save"),
        Number("Interval automatického ukládání souboru:"_cz, "Interval AS", 1, 60, 2, "(v minutách)"_cz),
        Check("Vyžadovat zadání jména souboru ihned při vytvoření"_cz, "Required name"),
        Integer("Počet konstrukcí automaticky pamatovaných Editorem vybavení (0 až 20):"_cz, "EV count", itByte, 0, 20),
        Integer("Rozlišení ukládaných fotografií (v dpi):"_cz, "DPI", itWord, 0, 65534),
        Integer("Kvalita ukládaných fotografií s JPEG kompresí (0 až 100 %):"_cz, "Kvalita JPEG", itByte, 0, 100),
        Choice("Vzhled:", "Vzhled", {{0, "Valmero"}, {1, "VALOLD"}}),
        Choice("Kvalita exportovaných fotografií do PDF:"_cz, "Kvalita PDF",
               {{0, "100 %"}, {1, " 75 %"}, {2, " 50 %"}, {3, " 25 %"}, {4, " 10 %"}}),
        Check("Ukládat nastavení programu do souboru"_cz, "OptionsInFile"),
        Text("Název certifikátu pro podepisování odhadů:"_cz, "NazevCertifikatu"),
        Check("Generovat seznam podkladů automaticky ze seznamu podkladů a příloh"_cz, "Auto podklady"),
        Text("E-mail banky pro zasílání SPZ souborů:"_cz, "Email banky"),
        Section("Trevanka"),
        Check("Aktivovat variantu pro interní techniky banky"_cz, "Activate internal"),
        Text("E-mail pro zasílání ocenění:"_cz, "Email internal"),
    };
}

// The four texts must stay the first rows: BuildPages places the insert buttons beside grid rows 0
// to 3, and a row added above would pull them out of line.
std::vector<TField> PageFields()
{
    return {
        Rich("Záhlaví první stránky:"_cz, "HeaderFirst"),
        Rich("Záhlaví ostatních stránek:"_cz, "HeaderAll"),
        Rich("Pata první stránky:"_cz, "FooterFirst"),
        Rich("Pata ostatních stránek:"_cz, "FooterAll"),
        Section("Nastavení parametrů stránky:"_cz),
        Number("Levý okraj:"_cz, "Stranka LO", 0, 100, 2, "cm"),
        Number("Pravý okraj:"_cz, "Stranka PO", 0, 100, 2, "cm"),
        Number("Horní okraj:"_cz, "Stranka HO", 0, 100, 2, "cm"),
        Number("Dolní okraj:"_cz, "Stranka DO", 0, 100, 2, "cm"),
    };
}

// Serves both user pages, and ApplyRules too, which walks the same list to know what to hide while
// the second user is off. A row added here is therefore covered there without further work.
std::vector<TField> UserFields(bool second)
{
    std::vector<TField> f;
    if (second)
        f.push_back(Check("Umožnit používání druhého uživatele"_cz, "Enable"));
    f.insert(f.end(), {
        Text("Telefonní číslo (pokud se má uvádět v posudku):"_cz, "Telefon"),
        Text("E-mail:", "e-mail"),
        Text("Osobní číslo odhadce:"_cz, "Os cislo"),
        Text("IČ:"_cz, "IC"),
        Text("DIČ:"_cz, "DIC"),
        Text("Fax:", "Fax"),
        Section("Odhadce:"),
        Text("Společnost:"_cz, "Znalec.Spolecnost"),
        Text("Titul:", "Znalec.Titul pred"),
        Text("Jméno:"_cz, "Znalec.Jmeno"),
        Text("Příjmení:"_cz, "Znalec.Prijmeni"),
        Text("Ulice:", "Znalec.Ulice"),
        Text("č. p.:"_cz, "Znalec.CP"),
        Text("č. o.:"_cz, "Znalec.CO"),
        Text("Město:"_cz, "Znalec.Mesto"),
        Text("PSČ:"_cz, "Znalec.PSC"),
        Text("Město v 6. pádě:"_cz, "Město v 6 pádě"_cz),
        Choice("Pohlaví:"_cz, "Pohlaví"_cz, {{0, "Muž"_cz}, {1, "Žena"_cz}}),
        Text("Vypracoval:", "Vypracoval", ffHidden),
        Rich("Znalecká doložka:"_cz, "Znalecká doložka"_cz),
        Rich("Koncesní listina:"_cz, "Zivnostensky list"),
    });
    return f;
}

// Shared by "Typ rekapitulace" and "Vynos kind", so both store the same numbers for the same
// meaning.
std::vector<TChoice> RecapChoices()
{
    return {{0, "jen součty za každý druh"_cz}, {1, "ceny všech objektů"_cz}, {2, "ceny všech objektů s mezisoučty"_cz}};
}

// "Profil" is left empty here because its entries come from the report engine when the page is
// built. Many rows are hidden, yet they are still bound to their items.
std::vector<TField> PrintFields()
{
    return {
        Section("Matematické symboly:"_cz),
        Choice("Dělení:"_cz, "Symbol div", {{0, " / "}, {1, " : "}, {2, " ÷ "_cz}}),
        Choice("Násobení:"_cz, "Symbol mul", {{0, " * "}, {1, " • "_cz}, {2, " × "_cz}, {3, " · "_cz}}),
        Choice("Desetinný symbol:"_cz, "Symbol dec", {{0, " , "}, {1, " . "}}),
        Choice("Oddělovač tisíců:"_cz, "Symbol tis", {{0, " mezera "}, {1, "žádný"_cz}, {2, " . "}, {3, " , "}}),
        Choice("Formát měny:"_cz, "Symbol cur",
               {{0, "krátká pomlčka"_cz}, {1, "dlouhá pomlčka"_cz}, {2, "2x dlouhá pomlčka"_cz},
                {3, "dlouhá pomlčka + 2x mezera"_cz}, {4, "00"}}),
        Choice("Profil vzhledu posudku:", "Profil", {}, itInt32),
        Check("Rekapitulace bez opotřebení"_cz, "Rek bez opot", ffHidden),
        Check("Rekapitulace bez úprav"_cz, "Rek bez uprav", ffHidden),
        Check("Rekapitulace nákladů"_cz, "Rek nakl", ffHidden),
        Check("Rekapitulace nákladů bez opotřebení"_cz, "Rek nakl bez opot", ffHidden),
        Check("Rekapitulace nákladů bez úprav"_cz, "Rek nakl bez uprav", ffHidden),
        Check("Kapitola na nové stránce"_cz, "Chapter new page", ffHidden),
        Check("Všechny byty slovy"_cz, "All flats in words", ffHidden),
        Check("Součet bytů"_cz, "Summa flats", ffHidden),
        Choice("Typ rekapitulace:", "Typ rekapitulace", RecapChoices(), itByte, ffHidden),
        Choice("Číslování:"_cz, "First num", {{0, "nejdříve písmenem, pak číslem"_cz}, {1, "nejdříve číslem, pak písmenem"_cz}},
               itByte, ffHidden),
        Check("Písmo CE"_cz, "Use CE font", ffHidden),
        Choice("Výnos:"_cz, "Vynos kind", RecapChoices(), itByte, ffHidden),
        Check("Vložená písma"_cz, "Embeded fonts", ffHidden),
    };
}

// Role labels of the colour pickers, in the order of the "ColorItem" elements.
const char *const kColorRoles[12] = {
    "Barva aktivní položky"_cz,          "Barva textu aktivní položky"_cz,     "Barva neaktivní položky"_cz,
    "Barva textu neaktivní položky"_cz,  "Barva editované položky"_cz,         "Barva textu editované položky"_cz,
    "Barva zakázané položky"_cz,         "Barva textu zakázané položky"_cz,    "Barva stisknutého tlačítka"_cz,
    "Barva textu stisknutého tlačítka"_cz, "Barva vybrané karty"_cz,           "Barva textu vybrané karty"_cz,
};

// The hidden check "Is fixed KI" still has an effect: ApplyRules shows "Koeficient inflace" only
// while it is set.
std::vector<TField> CountFields()
{
    return {
        Number("Zaokrouhlování během výpočtu na:"_cz, "Zaokr V", 0.005, 1000000, 2, "Kč"_cz),
        Number("Zaokrouhlování cen jednotlivých objektů na:"_cz, "Zaokr O", 0.005, 1000000, 2, "Kč"_cz),
        Number("Zaokrouhlování výsledné ceny v rekapitulaci na:"_cz, "Zaokr R", 0.005, 1000000, 2, "Kč"_cz),
        Number("Zaokrouhlování výsledné ceny obecné na:"_cz, "Zaokr C", 0.005, 1000000, 2, "Kč"_cz),
        Check("Použít fixní hodnotu koeficientu Ki"_cz, "Is fixed KI", ffHidden),
        Number("Koeficient inflace pro výpočet ceny dle vyhlášky:"_cz, "Koeficient inflace", 0, 1000, 3),
        Check("Výpočet K4"_cz, "Is vypocet K4", ffHidden),
        Number("Kapitalizace:", "Kapitalizace", 0, 100, 2, "%", ffHidden),
        Number("Úroková míra:"_cz, "Urok mira", 0, 100, 2, "%", ffHidden),
        Check("Přepočítávat"_cz, "Prepocitavat", ffHidden),
        Number("Koeficient zohlednění nepříznivých tržních podmínek u vinic:"_cz, "Koeficient trh", 0, 1000, 2),
        Section("Dotace:"),
        Number("Orná půda:"_cz, "Dotace orná"_cz, 0, 100000000, 2, "Kč/ha"_cz),
        Number("Vinice:", "Dotace vinice", 0, 100000000, 2, "Kč/ha"_cz),
        Number("Chmelnice:", "Dotace chmelnice", 0, 100000000, 2, "Kč/ha"_cz),
        Number("Sady:", "Dotace sad", 0, 100000000, 2, "Kč/ha"_cz),
        Number("Horské oblasti:"_cz, "Dotace hory", 0, 100000000, 2, "Kč/ha"_cz),
        Number("Ostatní oblasti:"_cz, "Dotace ostatní"_cz, 0, 100000000, 2, "Kč/ha"_cz),
    };
}

// The first choice lists 1 before 0, which works because entries are found by the number they
// carry and not by place. "Technik" is disabled since its text is filled in from the technician
// chosen above it.
std::vector<TField> VarnesaFields()
{
    return {
        Text("WWW adresa iPodatelny:", "Host"),
        Text("Název certifikátu:"_cz, "Certificate"),
        Text("Webová služba:"_cz, "Service"),
        Choice("Verze programu pro:", "Interní odhad"_cz, {{1, "externí odhadce"_cz}, {0, "interní techniky banky"_cz}}),
        Choice("Technik banky:", "Technik ičo"_cz, {}, itDWord),
        Text("Jméno a příjmení technika:"_cz, "Technik", ffDisabled),
        Section("Kontaktní údaje banky ve výstupech:"_cz),
        Text("Ulice:", "Ulice znalce"),
        Text("Město:"_cz, "Mesto znalce"),
        Text("Telefon:", "Telefon"),
        Text("Fax:", "Fax"),
        Text("E-mail:", "E-mail"),
    };
}

// The password row is written out by member order, as no helper makes that kind; BuildPages gives
// it a masked edit.
std::vector<TField> KomunikaceFields()
{
    TField password{fkPassword, "Heslo:", "SMTP heslo"};
    return {
        Check("Použít vnitřního klienta elektronické pošty"_cz, "Pouzit interni e-mail"),
        Text("Zobrazované jméno odesílatele:"_cz, "Odesilatel jmeno"),
        Text("Vaše adresa elektronické pošty:"_cz, "Odesilatel email"),
        Section("Server odchozí pošty (SMTP)"_cz),
        Text("Adresa:", "SMTP server"),
        Integer("Port:", "SMTP port", itWord, 0, 65534),
        Check("Server vyžaduje ověření přístupu"_cz, "SMTP pouzit auth"),
        Text("Uživatelské jméno:"_cz, "SMTP uzivatelske jmeno"),
        password,
    };
}

// The diary's filter is set in the diary window; "Při ukládání známých odhadů:" edits the
// group's "Akce_znamy_odhad", which nothing else would show.
std::vector<TField> DiaryFields()
{
    return {
        Section("Databáze objednatelů:"_cz),
        Choice("Při uvedení neznámého objednatele:"_cz, "Akce_novy_objednatel",
               {{0, "nedělat nic"_cz}, {1, "dotázat se na přidání do databáze"_cz}, {2, "automaticky přidat do databáze"_cz}}),
        Choice("Při uvedení pozměněného známého objednatele:"_cz, "Akce_zmeneny_objednatel",
               {{0, "nedělat nic"_cz},
                {1, "dotázat se na aktualizaci záznamu v databázi"_cz},
                {2, "automaticky aktualizovat v databázi"_cz}}),
        Section("Znalecký deník:"_cz),
        Choice("Při ukládání nových odhadů:"_cz, "Akce_novy_odhad",
               {{0, "nepřidávat do ZD"_cz}, {1, "dotázat se na přidání do ZD"_cz}, {2, "automaticky přidat do ZD"_cz}}),
        Choice("Při ukládání známých odhadů:"_cz, "Akce_znamy_odhad",
               {{0, "neaktualizovat v ZD"}, {1, "dotázat se na aktualizaci v ZD"_cz}, {2, "automaticky aktualizovat v ZD"}}),
        Check("Při přidávání záznamu do deníku automaticky zobrazit detail"_cz, "Denik_detail_automaticky"),
    };
}

std::vector<TField> DpnFields()
{
    return {
        Text("Uživatelské jméno:"_cz, "Username"),
        TField{fkPassword, "Heslo:", "Password"},
        Check("Tisknout pas nemovitosti", "PrintPassport"),
    };
}

// ---- the integer choice ----------------------------------------------------------------------

// A drop-down bound to an integer item: each entry carries the number it stores.
class TOptionChoice : public TQXControl<QComboBox> {
public:
    // Reference is the item's path in the data the control is bound to, and type says how wide
    // that item is.
    TOptionChoice(QWidget *parent, const char *reference, eIntType type) : TQXControl<QComboBox>(parent), FType(type)
    {
        Reference = reference;
        // Showing a loaded value also moves the index. Without the LoadingValue test that would be
        // stored straight back as if the user had chosen it.
        connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
            if (!LoadingValue())
                SetData(nullptr, sopUser);
        });
    }
    // Told of loads as well as of user changes, with the flag to tell them apart.
    std::function<void(bool fromLoad)> OnChange;

    void GetData() override
    {
        TQXDataObject *object = DataObject();
        if (!object || Reference.IsEmpty())
            return;
        const int64_t value = ReadIntItem(*object, Reference.ToCharPtr(), FType);
        // A stored number that no entry carries gives index -1, so the box shows nothing selected.
        // The number is searched as qlonglong, the type under which the entries were added.
        ShowValue([this, value] { setCurrentIndex(findData(QVariant::fromValue<qlonglong>(value))); });
    }
    // The pointer is ignored: what is stored is the number of the current entry. With nothing
    // selected it refuses, so a stored value without an entry is not overwritten.
    bool SetData(const void *, eSetOperation op) override
    {
        TQXDataObject *object = DataObject();
        if (!object || Reference.IsEmpty() || currentIndex() < 0)
            return false;
        WriteIntItem(*object, Reference.ToCharPtr(), FType, currentData().toLongLong());
        // Only a store made by the user is announced; the other operations write the item and stay
        // silent.
        if (op == sopUser)
            NotifyUserStore();
        return true;
    }
    void ChangeData(bool fromLoad) override
    {
        if (OnChange)
            OnChange(fromLoad);
    }

private:
    eIntType FType;
};

// A header or footer text: the first typing makes it the one the insert buttons act on.
class THeaderText : public TQXRichText {
public:
    THeaderText(QWidget *parent, const char *reference) : TQXRichText(parent, reference) {}
    std::function<void(THeaderText *)> OnEdited;
    // The base class does its own work first, then the dialog hears which text was touched and
    // lets the insert buttons act on it.
    void SetEdited() override
    {
        TQXRichText::SetEdited();
        if (OnEdited)
            OnEdited(this);
    }
};

// The address edits of the services: which service, and the address shown when the page opened.
const char *const kServiceProperty = "ServiceAddress";
const char *const kShownProperty = "ShownAddress";

// The one place that forms control names: "Program" and "Zoom" give "Program/Zoom". Labels,
// suffixes and buttons add ":label", ":suffix" or ":button" to it, so a change here must keep
// building and lookup in step.
QString FieldName(const char *group, const char *item)
{
    return ToQString(group) + QLatin1Char('/') + ToQString(item);
}

}  // namespace

// A replaceable function, so the dialog can run without a main window or with another timer;
// callers also accept an empty one. The default sets the interval but does not start a timer that
// is stopped.
TQXSeam<std::function<void(uint32_t)>> TFOptions::SetAutoSaveTimer = [](uint32_t ms) {
    if (FMainWindow && FMainWindow->Timer())
        FMainWindow->Timer()->setInterval(static_cast<int>(ms));
};

// Takes over the working copy. The pages are built from FWork here, while the controls get their
// values only after the constructor.
TFOptions::TFOptions(QWidget *parent, std::unique_ptr<TQXDataClassObject> workingCopy)
    : TQXForm(parent), FWork(std::move(workingCopy))
{
    setObjectName(QStringLiteral("FOptions"));
    setWindowTitle(ToQString("Nastavení"_cz));
    resize(760, 620);
    auto *layout = new QVBoxLayout(this);
    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(FPages, 1);
    BuildPages();

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("Panel1"));
    auto *row = new QHBoxLayout(buttons);
    auto *ok = new QPushButton(QStringLiteral("Ok"), buttons);
    ok->setObjectName(QStringLiteral("OkButton"));
    auto *cancel = new QPushButton(ToQString("Zrušit"_cz), buttons);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    auto *resetItem = new QPushButton(ToQString("Nastavit původní hodnoty aktuální karty"_cz), buttons);
    resetItem->setObjectName(QStringLiteral("ResetItemButton"));
    auto *resetAll = new QPushButton(ToQString("Nastavit vše na původní hodnoty (KORVEL)"_cz), buttons);
    resetAll->setObjectName(QStringLiteral("ResetAllButton"));
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addStretch(1);
    row->addWidget(resetItem);
    row->addWidget(resetAll);
    layout->addWidget(buttons);
    // Enter confirms the dialog, unless a control takes the key for itself.
    SetDefaultButton(ok, true);
    connect(ok, &QPushButton::clicked, this, &TFOptions::OkButtonClick);
    connect(cancel, &QPushButton::clicked, this, &TFOptions::CancelButtonClick);
    connect(resetItem, &QPushButton::clicked, this, &TFOptions::ResetItemButtonClick);
    connect(resetAll, &QPushButton::clicked, this, &TFOptions::ResetAllButtonClick);

    FPages->setCurrentIndex(kOptionsFirstPage);
    // The controls load after the constructor (CreateForm); the rules follow them.
    QTimer::singleShot(0, this, [this] { ApplyRules(); });
}

TFOptions::~TFOptions() = default;

// Returns the window already shown, or makes a new one. The caller does not own the result: the
// window deletes itself on closing.
TFOptions *TFOptions::Open(QWidget *parent)
{
    // a second window would hold an older copy, and its "Ok" would undo what the first confirmed
    static QPointer<TFOptions> shown;
    // The QPointer clears itself once that window is deleted; a window closed but not yet deleted
    // is ruled out by the visibility test.
    if (shown && shown->isVisible()) {
        if (QXCLBasedApplication)
            QXCLBasedApplication->ChangeActiveWnd(shown);
        shown->show();
        shown->raise();
        shown->activateWindow();
        return shown;
    }
    // The edits go into this separate object, so the running program keeps its options until
    // ApplyChanges assigns the copy back.
    auto copy = std::make_unique<TQXDataClassObject>(&DC_OPTIONS);
    copy->Assign(GetOptionsGroup(OG_ALL));
    // Taken before the move below: the pointer stays good, since moving a unique_ptr hands over
    // the same heap object. The form data must also be set before CreateForm makes the form.
    SetNextFormData(copy.get(), nullptr);
    auto *form = CreateForm<TFOptions>(parent, std::move(copy));
    form->setAttribute(Qt::WA_DeleteOnClose);
    // CreateForm has loaded the controls by now, so the rows are hidden before the window first
    // appears and do not flicker away.
    form->ApplyRules();
    if (QXCLBasedApplication) {
        QXCLBasedApplication->InsertPopupWnd(form);
        QXCLBasedApplication->ChangeActiveWnd(form);
    }
    form->show();
    shown = form;
    return form;
}

TQXDataObject *TFOptions::WorkingCopy() const
{
    return FWork.get();
}

// Searches the whole dialog and returns null for a name that was not built, for instance when
// another maker supplied the page.
QWidget *TFOptions::Field(const char *group, const char *item) const
{
    return findChild<QWidget *>(FieldName(group, item));
}

// For each page it picks the table, makes the frame, lays out the rows and then adds what the
// tables cannot express. It writes to FWork in places, which works because the controls load their
// values later.
void TFOptions::BuildPages()
{
    for (int index = 0; index < kOptionsPageCount; ++index) {
        const TOptionsPage &page = *OptionsPage(index);
        const char *group = page.Group;
        std::vector<TField> fields;
        // The numbers are page positions and must follow the order of OptionsPage. Page 6 has no
        // table; its colour pickers are made further down.
        switch (index) {
        case 0: fields = AdresarFields(); break;
        case 1: fields = ProgramFields(); break;
        case 2: fields = PageFields(); break;
        case 3: fields = UserFields(false); break;
        case 4: fields = UserFields(true); break;
        case 5: fields = PrintFields(); break;
        case 7: fields = CountFields(); break;
        case 8: fields = VarnesaFields(); break;
        case 9: fields = KomunikaceFields(); break;
        case 10: fields = DiaryFields(); break;
        case 11: fields = DpnFields(); break;
        default: break;
        }
        auto *scroll = new QScrollArea(FPages);
        scroll->setWidgetResizable(true);
        TQXFrame *own = nullptr;
        // A registered maker for the group replaces the built-in page. The first one that returns
        // a frame wins, and a maker that returns null leaves the turn to the next.
        for (const TOptionsPageMaker &maker : ShellRegistry().OptionsPages.Get())
            if (!own && maker.Make && std::string(maker.Group) == group)
                own = maker.Make(this, scroll);
        auto *frame = own ? own : new TQXFrame(this, scroll);
        frame->setObjectName(ToQString(group));
        frame->Hint = group;
        scroll->setWidget(frame);
        FPages->addTab(scroll, ToQString(page.Caption));
        // A page not to be shown is still added, so tab and page numbers stay equal.
        // ResetItemButtonClick and the jump to tab 9 in KeepServiceAddresses count on it.
        FPages->setTabVisible(index, page.Shown);
        // A page from a maker brings its own controls, so everything below is skipped for it, the
        // extras and mode rules too. Code elsewhere must therefore not take the members and fields
        // made below for granted.
        if (own)
            continue;

        // Three columns: caption, control, and a suffix or button. Check boxes leave the first one
        // empty, as they carry their caption themselves.
        auto *grid = new QGridLayout(frame);
        int row = 0;
        // Places the caption in the current row without moving on; the row counter advances once
        // the control and suffix are in place too.
        auto label = [&](const char *caption, const char *item) {
            auto *l = new QLabel(ToQString(caption), frame);
            l->setObjectName(FieldName(group, item) + QStringLiteral(":label"));
            l->setWordWrap(true);
            grid->addWidget(l, row, 0);
            return l;
        };
        for (const TField &f : fields) {
            QWidget *control = nullptr;
            QWidget *cell = nullptr; // what the grid holds when the control sits in a box of its own
            QWidget *suffix = nullptr;
            switch (f.Kind) {
            case fkSection: {
                auto *l = new QLabel(ToQString(f.Caption), frame);
                l->setObjectName(FieldName(group, f.Caption) + QStringLiteral(":section"));
                QFont bold = l->font();
                bold.setBold(true);
                l->setFont(bold);
                // A heading spans the three columns and moves to the next row itself, because the
                // continue skips the common end of the loop.
                grid->addWidget(l, row++, 0, 1, 3);
                continue;
            }
            case fkText:
            case fkPassword: {
                label(f.Caption, f.Item);
                auto *e = new TQXStringEdit(frame, f.Item);
                if (f.Kind == fkPassword)
                    e->setEchoMode(QLineEdit::Password);
                // The check is attached on page 3 alone, though page 4 uses the same table. An
                // invalid code sets the message and result that the edit gets back.
                if (index == 3 && std::string(f.Item) == "Znalec.PSC")
                    e->OnValidate = [](TQXStringEdit *, const TQXString &value, TQXString &message, bool &result) {
                        result = IsValidPostalCode(value);
                        if (!result)
                            message = kPostalCodeMessage;
                    };
                // Group and item are captured by value: f and the table it comes from are gone
                // long before the handler runs.
                e->OnChangeData = [this, group, item = f.Item](TQXStringEdit *, const TQXString &, bool fromLoad) {
                    ItemChanged(group, item, fromLoad);
                };
                control = e;
                break;
            }
            case fkFolder: {
                label(f.Caption, f.Item);
                control = new TQXStringEdit(frame, f.Item);
                auto *b = new QPushButton(ToQString("Výběr adresáře"_cz), frame);
                // Named after the item, so ApplyRules hides the button together with the edit and
                // its caption.
                b->setObjectName(FieldName(group, f.Item) + QStringLiteral(":button"));
                connect(b, &QPushButton::clicked, this, [this, item = f.Item] { PickFolder(item); });
                suffix = b;
                break;
            }
            case fkCheck: {
                auto *c = new TQXCheckBox(frame, f.Item);
                c->setText(ToQString(f.Caption));
                c->OnChangeData = [this, group, item = f.Item](TQXCheckBox *, bool, bool fromLoad) {
                    ItemChanged(group, item, fromLoad);
                };
                control = c;
                break;
            }
            case fkDouble: {
                label(f.Caption, f.Item);
                auto *e = new TQXDoubleEdit(frame, f.Item);
                // Decimals and bounds come from the row: "Interval AS" gets two decimals and a
                // range of 1 to 60.
                e->DecimalPlaces = f.Decimals;
                e->MinValue = f.Min;
                e->MaxValue = f.Max;
                e->OnChangeData = [this, group, item = f.Item](TQXDoubleEdit *, double, bool fromLoad) {
                    ItemChanged(group, item, fromLoad);
                };
                control = e;
                break;
            }
            case fkInt: {
                label(f.Caption, f.Item);
                auto *e = new TQXIntEdit(frame, f.Item);
                // The width and the bounds are set separately, so a row's bounds should fit its
                // type: itByte goes with 0 to 100, itWord with 0 to 65534.
                e->IntType = f.IntType;
                e->MinValue = static_cast<int32_t>(f.Min);
                e->MaxValue = static_cast<int32_t>(f.Max);
                control = e;
                break;
            }
            case fkChoice: {
                label(f.Caption, f.Item);
                auto *c = new TOptionChoice(frame, f.Item, f.IntType);
                // the first entry added becomes current: it must not be stored over the
                // item's value before that is shown
                const QSignalBlocker quiet(c);
                for (const TChoice &choice : f.Choices)
                    c->addItem(ToQString(choice.Text), QVariant::fromValue<qlonglong>(choice.Value));
                // The profiles are known only to the report engine, which hands over a table ended
                // by SEL_TABLE_END. The table has to be given back after its entries are copied
                // into the box. Without a main window the list stays empty.
                if (std::string(f.Item) == "Profil" && FMainWindow) {
                    SelItem *table = FMainWindow->QXReporter1().CreateProfilesSelItem();
                    for (const SelItem *e = table; e && e->id != SEL_TABLE_END; ++e)
                        c->addItem(ToQString(e->text), QVariant::fromValue<qlonglong>(e->id));
                    TQXReporter::DestroyProfilesSelItem(table);
                }
                // With technicians to offer there is no suffix; with none, the notice explaining
                // the empty list takes the third column.
                if (std::string(f.Item) == "Technik ičo"_cz)
                    suffix = AddTechnicians(*c, frame, FieldName(group, f.Item));
                c->OnChange = [this, group, item = f.Item](bool fromLoad) { ItemChanged(group, item, fromLoad); };
                control = c;
                break;
            }
            case fkRich: {
                label(f.Caption, f.Item);
                TQXRichText *r = nullptr;
                // Only the header and footer texts take inserted fields, so only they are of the
                // kind that reports the first edit.
                if (index == 2) {
                    auto *h = new THeaderText(frame, f.Item);
                    h->OnEdited = [this](THeaderText *text) {
                        FCurrentHeader = text;
                        // The insert buttons share one object name, so a single search finds the
                        // whole set and enables it once a text has been touched.
                        for (QPushButton *b : findChildren<QPushButton *>(QStringLiteral("InsertFieldButton")))
                            b->setEnabled(true);
                    };
                    r = h;
                } else {
                    r = new TQXRichText(frame, f.Item);
                }
                r->setMinimumHeight(index == 2 ? 70 : 90);
                control = r;
                if (index == 2) {
                    r->setObjectName(FieldName(group, f.Item));
                    // The box with the ruler goes into the grid, but the name stays on the text
                    // inside, so lookups still reach the bound control.
                    cell = TWPRuler::TextWithRuler(r, frame);
                }
                break;
            }
            case fkColor:
                break;
            }
            // Field, ApplyRules and the reload calls find the control by this name; without it
            // they would silently skip the row.
            control->setObjectName(FieldName(group, f.Item));
            grid->addWidget(cell ? cell : control, row, 1);
            if (f.Suffix) {
                auto *s = new QLabel(ToQString(f.Suffix), frame);
                s->setObjectName(FieldName(group, f.Item) + QStringLiteral(":suffix"));
                suffix = s;
            }
            if (suffix)
                grid->addWidget(suffix, row, 2);
            if (f.Flags & ffDisabled)
                control->setEnabled(false);
            // A hidden row keeps its control and its place in the grid. The label has to be looked
            // up by name, and check boxes have none, hence the test.
            if (f.Flags & ffHidden) {
                control->setVisible(false);
                if (QWidget *l = findChild<QWidget *>(FieldName(group, f.Item) + QStringLiteral(":label")))
                    l->setVisible(false);
                if (suffix)
                    suffix->setVisible(false);
            }
            ++row;
        }

        if (index == 0) {
            // One folder per decree edition when the appraisals are not saved in one folder.
            FMultiSavePanel = new QWidget(frame);
            // Made once, with page 0. If a maker supplies that page the member stays unset, which
            // LoadMultiSave and ApplyRules allow for.
            FMultiSavePanel->setObjectName(QStringLiteral("Adresar/Adresar multi save:panel"));
            auto *v = new QVBoxLayout(FMultiSavePanel);
            v->setContentsMargins(0, 0, 0, 0);
            v->addWidget(new QLabel(ToQString("Adresář pro ukládání posudků:"_cz), FMultiSavePanel));
            // The position of a name is the index of its folder in "Adresar multi save".
            // Reordering the names would attach saved folders to other editions, and the count of
            // 15 is repeated in LoadMultiSave.
            static const char *const kRows[15] = {
                "Vyhláška 178"_cz, "Vyhláška 295"_cz, "Vyhláška 279"_cz, "Vyhláška 127"_cz, "Vyhláška 173"_cz,
                "Vyhláška 338"_cz, "Vyhláška 325"_cz, "Vyhláška 540"_cz, "Vyhláška 452"_cz, "Vyhláška 640"_cz,
                "Vyhláška 617"_cz, "Vyhláška 76"_cz,  "Vyhláška 3"_cz,   "Trevanka",          "Ostrana",
            };
            FMultiSave = new QTableWidget(15, 3, FMultiSavePanel);
            FMultiSave->setObjectName(QStringLiteral("QXGrid1"));
            FMultiSave->horizontalHeader()->setVisible(false);
            FMultiSave->verticalHeader()->setVisible(false);
            FMultiSave->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
            for (int r = 0; r < 15; ++r) {
                auto *name = new QTableWidgetItem(ToQString(kRows[r]));
                // Enabled but neither editable nor selectable: the first column is just the row's
                // caption.
                name->setFlags(Qt::ItemIsEnabled);
                FMultiSave->setItem(r, 0, name);
                FMultiSave->setItem(r, 1, new QTableWidgetItem());
                auto *b = new QPushButton(ToQString("Výběr adresáře"_cz), FMultiSave);
                connect(b, &QPushButton::clicked, this, [this, r] { PickMultiSaveFolder(r); });
                FMultiSave->setCellWidget(r, 2, b);
            }
            // Tall enough for the 15 rows plus 4 pixels for the frame, so the page scrolls and not
            // the table. Rows of 30 pixels, for example, give 454.
            FMultiSave->setFixedHeight(15 * FMultiSave->verticalHeader()->defaultSectionSize() + 4);
            // Connected after the cells are in place, so filling them stores nothing. Typing in
            // the middle column goes straight into the copy under the row's number.
            connect(FMultiSave, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
                if (item->column() == 1)
                    WorkingCopy()->SetString("Adresar.Adresar multi save", FromQString(item->text()),
                                             static_cast<uint16_t>(item->row()));
            });
            v->addWidget(FMultiSave);
            grid->addWidget(FMultiSavePanel, row++, 0, 1, 3);
            LoadMultiSave();
        } else if (index == 2) {
            static const struct {
                const char *Caption;
                THeaderField Field;
            } kButtons[] = {
                {"Vložit číslo stránky"_cz, hfPage},           {"Vložit počet stránek"_cz, hfPages},
                {"Vložit číslo vyhotovení"_cz, hfVyhotoveni},  {"Vložit číslo posudku"_cz, hfPosudek},
                {"Vložit aktuální datum"_cz, hfDatum},
            };
            auto *bar = new QWidget(frame);
            auto *v = new QVBoxLayout(bar);
            v->setContentsMargins(0, 0, 0, 0);
            for (const auto &b : kButtons) {
                auto *button = new QPushButton(ToQString(b.Caption), bar);
                button->setObjectName(QStringLiteral("InsertFieldButton"));
                // Off until a header or footer has been edited, as before that there is no text
                // for the field to go into.
                button->setEnabled(false);
                connect(button, &QPushButton::clicked, this, [this, f = b.Field] { InsertHeaderField(f); });
                v->addWidget(button);
            }
            // Sits in the third column beside the first four rows, which are the page's four
            // texts.
            grid->addWidget(bar, 0, 2, 4, 1, Qt::AlignTop);
        } else if (index == 9 && !ShellRegistry().ServiceAddresses.Get().empty()) {
            // the services' addresses are the features' settings, not items of the options
            auto *l = new QLabel(ToQString("Adresy služeb"_cz), frame);
            QFont bold = l->font();
            bold.setBold(true);
            l->setFont(bold);
            grid->addWidget(l, row++, 0, 1, 3);
            const std::vector<TServiceAddress> &services = ShellRegistry().ServiceAddresses.Get();
            for (size_t i = 0; i < services.size(); ++i) {
                auto *caption = new QLabel(ToQString(services[i].Caption), frame);
                grid->addWidget(caption, row, 0);
                auto *edit = new QLineEdit(QString::fromStdString(services[i].Current()), frame);
                edit->setObjectName(QStringLiteral("Komunikace/Adresa sluzby %1").arg(i));
                edit->setPlaceholderText(QStringLiteral("https://"));
                // The index ties the edit to its service, and the text shown at the start lets
                // KeepServiceAddresses tell an edited address from an untouched one. Neither takes
                // part in the binding to the working copy.
                edit->setProperty(kServiceProperty, QVariant::fromValue<qulonglong>(i));
                edit->setProperty(kShownProperty, edit->text());
                caption->setBuddy(edit);
                grid->addWidget(edit, row++, 1);
            }
        } else if (index == 6) {
            for (int role = 0; role < 12; ++role) {
                // "#" and a number address one element of the array: role 3 is "ColorItem.#3".
                // TakeSystemColors and ApplyRules form the same names to find the pickers.
                const std::string item = "ColorItem.#" + std::to_string(role);
                auto *l = new QLabel(ToQString(kColorRoles[role]), frame);
                grid->addWidget(l, row, 0);
                auto *pick = new TQXColorPick(frame, item.c_str());
                pick->setObjectName(FieldName(group, item.c_str()));
                pick->Editable = true;
                pick->setMinimumSize(80, 22);
                grid->addWidget(pick, row++, 1);
            }
            // The item's spelling is a key shared with FWork, ItemChanged and ApplyRules; all of
            // these must match it letter for letter.
            auto *take = new TQXCheckBox(frame, "Take widows colors");
            take->setText(ToQString("Přebírat nastavení barev z MS Windows"_cz));
            take->setObjectName(FieldName(group, "Take widows colors"));
            take->OnChangeData = [this](TQXCheckBox *, bool, bool fromLoad) {
                ItemChanged("Color", "Take widows colors", fromLoad);
            };
            grid->addWidget(take, row++, 0, 1, 3);
        }
        // An empty last row takes the spare height, keeping the fields together at the top, and
        // the control column takes the spare width.
        grid->setRowStretch(row, 1);
        grid->setColumnStretch(1, 1);

        if (index == 1) {
            // The running mode decides once, when the page is made, what the bank variant allows.
            const TRunningModeLook look = RunningModeLook(FWork->GetByte("Program.Running mode"));
            if (look.Changes) {
                // Written into the copy before the controls load, so the check box comes up with
                // the value the mode demands.
                if (look.SetActivate)
                    FWork->SetBool("Program.Activate internal", look.Activate);
                QWidget *check = Field("Program", "Activate internal");
                check->setVisible(look.CheckVisible);
                check->setEnabled(look.CheckEnabled);
            }
        } else if (index == 8 && FWork->GetBool("Varnesa.External")) {
            // An external user has no choice to make: the item is set to 1 and its row hidden.
            // ApplyRules then finds no bank technician and hides the technician's rows as well.
            FWork->SetByte("Varnesa.Interní odhad"_cz, 1);
            Field("Varnesa", "Interní odhad"_cz)->setVisible(false);
            findChild<QWidget *>(FieldName("Varnesa", "Interní odhad"_cz) + QStringLiteral(":label"))->setVisible(false);
        }
    }
}

void TFOptions::LoadMultiSave()
{
    if (!FMultiSave)
        return;
    // setText would fire itemChanged and write each folder back to the item it was just read from.
    const QSignalBlocker quiet(FMultiSave);
    for (int r = 0; r < 15; ++r)
        FMultiSave->item(r, 1)->setText(
            ToQString(FWork->GetString("Adresar.Adresar multi save", static_cast<uint16_t>(r))));
}

// Fills the drop-down and returns null, or returns a label for the third column when there is
// nobody to choose. An unset source counts the same as an empty one.
QWidget *TFOptions::AddTechnicians(QComboBox &choice, QWidget *frame, const QString &name)
{
    const auto technicians = *ShellRegistry().BankTechnicians;
    const std::vector<std::pair<int64_t, TQXString>> rows =
        technicians ? technicians() : std::vector<std::pair<int64_t, TQXString>>();
    // The code is what gets stored; the name is just the text shown, which ItemChanged later
    // copies into "Varnesa.Technik".
    for (const auto &[code, person] : rows)
        choice.addItem(ToQString(person), QVariant::fromValue<qlonglong>(code));
    if (!rows.empty())
        return nullptr;
    // the bank's own data: say why there is nothing to choose and where it goes
    const char *file = *ShellRegistry().BankCodeListFile ? *ShellRegistry().BankCodeListFile : "bank/ciselniky.csv";
    auto *notice = new QLabel(ToQString(TQXString("Seznam techniků banky je prázdný: doplní jej správce banky do "
                                                  "souboru „"_cz) +
                                        file + TQXString("“ v datové složce programu."_cz)),
                              frame);
    // Carries the suffix name of its field, so ApplyRules hides the notice along with the
    // drop-down.
    notice->setObjectName(name + QStringLiteral(":suffix"));
    notice->setWordWrap(true);
    return notice;
}

// Common end of the controls' change hooks, on loads and user edits alike. By this point the new
// value must be in FWork, because the steps below read it from there and not from the control.
void TFOptions::ItemChanged(const char *group, const char *item, bool fromLoad)
{
    // Made a std::string so that the comparisons look at the text and not at the pointers.
    const std::string name = item;
    // Skipped on loads: a stored code missing from the list would show an empty text, and copying
    // that would wipe the saved name.
    if (name == "Technik ičo"_cz && !fromLoad) {
        // the chosen technician's name goes with the code
        if (auto *choice = qobject_cast<QComboBox *>(Field("Varnesa", "Technik ičo"_cz))) {
            FWork->SetString("Varnesa.Technik", FromQString(choice->currentText()));
            if (auto *person = dynamic_cast<TQXWinControl *>(Field("Varnesa", "Technik")))
                person->ReloadValue();
        }
    }
    // The timer follows the field directly, during loading too, without waiting for the dialog to
    // be confirmed.
    if (name == "Interval AS" && SetAutoSaveTimer)
        SetAutoSaveTimer(AutoSaveIntervalMs(FWork->GetDouble("Program.Interval AS")));
    if (name == "Take widows colors" && FWork->GetBool("Color.Take widows colors"))
        TakeSystemColors();
    (void)group;
    (void)fromLoad;
    ApplyRules();
}

// Overwrites the twelve colours in the copy and has each picker read its value again. A picker
// that was not built is passed over, but its colour is still written.
void TFOptions::TakeSystemColors()
{
    // the colours the program applies while the switch is on
    for (int role = 0; role < 12; ++role) {
        FWork->SetDword("Color.ColorItem", DefaultRoleColor(role), static_cast<uint16_t>(role));
        const std::string item = "ColorItem.#" + std::to_string(role);
        if (auto *pick = dynamic_cast<TQXColorPick *>(Field("Color", item.c_str())))
            pick->ReloadValue();
    }
}

// Works out the state of the rows from the copy alone, not from what has just changed, so it can
// be called at any time and as often as needed. A new dependency between fields belongs here.
void TFOptions::ApplyRules()
{
    TQXDataObject *w = FWork.get();
    // Treats a field as the group of widgets sharing its name: control, caption, suffix, button or
    // heading. Those that do not exist are skipped, so it also works for pages supplied by a
    // maker.
    auto show = [this](const char *group, const char *item, bool visible) {
        for (const QString &suffix : {QString(), QStringLiteral(":label"), QStringLiteral(":suffix"), QStringLiteral(":button"),
                                      QStringLiteral(":section")})
            if (QWidget *widget = findChild<QWidget *>(FieldName(group, item) + suffix))
                widget->setVisible(visible);
    };
    // Covers the control and its caption only; suffixes and buttons keep their state.
    auto enable = [this](const char *group, const char *item, bool on) {
        for (const QString &suffix : {QString(), QStringLiteral(":label")})
            if (QWidget *widget = findChild<QWidget *>(FieldName(group, item) + suffix))
                widget->setEnabled(on);
    };

    // One of two ways to name the folders for saving: a single folder when the switch is on, a
    // folder per decree edition when it is off.
    const bool multi = w->GetBool("Adresar.Is multi save");
    show("Adresar", "Adresar", multi);
    if (FMultiSavePanel)
        FMultiSavePanel->setVisible(!multi);

    show("Program", "Email internal", w->GetBool("Program.Activate internal"));
    const bool autoSave = w->GetBool("Program.Auto save");
    show("Program", "Required name", autoSave);
    // The interval's row stays visible either way; only the wording of its caption changes with
    // the switch.
    if (auto *l = qobject_cast<QLabel *>(findChild<QWidget *>(FieldName("Program", "Interval AS") + QStringLiteral(":label"))))
        l->setText(ToQString(AutoSaveIntervalLabel(autoSave)));

    // The switch itself has to stay visible, or the second user could not be turned on again. Rows
    // hidden by the table are left out, since show would bring them back.
    const bool second = w->GetBool("User2.Enable");
    // the identity panel goes with its heading
    for (const TField &f : UserFields(true))
        if (f.Kind == fkSection)
            show("User2", f.Caption, second);
        else if (std::string(f.Item) != "Enable" && !(f.Flags & ffHidden))
            show("User2", f.Item, second);

    const bool fixedColors = w->GetBool("Color.Take widows colors");
    for (int role = 0; role < 12; ++role) {
        const std::string item = "ColorItem.#" + std::to_string(role);
        // The pickers stay visible but locked while the colours are taken over, so the user can
        // see the values in use.
        enable("Color", item.c_str(), !fixedColors);
    }

    show("Count", "Koeficient inflace", w->GetBool("Count.Is fixed KI"));

    // 0 stands for the bank's own technicians, 1 for an external appraiser; the technician rows
    // make sense only for the former.
    const bool technician = w->GetByte("Varnesa.Interní odhad"_cz) == 0;
    show("Varnesa", "Technik", technician);
    show("Varnesa", "Technik ičo"_cz, technician);

    const bool internalMail = w->GetBool("Komunikace.Pouzit interni e-mail");
    for (const char *item : {"Odesilatel jmeno", "Odesilatel email", "SMTP server", "SMTP port", "SMTP pouzit auth",
                             "SMTP uzivatelske jmeno", "SMTP heslo"})
        show("Komunikace", item, internalMail);
    // A second, independent condition: the internal mail client decides whether the name and
    // password are shown, and the server's need for a login whether they can be edited.
    const bool auth = w->GetBool("Komunikace.SMTP pouzit auth");
    enable("Komunikace", "SMTP uzivatelske jmeno", auth);
    enable("Komunikace", "SMTP heslo", auth);
}

void TFOptions::PickFolder(const char *item)
{
    // The items of this page repeat the group's name: "Adresar URS" becomes "Adresar.Adresar URS".
    const std::string path = std::string("Adresar.") + item;
    const TQXString before = FWork->GetString(path.c_str());
    const TQXString chosen = TFCreateFileDialog::PickDirectory(this, before);
    // An empty result or the same folder changes nothing, so the stored path survives.
    if (chosen.IsEmpty() || chosen == before)
        return;
    // The copy is written first, then the edit reads it again; the other way round it would show
    // the old folder.
    FWork->SetString(path.c_str(), chosen);
    if (auto *edit = dynamic_cast<TQXWinControl *>(Field("Adresar", item)))
        edit->ReloadValue();
}

void TFOptions::PickMultiSaveFolder(int row)
{
    const auto index = static_cast<uint16_t>(row);
    const TQXString before = FWork->GetString("Adresar.Adresar multi save", index);
    const TQXString chosen = TFCreateFileDialog::PickDirectory(this, before);
    if (chosen.IsEmpty() || chosen == before)
        return;
    FWork->SetString("Adresar.Adresar multi save", chosen, index);
    // Refreshes the column from the copy with signals blocked, so the new path is not stored a
    // second time.
    LoadMultiSave();
}

void TFOptions::InsertHeaderField(THeaderField field)
{
    if (!FCurrentHeader)
        return;
    TQXRichText *text = FCurrentHeader;
    // Typing still held by the editor has to be in the document before a position is taken, or the
    // field would land in the wrong place.
    text->FlushEdits();
    TQXRichTextDoc &doc = text->Text();
    // where the user left the cursor, though the click moved the focus to the button
    int32_t start = 0, length = 0;
    // The length goes unused: a selection is not replaced, and the field is inserted at its start.
    text->GetModelSelection(start, length);
    doc.SetCPPosition(start);
    // Indexed by THeaderField, so the names must stay in the order of its values.
    static const char *const kNames[] = {"PAGE", "NUMPAGES", "VYHOTOVENI", "POSUDEK", "DATUM"};
    doc.InsertFieldAtCP(kNames[field]);
    if (field == hfPage || field == hfPages) {
        // The page number and count are the word processor's own fields, not named ones.
        auto &fields = doc.Doc().Fields;
        // Takes the last entry of the field table as the one just inserted, so nothing may be
        // inserted between the two steps.
        if (!fields.empty())
            fields.rbegin()->second.Kind = field == hfPage ? TWPFieldKind::PageNumber : TWPFieldKind::PageCount;
    }
    text->RefreshView();
    // Stored as a user's edit, so the inserted field reaches the working copy just as typed text
    // does.
    text->SetData(nullptr, sopUser);
}

// Called after the copy's values were replaced as a whole. It brings the controls, the folder
// table, the timer, the colours and the row rules back in line with them.
void TFOptions::Rebind()
{
    SetDataObject(FWork.get(), nullptr);
    LoadMultiSave();
    // A rebinding reloads quietly; the page rules and the timer follow the values as on opening.
    if (SetAutoSaveTimer)
        SetAutoSaveTimer(AutoSaveIntervalMs(FWork->GetDouble("Program.Interval AS")));
    if (FWork->GetBool("Color.Take widows colors"))
        TakeSystemColors();
    ApplyRules();
}

// Makes the working copy the program's options, puts the editor settings and the zoom into effect,
// and saves. It does not close the window or touch the service addresses.
void TFOptions::ApplyChanges()
{
    // Must come first: the steps below read the program's groups, not FWork, and would otherwise
    // apply the old values.
    GetOptionsGroup(OG_ALL)->Assign(FWork.get());
    // written now, not only at shut-down: what the user confirmed survives a crash (the
    // working copy's recent-file list is older than the program's)
    ApplyEditorOptions(GetOptionsGroup(OG_ALL));
    if (TQXDataObject *program = GetOptionsGroup(OG_PROGRAM))
        TQXRichText::ApplyConfigurationZoom(program->GetWord("Zoom"));
    StoreSettings(FMainWindow ? &FMainWindow->ValApplication() : nullptr);
}

// Works in two passes: the changed addresses are all checked before the first is kept, so one bad
// entry leaves every service as it was. False means a faulty address; a failure to save is
// reported but still returns true.
bool TFOptions::KeepServiceAddresses()
{
    const std::vector<TServiceAddress> &services = ShellRegistry().ServiceAddresses.Get();
    std::vector<std::pair<const TServiceAddress *, std::string>> changed;
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        const QVariant service = edit->property(kServiceProperty);
        // The search finds every line edit in the dialog; those without the property are ordinary
        // option fields.
        if (!service.isValid() || service.toULongLong() >= services.size())
            continue;
        const QString text = edit->text().trimmed();
        // An untouched address is neither checked nor stored, so one that would now fail the check
        // does not block the dialog. Spaces at either end do not count as a change.
        if (text == edit->property(kShownProperty).toString().trimmed())
            continue;
        const TServiceAddress &address = services[service.toULongLong()];
        const std::string utf8 = text.toStdString();
        if (const std::string fault = address.Fault(utf8); !fault.empty()) {
            // the dialog stays open on the address to mend
            FPages->setCurrentWidget(FPages->widget(9));
            edit->setFocus();
            QXMessageBox(Utf8ToQX(fault), "Upozornění"_cz, MB_OK | MB_ICONWARNING);
            return false;
        }
        // Keeps a pointer into the registry's list, which is only read until the loop below has
        // used it.
        changed.emplace_back(&address, utf8);
    }
    for (const auto &[address, text] : changed)
        if (!address->Keep(text))
            QXMessageBox(TQXString("Adresu služby nelze uložit do nastavení uživatele."_cz), "Chyba"_cz,
                         MB_OK | MB_ICONERROR);
    return true;
}

// The addresses go first because they alone can refuse: with a faulty one nothing is applied and
// the dialog stays open.
void TFOptions::OkButtonClick()
{
    if (!KeepServiceAddresses())
        return;
    ApplyChanges();
    // Tells CloseQuery that the decision has been made, so it does not ask about saving again.
    FClosingByButton = true;
    CloseWindow();
}

// Nothing needs undoing in the program's options, as the edits went into the copy, which goes with
// the window.
void TFOptions::CancelButtonClick()
{
    FClosingByButton = true;
    CloseWindow();
}

void TFOptions::ResetItemButtonClick()
{
    if (QXMessageBox("Chcete nastavit původní hodnoty?"_cz, "Dotaz", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The open tab's number is the page's number. A result of 0 or less means the page has no
    // group to reset, and the values stay as they are.
    const int group = OptionsResetGroup(FPages->currentIndex());
    if (group > 0)
        ResetOptionsGroup(FWork.get(), static_cast<uint8_t>(group));
    Rebind();
}

// Resets the working copy, so the program's options change only once the dialog is confirmed. The
// service addresses are not part of the copy and keep what was typed.
void TFOptions::ResetAllButtonClick()
{
    if (QXMessageBox("Chcete nastavit všechny původní hodnoty?"_cz, "Dotaz", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    ResetOptionsGroup(FWork.get(), OG_ALL);
    Rebind();
}

// The form's own query may refuse first. The question comes up only when the window is closed by
// other means than its two buttons.
bool TFOptions::CloseQuery()
{
    if (!TQXForm::CloseQuery())
        return false;
    if (FClosingByButton)
        return true;
    if (QXMessageBox("Provedené změny ve volbách nejsou uloženy!\nChcete tyto změny uložit?"_cz, "Upozornění:"_cz,
                     MB_YESNO | MB_ICONINFORMATION) == IDYES) {
        // A faulty address keeps the window open here as well, before any of the options are
        // applied. Answering "no" skips both steps and closes.
        if (!KeepServiceAddresses())
            return false;
        ApplyChanges();
    }
    return true;
}
