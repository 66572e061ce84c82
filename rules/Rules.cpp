#include "Rules.h"

#include "AddOns.h"
#include "Demolice.h"
#include "Hrbitov.h"
#include "KP.h"
#include "Konstrukce.h"
#include "Opotrebeni.h"
#include "Posudek.h"
#include "Studna.h"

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
}
