#include "Rules.h"

#include "Posudek.h"

void RegisterRules()
{
    RegisterModel();
}
