// The person and parcel records of the cadastre as the program shows them: the display name
// and one-line address of a person, and the lists the validation window offers when a search
// gives several records. Plain logic: the window only puts these texts on screen.
#pragma once

#include "QXString.h"

#include <vector>

struct ISKNParcelaDef;
struct ISKNSubjektDef;

// kind 1 (legal person): the name; any other: titles, first name and surname.
TQXString FormatSubjektName(const ISKNSubjektDef &record, int kind);
// Street (or the municipality) and house numbers, ", ", postcode and municipality.
TQXString FormatSubjektAddress(const ISKNSubjektDef &record);
// All eighteen texts.
void CopySubjektDef(const ISKNSubjektDef &from, ISKNSubjektDef &to);

// A list the user chooses from: column captions, and per row its texts and the position of
// its record in the records asked about.
struct TKatastrChoice {
    struct TRow {
        std::vector<TQXString> Texts;
        int Record = -1;
    };
    TQXString Heading;
    TQXString Instruction;
    std::vector<TQXString> Columns;
    std::vector<TRow> Rows;
};

// Only the records of the kind (0 "OFO", 1 "OPO", 2 "SJM" or "BSM") get a row.
TKatastrChoice MakePersonChoice(const std::vector<ISKNSubjektDef> &records, const TQXString &firstColumn, int kind);
// Every record gets a row, in order.
TKatastrChoice MakeParcelChoice(const std::vector<ISKNParcelaDef> &records);
