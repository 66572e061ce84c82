/*
 * Turns the records a search returned into text for the user. MakePersonChoice filters the records
 * by kind and builds each row from FormatSubjektName and FormatSubjektAddress, while
 * MakeParcelChoice takes every record and translates its codes through the cadastre's lists. Both
 * put the index of the source record into the row, so the caller can get from the chosen row back
 * to the full record. Nothing here keeps state between calls.
 */
#include "KatastrChoice.h"

#include "Cp1250.h"
#include "Katastr.h"
#include "KatastrCodes.h"
#include "QXFormat.h"

TQXString FormatSubjektName(const ISKNSubjektDef &record, int kind)
{
    if (kind == 1)
        return record.nazev;
    TQXString out = record.titulPred;
    if (!record.titulPred.IsEmpty())
        out += " ";
    out += record.jmeno;
    out += " ";
    out += record.prijmeni;
    if (!record.titulZa.IsEmpty()) {
        out += ", ";
        out += record.titulZa;
    }
    return out;
}

TQXString FormatSubjektAddress(const ISKNSubjektDef &record)
{
    // A place without street names shows its municipality twice, as in "Lhota 5, 12345 Lhota";
    // with a street it reads "Dlouhá 12/3, 12345 Lhota". The slash appears only when both numbers
    // are filled.
    TQXString out = record.ulice.IsEmpty() ? record.obec : record.ulice;
    if (!record.cisloDomovni.IsEmpty() || !record.cisloOrientacni.IsEmpty())
        out += " ";
    out += record.cisloDomovni;
    if (!record.cisloDomovni.IsEmpty() && !record.cisloOrientacni.IsEmpty())
        out += "/";
    out += record.cisloOrientacni;
    out += ", ";
    out += record.psc;
    out += " ";
    out += record.obec;
    return out;
}

void CopySubjektDef(const ISKNSubjektDef &from, ISKNSubjektDef &to)
{
    to = from;
}

TKatastrChoice MakePersonChoice(const std::vector<ISKNSubjektDef> &records, const TQXString &firstColumn, int kind)
{
    static const char *const headings[] = {
        "Došlo k nejednoznačné identifikaci fyzické osoby v katastru nemovitostí."_cz,
        "Došlo k nejednoznačné identifikaci právnické osoby v katastru nemovitostí."_cz,
        "Došlo k nejednoznačné identifikaci společného jmění manželů v katastru nemovitostí."_cz,
    };
    TKatastrChoice choice;
    // The check guards the array index. An unknown kind leaves the heading empty and returns from
    // the switch below with the instruction alone, without columns or rows.
    if (kind >= 0 && kind <= 2)
        choice.Heading = headings[kind];
    choice.Instruction = "Vyberte ze zobrazeného seznamu oprávněnou osobu a stiskněte OK. Pokud neodpovídá žádný "
                         "záznam stiskněte Další"_cz;
    switch (kind) {
    case 0: choice.Columns = {"RČ"_cz, "Jméno a příjmení"_cz, "Adresa"}; break;
    case 1: choice.Columns = {"IČO"_cz, "Společnost"_cz, "Adresa"}; break;
    case 2: choice.Columns = {"Název"_cz}; break;
    default: return choice;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        const ISKNSubjektDef &r = records[i];
        const bool joint = r.opsubTyp == "SJM" || r.opsubTyp == "BSM";
        if ((kind == 0 && !(r.opsubTyp == "OFO")) || (kind == 1 && !(r.opsubTyp == "OPO")) || (kind == 2 && !joint))
            continue;
        TKatastrChoice::TRow row;
        // The index counts in records, not in Rows, because skipped records shift the two apart:
        // for kind 0 and the subtypes OPO, OFO the only row is row 0 with Record 1.
        row.Record = static_cast<int>(i);
        if (kind == 2)
            row.Texts = {r.nazev};
        else
            row.Texts = {firstColumn, FormatSubjektName(r, kind), FormatSubjektAddress(r)};
        choice.Rows.push_back(std::move(row));
    }
    return choice;
}

TKatastrChoice MakeParcelChoice(const std::vector<ISKNParcelaDef> &records)
{
    TKatastrChoice choice;
    choice.Heading = "Došlo k nejednoznačné identifikaci parcely v katastru nemovitostí."_cz;
    choice.Instruction = "Vyberte ze zobrazeného seznamu parcelu a stiskněte OK. Pokud neodpovídá žádný záznam "
                         "stiskněte Další"_cz;
    choice.Columns = {"PČ kmen"_cz, "PČ poddělení"_cz, "PČ díl"_cz, "Výměra"_cz, "Typ parcely", "Typ číslování"_cz,
                      "Druh pozemku", "Způsob využití"_cz};
    // An unknown or empty code gives an empty cell, since the lookup then returns
    // CadastreEmptyCode, whose texts are empty and not null.
    auto longName = [](const TCadastreCode *list, const TQXString &code) {
        return TQXString(FindCodeListRowByText(list, code.ToCharPtr()).LongName);
    };
    for (size_t i = 0; i < records.size(); ++i) {
        const ISKNParcelaDef &r = records[i];
        TKatastrChoice::TRow row;
        row.Record = static_cast<int>(i);
        row.Texts = {r.kmenoveCisloPar,
                     r.poddeleniCislaPar,
                     r.dilParcely,
                     FormatInt(r.vymeraParcely, false),
                     longName(CadastreParcelRegisters, r.parType),
                     longName(CadastreNumberingKinds, r.druhCislovaniPar),
                     longName(CadastreLandKinds, r.drupozKod),
                     longName(CadastreParcelUses, r.zpuvypaKod)};
        choice.Rows.push_back(std::move(row));
    }
    return choice;
}
