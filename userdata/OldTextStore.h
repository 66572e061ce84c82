// The text store of the older program VALPRE ("val.gcl" in the user-data folder), converted
// once into texts of the store and then renamed "val_gcl.bak".
//
// File (little-endian; a short string is a length byte m < 255 and m Windows-1250 bytes):
//   header     27 bytes "Generalized Clipboard File" and 0x1A; u16 and u32 ignored;
//              u32 section count S
//   directory  S times: atom, u32 offset of the section's body. An atom is a byte n and,
//              for n > 0, a short string shorter than n (a named section), for n = 0 a u16
//              (a numbered section)
//   section    u32 ignored, u32 text count T; T times: short string name, u16 block count B;
//              B times: short string kind, u32 size, the block's data
// Blocks: "String_data" (u16 length and that many bytes; the size is not used),
// "Rich_text_data" (size bytes of the old editor's paragraphs), "Rich_string_data" (size
// bytes holding one paragraph); another kind is skipped by its size and gives an empty text.
// Paragraph data: each paragraph starts after four 0xFF bytes that follow a u16 length two
// bytes after a 0 or 1; then pieces (u32 size, flag, u32, size-13 bytes of text, u32 check
// equal to the size) until a size 0xFFFFFFFF, then a flag, a u32 and the rest of the
// paragraph's length. Text of pieces flagged non-zero is left out; a paragraph that does not
// check gives no text and is searched for again behind its start, or behind its first piece
// when that checked; no search leaves its block, and the block is read in one pass.
// The whole file is read before anything is added: a wrong header, a short string of 255
// bytes, an atom name not shorter than its byte, a read past the end or a section body that
// overlaps the directory or another section's body (one offset used twice) refuses the file
// as damaged; a file over 64 MB, over 100 000 texts (every block counted), 250 000 paragraphs
// or 64 MB of text (each copy in a category counted, a paragraph's mark too) is refused as
// too large, so is one whose texts converted to RTF are over 128 MB (each copy counted).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TZasobnikTextu;

// A section without a category: its texts are not kept, only an unknown block reported.
constexpr uint16_t kNoCategory = 0xFFFF;

struct TOldText {
    std::string Name;  // Windows-1250
    uint16_t Category = kNoCategory;
    std::string Rtf;          // justified Times New Roman 12 points
    bool UnknownKind = false;  // the first text of a block of an unknown kind; no body
};

enum class TOldTextStoreRead { Texts, Damaged, TooLarge };

// The texts of a "val.gcl", one per block and matching category, in file order; none for a
// damaged file or one of more texts (or text bytes, each copy counted) than a real store
// holds. The whole file is walked and bounded before any text is converted.
TOldTextStoreRead ParseOldTextStore(const std::string &bytes, std::vector<TOldText> &texts);

// Asks whether to convert "val.gcl" of the user-data folder and adds its texts to the store
// as changed user texts, writes the store and renames the file "val_gcl.bak". A damaged
// file adds nothing and stays ("Soubor se zásobníkem textů je poškozen"), so does one too large
// for a store ("Soubor se zásobníkem textů je příliš velký…"). After the answer
// Yes the program's wait window (TQXDocument::BusyNotice) shows "Importuje se seznam textů
// ..." until the import ends. Blocks of unknown kinds are told by one "Nalezen neznámý formát".
void ImportOldTextStore(TZasobnikTextu &store, const std::string &userDir);
