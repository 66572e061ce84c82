#include "QXCore.h"

#include "QXDefs.h"

void RegisterQXCore()
{
    RegisterQXDefs();
}
