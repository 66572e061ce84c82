// The report catalogue at start-up: the shipped catalogue of the program-data folder, the
// user's own profiles of the user-data folder (the names the main window gave the engine)
// and the report functions of the document model.
#pragma once

#include "QXString.h"

class TQXReporter;

// Loads the catalogue with the user's profiles and registers the report functions with the
// engine. A catalogue that cannot be read does not stop the program; the result is then the
// Czech notice to show (empty when all went well):
// - the user's files damaged or unreadable: the shipped profiles alone are loaded;
// - the shipped catalogue missing or damaged: no catalogue, and the output commands say
//   that they cannot compose.
TQXString LoadReportCatalogue(TQXReporter &reporter);
