// The main window's menus and tool bars as tables, the tool groups and the window list.
#include "MainMenu.h"

#include "Cp1250.h"

#include <iterator>

namespace {

// Short names keep every table row on one line. Both are bits, so D | H gives 3 and the item
// starts disabled and hidden at once.
constexpr uint8_t D = MI_DISABLED;
constexpr uint8_t H = MI_HIDDEN;

// Row order is the structure: a row belongs to the nearest row above it with a lower level, so
// "CreateTable" (2) hangs under "Tables" (1), which hangs under "BFormat" (0). Moving or inserting
// a row can therefore change the parent of the rows after it. Names are keys: the name lists and
// kFileSwitches below repeat them as plain strings, so a rename has to be made there too, and the
// compiler will not notice a mismatch. Captions with Czech letters carry _cz; those without it are
// plain ASCII, which has the same bytes in Windows-1250.
const TMenuItemDef kMenu[] = {
    {0, "BSoubor", "&Soubor", nullptr, "BSouborClick", 0},
    {1, "BNew", "&Nový odhad"_cz, nullptr, "NewBQ", 0},
    {1, "BNewDoc", "Nový &textový dokument"_cz, nullptr, "BNewDocClick", 0},
    {1, "BOpen", "Otevřít"_cz, "F3", "Open", 0},
    {1, "BSave", "&Uložit"_cz, "F2", "Save", 0},
    {1, "BSaveAs", "Uložit j&ako ..."_cz, "Shift+F2", "SaveAs", 0},
    {1, "BImportMain", "Import ...", nullptr, nullptr, 0},
    {2, "BImportPocket", "Import z ZeduraVava", nullptr, nullptr, 0},
    {2, "ImportAGVsouboru1", "Import AGV souboru", nullptr, "ImportAGVsouboru1Click", 0},
    {1, "MRUStarter", nullptr, nullptr, nullptr, H},
    {1, "MRUItem1", "", nullptr, "MRUItemClick", D | H},
    {1, "MRUItem2", "", nullptr, "MRUItemClick", D | H},
    {1, "MRUItem3", "", nullptr, "MRUItemClick", D | H},
    {1, "MRUItem4", "", nullptr, "MRUItemClick", D | H},
    {1, "Tisk1", "&Tisk ...", "Ctrl+P", "Print", 0},
    {1, "KOnec1", "&Konec", nullptr, "EndClick", 0},

    {0, "BVystup", "&Výstup"_cz, nullptr, nullptr, 0},
    {1, "MRTF", "Výstup do &RTF ..."_cz, nullptr, "MRTFClick", 0},
    {1, "MPDF", "Výstup do P&DF ..."_cz, nullptr, "MPDFClick", 0},
    {1, "MWord", "Otevřít &externě"_cz, nullptr, "BWordClick", 0},
    {1, "MPrint", "&Tisk ...", "Ctrl+P", "Print", 0},
    {1, "MObject", "&Ocenit objekt", "F9", "MObjectClick", 0},
    {1, "MPreview", "&Prohlédnout odhad"_cz, "Shift+F9", "BPreviewClick", 0},
    {1, "MEdit", "&Upravit odhad", "Ctrl+F9", "BEditClick", 0},
    {1, "ExportSPZ", "Export SPZ souboru", nullptr, "ExportSPZClick", 0},
    {1, "OdeslatSPZaPDFsouboremailem1", "Odeslat SPZ a PDF soubor emailem", nullptr,
     "OdeslatSPZaPDFsouboremailem1Click", 0},
    {1, "CreateForKRT", "Vygenerovat odhad pro systém KRT"_cz, nullptr, "CreateForKRTClick", 0},

    {0, "BUpravy", "Úpr&avy"_cz, nullptr, nullptr, 0},
    {1, "MUndo", "&Zpět"_cz, "Ctrl+Z", "UndoClick", D},
    {1, "MRedo", "&Opakovat", nullptr, "RedoClick", D},
    {1, nullptr, nullptr, nullptr, nullptr, 0},
    {1, "MCut", "&Vyjmout", "Ctrl+X", "BCutClick", 0},
    {1, "MCopy", "&Kopírovat"_cz, "Ctrl+C", "BCopyClick", 0},
    {1, "MPaste", "V&ložit"_cz, "Ctrl+V", "BPasteClick", 0},
    {1, nullptr, nullptr, nullptr, nullptr, 0},
    {1, "MCutz", "Vy&jmout do zásobníku ..."_cz, "Ctrl+Shift+X", "BCutzClick", 0},
    {1, "MCopyz", "Ko&pírovat do zásobníku ..."_cz, "Ctrl+Shift+C", "BCopyzClick", 0},
    {1, "MPastez", "Vložit ze &zásobníku ..."_cz, "Ctrl+Shift+V", "BPastezClick", 0},
    {1, nullptr, nullptr, nullptr, nullptr, 0},
    {1, "MFind", "&Najít"_cz, "Ctrl+F", "MFindClick", D},
    {1, "MFindNext", "Najít &další ..."_cz, "Ctrl+N", "MFindNextClick", D},
    {1, "MReplace", "Na&hradit ..."_cz, "Ctrl+H", "MReplaceClick", D},

    {0, "BVlozit", "Vloži&t"_cz, nullptr, nullptr, 0},
    {1, "InsertPic", "&Obrázek ze souboru ..."_cz, nullptr, "InsertPicClick", D},
    {1, nullptr, nullptr, nullptr, nullptr, 0},
    {1, "Symbol1", "&Symbol ...", nullptr, "Symbol1Click", D},

    {0, "BFormat", "&Formát"_cz, nullptr, nullptr, 0},
    {1, "Font", "&Písmo ..."_cz, nullptr, "FontClick", D},
    {1, "Paragraph", "&Odstavec ...", nullptr, "ParagraphClick", D},
    {1, "Page", "Stránka ..."_cz, nullptr, "PageClick", D},
    {1, "Numbering", "O&drážky a číslování ..."_cz, nullptr, "NumberingClick", D},
    {1, "Borders", "O&hraničení a stínování ..."_cz, nullptr, "BordersClick", D},
    {1, "Tabelators", "&Tabelátory ..."_cz, nullptr, "TabelatorsClick", D},
    {1, "Tables", "Tabulka", nullptr, nullptr, D},
    {2, "CreateTable", "Vytvořit tabulku"_cz, nullptr, "CreateTableClick", 0},
    {2, "SplitCells", "Rozdělit buňky"_cz, nullptr, "SplitCellsClick", 0},
    {2, "CombineCells", "Spojit buňky"_cz, nullptr, "CombineCellsClick", 0},
    {2, nullptr, nullptr, nullptr, nullptr, 0},
    {2, "InsertRow", "Vložit řádek"_cz, nullptr, "InsertRowClick", 0},
    {2, "SelectRow", "Označit řádek"_cz, nullptr, "SelectRowClick", 0},
    {2, "DeleteRow", "Smazat řádek"_cz, nullptr, "DeleteRowClick", 0},
    {2, nullptr, nullptr, nullptr, nullptr, 0},
    {2, "InsertColumn", "Vložit sloupec"_cz, nullptr, "InsertColumnClick", 0},
    {2, "SelectColumn", "Označit sloupec"_cz, nullptr, "SelectColumnClick", 0},
    {2, "DeleteColumn", "Smazat sloupec"_cz, nullptr, "DeleteColumnClick", 0},
    {1, "EditStyle", "Styl ...", nullptr, "EditStyleClick", D},

    {0, "BNastroje", "&Nástroje"_cz, nullptr, nullptr, 0},
    {1, "Kontrolapravopisu1", "Kontrola &pravopisu", "F7", "SpellCheck", 0},
    {1, "Znaleckdenk1", "&Znalecký deník"_cz, nullptr, "Znaleckdenk1Click", 0},
    {1, "Textoveditor1", "&Textový editor"_cz, "F4", "BNewDocClick", 0},
    {1, "FotoEditor1", "Editor fotografií"_cz, nullptr, "FotoEditor1Click", 0},
    {1, "Kalkulaka1", "&Kalkulačka"_cz, nullptr, "Kalkulaka1Click", 0},
    {1, "Kalend1", "K&alendář"_cz, nullptr, "Kalend1Click", 0},
    {1, "LexikonmstaobcR1", "&Lexikon měst a obcí ČR"_cz, nullptr, "LexikonClick", 0},
    {1, nullptr, nullptr, nullptr, nullptr, 0},
    {1, "Editorzsobnkutext1", "&Editor zásobníku textů"_cz, nullptr, "Editorzsobnkutext1Click", 0},
    {1, "Editorstandard1", "Editor vybavení"_cz, nullptr, "Editorstandard1Click", 0},
    {1, "EditProfile", "Editor profilů"_cz, "Ctrl+Shift+F12", "EditProfileClick", H},
    {1, "Editorkontextovchnabdek1", "Editor kontextových nabídek"_cz, nullptr, "Editorkontextovchnabdek1Click", H},
    {1, nullptr, nullptr, nullptr, nullptr, 0},
    {1, "Elektronickpota1", "Elektronická pošta"_cz, nullptr, "Mail1Click", 0},
    {1, "VzdalenaPomoc", "Vzdálená pomoc"_cz, nullptr, "VzdalenaPomocClick", 0},
    {1, nullptr, nullptr, nullptr, nullptr, 0},
    {1, "DUrs", "Databáze dat THU Ú&RS Praha"_cz, nullptr, "DUrsClick", 0},
    {1, "DRts", "Databáze dat THU RTS &Brno"_cz, nullptr, "DRtsClick", 0},
    {1, "DPorovnavaci", "&Databáze cen porovnatelných nemovitostí"_cz, nullptr, "DPorovnavaciClick", 0},
    // raises a test exception: present in debug builds only (see MMainWindow)
    {1, "Error1", "Error", "Ctrl+Alt+E", "Error1Click", H},

    {0, "BVolby", "Vo&lby", nullptr, nullptr, 0},
    {1, "Options1", "Nastavení"_cz, nullptr, "Options1Click", 0},
    {1, "Zadatcertifikt1", "&Zadat certifikát"_cz, nullptr, "Zadatcertifikt1Click", D},
    {1, "Zobrazitcertifikt1", "Zobrazit &certifikát"_cz, nullptr, "Zobrazitcertifikt1Click", D},

    {0, "Okno1", "&Okno", nullptr, "Okno1Click", 0},
    {1, "Uspodat1", "&Kaskáda"_cz, nullptr, "Kaskada", 0},
    {1, "Dladice1", "&Dlaždice"_cz, nullptr, "Dlazdice", 0},
    {1, "Uspodatikony1", "&Uspořádat ikony"_cz, nullptr, "Usporadat", 0},
    {1, nullptr, nullptr, nullptr, nullptr, 0},

    {0, "BNapoveda", "Nápo&věda"_cz, nullptr, nullptr, 0},
    {1, "MHelp", "&Nápověda pro Valmero"_cz, "F1", "MHelpClick", 0},
    {1, nullptr, nullptr, nullptr, nullptr, 0},
    {1, "MetodikaBQ1", "Metodika Trevanky díl I ..."_cz, nullptr, "MetodikaBQ1Click", 0},
    {1, "MetodikaBQ2", "Metodika Trevanky díl II ..."_cz, nullptr, "MetodikaBQ2Click", 0},
    {1, "Puda1", "Metodika oceňování zemědělské půdy ..."_cz, nullptr, "Puda1Click", H},
    {1, nullptr, nullptr, nullptr, nullptr, 0},
    {1, "OprogramuValOld1", "&O aplikaci Valmero ...", nullptr, "OprogramuClick", 0},
};

// Apart from the zoom box, each button here carries the handler of a menu item, so both run the
// same command. The names differ, however: "BUndo" and "MUndo" share "UndoClick" but are two
// entries, and switching the command off takes both names. Rows with a null name are separators
// and must be tested for before the name is used.
const TToolButtonDef kToolBar1[] = {
    {"ToolButton14", "", "NewBQ", 0, 0},
    {"TOpen", "Otevřít odhad"_cz, "Open", 0, 0},
    {"TSave", "Uložit odhad"_cz, "Save", 0, 0},
    {nullptr, nullptr, nullptr, 0, 0},
    {"BPrint", "Tisk", "Print", 0, 0},
    {"BPreview", "Prohlédnout odhad"_cz, "BPreviewClick", 0, 0},
    {"BEdit", "Upravit odhad", "BEditClick", 0, 0},
    {"BObject", "Ocenit objekt", "MObjectClick", 0, 0},
    {"BWord", "Otevřít externě"_cz, "BWordClick", 0, 0},
    {nullptr, nullptr, nullptr, 0, 0},
    {"BCut", "Vyjmout do schránky "_cz, "BCutClick", 0, 0},
    {"BCopy", "Kopírovat do schránky"_cz, "BCopyClick", 0, 0},
    {"BPaste", "Vložit ze schránky"_cz, "BPasteClick", 0, 0},
    {nullptr, nullptr, nullptr, 0, 0},
    {"BCutz", "Vyjmout do zásobníku"_cz, "BCutzClick", 0, 0},
    {"BCopyz", "Kopírovat do zásobníku"_cz, "BCopyzClick", 0, 0},
    {"BPastez", "Vložit ze zásobníku"_cz, "BPastezClick", 0, 0},
    {nullptr, nullptr, nullptr, 0, 0},
    {"BUndo", "Zpět"_cz, "UndoClick", D, 0},
    {"BRedo", "Opakovat", "RedoClick", D, 0},
    {nullptr, nullptr, nullptr, 0, 0},
    {"ToolButton31", "Poslat e-mail", "Mail1Click", 0, 0},
    {nullptr, nullptr, nullptr, 0, 0},
    {"ComboBox1", "Měřítko"_cz, "ComboBox1Change", D, 1},
    {nullptr, nullptr, nullptr, 0, 0},
    {"BHelp", "Nápověda"_cz, "MHelpClick", D, 0},
    {nullptr, nullptr, nullptr, 0, 0},
    {"ToolButton39", "Kalkulačka"_cz, "Kalkulaka1Click", 0, 0},
    {"ToolButton40", "Kalendář"_cz, "Kalend1Click", 0, 0},
    {"ToolButton41", "Lexikon měst a obcí"_cz, "LexikonClick", 0, 0},
    {"ToolButton42", "Editor vybavení"_cz, "Editorstandard1Click", 0, 0},
    {"ToolButton43", "Znalecký deník"_cz, "Znaleckdenk1Click", 0, 0},
    {"ToolButton1", "Zásobník textů"_cz, "Editorzsobnkutext1Click", 0, 0},
    {"ToolButton3", "Editor profilů"_cz, "EditProfileClick", 0, 0},
};

// Every entry of this bar starts disabled, and "ToolButton10" is hidden as well. Only the style
// box has a handler; the format bars and colour buttons have null there, so Kind has to decide how
// they are built and wired. The colour buttons and the style box are also in kEditTools, while the
// five WPToolBar entries are not, so a walk over that list does not reach them.
const TToolButtonDef kToolBar2[] = {
    {"QXSimpleComboBox1", "", "QXSimpleComboBox1Change", D, 2},
    {"WPToolBar1", "", nullptr, D, 3},
    {"WPToolBar2", "", nullptr, D, 3},
    {"WPToolBar3", "", nullptr, D, 3},
    {"WPToolBar4", "", nullptr, D, 3},
    {"WPToolBar5", "", nullptr, D, 3},
    {"ToolButton11", "Zvýraznění"_cz, nullptr, D, 4},
    {"ToolButton12", "Barva písma"_cz, nullptr, D, 4},
    {"ToolButton13", "Barva odstavce", nullptr, D, 4},
    {"ToolButton10", "", nullptr, D | H, 4},
};

// Menu items and tool bar entries are mixed here, since a switch works by name over both. Each
// name has the disabled flag in its own table row, so the window starts in the state that
// switching these tools off would give; a name added here should get D there too. "Tables" stands
// for its whole submenu: the level-2 rows under it start enabled and are reached through it.
const char *const kEditTools[] = {
    "ToolButton10", "ToolButton11", "ToolButton12", "ToolButton13", "ComboBox1", "BUndo",     "BRedo",
    "MUndo",        "MRedo",        "MFind",        "MReplace",     "MFindNext", "InsertPic", "Symbol1",
    "Font",         "Paragraph",    "Page",         "Numbering",    "Borders",   "Tabelators", "Tables",
    "EditStyle",    "QXSimpleComboBox1"};
// Cut and copy are kept apart from paste so that a caller can switch them independently. Each
// command appears twice, as button and as menu item. Unlike the names in kEditTools, these start
// enabled in the tables.
const char *const kClipboardTools[] = {"BCut", "BCopy", "MCut", "MCopy"};
const char *const kPasteTools[] = {"BPaste", "MPaste"};
// The same split for the text store: taking text out of the document here, putting it back in
// kTextStorePaste.
const char *const kTextStoreTools[] = {"BCutz", "BCopyz", "MCutz", "MCopyz"};
const char *const kTextStorePaste[] = {"BPastez", "MPastez"};
// Four tool bar buttons followed by their four menu items. Their table rows have no flags, so they
// start enabled, and a window opened without an appraisal has to switch them off by these names.
const char *const kDocumentTools[] = {"BPreview", "BEdit", "BWord", "BObject", "MPreview", "MEdit", "MWord", "MObject"};

// The last column must agree with the item's flags in kMenu. "Puda1" starts hidden and so has
// true: finding its file has to make it visible. The other items start visible and have false.
// Code that puts a folder in front of the paths must leave the first one as it is, because it
// already begins with '/'.
const TFileSwitch kFileSwitches[] = {
    // spelling stands on the system's Czech hunspell dictionary (an absolute path)
    {"Kontrolapravopisu1", "/usr/share/hunspell/cs_CZ.dic", false},
    // the help ships as HTML pages in the program-data folder, opened in the desktop's viewer
    {"MHelp", "help/valmero.html", false},
    {"MetodikaBQ1", "help/metodika-1.html", false},
    {"MetodikaBQ2", "help/metodika-2.html", false},
    {"Puda1", "help/puda.html", true},
};

// One subject code with its two possible answers; the internal argument of
// GetTypNemovitostiForPredmet picks between them.
struct TPredmet {
    uint32_t Predmet;
    uint16_t Typ;
    uint16_t TypInternal;
};
// The two types differ in only seven rows, where the internal one is 100 higher: 21 gives 6 or
// 106, and 167 gives 50 or 150. In the other rows they are equal, as in 41 with 53 twice, so the
// internal value cannot be computed by adding 100 and both are stored. Each subject code may occur
// once, since a second row with the same code would never be reached.
constexpr TPredmet kPredmet[] = {
    {21, 6, 106},  {41, 53, 53},  {42, 59, 59},  {51, 61, 61},  {52, 56, 56},   {54, 62, 62},
    {55, 67, 67},  {56, 65, 65},  {75, 66, 66},  {76, 69, 69},  {79, 54, 54},   {81, 52, 52},
    {91, 1, 101},  {101, 3, 103}, {115, 4, 104}, {121, 2, 102}, {135, 5, 105},  {167, 50, 150},
};

}  // namespace

// The getters hand out views, not copies. The arrays have static storage, so a span stays valid
// for the whole run, and its length follows the array, so a new row needs no count changed
// elsewhere.
std::span<const TMenuItemDef> MainMenuTable() { return kMenu; }
std::span<const TToolButtonDef> ToolBar1Table() { return kToolBar1; }
std::span<const TToolButtonDef> ToolBar2Table() { return kToolBar2; }
std::span<const char *const> EditToolNames() { return kEditTools; }
std::span<const char *const> ClipboardToolNames() { return kClipboardTools; }
std::span<const char *const> PasteToolNames() { return kPasteTools; }
std::span<const char *const> TextStoreToolNames() { return kTextStoreTools; }
std::span<const char *const> TextStorePasteNames() { return kTextStorePaste; }
std::span<const char *const> DocumentToolNames() { return kDocumentTools; }
std::span<const TFileSwitch> FileSwitchTable() { return kFileSwitches; }

// Works on bytes, which is enough because Windows-1250 has one byte per character and '&' cannot
// be part of another letter. "Vy&jmout" becomes "Vyjmout"; a text with "&&" keeps the second one.
TQXString StripMenuAccelerator(const TQXString &text)
{
    const std::string s(text.ToCharPtr(), text.Length());
    const std::size_t amp = s.find('&');
    if (amp == std::string::npos)
        return text;
    // A '&' at the very end is no special case: substr at the string's length returns an empty
    // string instead of throwing.
    return TQXString((s.substr(0, amp) + s.substr(amp + 1)).c_str());
}

// Index 0 with "/home/data/odhad.txt" gives "1. odhad.txt". Only '/' separates folders. A path
// without one is shown whole, and a path ending in '/' leaves just the number.
TQXString MRUCaption(int index, const TQXString &path)
{
    const std::string p(path.ToCharPtr(), path.Length());
    const std::size_t slash = p.find_last_of('/');
    const std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
    return TQXString((std::to_string(index + 1) + ". " + name).c_str());
}

// Searches the rows from the top and returns at the first match, so the lookup does not depend on
// the table's order.
uint16_t GetTypNemovitostiForPredmet(uint32_t predmet, bool internal)
{
    for (const TPredmet &p : kPredmet)
        if (p.Predmet == predmet)
            return internal ? p.TypInternal : p.Typ;
    // An unknown subject gives 0, or 100 for the internal type. Neither value occurs in the table,
    // so a caller can tell "not found" from a real type.
    return internal ? 100 : 0;
}

// Lines come out in the order documents, children, popups. Two documents, one child and one popup
// give five lines: groups 0, 0, 1, then the separator, then group 2. When all three vectors are
// empty, so is the result.
std::vector<TWindowMenuLine> BuildWindowMenu(const std::vector<TWindowEntry> &documents,
                                             const std::vector<TWindowEntry> &children,
                                             const std::vector<TWindowEntry> &popups)
{
    std::vector<TWindowMenuLine> lines;
    // Appends one group. With tick false the check mark stays off even for an active window, which
    // is how the popups are listed.
    auto add = [&lines](const std::vector<TWindowEntry> &windows, int group, bool tick) {
        for (std::size_t i = 0; i < windows.size(); ++i) {
            TWindowMenuLine line;
            line.Caption = windows[i].Caption;
            line.Checked = tick && windows[i].Active;
            line.Group = group;
            // Counts within the group and not within the menu: in the example above the popup is
            // the fifth line but has Index 0. A click is resolved by choosing the vector by Group
            // and then the entry by Index, which holds only while those vectors keep their order.
            line.Index = static_cast<int>(i);
            lines.push_back(line);
        }
    };
    add(documents, 0, true);
    add(children, 1, true);
    // The separator is added only when popups follow, so the menu never ends with a bare line.
    if (!popups.empty()) {
        TWindowMenuLine separator;
        // Group and Index keep their defaults of 0, the same as for the first document, so readers
        // must test Separator before using them.
        separator.Separator = true;
        lines.push_back(separator);
        add(popups, 2, false);
    }
    return lines;
}

// Modes 0 and 3 both turn the internal option off and differ only in the comparables item: 0
// disables it, 3 enables it. Mode 1 turns the option on and leaves the item alone.
TRunningMode RunningModeEffect(uint32_t mode)
{
    // Starts from "change nothing", and each case overrides only what it decides, so any other
    // mode, 2 included, leaves both settings as they are. Only StoredMode is cut to the low byte;
    // the switch compares the full value, so 256 stores 0 but takes the default branch.
    TRunningMode effect{static_cast<uint8_t>(mode & 0xFF), -1, -1};
    switch (mode) {
    case 0: effect.ActivateInternal = 0; effect.EnableComparables = 0; break;
    case 3: effect.ActivateInternal = 0; effect.EnableComparables = 1; break;
    case 1: effect.ActivateInternal = 1; break;
    default: break;
    }
    return effect;
}

