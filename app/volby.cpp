// The options object, its fourteen data classes, defaults, fix-ups and "Options.dat".
//
// "Options.dat" is exactly one data-object record (docs/records.md): class name
// "DC_OPTIONS", version 0, the persistent items in declaration order, each group a nested
// record of its class. Nothing precedes or follows it. Read: items are matched by name,
// unknown items are skipped, missing ones keep their defaults; a record the library refuses
// (damaged, or a newer version) leaves every default in place and the file is moved aside to
// "Options.dat.poskozeny" so the user's settings can still be recovered by hand.
// Written: through os::AtomicFile with mode 0600.
//
// The passwords stay out of "Options.dat": "SMTP heslo" is not persistent, and the deposit's
// "Password" is written empty (the item stays, so the record keeps its layout). Both are kept
// by the desktop's secret service when the program installed one (OptionsSecretStore), else
// in "Options.secret" beside the options file (mode 0600, OptionsSecret.h), and read back by
// LoadOptions. A password an earlier program left in "Options.dat" is moved out on loading.
#include "volby.h"

#include "AtomicFile.h"
#include "System.h"
#include "Cp1250.h"
#include "KatastrData.h"
#include "KnownFolders.h"
#include "QXComDef.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXLog.h"
#include "QXRichTextStore.h"
#include "OptionsSecret.h"
#include "SecretStore.h"
#include "Streams.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>

namespace {

// Texts and paths of the system are Windows-1250 in the library; file names go to the OS as
// UTF-8.
std::string FsPath(const TQXString &path)
{
    return QXToUtf8(path);
}

TQXString WithSlash(std::string dir)
{
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return Utf8ToQX(dir);
}

void SetRtf(TQXDataObject *o, const char *item, const char *rtf)
{
    std::unique_ptr<TQXRichTextStore> store = CreateRichTextStore();
    store->SetRtf(rtf);
    o->SetRichText(item, store.get());
}

// ---- DC_ADRESAR ----
DataItem kAdresarItems[] = {
    {"Adresar", QX_STRING, 0, 0, 0, true, nullptr},
    {"Adresar multi save", QX_ARRAY, QX_STRING, 15, 0, true, nullptr},
    {"Adresar URS", QX_STRING, 0, 0, 0, true, nullptr},
    {"Adresar RTS", QX_STRING, 0, 0, 0, true, nullptr},
    {"Adresar open", QX_STRING, 0, 0, 0, true, nullptr},
    {"Adresar splch", QX_STRING, 0, 0, 0, true, nullptr},
    {"Adresar userdata", QX_STRING, 0, 0, 0, true, nullptr},
    {"Adresare version", QX_DWORD, 0, 0, 0, true, nullptr},
    {"Is multi save", QX_BOOL, 0, 0, 0, true, nullptr},
    {},
};
void InitAdresar(TQXDataObject *o)
{
    const TQXString documents = GetDefaultDocumentsDir();
    const TQXString data = GetDefaultDataDir();
    const TQXString program = GetProgramDir();
    o->SetString("Adresar", documents);
    for (uint16_t i = 0; i < 15; ++i)
        o->SetString("Adresar multi save", documents, i);
    o->SetString("Adresar URS", program);
    o->SetString("Adresar RTS", program);
    o->SetString("Adresar open", documents);
    o->SetString("Adresar splch", data);
    o->SetString("Adresar userdata", data);
    o->SetDword("Adresare version", 1);
    o->SetBool("Is multi save", true);
}

// ---- DC_PROGRAM ----
DataItem kProgramItems[] = {
    {"Begin overwrite", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Edit tis space", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Auto corr RQ", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Auto corr m23", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Restore program status", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Vzhled", QX_BYTE, 0, 0, 0, true, nullptr},
    {"MRU List", QX_ARRAY, QX_STRING, 10, 0, true, nullptr},
    {"Check update", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Auto save", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Required name", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Interval AS", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Last Save Time", QX_DWORD, 0, 0, 0, true, nullptr},
    {"Show version", QX_BOOL, 0, 0, 0, true, nullptr},
    {"OptionsInFile", QX_BOOL, 0, 0, 0, true, nullptr},
    {"EV count", QX_BYTE, 0, 0, 0, true, nullptr},
    {"DPI", QX_WORD, 0, 0, 0, true, nullptr},
    {"Kvalita JPEG", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Kvalita PDF", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Calc special", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Calen always on top", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Calen week number", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Calen months", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Calen start week", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Auto podklady", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Running mode", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Activate internal", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Email internal", QX_STRING, 0, 0, 0, true, nullptr},
    {"Email banky", QX_STRING, 0, 0, 0, true, nullptr},
    {"Zoom", QX_WORD, 0, 0, 0, true, nullptr},
    {"NazevCertifikatu", QX_STRING, 0, 0, 0, true, nullptr},
    {"Format stranky", QX_BYTE, 0, 0, 0, true, nullptr},
    {},
};
void InitProgram(TQXDataObject *o)
{
    for (const char *item : {"Begin overwrite", "Edit tis space", "Auto corr RQ", "Auto corr m23",
                             "Restore program status", "Check update", "Auto save", "Required name"})
        o->SetBool(item, true);
    o->SetByte("Vzhled", 0);
    o->SetDouble("Interval AS", 5.0);
    o->SetByte("EV count", 10);
    o->SetWord("DPI", 150);
    o->SetByte("Kvalita JPEG", 50);
    o->SetByte("Kvalita PDF", 2);
    o->SetByte("Running mode", 0);
    o->SetWord("Zoom", 100);
    o->SetByte("Format stranky", 2);
}

// ---- DC_PAGE ----
DataItem kPageItems[] = {
    {"Stranka LO", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Stranka PO", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Stranka HO", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Stranka DO", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"HeaderFirst", QX_RICHTEXT, 0, 0, 0, true, nullptr},
    {"HeaderAll", QX_RICHTEXT, 0, 0, 0, true, nullptr},
    {"FooterFirst", QX_RICHTEXT, 0, 0, 0, true, nullptr},
    {"FooterAll", QX_RICHTEXT, 0, 0, 0, true, nullptr},
    {},
};
struct TMarginDefault {
    const char *Item;
    double Value;
};
constexpr TMarginDefault kMargins[] = {
    {"Stranka LO", 2.0}, {"Stranka PO", 2.0}, {"Stranka HO", 2.5}, {"Stranka DO", 2.5}};

void InitPage(TQXDataObject *o)
{
    for (const TMarginDefault &m : kMargins)
        o->SetDouble(m.Item, m.Value);
    // The first page's footer is blank; the others carry "- <page> -" centred in 9 points.
    SetRtf(o, "FooterFirst", "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\plain\\f0\\fs18{ }\\par}");
    SetRtf(o, "FooterAll",
           "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\plain\\qc\\f0\\fs18 - "
           "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} -\\par}");
}

// ---- DC_PRINT ----
DataItem kPrintItems[] = {
    {"Profil", QX_INT32, 0, 0, 0, true, nullptr},
    {"Symbol div", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Symbol mul", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Symbol dec", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Symbol tis", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Symbol cur", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Rek nakl", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Rek bez opot", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Rek nakl bez opot", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Rek bez uprav", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Rek nakl bez uprav", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Chapter new page", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Summa flats", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Typ rekapitulace", QX_BYTE, 0, 0, 0, true, nullptr},
    {"First num", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Vynos kind", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Use CE font", QX_BOOL, 0, 0, 0, true, nullptr},
    {"All flats in words", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Embeded fonts", QX_BOOL, 0, 0, 0, true, nullptr},
    {},
};
void InitPrint(TQXDataObject *o)
{
    o->SetInt32("Profil", 1);
    for (const char *item : {"Symbol div", "Symbol mul", "Symbol dec", "Symbol tis", "Symbol cur",
                             "Typ rekapitulace", "Vynos kind"})
        o->SetByte(item, 0);
    o->SetBool("Rek bez opot", true);
    o->SetBool("Chapter new page", true);
    o->SetBool("Use CE font", true);
}

// ---- DC_USER ----
DataItem kUserItems[] = {
    {"Vypracoval", QX_STRING, 0, 0, 0, true, nullptr},
    {"Os cislo", QX_STRING, 0, 0, 0, true, nullptr},
    {"IC", QX_STRING, 0, 0, 0, true, nullptr},
    {"DIC", QX_STRING, 0, 0, 0, true, nullptr},
    {"Fax", QX_STRING, 0, 0, 0, true, nullptr},
    {"Telefon", QX_STRING, 0, 0, 0, true, nullptr},
    {"e-mail", QX_STRING, 0, 0, 0, true, nullptr},
    {"Zivnostensky list", QX_RICHTEXT, 0, 0, 0, true, nullptr},
    // the class is bound at registration (RegisterOptionsDataClasses)
    {"Znalec", QX_DATAOBJECT, 0, 0, 0, true, nullptr},
    {"Město v 6 pádě"_cz, QX_STRING, 0, 0, 0, true, nullptr},
    {"Pohlaví"_cz, QX_BYTE, 0, 0, 0, true, nullptr},
    {"Znalecká doložka"_cz, QX_RICHTEXT, 0, 0, 0, true, nullptr},
    {"Enable", QX_BOOL, 0, 0, 0, true, nullptr},
    {},
};
constexpr int kZnalecItem = 8;
void InitUser(TQXDataObject *o)
{
    o->CreateDataObject("Znalec");
}

// ---- DC_COUNT ----
DataItem kCountItems[] = {
    {"Zaokr V", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Zaokr O", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Zaokr R", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Zaokr C", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Is fixed KI", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Is vypocet K4", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Prepocitavat", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Kapitalizace", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Urok mira", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Koeficient inflace", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Koeficient trh", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Dotace orná"_cz, QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Dotace vinice", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Dotace chmelnice", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Dotace sad", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Dotace hory", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Dotace ostatní"_cz, QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Dotace manual", QX_BOOL, 0, 0, 0, true, nullptr},
    {},
};
void InitCount(TQXDataObject *o)
{
    struct D {
        const char *Item;
        double Value;
    };
    static const D kDefaults[] = {
        {"Zaokr V", 0.01},           {"Zaokr O", 0.1},           {"Zaokr R", 10.0},
        {"Zaokr C", 100.0},          {"Kapitalizace", 11.0},     {"Urok mira", 11.0},
        {"Koeficient inflace", 1.0}, {"Koeficient trh", 0.7},    {"Dotace orná"_cz, 35270.0},
        {"Dotace vinice", 35270.0},  {"Dotace chmelnice", 56465.0}, {"Dotace sad", 19847.0},
        {"Dotace hory", 60532.0},    {"Dotace ostatní"_cz, 54096.0},
    };
    for (const D &d : kDefaults)
        o->SetDouble(d.Item, d.Value);
    o->SetBool("Is fixed KI", false);
    o->SetBool("Is vypocet K4", true);
    o->SetBool("Prepocitavat", true);
}

// ---- DC_COLOR ----
DataItem kColorItems[] = {
    {"Take widows colors", QX_BOOL, 0, 0, 0, true, nullptr},
    {"ColorItem", QX_ARRAY, QX_DWORD, 12, 0, true, nullptr},
    {},
};
constexpr int kColorRoles = 12;
void InitColor(TQXDataObject *o)
{
    o->SetBool("Take widows colors", true);
    for (int role = 0; role < kColorRoles; ++role)
        o->SetDword("ColorItem", DefaultRoleColor(role), static_cast<uint16_t>(role));
}

// ---- DC_YB_OPTION ----
DataItem kYbItems[] = {
    {"Host", QX_STRING, 0, 0, 0, true, nullptr},
    {"Service", QX_STRING, 0, 0, 0, true, nullptr},
    {"Certificate", QX_STRING, 0, 0, 0, true, nullptr},
    {"XML file", QX_STRING, 0, 0, 0, true, nullptr},
    {"Interní odhad"_cz, QX_BYTE, 0, 0, 0, true, nullptr},
    {"Technik", QX_STRING, 0, 0, 0, true, nullptr},
    {"Technik ičo"_cz, QX_DWORD, 0, 0, 0, true, nullptr},
    {"External", QX_BOOL, 0, 0, 0, false, nullptr},
    // the bank's own contact data in the expert block of its outputs
    {"Ulice znalce", QX_STRING, 0, 0, 0, true, nullptr},
    {"Mesto znalce", QX_STRING, 0, 0, 0, true, nullptr},
    {"Telefon", QX_STRING, 0, 0, 0, true, nullptr},
    {"Fax", QX_STRING, 0, 0, 0, true, nullptr},
    {"E-mail", QX_STRING, 0, 0, 0, true, nullptr},
    {},
};
void InitYb(TQXDataObject *o)
{
    // No host of the second bank's filing service is known: the user enters it in the options.
    o->SetString("Service", "/soap/ipodatelnaconnector.asmx");
}

// ---- DC_ZD_FILTR_OPTIONS, DC_ZD_OPTIONS ----
DataItem kZdFiltrItems[] = {
    {"Datum vyhotovení"_cz, QX_BYTE, 0, 0, 0, true, nullptr},
    {"Datum od", QX_STRING, 0, 0, 0, true, nullptr},
    {"Datum do", QX_STRING, 0, 0, 0, true, nullptr},
    {"Metodiky", QX_BYTE, 0, 0, 0, true, nullptr},
    {},
};
void InitZdFiltr(TQXDataObject *o)
{
    o->SetByte("Datum vyhotovení"_cz, 0);
    o->SetByte("Metodiky", 0);
}
DataItem kZdItems[] = {
    {"Akce_novy_objednatel", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Akce_zmeneny_objednatel", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Akce_novy_odhad", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Akce_znamy_odhad", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Denik_detail_automaticky", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Filtr", QX_DATAOBJECT, &DC_ZD_FILTR_OPTIONS, 0, 0, true, nullptr},
    {},
};
void InitZd(TQXDataObject *o)
{
    for (const char *item : {"Akce_novy_objednatel", "Akce_zmeneny_objednatel", "Akce_novy_odhad", "Akce_znamy_odhad"})
        o->SetByte(item, 1);
    o->SetBool("Denik_detail_automaticky", true);
    o->CreateDataObject("Filtr");
}

// ---- DC_KOMUNIKACE ----
DataItem kKomunikaceItems[] = {
    {"Pouzit interni e-mail", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Odesilatel jmeno", QX_STRING, 0, 0, 0, true, nullptr},
    {"Odesilatel email", QX_STRING, 0, 0, 0, true, nullptr},
    {"SMTP server", QX_STRING, 0, 0, 0, true, nullptr},
    {"SMTP port", QX_WORD, 0, 0, 0, true, nullptr},
    {"SMTP pouzit auth", QX_BOOL, 0, 0, 0, true, nullptr},
    {"SMTP uzivatelske jmeno", QX_STRING, 0, 0, 0, true, nullptr},
    // kept in the private secret file, never in "Options.dat"
    {"SMTP heslo", QX_STRING, 0, 0, 0, false, nullptr},
    {},
};
void InitKomunikace(TQXDataObject *o)
{
    o->SetBool("Pouzit interni e-mail", false);
    o->SetWord("SMTP port", 25);
    o->SetBool("SMTP pouzit auth", false);
}

// ---- DC_DPN_SHARE, DC_DPN_OPTIONS ----
DataItem kDpnShareItems[] = {
    {"Id", QX_DWORD, 0, 0, 0, true, nullptr},
    {"GUID", QX_STRING, 0, 0, 0, true, nullptr},
    {"Fullname", QX_STRING, 0, 0, 0, true, nullptr},
    {"Status", QX_BYTE, 0, 0, 0, true, nullptr},
    {"StatusTXT", QX_STRING, 0, 0, 0, true, nullptr},
    {},
};
DataItem kDpnItems[] = {
    {"Deposit", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Username", QX_STRING, 0, 0, 0, true, nullptr},
    {"Password", QX_STRING, 0, 0, 0, true, nullptr},
    {"Fullname", QX_STRING, 0, 0, 0, false, nullptr},
    {"GUID", QX_STRING, 0, 0, 0, false, nullptr},
    {"ExternalGUID", QX_STRING, 0, 0, 0, false, nullptr},
    {"Share", QX_LIST, &DC_DPN_SHARE, 0, 0, false, nullptr},
    {"PrintPassport", QX_BOOL, 0, 0, 0, true, nullptr},
    {"ImportedLocalDB", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Box id", QX_DWORD, 0, 0, 0, true, nullptr},
    {},
};
void InitDpn(TQXDataObject *o)
{
    // The deposit service's shared account: a setting the user can change, not a constant
    // of the client.
    o->SetByte("Deposit", 0);
    o->SetString("Username", "valmero");
    o->SetString("Password", "rivan8261");
}

// ---- DC_OPTIONS ----
DataItem kOptionsItems[] = {
    {"Adresar", QX_DATAOBJECT, &DC_ADRESAR, 0, 0, true, nullptr},
    {"Program", QX_DATAOBJECT, &DC_PROGRAM, 0, 0, true, nullptr},
    {"Page", QX_DATAOBJECT, &DC_PAGE, 0, 0, true, nullptr},
    {"Print", QX_DATAOBJECT, &DC_PRINT, 0, 0, true, nullptr},
    {"User", QX_DATAOBJECT, &DC_USER, 0, 0, true, nullptr},
    {"User2", QX_DATAOBJECT, &DC_USER, 0, 0, true, nullptr},
    {"Count", QX_DATAOBJECT, &DC_COUNT, 0, 0, true, nullptr},
    {"Color", QX_DATAOBJECT, &DC_COLOR, 0, 0, true, nullptr},
    {"Varnesa", QX_DATAOBJECT, &DC_YB_OPTION, 0, 0, true, nullptr},
    {"Znalecky denik", QX_DATAOBJECT, &DC_ZD_OPTIONS, 0, 0, true, nullptr},
    {"Komunikace", QX_DATAOBJECT, &DC_KOMUNIKACE, 0, 0, true, nullptr},
    {"DPN", QX_DATAOBJECT, &DC_DPN_OPTIONS, 0, 0, true, nullptr},
    {},
};

// Item of each group index, and the classes in reset order.
constexpr const char *kGroupItem[OG_LAST + 1] = {
    nullptr, "Adresar", "Program", "Page", "Print", "User", "User2", "Count", "Color", "Varnesa", "Komunikace",
    "Znalecky denik", "DPN"};
constexpr uint8_t kResetOrder[] = {OG_ADRESAR, OG_USER,    OG_USER2,          OG_PROGRAM,    OG_PAGE, OG_PRINT,
                                   OG_COUNT,   OG_COLOR,   OG_VARNESA,        OG_ZNALECKY_DENIK, OG_KOMUNIKACE, OG_DPN};

// An earlier build could register an address class of its own for the expert, with two
// items named apart from the model's: options written then are read into the model's items.
constexpr struct {
    const char *Old, *Now;
} kOldExpertItems[] = {{"Cislo", "CP"}, {"Obec", "Mesto"}};

void ReadOldExpertItems(TStream &stream, int64_t start, TQXDataObject *options)
{
    const int64_t end = stream.Position();
    stream.SetPosition(start);
    TQXDataClassObject raw;
    try {
        raw.ReadUnknownEx(stream);
    } catch (const std::exception &) {
        // read once already: the layout read adds nothing then
    }
    stream.SetPosition(end);
    for (uint8_t group : {OG_USER, OG_USER2}) {
        const char *const item = kGroupItem[group];
        TQXDataObject *target = GetOptionsGroupOf(options, group);
        if (!raw.GetDataClass() || raw.GetDataClass()->FindItem(item) < 0 || !target)
            continue;
        auto *stored = dynamic_cast<TQXDataClassObject *>(raw.GetDataObject(item));
        if (!stored || !stored->GetDataClass() || stored->GetDataClass()->FindItem("Znalec") < 0)
            continue;
        auto *old = dynamic_cast<TQXDataClassObject *>(stored->GetDataObject("Znalec"));
        TQXDataObject *expert = target->GetDataObject("Znalec");
        if (!old || !old->GetDataClass() || !expert)
            continue;
        for (const auto &names : kOldExpertItems) {
            const int32_t pos = old->GetDataClass()->FindItem(names.Old);
            if (pos >= 0 && old->GetDataClass()->GetSlot(static_cast<uint32_t>(pos)).Type == QX_STRING &&
                expert->GetString(names.Now).IsEmpty())
                expert->SetString(names.Now, old->GetString(names.Old));
        }
    }
}

void InitOptions(TQXDataObject *o)
{
    for (uint8_t g = 1; g <= OG_LAST; ++g)
        o->CreateDataObject(kGroupItem[g]);
}

std::unique_ptr<TQXDataClassObject> gOptions;

TQXDataClass *const kRegisterOrder[] = {&DC_ADRESAR,   &DC_USER,       &DC_PROGRAM,          &DC_PAGE,
                                        &DC_PRINT,     &DC_COUNT,      &DC_COLOR,            &DC_YB_OPTION,
                                        &DC_ZD_FILTR_OPTIONS, &DC_ZD_OPTIONS, &DC_KOMUNIKACE, &DC_DPN_SHARE,
                                        &DC_DPN_OPTIONS, &DC_OPTIONS};

// Which configuration colours each role of the "Color" group fills.
using TColorField = TColor TQXConfig::*;
struct TColorRole {
    TColorField Fields[3];
    int Count;
};
const TColorRole kColorRoleFields[kColorRoles] = {
    {{&TQXConfig::ActiveColor, &TQXConfig::ListSelectedColor, &TQXConfig::ButtonFocusColor}, 3},
    {{&TQXConfig::ActiveFontColor, &TQXConfig::ListSelectedFontColor, &TQXConfig::ButtonFocusFontColor}, 3},
    {{&TQXConfig::InactiveColor, &TQXConfig::ListColor}, 2},
    {{&TQXConfig::InactiveFontColor, &TQXConfig::ListFontColor, &TQXConfig::ButtonFontColor}, 3},
    {{&TQXConfig::EditedColor}, 1},
    {{&TQXConfig::EditedFontColor}, 1},
    {{&TQXConfig::DisabledColor, &TQXConfig::GridButtonDisabledColor, &TQXConfig::GridCheckDisabledColor}, 3},
    {{&TQXConfig::DisabledFontColor, &TQXConfig::ButtonDisabledFontColor}, 2},
    {{&TQXConfig::ButtonDownColor}, 1},
    {{&TQXConfig::ButtonDownFontColor}, 1},
    {{&TQXConfig::ActiveTabColor}, 1},
    {{&TQXConfig::ActiveTabFontColor}, 1},
};

// The editor switches of "Program" that the control library reads from its configuration.
struct TEditorSwitch {
    const char *Item;
    bool TQXConfig::*Field;
};
const TEditorSwitch kEditorSwitches[] = {
    {"Begin overwrite", &TQXConfig::ClearOnFirstKey},
    {"Edit tis space", &TQXConfig::UseNumberSeparators},
};

// The passwords of the options: where each lives in its group, and its name in the secret
// service (the options file's path, so each user-data folder has its own; the deposit's
// with a suffix).
struct TSecretItem {
    uint8_t Group;
    const char *Item;
    const char *Suffix;
    const char *Label;
    bool TOptionsSecrets::*Has;
    std::string TOptionsSecrets::*Value;
};
const TSecretItem kSecretItems[] = {
    {OG_KOMUNIKACE, "SMTP heslo", "", "Valmero: heslo SMTP", &TOptionsSecrets::HasSmtp, &TOptionsSecrets::Smtp},
    {OG_DPN, "Password", "#DPN", "Valmero: heslo DPN", &TOptionsSecrets::HasDpn, &TOptionsSecrets::Dpn},
};

std::string SecretKey(const TSecretItem &item)
{
    return FsPath(GetOptionsFile()) + item.Suffix;
}

// The private file's passwords; none when it is missing or damaged (the reason goes to the
// log: the passwords are entered again and the next save replaces the file).
TOptionsSecrets ReadSecretFile()
{
    const std::string path = FsPath(GetOptionsSecretFile());
    std::string bytes, error;
    // one byte over the limit is read, so that the reader refuses a longer file by name
    if (!os::ReadWholeFile(path, bytes, kMaxSecretFile + 1, &error)) {
        if (errno == EFBIG)
            QXLog(Utf8ToQX(path + ": " + error));
        return {};
    }
    try {
        return ParseOptionsSecret(bytes);
    } catch (const Exception &e) {
        QXLog(Utf8ToQX(path + ": ") + e.Message());
        return {};
    }
}

void LoadSecret(TQXDataObject *options)
{
    const TOptionsSecrets file = ReadSecretFile();
    for (const TSecretItem &item : kSecretItems) {
        TQXDataObject *group = GetOptionsGroupOf(options, item.Group);
        if (group == nullptr)
            continue;
        std::string kept;
        if (OptionsSecretStore && OptionsSecretStore->Lookup(SecretKey(item), kept))
            group->SetString(item.Item, Utf8ToQX(kept));
        else if (file.*item.Has)
            group->SetString(item.Item, TQXString(file.*item.Value));
    }
}

void RemoveSecretFile(const std::string &path)
{
    if (os::System().Remove(path) != 0 && errno != ENOENT)
        throw EFCreateError(Utf8ToQX("Soubor " + path + " nelze odstranit."));
}

// Each password goes to the service; what the service does not keep goes to the private
// file, which is removed once it holds nothing.
void SaveSecret(TQXDataObject *options)
{
    TOptionsSecrets file;
    for (const TSecretItem &item : kSecretItems) {
        TQXDataObject *group = GetOptionsGroupOf(options, item.Group);
        const TQXString password = group ? group->GetString(item.Item) : TQXString();
        bool kept = false;
        if (OptionsSecretStore)
            kept = password.IsEmpty() ? OptionsSecretStore->Clear(SecretKey(item))
                                      : OptionsSecretStore->Store(SecretKey(item), item.Label, QXToUtf8(password));
        // an empty password needs no keeping: "Options.dat" holds the item empty
        if (!kept && !password.IsEmpty()) {
            file.*item.Has = true;
            file.*item.Value = password.ToAnsiString();
        }
    }
    const std::string path = FsPath(GetOptionsSecretFile());
    if (!file.HasSmtp && !file.HasDpn) {
        RemoveSecretFile(path);
        return;
    }
    const std::string text = FormatOptionsSecret(file);
    std::string error;
    if (!os::WriteFileAtomic(path, text.data(), text.size(), &error, 0600))
        throw EFCreateError(Utf8ToQX("Soubor " + path + " nelze vytvořit: " + error));
    // an older file may have been readable by others; the replace keeps the old mode
    os::System().Chmod(path, 0600);
}

// "Options.dat" as written: the deposit's password left empty (it is kept as the SMTP one).
std::string OptionsFileBytes(TQXDataObject *options)
{
    TQXDataObject *dpn = GetOptionsGroupOf(options, OG_DPN);
    const TQXString password = dpn ? dpn->GetString("Password") : TQXString();
    if (dpn)
        dpn->SetString("Password", "");
    TMemoryStream stream;
    options->Write(stream);
    if (dpn)
        dpn->SetString("Password", password);
    return std::string(stream.Memory(), static_cast<size_t>(stream.Size()));
}

}  // namespace

TSecretStore *OptionsSecretStore = nullptr;

TQXDataClass DC_ADRESAR("DC_ADRESAR", 0, kAdresarItems, 0, &InitAdresar);
TQXDataClass DC_USER("DC_USER", 0, kUserItems, 0, &InitUser);
TQXDataClass DC_PROGRAM("DC_PROGRAM", 0, kProgramItems, 0, &InitProgram);
TQXDataClass DC_PAGE("DC_PAGE", 0, kPageItems, 0, &InitPage);
TQXDataClass DC_PRINT("DC_PRINT", 0, kPrintItems, 0, &InitPrint);
TQXDataClass DC_COUNT("DC_COUNT", 0, kCountItems, 0, &InitCount);
TQXDataClass DC_COLOR("DC_COLOR", 0, kColorItems, 0, &InitColor);
TQXDataClass DC_YB_OPTION("DC_YB_OPTION", 0, kYbItems, 0, &InitYb);
TQXDataClass DC_ZD_FILTR_OPTIONS("DC_ZD_FILTR_OPTIONS", 0, kZdFiltrItems, 0, &InitZdFiltr);
TQXDataClass DC_ZD_OPTIONS("DC_ZD_OPTIONS", 0, kZdItems, 0, &InitZd);
TQXDataClass DC_KOMUNIKACE("DC_KOMUNIKACE", 0, kKomunikaceItems, 0, &InitKomunikace);
TQXDataClass DC_DPN_SHARE("DC_DPN_SHARE", 0, kDpnShareItems);
TQXDataClass DC_DPN_OPTIONS("DC_DPN_OPTIONS", 0, kDpnItems, 0, &InitDpn);
TQXDataClass DC_OPTIONS("DC_OPTIONS", 0, kOptionsItems, 0, &InitOptions);

void RegisterOptionsDataClasses()
{
    // The expert is the document model's address: its formatters read its items.
    TQXDataClass::RegisterDataClass(GetAdresaClass());
    kUserItems[kZnalecItem].param.Class = GetAdresaClass();
    for (TQXDataClass *cls : kRegisterOrder)
        TQXDataClass::RegisterDataClass(cls);
}

void UnRegisterOptionsDataClasses()
{
    for (auto it = std::rbegin(kRegisterOrder); it != std::rend(kRegisterOrder); ++it)
        TQXDataClass::UnRegisterDataClass(*it);
}

TQXDataObject *GetOptionsGroupOf(TQXDataObject *options, uint8_t index)
{
    if (options == nullptr || index > OG_LAST)
        return nullptr;
    return index == OG_ALL ? options : options->GetDataObject(kGroupItem[index]);
}

TQXDataObject *GetOptionsGroup(uint8_t index)
{
    if (!gOptions)
        gOptions = std::make_unique<TQXDataClassObject>(&DC_OPTIONS);
    return GetOptionsGroupOf(gOptions.get(), index);
}

void FreeOptions()
{
    gOptions.reset();
}

uint32_t DefaultRoleColor(int role)
{
    switch (role) {
    case 0: return GetSysColor(eSysColor::Highlight);
    case 1: return GetSysColor(eSysColor::HighlightText);
    case 2: case 4: return GetSysColor(eSysColor::Window);
    // the library knows no button text colour: the window text stands for it
    case 3: case 5: case 7: case 9: return GetSysColor(eSysColor::WindowText);
    case 6: case 8: return GetSysColor(eSysColor::ButtonFace);
    // an inactive caption is drawn like a button shadow with text like a button face
    case 10: return GetSysColor(eSysColor::ButtonShadow);
    case 11: return GetSysColor(eSysColor::ButtonFace);
    default: return 0;
    }
}

void ApplyOptionColors(TQXDataObject *options)
{
    TQXDataObject *color = GetOptionsGroupOf(options, OG_COLOR);
    if (color == nullptr)
        return;
    const bool system = color->GetBool("Take widows colors");
    for (int role = 0; role < kColorRoles; ++role) {
        const TColor value = system ? DefaultRoleColor(role) : color->GetDword("ColorItem", static_cast<uint16_t>(role));
        const TColorRole &r = kColorRoleFields[role];
        for (int i = 0; i < r.Count; ++i)
            Globals->*(r.Fields[i]) = value;
    }
}

void ApplyEditorOptions(TQXDataObject *options)
{
    TQXDataObject *program = GetOptionsGroupOf(options, OG_PROGRAM);
    if (program == nullptr)
        return;
    for (const TEditorSwitch &s : kEditorSwitches)
        Globals->*(s.Field) = program->GetBool(s.Item);
}

uint32_t AutoSaveIntervalMs(double minutes)
{
    if (std::isnan(minutes))
        minutes = 5.0;
    if (minutes < 1.0)
        minutes = 1.0;
    // a day is more than any user waits for; it keeps the product inside 32 bits
    if (minutes > 24 * 60)
        minutes = 24 * 60;
    return static_cast<uint32_t>(minutes * 60.0 * 1000.0);
}

void FixOptions(TQXDataObject *options)
{
    if (TQXDataObject *page = GetOptionsGroupOf(options, OG_PAGE)) {
        for (const TMarginDefault &m : kMargins)
            if (page->GetDouble(m.Item) == 0.0)
                page->SetDouble(m.Item, m.Value);
    }
    if (TQXDataObject *program = GetOptionsGroupOf(options, OG_PROGRAM)) {
        const double interval = program->GetDouble("Interval AS");
        if (std::isnan(interval) || interval < 1.0)
            program->SetDouble("Interval AS", std::isnan(interval) ? 5.0 : 1.0);
    }
    ApplyOptionColors(options);
    ApplyEditorOptions(options);
}

void ReadOptionsRecord(TStream &stream, TQXDataObject *options)
{
    // Read aside: a record of no object or of another class would otherwise leave the
    // options without their groups.
    TQXDataClassObject loaded(&DC_OPTIONS);
    const int64_t start = stream.Position();
    loaded.Read(stream);
    if (loaded.GetDataClass() != &DC_OPTIONS)
        throw EQXException(Utf8ToQX("Soubor neobsahuje volby programu."));
    ReadOldExpertItems(stream, start, &loaded);
    options->Assign(&loaded);
}

namespace {

// The options file when it could be neither read nor moved aside: the defaults in use must not
// replace it.
std::string &UnreadOptionsFile()
{
    static std::string path;
    return path;
}

}  // namespace

TOptionsLoadResult LoadOptions()
{
    TOptionsLoadResult result;
    UnreadOptionsFile().clear();
    TQXDataObject *options = GetOptionsGroup(OG_ALL);
    const std::string path = FsPath(GetOptionsFile());
    if (os::IsRegularFile(path)) {
        try {
            TMemoryStream stream;
            stream.LoadFromFile(path);
            stream.SetPosition(0);
            ReadOptionsRecord(stream, options);
            result.Loaded = true;
        } catch (const std::exception &e) {
            // A bad file must not stop the program nor be overwritten at shut-down: it is
            // kept beside the new one for the user or support to look at.
            const std::string rejected = path + ".poskozeny";
            const bool moved = os::System().Rename(path, rejected, false) == 0;
            result.Rejected = moved ? Utf8ToQX(rejected) : TQXString();
            if (!moved)
                UnreadOptionsFile() = path;
            TQXString warning = Utf8ToQX("Soubor voleb " + path + " nelze načíst: ");
            warning += ExceptionMessage(std::current_exception());
            warning += Utf8ToQX(moved ? "\nProgram použije výchozí volby; původní soubor je uložen jako " + rejected + "."
                                      : std::string("\nProgram použije výchozí volby; soubor voleb se nepřepíše."));
            result.Warning = warning;
        }
    }
    // An earlier program wrote the deposit's password into the file in clear: it is the
    // newest value, so it wins over a kept one and moves out of the file now.
    TQXDataObject *dpn = GetOptionsGroupOf(options, OG_DPN);
    const TQXString clear = result.Loaded && dpn ? dpn->GetString("Password") : TQXString();
    LoadSecret(options);
    FixOptions(options);
    if (!clear.IsEmpty()) {
        dpn->SetString("Password", clear);
        try {
            SaveOptions();
        } catch (const Exception &e) {
            // the file keeps the password until the next save that succeeds
            QXLog(e.Message());
        }
    }
    return result;
}

void SaveOptions()
{
    TQXDataObject *options = GetOptionsGroup(OG_ALL);
    const std::string path = FsPath(GetOptionsFile());
    if (path == UnreadOptionsFile())
        throw EFCreateError(Utf8ToQX("Soubor " + path + " nebyl načten, volby se do něj nezapíší."));
    // the passwords first: a failure then leaves the old options file with what it held
    SaveSecret(options);
    const std::string bytes = OptionsFileBytes(options);
    std::string error;
    if (!os::WriteFileAtomic(path, bytes.data(), bytes.size(), &error, 0600))
        throw EFCreateError(Utf8ToQX("Soubor " + path + " nelze vytvořit: " + error));
}

void ResetOptionsGroup(TQXDataObject *options, uint8_t index)
{
    if (options == nullptr || index > OG_LAST)
        return;
    for (uint8_t group : kResetOrder) {
        if (index != OG_ALL && index != group)
            continue;
        TQXDataObject *target = GetOptionsGroupOf(options, group);
        const DataItem *item = DC_OPTIONS.GetItem(kGroupItem[group]);
        if (target == nullptr || item == nullptr)
            continue;
        TQXDataClassObject fresh(item->param.Class);
        target->Assign(&fresh);
    }
}

TQXDataObject *GetExpertOptions(TQXDataObject *document)
{
    TQXDataObject *second = GetOptionsGroup(OG_USER2);
    if (second != nullptr && second->GetBool("Enable") == true && document != nullptr &&
        document->GetBool("SecondaryUser") == true)
        return second;
    return GetOptionsGroup(OG_USER);
}

TQXString GetDefaultDataDir()
{
    return WithSlash(os::UserDataDir());
}

TQXString GetDefaultDocumentsDir()
{
    return WithSlash(QXToUtf8(WithSlash(os::DocumentsDir())) + "Posudky");
}

TQXString GetProgramDir()
{
    return WithSlash(os::ProgramDataDir());
}

TQXString GetUserDataDir()
{
    return GetOptionsGroup(OG_ADRESAR)->GetString("Adresar userdata");
}

TQXString GetOptionsFile()
{
    TQXString dir = GetUserDataDir();
    if (dir.IsEmpty() || dir[dir.Length() - 1] != '/')
        dir += '/';
    return dir + "Options.dat";
}

TQXString GetOptionsSecretFile()
{
    TQXString dir = GetUserDataDir();
    if (dir.IsEmpty() || dir[dir.Length() - 1] != '/')
        dir += '/';
    return dir + "Options.secret";
}

TQXString GetUrsCatalogueFolder()
{
    return GetOptionsGroup(OG_ADRESAR)->GetString("Adresar URS");
}

TQXString GetRtsCatalogueFolder()
{
    return GetOptionsGroup(OG_ADRESAR)->GetString("Adresar RTS");
}
