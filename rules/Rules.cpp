#include "Rules.h"

#include "AddOns.h"
#include "BudovyHaly.h"
#include "Demolice.h"
#include "Hrbitov.h"
#include "Domky.h"
#include "KP.h"
#include "Konstrukce.h"
#include "Opotrebeni.h"
#include "Posudek.h"
#include "Studna.h"
#include "VenkovniUpravy.h"
#include "Ki.h"

void RegisterRules()
{
    RegisterModel();
    RegisterOpotrebeniClasses();
    RegisterStructureClasses();
    RegisterAddOnClasses();
    RegisterKpClass();
    RegisterDemoliceKind();
    RegisterStudnaKind();
    RegisterHrbitovKind();
    // The code maps key outdoor works by their catalogue group.
    SetOutdoorWorksGroupSource(&GetOutdoorWorksGroup);
    RegisterDomkyKinds();
    RegisterBudovaKinds();
}
