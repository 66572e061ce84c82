/*
 * Holds the shared book-code attribute records and clears preset values throughout a table tree.
 */
#include "Xsddefs.h"

#include "Xsdrestrdefs.h"

namespace XSD {

Element CodeListAttributes[3] = {
    {.name = "key", .kind = Integer, .restriction = pPosInt(), .itemType = 0, .occur = Required},
    {.name = "cis_p1", .kind = Text, .itemType = 1, .occur = Required},
    {},
};

void ResetValues(Element *table)
{
    for (Element *e = table; e != nullptr && e->name != nullptr; ++e) {
        // Recursion follows every non-null link, so a run that leads back to itself would never
        // end.
        if (e->attributes != nullptr)
            ResetValues(e->Attributes());
        if (e->nextElement != nullptr)
            ResetValues(e->Children());
        e->value = nullptr;
    }
}

}  // namespace XSD
