// The bank methodology's report preparation data: the constructions of both states, the cost
// table, other structures, the unit price per floor area, the ownership share, the income flags
// of the unit kinds, the coefficient tables and the rows of a multi-object method.
#pragma once

// Adds the bank's entry to the report features (its DC_BQ_ classes and template functions);
// an engine set up afterwards offers them. Safe to call more than once.
void RegisterBankReportData();
