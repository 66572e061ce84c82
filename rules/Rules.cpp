#include "Rules.h"

#include "AddOns.h"
#include "Domky.h"
#include "KP.h"
#include "Konstrukce.h"
#include "Opotrebeni.h"
#include "Posudek.h"

void RegisterRules()
{
    RegisterModel();
    RegisterOpotrebeniClasses();
    RegisterStructureClasses();
    RegisterAddOnClasses();
    RegisterKpClass();
    RegisterDomkyKinds();
}
