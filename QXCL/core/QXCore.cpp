/*
 * Runs the registration functions of four core modules in turn.
 */
#include "QXCore.h"

#include "QXDataObject.h"
#include "QXDate.h"
#include "QXDefs.h"
#include "QXList.h"

void RegisterQXCore()
{
    RegisterQXDefs();
    RegisterQXList();
    RegisterQXDate();
    RegisterQXDataObject();
}
