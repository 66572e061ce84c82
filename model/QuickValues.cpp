/*
 * Gives the shared record of computation results its one definition.
 */
#include "QuickValues.h"

TQuickValues QuickValues;
