// Files of the older land-valuation program Agrovia (extension AGV): the reader and the
// conversion of such a file into a new appraisal of the bank methodology. The files come
// from outside: they are read whole into memory (kAgroviaMaxFileSize) and every length and
// count is checked against the bytes that remain.
#pragma once

#include "QXDefs.h"
#include "QXString.h"

#include <cstdint>
#include <memory>
#include <string>

class ILexikon;
class TQXDataClassObject;
class TQXDataObject;
class TQXList;
class TQXMReview;
class TQXReview;
class TStream;

// An appraisal file of the old program is a few megabytes at most; a bigger file is no such
// file and is refused before it is read into memory.
constexpr int64_t kAgroviaMaxFileSize = 64 * 1024 * 1024;

// Declares the old program's data classes (DC_REVIEW_DATA_ZP, DC_STATIC_DATA_ZP,
// DC_ALTERNATIVE and the old parcel classes) and registers "TQXAlternative"; idempotent.
// Needs the cadastre classes (RegisterKatastrData) for the nested addresses.
void RegisterAgroviaClasses();
void UnregisterAgroviaClasses();

// One alternative of an old land appraisal: its data (DC_ALTERNATIVE) and the valued
// objects read for it (DC_OBJECT data objects with their "Methods").
class TQXAlternative : public TQXBasic {
public:
    static TQXClassDesc *class_desc;
    TQXClassDesc *_get_class_desc() const override { return class_desc; }

    TQXAlternative();
    ~TQXAlternative() override;
    TQXAlternative(const TQXAlternative &) = delete;
    TQXAlternative &operator=(const TQXAlternative &) = delete;

    static TQXBasic *CreateObj();
    static TQXBasic *CopyObj(const TQXBasic *source);

    std::unique_ptr<TQXDataClassObject> Data;
    std::unique_ptr<TQXList> Objects;  // of TQXDataClassObject (DC_OBJECT), owned

    // Only ever read: writes nothing.
    void Write(TStream &stream) const override;
    // Raises EQXException for a version it does not know or an element of a wrong class.
    void Read(TStream &stream) override;
};

// What an AGV file holds.
struct TAgroviaFile {
    std::unique_ptr<TQXDataClassObject> ReviewData;  // DC_REVIEW_DATA_ZP
    std::unique_ptr<TQXDataClassObject> StaticData;  // DC_STATIC_DATA_ZP
    std::unique_ptr<TQXList> Alternatives;           // of TQXAlternative, owned
    TAgroviaFile();
    ~TAgroviaFile();
    TAgroviaFile(TAgroviaFile &&) noexcept;
};

// Reads the fields of an AGV file. Raises EQXException "Soubor není odhadem programu
// Agrovia" for another file, and the reader's messages for damaged or newer records; the
// name alias of the old vineyard parcels is in force only while the alternatives are read.
TAgroviaFile ReadAgroviaFile(TStream &stream);
// The same from a file (refused when larger than kAgroviaMaxFileSize).
TAgroviaFile ReadAgroviaFile(const std::string &path);

// Replaces the old vineyard parcels of the method data's "Pozemky" by parcel records
// (DC_LV_POZEMEK), in the same order.
void ConvertOldVineyardParcels(TQXDataObject *vineyard);

// The new appraisal of the methodology from the file's one alternative; null when the file
// holds no alternative or several. lexicon answers the location of the old "Kód KU" (its
// reference date is set to today).
std::unique_ptr<TQXReview> BuildAgroviaReview(TAgroviaFile &file, TQXMReview *methodology, ILexikon &lexicon);
