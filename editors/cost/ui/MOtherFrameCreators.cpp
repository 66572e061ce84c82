// The frame creators of the structures that are not buildings, given to their variants.
#include "MOtherFrame.h"

#include "Cp1250.h"

#include "MBremenaFrame.h"
#include "MHrbitovFrame.h"
#include "MIngFrame.h"
#include "MJinaStavbaFrame.h"
#include "MRybnikFrame.h"
#include "MStudnaFrame.h"
#include "MUpravaFrame.h"
#include "MVynosFrame.h"
#include "QXRegReviewHierarchy.h"

// Connects the variants of these structures with the functions that create their frames, by
// looking each id up in the review hierarchy. The variants must be registered before this runs, as
// an id that is not found is skipped silently.
void RegisterOtherStructureFrames()
{
    struct Entry {
        const char *id;
        TCreateFrameProc create;
    };
    // Several ids may share a creator, as the two "Ing stavba" entries do. The ids must match the
    // registered names exactly, accents and code page included.
    static const Entry entries[] = {
        {"Studna", &CreateStudnaFrame},
        {"Uprava", &CreateUpravaFrame},
        {"Jina stavba", &CreateJinaStavbaFrame},
        {"Demolice", &CreateDemoliceFrame},
        {"Rybnik", &CreateRybnikFrame},
        {"Ing stavba", &CreateIngFrame},
        {"Ing stavba BQK", &CreateIngFrame},
        {"Hrbitov", &CreateHrbitovFrame},
        {"Výnosová metoda 1"_cz, &CreateVynosAdminFrame},
        {"Výnosová metoda 2"_cz, &CreateVynosAdminFrame},
        {"Výnosová metoda 3"_cz, &CreateVynosAdminFrame},
        {"Věcná břemena"_cz, &CreateBremenaFrame},
    };
    for (const Entry &e : entries)
        if (TQXMVariant *variant = TQXRegReviewHierarchy::FindVariant(e.id))
            variant->CreateFrame = e.create;
}
