// TZnaleckyDenik: the expert's diary of appraisals ("denik.dat") and the database of the
// clients who ordered them ("objednatele.dat"), both in the user-data folder, with the
// diary's filtered view and the display texts of its entries.
//
// Both files (little-endian):
//   offset  size  content
//   0       4     u32 length n of the header text
//   4       n     "Znalecký deník Valmero" / "Databáze objednatelů Valmero" (Windows-1250)
//   4+n     4     u32 next ID (IDs are never given twice, also after deletions)
//   8+n     …     the list "Deník" (DC_DENIK) / "Databáze objednatelů" (DC_OBJEDNATEL) in
//                 the list stream format: u16 0, u16 count, per element its class name
//                 (u32 length and bytes) and its data-object record
// Another header or a damaged list leaves what was read; the unreadable file is kept aside
// as "denik.err" / "objednatele.err" before a save could overwrite it, and a message says so.
// The display items ("Stav", "Objednatel string", "Nemovitost string", "Metodika string") are
// not stored.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TQXDataClass;
class TQXDataObject;
class TQXList;
class TWPDocument;

// DC_DENIK, DC_EVIDENCE, DC_OBJEDNATEL and DC_ZNALECKY_DENIK, registered on first use.
void RegisterDiaryDataClasses();
TQXDataClass *DiaryEntryClass();
TQXDataClass *ClientClass();

// The filter of the diary's view (options group "Znalecky denik", "Filtr").
struct TDiaryFilter {
    uint8_t DateMode = 0;  // 0 all, 1 delivered this year, 2 delivered from … to
    TQXString From, To;    // dates of mode 2
    uint8_t Methodologies = 0;  // 0 all, 1 decree methodologies, 2 market methodologies
};

// The year of a delivery date ("Datum provedení"): the number after its last "."; 0 when
// that is not a number.
uint16_t DiaryEntryYear(const TQXString &delivered);
// Whether a delivery date lies in the range, both ends included; an entry without a valid
// date fails, an invalid end leaves that end open.
bool IsDiaryEntryInRange(const TQXString &delivered, const TQXString &from, const TQXString &to);
// The display text of a client ("Osloveni", titles, name, company, street, number, city).
TQXString FormatClientLine(TQXDataObject &address);

// The invoice of a diary entry ("Vytisknout fakturu") into doc: the expert (the options group
// of the user, may be null) as supplier, the entry's client as customer, the subject and the
// property, the fee and the costs billed and their sum, issued on the date given (d.m.yyyy).
// An amount without value is left out of the lines and of the sum.
void ComposeDiaryInvoice(TQXDataObject &entry, TQXDataObject *expert, const TQXString &issued, TWPDocument &doc);

// Reads the bytes of "objednatele.dat" (clients) or "denik.dat" into the list and the next
// ID; raises on another header or damage, the elements read before staying in the list.
void ReadDiaryFile(const std::string &bytes, bool clients, uint32_t &next, TQXList &list);

class TZnaleckyDenik {
public:
    // Reads both files of the folder (UTF-8 path); none there: empty lists.
    explicit TZnaleckyDenik(std::string userDir, TDiaryFilter filter = {});
    // Writes the files whose content changed; errors are shown.
    ~TZnaleckyDenik();
    TZnaleckyDenik(const TZnaleckyDenik &) = delete;
    TZnaleckyDenik &operator=(const TZnaleckyDenik &) = delete;

    std::string GetClientsFileName() const;
    std::string GetDiaryFileName() const;
    // False with a Czech message naming the file (the old file untouched) when it cannot be
    // written.
    bool SaveClients(std::string *error = nullptr);
    bool SaveDiary(std::string *error = nullptr);

    TQXDataObject *GetData() const { return FData.get(); }
    TQXList &Clients() const;
    TQXList &Entries() const;
    TQXList &Filtered() const;

    // Takes the record over, gives it the next ID.
    void AddClient(TQXDataObject *client);
    TQXDataObject *GetClient(uint16_t index) const;
    // Copies the record into the stored one.
    void ReplaceClient(uint16_t index, const TQXDataObject &client);
    void DeleteClient(uint16_t index);
    void AddEntry(TQXDataObject *entry);
    TQXDataObject *GetEntry(uint16_t index) const;
    void ReplaceEntry(uint16_t index, const TQXDataObject &entry);
    void DeleteEntry(uint16_t index);

    void UpdateEntryTexts(TQXDataObject &entry) const;
    void UpdateAllEntryTexts() const;
    // "Deník filtered" anew from the filter, today's date from the core's clock.
    void ApplyFilter();

    TDiaryFilter Filter;
    // Run after a change of either list (the windows read their lists again).
    std::function<void()> Refresh;
    bool ClientsChanged = false;
    bool DiaryChanged = false;
    uint32_t NextClientId = 0;
    uint32_t NextEntryId = 0;

private:
    void Load(const std::string &path, const char *header, uint32_t &next, TQXList &list);
    bool Save(const std::string &path, const char *header, uint32_t next, const TQXList &list, std::string *error);
    void Changed(bool clients);
    void Add(bool clients, TQXDataObject *record);
    void Replace(bool clients, uint16_t index, const TQXDataObject &record);
    void SetAsideUnreadable(const std::string &path, bool clients, const std::string &reason);

    std::string FUserDir;
    // files that could be neither read nor moved aside: never written over
    std::vector<std::string> FNotRead;
    std::unique_ptr<TQXDataObject> FData;
};
