// Ownership share, radon and listed monument sub-frames.
#include "AddOnLayout.h"

#include "Cp1250.h"
#include "QXFormat.h"

TQXString ShareNumeratorRefusal(int64_t value)
{
    return value < 0 ? TQXString("Podíl nemůže být záporný"_cz) : TQXString();
}

// Unlike the numerator, a denominator of 0 is refused too, as the share is divided by it.
TQXString ShareDenominatorRefusal(int64_t value)
{
    return value <= 0 ? TQXString("Podíl musí být větší než 0"_cz) : TQXString();
}

TMonumentLayout MonumentLayout(int mode, bool ticked, uint8_t category)
{
    // Starts from the defaults, so mode 0 leaves RestorationCost true although the frame is
    // hidden. In the other modes the cost follows the category alone, whatever the tick: mode 2,
    // ticked, category 0 shows both panels but no cost.
    TMonumentLayout l;
    if (mode == 0) {
        l.Frame = false;
        return l;
    }
    if (ticked && mode == 1)
        l.ArtPanel = true;
    if (ticked && mode == 2)
        l.CategoryPanel = l.ArtPanel = true;
    l.RestorationCost = category != 0;
    return l;
}

const TMonumentCategory *MonumentCategories(int &count)
{
    // Static, so the returned pointer stays valid; count below must follow the number of entries.
    static const TMonumentCategory categories[] = {
        {0, "Stavba je kulturní památka"_cz},
        {1, "Stavba je národní kulturní památka"_cz},
    };
    count = 2;
    return categories;
}

TQXString ArtGridCell(int column, const TQXString &name, double price, bool newLine)
{
    switch (column) {
    case 0:
        return "název:"_cz;
    case 1:
        return newLine ? TQXString() : name;
    case 2:
        return "cena:";
    case 3:
        return newLine ? TQXString() : FormatFloat(price, 2);
    case 4:
        return "Kč"_cz;
    default:
        return {};
    }
}
