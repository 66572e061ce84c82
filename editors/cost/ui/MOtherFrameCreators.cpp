// The frame creators of the structures that are not buildings, given to their variants.
#include "MOtherFrame.h"

#include "MStudnaFrame.h"
#include "QXRegReviewHierarchy.h"

void RegisterOtherStructureFrames()
{
    struct Entry {
        const char *id;
        TCreateFrameProc create;
    };
    static const Entry entries[] = {
        {"Studna", &CreateStudnaFrame},
    };
    for (const Entry &e : entries)
        if (TQXMVariant *variant = TQXRegReviewHierarchy::FindVariant(e.id))
            variant->CreateFrame = e.create;
}
