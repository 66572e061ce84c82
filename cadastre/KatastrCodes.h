// The cadastre's code lists: static tables that translate between the codes kept in the
// ownership-sheet items (stored code) and the cadastre's own codes (cadastre code, and the
// code text the search service writes), with the names shown in choice lists.
#pragma once

#include "QXDefs.h"

#include <cstdint>
#include <memory>

// One row; a list ends with a row whose CodeText is null.
struct TCadastreCode {
    int32_t StoredCode;
    int32_t CadastreCode;
    const char *CodeText;
    const char *Name;
    const char *LongName;
};

// The shared "not found" row: codes -1, texts empty.
extern const TCadastreCode CadastreEmptyCode;

extern const TCadastreCode CadastreNumberingKinds[];
extern const TCadastreCode CadastreParcelRegisters[];
extern const TCadastreCode CadastreParcelOrigins[];
extern const TCadastreCode CadastreAreaMethods[];
extern const TCadastreCode CadastreLandKinds[];
extern const TCadastreCode CadastreBuildingUses[];
extern const TCadastreCode CadastreUnitUses[];
extern const TCadastreCode CadastreParcelUses[];
extern const TCadastreCode CadastreAllUses[];
extern const TCadastreCode CadastreBuildingTypes[];
extern const TCadastreCode CadastreBuildingTypesShort[];
extern const TCadastreCode CadastrePersonTypes[];
extern const TCadastreCode CadastreUnitTypes[];

// Every lookup stops at the row with a null CodeText.
// The first row with that stored code, else CadastreEmptyCode.
const TCadastreCode &FindCodeListRow(const TCadastreCode *rows, int32_t storedCode);
// The first row whose code text equals codeText byte for byte, else CadastreEmptyCode.
const TCadastreCode &FindCodeListRowByText(const TCadastreCode *rows, const char *codeText);
// Stored code -> cadastre code (writing the bank XML); -1 when none.
int32_t CodeListCadastreCode(const TCadastreCode *rows, int32_t storedCode);
// Cadastre code -> stored code (reading the bank XML); -1 when none.
int32_t CodeListStoredCode(const TCadastreCode *rows, int32_t cadastreCode);
// A selection table: id = stored code, text = name, data = long name, one entry per row in
// list order, then SEL_TABLE_END. The texts point into the static list.
std::unique_ptr<SelItem[]> MakeCadastreCodeSelItems(const TCadastreCode *rows);
