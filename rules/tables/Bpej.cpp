/*
 * Finds a land price in two steps: the edition's fixed prices first, then its regular table by
 * binary search.
 */
#include "Bpej.h"

#include "DecreeTables.h"

#include <algorithm>

const char *GetBpejBasePrice(uint8_t D, int32_t code, double &price)
{
    price = 0;
    const uint8_t e = D & 0x7F;
    // Editions 2 and 3 list the unit 75202 under the code 75201.
    if ((e == 2 || e == 3) && code == 75202)
        code = 75201;
    const TDecreeTables &t = DecreeTables();
    // A fixed price of 0.1 or less is passed over and the regular table decides.
    for (const TBpejFixedRow &row : t.BpejFixed.For(e))
        if (row.Code == code && row.Price > 0.1) {
            price = row.Price;
            return nullptr;
        }
    const auto &rows = t.Bpej.For(e);
    // The search needs the edition's rows sorted by ascending code.
    const auto it = std::lower_bound(rows.begin(), rows.end(), code,
                                     [](const TBpejRow &row, int32_t c) { return row.Code < c; });
    if (it == rows.end() || it->Code != code)
        return "BPEJ nenalezena.";
    // Table prices are in hundredths, so 1250 gives 12.5; fixed prices are used unscaled.
    price = it->Price * 0.01;
    return nullptr;
}
