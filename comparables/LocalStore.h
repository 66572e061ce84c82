// TProvDB: the user's own database of comparable properties on this computer, used when the
// online deposit is not (IsDpnLocalStore). The list of all records stays in memory with
// thumbnails only; each record's full form (photographs, private photographs, description,
// notes) lives in an item file of its own and is read when a window needs it.
//
// Folder: the user's data folder + "DPN" (private to the user: a folder shared by every local
// user would let anyone read or swap another's records). Files, all little-endian:
//
//   "PorovDB.dat"        the list
//     0   u8   format version: 5 written; a higher one is refused and the file left as it is
//     1   ..   TQXList stream of DC_DPN_ITEM records whose photographs, private photographs,
//              "Popis" and "Poznamky" are empty
//   "PorovDB.dat.bak"    the previous list, kept by the writer at each save
//   "DATA/<id>.dpi"      one record: i32 1 (skipped when read), then the full DC_DPN_ITEM record
//   "PorovDB.sharing"    empty flag: a run that could not hold the list wrote item files; the
//                        next load rebuilds the list from them and removes the flag
//   "PorovDB.pending"    u32 identifiers whose item files the program holding the list wrote
//                        or deleted since it last wrote the list; written (and flushed) before
//                        the first of them is touched, removed once the list is written. A
//                        load finds it only after a run died between the two: each of these
//                        records is taken from its item file again, or dropped without one.
//                        A new record's identifier is in it before its item file is made
//                        (empty, to take the identifier).
// An empty item file is an identifier taken for a record not written yet. The program that
// took it holds an open-file lock on it until the record is written, so a load (of any
// program) removes the empty item files that nobody holds: those of a program killed before
// it wrote them.
//
// The list file stays open and locked (an open-file lock through the platform seam) from the
// load until the program ends, so a second running program finds it held, rebuilds its list
// from the item files and never writes the list; its new records still reach item files
// under identifiers no other file has, and the flag.
//
// Older files read by the imports:
//   "POROVDB.DAT" of the older program: u8 version 0 to 4; versions 2 to 4 first hold two
//     lists (users with passwords, shares) that are read past and never shown; then the
//     TQXList of records with their photographs
//   "PM_DATA.DAT": handed to the converter library, whose output is i32 count, then count
//     DC_POROV_NEM_FULL records
// Every reader takes at most the bytes of its limit below and fails with the library's
// exception on damaged data.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TQXDataClassObject;
class TQXDataObject;
class TQXDateTime;
class TQXFile;
class TQXList;
class TMemoryStream;
class TStream;

class TProvDB {
public:
    // folder: the store folder (UTF-8, without a trailing "/").
    explicit TProvDB(std::string folder);
    // Saves, then lets the list file go.
    ~TProvDB();
    TProvDB(const TProvDB &) = delete;
    TProvDB &operator=(const TProvDB &) = delete;

    // Creates the data module when missing; in local-store mode loads the list once.
    void EnsureLoaded();
    void Load();
    // Writes the item files of new and changed records and the list. False when something
    // could not be written (SaveError says what); what was not written stays in memory, so a
    // later save writes it, and the old list file stays as it was.
    bool Save();
    // Adds a record per item file of "DATA"; outside local-store mode false and nothing else.
    bool RebuildList();
    // The full record of an identifier, or null (outside local-store mode, no item file). A
    // damaged item file gives the items read before the damage.
    std::unique_ptr<TQXDataClassObject> ReadDetail(uint32_t id);
    // Appends a copy of the record (the caller keeps its own) and keeps a full copy for the
    // next save; the list record keeps "Main minifoto" but no photographs or rich texts.
    void Add(const TQXDataObject &record);
    // Removes a record of the list and its item file.
    void Delete(TQXDataObject *record);
    // The records matching the search parameters, as references into the store; their
    // "NazevKU" from the lexicon and "Relevance" set. Returns the number found.
    uint16_t Search(TQXDataObject *search, TQXList *result);
    void ImportOldStoreFile(const TQXString &path);
    // Throws EQXException when the converter library cannot be loaded or its output is damaged.
    void ImportOldDatabase(const TQXString &path);

    TQXList &Items() { return *FItems; }
    bool ListFileUnavailable() const { return FListUnavailable; }
    bool IsLoading() const { return FLoading; }
    bool HoldsListFile() const { return FListFd >= 0; }
    const std::string &Folder() const { return FFolder; }
    std::string ListPath() const;
    std::string ItemPath(uint32_t id) const;
    const std::string &SaveError() const { return FSaveError; }

private:
    void ReadList(TStream &bytes);
    bool AddItemFile(const std::string &path, uint32_t id);
    // The list record an item file gives; null for a file that holds no record.
    std::unique_ptr<TQXDataClassObject> ListRecordOfItemFile(const std::string &path, uint32_t id);
    // The records of the pending identifiers as their item files say.
    void ApplyPending();
    // Adds identifiers to "PorovDB.pending" before their item files change; false when it
    // cannot be written (then nothing may change).
    bool MarkPending(const std::vector<uint32_t> &ids);
    bool WriteItemFile(TQXDataObject &record, TQXDataObject &detail);
    bool ReserveIds(uint32_t after, size_t count, std::vector<uint32_t> &ids);
    // Holds the lock on the item file just made for id (fd open on it); false when a load
    // of another program removed it meanwhile (the identifier is then not taken).
    bool HoldReservation(uint32_t id, int fd);
    void ReleaseReservation(uint32_t id);
    // Removes the empty item files that no running program holds.
    void RemoveUnheldReservations();
    void MarkShared();
    bool IsIdUsed(uint32_t id) const;
    void CloseListFile();

    std::string FFolder;
    bool FListUnavailable = false;
    bool FLoading = false;
    int FListFd = -1;
    std::unique_ptr<TQXList> FItems;
    std::string FSaveError;
    std::vector<uint32_t> FPending;  // what "PorovDB.pending" holds
    std::map<uint32_t, int> FReserved;  // taken identifiers not written yet: the locked descriptor
};

// The store of this program, made on first use in the default folder (null outside local-store
// mode is not a thing: the store exists, its operations do nothing).
TProvDB &ProvDB();
// Saves and frees the store (program end); a test's hook guard frees one its test made.
void FreeProvDB();
// The user's data folder + "DPN".
std::string DefaultDpnFolder();

// The local search's tests of one record R against the parameters S.
bool MatchPropertyType(TQXDataObject &search, TQXDataObject &record);
bool MatchPlace(TQXDataObject &search, TQXDataObject &record);
// now: the current date and time.
bool MatchPeriod(TQXDataObject &search, TQXDataObject &record, const TQXDateTime &now);
// 20 when the counted area is within 20 % of the wanted usable area (exclusive), else 0.
uint32_t GetRelevance(TQXDataObject &search, TQXDataObject &record);

// ---- readers of the store's files (bytes read whole, within the limits of the store) ----

// The records of a list file; returns its version byte. A version above 5 reads nothing;
// damage throws EQXException (or the stream's error).
uint8_t ReadDpnList(const std::string &bytes, TQXList &records);
// The same from a stream at the file's start (the store's load reads its file through one).
uint8_t ReadDpnList(TStream &bytes, TQXList &records);
// The record of an item file, always of DC_DPN_ITEM: a damaged one holds the defaults, one
// naming another class its same-named items; intact tells which.
std::unique_ptr<TQXDataClassObject> ReadDpnItem(const std::string &bytes, bool *intact = nullptr);
// The records of an older store file; returns its version byte, a version above 4 reads
// nothing. beforeRecords runs once the user and share lists are read past.
uint8_t ReadOldDpnStore(const std::string &bytes, TQXList &records, const std::function<void()> &beforeRecords = {});
// The converter's output (i32 count, then DC_POROV_NEM_FULL cards) as records; throws
// EQXException on damage, leaving records as they were.
void ReadConvertedCards(TMemoryStream &stream, std::vector<std::unique_ptr<TQXDataClassObject>> &records);

// The record type of an older card's "TypNemovitosti".
uint32_t OldPropertyType(uint16_t code);
// An older program's card as a record: name, description, areas, price, address and
// coefficients; no photographs, no identifier (the next save gives one).
void CardToItem(TQXDataObject &card, TQXDataObject &record);

// The thumbnail of a JPEG photograph: larger side 80 pixels, nearest pixels, a BMP file
// value with the source's name. Nothing for an empty source; false (target untouched) for a
// source that is no readable JPEG.
bool MakeMiniPhoto(const TQXFile &source, TQXFile &target);
