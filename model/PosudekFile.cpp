// The ".pos" form of the appraisal document tree. Layout tables: docs/model.md.
//
// Every record starts with its own version byte. Numbers are little-endian, texts a u32
// length and Windows-1250 bytes. Data-object and list records are those of the class
// library (docs/records.md); their readers check every length against the bytes left.
// Versions written: document, part and object 0, method 1. Read: the same, and method 0
// (no "used" byte). Anything else is refused with the class's version message.
#include "Posudek.h"
#include "OldConverter.h"
#include "Valuation.h"

#include "AtomicFile.h"
#include "KnownFolders.h"
#include "QXException.h"
#include "QXMessageSink.h"
#include "QXStream.h"
#include "System.h"


namespace {

// A data object that has no class is stored as an empty class name, which the reader
// takes for "no record"; the class library itself would write nothing at all.
void WriteRecord(TStream &stream, const TQXDataClassObject &object)
{
    if (object.IsEmpty())
        Write(stream, uint32_t{0});
    else
        object.Write(stream);
}

uint8_t ReadVersion(TStream &stream, uint8_t highest, const char *className)
{
    uint8_t version = 0;
    Read(stream, version);
    if (version > highest) {
        TQXString message("chybná verze třídy "_cz);
        message += className;
        throw EQXException(message);
    }
    return version;
}

[[noreturn]] void UnknownIdentifier(const char *what, const TQXString &id)
{
    TQXString message(what);
    message += " [";
    message += id;
    message += "]";
    throw EQXException(message);
}

// Every element of a list read from a file must be of the class the document expects:
// the list reader creates whatever registered class the file names.
template <class T> void CheckElements(TQXList *list, const char *what)
{
    if (list == nullptr)
        return;
    for (uint16_t i = 0; i < list->GetSize(); ++i)
        if (dynamic_cast<T *>(list->GetItem(i)) == nullptr) {
            TQXString message("Soubor odhadu je poškozen: "_cz);
            message += what;
            message += " obsahuje prvek třídy "_cz;
            message += list->GetItem(i)->GetName();
            throw EQXException(message);
        }
}

// ---- documents of the older program -----------------------------------------------------

// The converter's C interface: it reads the older document (the bytes after the leading "P")
// and hands the current-format record to write, possibly in several pieces. The two
// registries are passed through untouched for the converter's own lookups.
using TReadOldValDoc = int32_t (*)(const void *source, uint64_t sourceSize, void *sink,
                                   void (*write)(void *sink, const void *data, uint64_t size),
                                   const void *methodologies, const void *dataClasses);

void AppendToStream(void *sink, const void *data, uint64_t size)
{
    static_cast<TMemoryStream *>(sink)->WriteBuffer(data, static_cast<int64_t>(size));
}

std::unique_ptr<TMemoryStream> ConvertOldDocument(TStream &source)
{
    const TOldConverter library;
    auto convert = reinterpret_cast<TReadOldValDoc>(library.Symbol("readOldValDoc"));
    if (convert == nullptr)
        throw EQXException("chyba ValOldReader.dll");
    TMemoryStream old;
    old.CopyFrom(source, source.Remaining());
    auto converted = std::make_unique<TMemoryStream>();
    convert(old.Memory(), static_cast<uint64_t>(old.Size()), converted.get(), &AppendToStream,
            &TQXRegReviewHierarchy::Instance(), TQXDataClass::GetClasses());
    converted->SetPosition(0);
    return converted;
}

}  // namespace

std::string OldConverterPath()
{
    const std::string exe = os::ExecutablePath();
    if (exe.empty() || exe.find('/') == std::string::npos)
        return std::string();
    return os::FolderOfPath(exe) + "/../lib/valmero/libValOldReader.so";
}

TOldConverter::TOldConverter()
{
    const std::string path = OldConverterPath();
    FLibrary = path.empty() ? nullptr : os::System().LoadLibrary(path);
    if (FLibrary == nullptr)
        throw EQXException("chyba ValOldReader.dll");
}

TOldConverter::~TOldConverter() { os::System().FreeLibrary(FLibrary); }

void *TOldConverter::Symbol(const char *name) const { return os::System().LibrarySymbol(FLibrary, name); }

// ---- TQXReview -----------------------------------------------------------------------------

void TQXReview::Write(TStream &stream) const
{
    ::Write(stream, uint8_t{0});
    ::Write(stream, Methodology ? Methodology->Id.ToCharPtr() : "", 0xFFFFFFFF);
    WriteRecord(stream, Data);
    WriteRecord(stream, StaticData);
    ::Write(stream, NextPartId);
    Parts.Write(stream);
}

void TQXReview::Read(TStream &file)
{
    TStream *stream = &file;
    std::unique_ptr<TMemoryStream> converted;
    uint8_t version = 0;
    ::Read(*stream, version);
    if (version == 'P') {
        converted = ConvertOldDocument(file);
        stream = converted.get();
        ::Read(*stream, version);
    }
    if (version != 0)
        throw EQXException("chybná verze třídy TQXReview"_cz);

    TQXString id;
    ::Read(*stream, id);
    TQXMReview *methodology = TQXRegReviewHierarchy::FindMethodology(id.ToCharPtr());
    if (methodology == nullptr)
        throw EQXException("neexistující identifikátor metodiky"_cz);
    SetMethodology(methodology);

    Data.Read(*stream);
    StaticData.Read(*stream);
    CheckElements<TQXObject>(Objects(false), "seznam objektů"_cz);
    CheckElements<TQXObject>(Objects(true), "seznam budoucích objektů"_cz);

    ::Read(*stream, NextPartId);
    Parts.Read(*stream);
    CheckElements<TQXPart>(&Parts, "seznam částí"_cz);
    for (uint16_t i = 0; i < Parts.GetSize(); ++i)
        static_cast<TQXPart *>(Parts.GetItem(i))->Review = this;

    for (bool future : {false, true})
        for (uint16_t i = 0; i < GetObjectCount(future); ++i)
            GetObject(i, future)->AttachToReview(this);
}

// ---- TQXReviewImage ------------------------------------------------------------------------

namespace {

std::string StreamForm(const TQXReview &review)
{
    TMemoryStream stream;
    review.Write(stream);
    return std::string(stream.Memory() ? stream.Memory() : "", static_cast<size_t>(stream.Size()));
}

}  // namespace

TQXReviewImage::TQXReviewImage(const TQXReview &review)
    : FBytes(StreamForm(review)), FItems(review.InterfaceItems), FDisabled(review.DisabledVariants),
      FSaved(review.Saved)
{
}

bool TQXReviewImage::Matches(const TQXReview &review) const
{
    return StreamForm(review) == FBytes;
}

void TQXReviewImage::Restore(TQXReview &review) const
{
    TMemoryStream stream;
    stream.WriteBuffer(FBytes.data(), static_cast<int64_t>(FBytes.size()));
    stream.SetPosition(0);
    review.Read(stream);
    review.InterfaceItems = FItems;
    review.DisabledVariants = FDisabled;
    // what the last computation remembered belongs to the objects just replaced
    review.Valuation.reset();
    review.Saved = FSaved;
}

// ---- TQXPart -------------------------------------------------------------------------------

void TQXPart::Write(TStream &stream) const
{
    ::Write(stream, uint8_t{0});
    WriteRecord(stream, Data);
}

void TQXPart::Read(TStream &stream)
{
    ReadVersion(stream, 0, "TQXPart");
    Data.Read(stream);
}

// ---- TQXObject -----------------------------------------------------------------------------

void TQXObject::Write(TStream &stream) const
{
    ::Write(stream, uint8_t{0});
    ::Write(stream, uint8_t{ShareInputData ? uint8_t{1} : uint8_t{0}});
    WriteRecord(stream, Data);
}

void TQXObject::Read(TStream &stream)
{
    TQXTreeEdits::Note();  // the data is read in whole, past its accessors
    ReadVersion(stream, 0, "TQXObject");
    uint8_t share = 0;
    ::Read(stream, share);
    ShareInputData = share != 0;
    Data.Read(stream);
    CheckElements<TQXMethod>(Methods(), "seznam metod"_cz);
    for (uint16_t i = 0; i < GetMethodCount(); ++i)
        GetMethod(i)->Object = this;
    if (TQXMethod *first = GetMethod(0); first && first->Descriptor && first->Variant) {
        const auto &variants = first->Descriptor->Variants;
        for (std::size_t i = 0; i < variants.size(); ++i)
            if (variants[i]->Id == first->Variant->Id) {
                Data.SetWord("Variant index", static_cast<uint16_t>(i));
                break;
            }
    }
}

// ---- TQXMethod -----------------------------------------------------------------------------

void TQXMethod::Write(TStream &stream) const
{
    ::Write(stream, uint8_t{1});
    ::Write(stream, uint8_t{Used ? uint8_t{1} : uint8_t{0}});
    ::Write(stream, Descriptor ? Descriptor->Id.ToCharPtr() : "", 0xFFFFFFFF);
    ::Write(stream, Variant ? Variant->Id.ToCharPtr() : "", 0xFFFFFFFF);
    WriteRecord(stream, Data);
}

void TQXMethod::Read(TStream &stream)
{
    TQXTreeEdits::Note();  // the data is read in whole, past its accessors
    const uint8_t version = ReadVersion(stream, 1, "TQXMethod");
    if (version == 1) {
        uint8_t used = 0;
        ::Read(stream, used);
        Used = used != 0;
    } else {
        Used = true;
    }
    TQXString id;
    ::Read(stream, id);
    TQXMethodDesc *descriptor = TQXRegReviewHierarchy::FindMethodDesc(id.ToCharPtr());
    if (descriptor == nullptr)
        UnknownIdentifier("neexistující identifikátor descriptoru metody"_cz, id);
    ::Read(stream, id);
    TQXMVariant *variant = TQXRegReviewHierarchy::FindVariant(id.ToCharPtr());
    if (variant == nullptr)
        UnknownIdentifier("neexistující identifikátor varianty metody"_cz, id);
    Descriptor = descriptor;
    // As SetVariant, without the variant's fresh data and its defaults: the record replaces the
    // data whole (or leaves it as it was when it fails, and the document with it).
    if (variant != Variant) {
        TQXMVariant *previous = Variant;
        Variant = variant;
        Dirty = true;
        if (variant->OnVariantChange)
            variant->OnVariantChange(this, previous);
    }
    Data.Read(stream);
}
