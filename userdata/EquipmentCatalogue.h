// TEditorVybaveni: the equipment catalogue, the names of construction and equipment elements
// the cost frames offer per building kind, element and decree. Supplied entries come from
// "EVYB_OWN.DAT" (program folder, never written), the user's from "EVYB_USR.DAT" (user-data
// folder); names typed in a cost frame become temporary entries that age out.
//
// File (little-endian):
//   version   u8, 1 … 4 read, 4 written
//   header    u32 length n (below 200), n bytes "Editor vybaveni pro Valmero"
//   sections  one per list (buildings, halls, family houses, cottages, garages, minor
//             buildings; versions 1 and 2 end after cottages): u16 count c, then c records
//             of DC_EDITOR_ITEM (data-object records)
// A newer version, another header or a damaged record refuses the rest of the file; the
// entries read before stay.
#pragma once

#include "QXString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TQXDataClass;
class TQXDataObject;
class TQXList;

// The class of a catalogue entry ("Nazev", "Counter", "Vyhlaska", "Datum", "Typ",
// "Konstrukce", "Stav", "P", "S", "N", "C", "Private"), registered on first use.
TQXDataClass *EditorItemClass();

// Entry kinds ("Typ").
enum : uint8_t { evSupplied = 0, evPermanent = 1, evTemporary = 2 };

// One line of a drop-down: the name (the entry's own, valid while the catalogue is not
// changed) and its image (0 to 3 the grade, 8 a temporary entry).
struct TEquipmentChoice {
    const TQXString *Name;
    uint16_t Image;
};

class TEditorVybaveni {
public:
    TEditorVybaveni();
    ~TEditorVybaveni();
    TEditorVybaveni(const TEditorVybaveni &) = delete;
    TEditorVybaveni &operator=(const TEditorVybaveni &) = delete;

    // Reads both files into the lists; the messages of a missing or damaged file are shown
    // and what was read stays.
    void Load(const std::string &programDir, const std::string &userDir);
    // Writes the permanent and temporary entries to "EVYB_USR.DAT"; false with error (the
    // old file untouched) when it cannot be written.
    bool Save(std::string *error = nullptr);

    // The entries of a kind valid for the decree and the element, a supplied entry left out
    // where a permanent one has its name; image from the column's grade.
    std::vector<TEquipmentChoice> Choices(uint8_t decree, uint32_t kind, uint8_t construction, uint8_t column) const;
    // A name typed in a cost frame: a new temporary entry, the older ones of the element one
    // older each; one reaching evCount goes.
    void AddUserItem(const TQXString &name, uint32_t kind, uint8_t construction);
    // A temporary entry chosen again: its age 0, the other temporary ones of the element one
    // older (an age byte: 255 + 1 gives 0).
    void MarkItemUsed(const TQXString &name, uint32_t kind, uint8_t construction);
    // Whether a permanent entry of the element has the supplied entry's name.
    bool IsShadowed(const TQXDataObject &entry, uint32_t kind) const;

    uint16_t GetCount(uint32_t kind) const;
    // Null when the index is out of range.
    TQXDataObject *GetItem(uint16_t index, uint32_t kind) const;
    // Appends an entry the catalogue then owns.
    void InsertItem(TQXDataObject *entry, uint32_t kind);
    // Takes the entry (found by identity) out and deletes it; nothing when absent.
    void RemoveItem(TQXDataObject *entry, uint32_t kind);
    void Clear();

    // "EV count" of the options: the age at which a temporary entry goes (default 10).
    uint8_t EvCount = 10;

    // The file of the given lists' entries, whose "Typ" is not evSupplied when userOnly.
    std::string Serialize(bool userOnly) const;
    // Appends the entries of a file; supplied true gives every entry "Typ" evSupplied.
    // Raises EQXException with the file's message on a damaged file (name: its file name).
    void Parse(const std::string &bytes, bool supplied, const char *name);

private:
    TQXList *List(uint32_t kind) const;
    std::array<std::unique_ptr<TQXList>, 6> FLists;
    std::string FUserDir;
    // the user file could be neither read nor moved aside: never written over
    bool FUserNotRead = false;
};

// The one catalogue of the program (empty until loaded).
TEditorVybaveni &EditorVybaveni();
