/*
 * Answers the options dialog's questions from a constant page table and from functions that keep
 * no state. A page index leads to its entry through OptionsPage, and OptionsResetGroup goes the
 * same way, so both share one range check. The other functions depend on their argument alone.
 */
#include "OptionsPages.h"

#include "Cp1250.h"
#include "volby.h"

#include <iterator>

namespace {

// In page-index order; the index decides which group the page's reset restores.
const TOptionsPage kPages[kOptionsPageCount] = {
    {"Adresáře"_cz, "Adresar", OG_ADRESAR, true},
    {"Program", "Program", OG_PROGRAM, true},
    {"Stránka"_cz, "Page", OG_PAGE, true},
    {"Uživatel"_cz, "User", OG_USER, true},
    {"Uživatel 2"_cz, "User2", OG_USER2, true},
    {"Tisk", "Print", OG_PRINT, true},
    {"Barvy", "Color", OG_COLOR, true},
    {"Výpočet"_cz, "Count", OG_COUNT, true},
    {"Varnesa", "Varnesa", -1, false},
    {"Komunikace", "Komunikace", OG_KOMUNIKACE, true},
    {"Znalecký deník"_cz, "Znalecky denik", -1, true},
    {"Databáze porovnatelných nemovitostí"_cz, "DPN", -1, true},
};

}  // namespace

const char *const kPostalCodeMessage = "Zadané poštovní směrovací číslo obsahuje nesprávný znak."_cz;

const TOptionsPage *OptionsPage(int index)
{
    return index >= 0 && index < kOptionsPageCount ? &kPages[index] : nullptr;
}

// Gives -1 both for an index outside the table and for a page with nothing to restore, such as
// page 8.
int OptionsResetGroup(int pageIndex)
{
    const TOptionsPage *page = OptionsPage(pageIndex);
    return page ? page->ResetGroup : -1;
}

// Only the characters are checked, not their number, so "110 00" passes and so does an empty text.
bool IsValidPostalCode(const TQXString &text)
{
    for (const char *p = text.ToCharPtr(); *p; ++p)
        if (!((*p >= '0' && *p <= '9') || *p == ' '))
            return false;
    return true;
}

// Modes 0 and 3 force the option off and hide its box; mode 1 forces it on and shows the box
// greyed; mode 2 keeps the stored value and lets the user change it. For other modes Changes stays
// false and must be tested first, because the remaining defaults look like mode 2.
TRunningModeLook RunningModeLook(uint8_t mode)
{
    TRunningModeLook look;
    switch (mode) {
    case 0:
    case 3:
        look = {true, true, false, false, false};
        break;
    case 1:
        look = {true, true, true, true, false};
        break;
    case 2:
        look = {true, false, false, true, true};
        break;
    default:
        break;
    }
    return look;
}

const char *AutoSaveIntervalLabel(bool autoSave)
{
    return autoSave ? "Interval automatického ukládání souboru:"_cz : "Interval vytváření záložní bezpečnostní kopie:"_cz;
}
