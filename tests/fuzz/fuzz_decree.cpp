// Fuzz target for the decree table reader: the first byte picks the table file, the rest is
// its text. Damaged input must end in a library exception; what reads without error must
// serve every lookup without a crash or a read outside the tables.
#include "Bpej.h"
#include "AnnexValues.h"
#include "BudovyHalyTables.h"
#include "DecreeTables.h"
#include "Hrbitov.h"
#include "InzenyrskeTables.h"
#include "KP.h"
#include "PorostyTables.h"
#include "PozemkyPravidla.h"
#include "Ki.h"
#include "QXException.h"
#include "VenkovniUpravy.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Fills a fresh table set from one input and installs it, then runs the lookups over fixed
// argument grids and throws their results away. Only the table picked by the first byte is parsed,
// so lookups that depend on other tables run against a set where those were never filled.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Without this check data[0] would be read past the input and size - 1 would wrap to a huge
    // length. A single byte passes and gives an empty table text.
    if (size == 0)
        return 0;
    const auto &files = DecreeTableFiles();
    // The remainder keeps the index inside the list: with 10 files, byte 23 would pick index 3.
    // Changing the number or order of files changes which table a saved input reaches.
    const std::string &file = files[data[0] % files.size()];
    auto tables = std::make_unique<TDecreeTables>();
    try {
        // Parsing goes into the local set, so a refused text drops the half-filled tables and
        // leaves the installed ones alone. An exception of another type is not caught and counts
        // as a crash.
        ParseDecreeTable(file, std::string(reinterpret_cast<const char *>(data + 1), size - 1), *tables);
    } catch (const EQXException &) {
        return 0;
    }
    // The lookups take no table set as an argument, so the parsed one must be installed before
    // them; tables is null afterwards.
    SetDecreeTables(std::move(tables));
    for (uint8_t D : {0, 1, 3, 8, 13, 16, 141, 200}) {
        for (uint8_t column = 0; column < 15; ++column)
            (void)GetKpValue(110050, D, column);
        (void)GetKpColumn(D, 101, 9);
        (void)GetKiForSkpCode(D, 111);
        (void)GetKiForSkpCode(D, 462111010);
        (void)GetSkpText(D, 462111010);
        (void)GetSkpSelItems(D);
        (void)GetK5SelItems(D);
        (void)IsInK5ListA(601543, D);
        std::vector<uint32_t> codes;
        (void)FindSkpCodes(D, 5, 1, 0, &codes);
        for (int32_t bpej : {0, 100, 45111, 75202, 99999}) {
            double price = 0;
            (void)GetBpejBasePrice(D, bpej, price);
        }
        for (uint32_t code : {1u, 179u, 3000u, 0xFFFF0000u, 0xFFFF0001u}) {
            uint8_t lo = 0, hi = 0;
            GetOutdoorWorksLifetime(D, code, lo, hi);
            (void)GetOutdoorWorksName(D, code);
            (void)GetOutdoorWorksUnitPrice(D, code);
        }
        (void)GetOutdoorWorksSelItems(D);
        // Here D % 6 runs through 0, 1, 3, 2, 1, 4, 3, 2, so 5 is not tried.
        for (uint8_t type = 0; type < 10; ++type)
            (void)GetCemeteryUnitPrice(type, D % 6);
        (void)GetAnnexValue(D, "JC domek", 3);
        (void)GetAnnexText(D, "Krov", 1);
        (void)GetAnnexSelItems(D, "Podkrovi");
        // Touching Text follows each returned pointer, so a dangling row shows up here.
        for (const char *table : {"Stav1", "Stav2", "Les", "Zem prirazky"})
            for (const TLandDeductionRow *row : GetLandDeductionRows(D, table))
                (void)row->Text.Length();
        (void)GetStav1TypText(D, 1);
        (void)GetZemPrirazka(D, 4);
        double slt = 0;
        (void)GetSltPrice("9Z", slt, D);
        // Kind 300 is large when passed whole, but kind % 12, kind % 30 and kind % 10 all reduce
        // it to 0.
        for (uint32_t kind : {0u, 7u, 300u}) {
            for (uint32_t age : {0u, 14u, 200u}) {
                (void)GetOvocneExtPrice(kind, age, D);
                (void)GetOvocneCoefficient(kind, age, D);
                (void)GetVinicePrice(kind, age, D);
                (void)GetChmelniceValue(D, kind, age);
                (void)GetOkrasneUnitPrice(kind, age, D);
                (void)GetLesniRotationPrice(D, kind, age, kind % 12);
                (void)GetLesniCosts(D, kind, age);
                double fs = 1;
                (void)GetLesniAgeCoefficient(D, kind, age / 2, kind % 12, age, fs);
                (void)GetAbsoluteBonita(D, 12 + kind % 30, age, kind);
                (void)GetMaleLesniUnitPrice(D, kind, age, kind % 12);
                (void)GetPorostySimplePrice(kind, age, kind % 10);
            }
            (void)GetOvocneOldPrice(kind, 3);
            (void)GetBonitaDegree(D, kind, 12);
            (void)ConvertOvocneKind(1, 3, kind);
            (void)ConvertOkrasneKind(4, 1, kind);
        }
        (void)GetLesniDeductionTable(D);
        (void)GetEngineeringStructureConstructions(D, 1, 2);
        (void)GetEngineeringStructureUnitPrice(D, 1, 9, 9);
        (void)GetEngineeringStructureUnitText(D, 1, true);
        // The last value is the largest uint32_t, where adding one wraps to 0.
        for (uint32_t type : {0u, 9u, 19u, 20u, 0xFFFFFFFFu}) {
            (void)GetBuildingShares(D, type);
            (void)GetHallShares(D, type);
            (void)GetNebytUnitPrice(D, type);
            (void)GetBuildingTypeName(D, true, type);
            TQXString text;
            (void)AppendBuildingConstructionText(text, D, 0xFFFFFFFFu, type);
        }
        (void)GetBuildingTypeSelItems(D, true);
    }
    // The installed set outlives this call, so an empty one replaces it to keep one input's tables
    // from affecting the next run.
    SetDecreeTables(std::make_unique<TDecreeTables>());
    return 0;
}
