/*
 * Calls the registration function of each rule module in one fixed sequence and installs two
 * callbacks, one for outdoor works groups and one for new method data. The sequence matters where
 * a data class names another through FindDataClass, because only classes registered earlier are
 * found. A new call therefore belongs after the calls whose classes it names.
 */
#include "Rules.h"

#include "AddOns.h"
#include "Bremena.h"
#include "BudovyHaly.h"
#include "Demolice.h"
#include "Hrbitov.h"
#include "JinaStavba.h"
#include "InzenyrskaStavba.h"
#include "Domky.h"
#include "KP.h"
#include "Konstrukce.h"
#include "Opotrebeni.h"
#include "Posudek.h"
#include "PorovTrh.h"
#include "Porosty.h"
#include "Pozemky.h"
#include "Rybnik.h"
#include "Studna.h"
#include "Uprava.h"
#include "VenkovniUpravy.h"
#include "Ki.h"
#include "ThuItem.h"
#include "VecnaThu.h"
#include "Vynos.h"
#include "VynosTrh.h"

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
    RegisterVynosAdminKinds();
    RegisterJinaStavbaKind();
    RegisterVynosTrhClasses();
    RegisterPorovTrhClasses();
    RegisterBremenaKind();
    RegisterKorekceClasses();
    // Registers the record classes defined in ThuItem.cpp and zeroes the share row that
    // GetThuZeroShares hands out.
    RegisterThuDataClasses();
    RegisterVecnaClasses();
    RegisterPozemkyKinds();
    RegisterPorostyKinds();
    RegisterUpravaKind();
    RegisterIngStavbaKinds();
    RegisterRybnikKind();
    RegisterBudovaKinds();
    // a new object starts with a Ki class its own list offers
    SetNewMethodDataProc(&OfferedKiChoice);
}
