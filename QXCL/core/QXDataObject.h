// Data objects: the values of one data class, addressed by dotted item paths, and their
// binary record form.
//
// Item paths: components separated by "."; a component is an item name, "%" (the index
// argument of the call) or "#" and a decimal number. An index follows the name of an
// Array, List or Bundle; after a List or Bundle element the path goes on inside the element,
// after a DataObject item inside the nested object ("Srazky.#21", "Vybaveni.%.Index").
// An Array named without an index component takes the index argument as the element.
//
// Typed accessors return references into the object. An accessor whose path names nothing,
// or an item whose value is not of the accessor's kind, gets a per-type fallback that is
// reset to its no-value before it is handed out; a Set there does nothing.
// Record format and reading rules: docs/records.md.
#pragma once

#include "QXDataClass.h"
#include "QXDefs.h"

#include <memory>

class TStream;
class TQXString;
class TQXExpression;
class TQXFile;
class TQXList;
class TQXRichTextStore;
struct TQXPathResolver;

// Flag-byte helpers: which 1 is the default bit, 2 the valid bit; other values change nothing.
uint8_t SetItemFlag(uint8_t flags, uint8_t which, bool on);
uint8_t TestItemFlag(uint8_t flags, uint8_t which);

// The interface every reader and writer of record values uses.
class TQXDataObject : public TQXBasic {
public:
    static TQXClassDesc *class_desc;
    TQXClassDesc *_get_class_desc() const override { return class_desc; }

    // Creates the nested object of a DataObject item that names a class (init run), freeing
    // the object the item owned before.
    virtual void CreateDataObject(const char *path, uint16_t index = 0xFFFF) = 0;
    // Address of the value at the path, or null. type 0 on entry receives the item's code;
    // a non-zero type is not compared with the item (use the typed accessors for that).
    // List and Bundle elements (path ending at the element index) give the element itself
    // for type 0 or 24, its data object for 22 or 27; a List with type 23 its element class.
    virtual void *GetData(const char *path, uint8_t &type, uint16_t index = 0xFFFF) = 0;
    // Copies the items present in both objects with equal names and types; null resets.
    virtual void Assign(const TQXDataObject *source) = 0;
    virtual uint8_t *GetFlagData(const char *path, uint8_t &type, uint16_t index = 0xFFFF) = 0;
    virtual bool IsDataEmptyObject() const = 0;
    virtual uint16_t GetRichTextDefaultEC(const char *path, uint16_t index = 0xFFFF) = 0;

    bool &GetBool(const char *path, uint16_t index = 0xFFFF);
    uint8_t &GetByte(const char *path, uint16_t index = 0xFFFF);
    uint16_t &GetWord(const char *path, uint16_t index = 0xFFFF);
    uint32_t &GetDword(const char *path, uint16_t index = 0xFFFF);
    uint64_t &GetQword(const char *path, uint16_t index = 0xFFFF);
    int8_t &GetInt8(const char *path, uint16_t index = 0xFFFF);
    int16_t &GetInt16(const char *path, uint16_t index = 0xFFFF);
    int32_t &GetInt32(const char *path, uint16_t index = 0xFFFF);
    int64_t &GetInt64(const char *path, uint16_t index = 0xFFFF);
    double &GetDouble(const char *path, uint16_t index = 0xFFFF);
    TQXString &GetString(const char *path, uint16_t index = 0xFFFF);
    TQXString &GetBookCode(const char *path, uint16_t index = 0xFFFF);
    TQXRichTextStore *&GetRichString(const char *path, uint16_t index = 0xFFFF);
    TQXRichTextStore *&GetRichText(const char *path, uint16_t index = 0xFFFF);
    TQXRichTextStore *&GetTemplate(const char *path, uint16_t index = 0xFFFF);
    TQXExpression &GetExpression(const char *path, uint16_t index = 0xFFFF);
    TQXList *&GetList(const char *path, uint16_t index = 0xFFFF);
    TQXList *&GetBundle(const char *path, uint16_t index = 0xFFFF);
    TQXDataClass *GetListClass(const char *path, uint16_t index = 0xFFFF);
    void *&GetPointer(const char *path, uint16_t index = 0xFFFF);
    // A List or Bundle element path gives a reference to a copy of the element pointer.
    TQXBasic *&GetBasic(const char *path, uint16_t index = 0xFFFF);
    TQXFile *&GetFile(const char *path, uint16_t index = 0xFFFF);
    // Also for DataObject-reference items and List or Bundle elements (their data object;
    // the reference is then to a copy of the pointer).
    TQXDataObject *&GetDataObject(const char *path, uint16_t index = 0xFFFF);

    void SetBool(const char *path, bool value, uint16_t index = 0xFFFF);
    void SetByte(const char *path, uint8_t value, uint16_t index = 0xFFFF);
    void SetWord(const char *path, uint16_t value, uint16_t index = 0xFFFF);
    void SetDword(const char *path, uint32_t value, uint16_t index = 0xFFFF);
    void SetQword(const char *path, uint64_t value, uint16_t index = 0xFFFF);
    void SetInt8(const char *path, int8_t value, uint16_t index = 0xFFFF);
    void SetInt16(const char *path, int16_t value, uint16_t index = 0xFFFF);
    void SetInt32(const char *path, int32_t value, uint16_t index = 0xFFFF);
    void SetInt64(const char *path, int64_t value, uint16_t index = 0xFFFF);
    void SetDouble(const char *path, double value, uint16_t index = 0xFFFF);
    void SetString(const char *path, const TQXString &value, uint16_t index = 0xFFFF);
    void SetBookCode(const char *path, const TQXString &value, uint16_t index = 0xFFFF);
    // Copies the given store's text into the item's store.
    void SetRichString(const char *path, const TQXRichTextStore *value, uint16_t index = 0xFFFF);
    // The same, then clears the item's default bit.
    void SetRichText(const char *path, const TQXRichTextStore *value, uint16_t index = 0xFFFF);
    // The item takes the store itself (and frees the one it owned). Not taken: freed here.
    void SetTemplate(const char *path, TQXRichTextStore *value, uint16_t index = 0xFFFF);
    void SetExpression(const char *path, const TQXExpression &value, uint16_t index = 0xFFFF);
    // The item takes the list (and frees the one it owned). Not taken: freed here.
    void SetList(const char *path, TQXList *value, uint16_t index = 0xFFFF);
    void SetBundle(const char *path, TQXList *value, uint16_t index = 0xFFFF);
    void SetPointer(const char *path, void *value, uint16_t index = 0xFFFF);
    // Stores the pointer; the item does not own it.
    void SetBasic(const char *path, TQXBasic *value, uint16_t index = 0xFFFF);
    // A DataObject item that names a class takes the object (freeing the one it owned);
    // a DataObject-reference item only refers to it.
    void SetDataObject(const char *path, TQXDataObject *value, uint16_t index = 0xFFFF);

    // Type code of the item at the path; 0 when none (24 for a List or Bundle element).
    uint8_t TestData(const char *path, uint16_t index = 0xFFFF);
    // Bit 0 of the item's flag byte; false without one.
    bool IsDefault(const char *path, uint16_t index = 0xFFFF);

    // Where a typed accessor reads: the value's address when the item at the path holds a
    // value of code's kind, else null. element is set instead for List or Bundle elements
    // asked for as objects (codes 22 and 24).
    virtual void *GetTypedData(const char *path, uint8_t code, uint16_t index, TQXBasic *&element);
};

// The values of one data class in one storage block.
class TQXDataClassObject : public TQXDataObject {
public:
    static TQXClassDesc *class_desc;
    TQXClassDesc *_get_class_desc() const override { return class_desc; }

    // An empty object (no class, no storage), as the class registry creates it.
    TQXDataClassObject();
    TQXDataClassObject(std::nullptr_t) : TQXDataClassObject() {}
    // Initial values, then the class's init callback.
    explicit TQXDataClassObject(TQXDataClass *cls);
    // The other's class and values (by Assign); the init callback is not run.
    explicit TQXDataClassObject(const TQXDataClassObject *other);
    TQXDataClassObject(const TQXDataClassObject &other) : TQXDataClassObject(&other) {}
    TQXDataClassObject &operator=(const TQXDataClassObject &) = delete;
    ~TQXDataClassObject() override;

    static TQXDataClassObject *CreateDCO(TQXDataClass *cls) { return cls ? new TQXDataClassObject(cls) : nullptr; }

    void CreateDataObject(const char *path, uint16_t index = 0xFFFF) override;
    void *GetData(const char *path, uint8_t &type, uint16_t index = 0xFFFF) override;
    // GetData for a caller that reads the same items again: the path's first item is looked
    // for at position first, and position is left where it was found. Not virtual: a
    // subclass's GetData does not see these reads.
    void *GetDataAt(const char *path, uint32_t &position, uint8_t &type, uint16_t index = 0xFFFF);
    // Values with their default bits (a value the user made his own stays his in the copy).
    void Assign(const TQXDataObject *source) override;
    // Whether Assign of this object into an object of its class, fresh or changed by setters,
    // gives this object back: a registered class, every item valid, every nested
    // object and list element of its item's declared class and so again, no bundle elements
    // or held references. It relies on initialisers making nested objects and list elements
    // of the declared classes only. False whenever in doubt; costs a walk, no allocation.
    bool AssignsAsIs() const;
    uint8_t *GetFlagData(const char *path, uint8_t &type, uint16_t index = 0xFFFF) override;
    bool IsDataEmptyObject() const override { return false; }
    uint16_t GetRichTextDefaultEC(const char *path, uint16_t index = 0xFFFF) override;
    void *GetInternalData() override { return this; }
    void BasicAssign(const TQXBasic *other) override;
    // Every persistent item as a registry value of its own (QXDataRegistry.cpp).
    void WriteToRegistry(HKEY root, const TQXString &key) const override;
    void ReadFromRegistry(HKEY root, const TQXString &key) override;

    TQXDataClass *GetDataClass() const { return FClass; }
    uint16_t GetVersion() const { return FClass ? FClass->GetVersion() : 0xFFFF; }
    bool IsEmpty() const { return FClass == nullptr || FStorage == nullptr; }

    // Makes accesses address the nested object at the path until SetRoot() without a path.
    // A path that names no data-class object leaves the root at the object itself.
    void SetRoot(const char *path = nullptr, uint16_t index = 0xFFFF);
    // Changes the class: fresh values of the new class (init run), then the old values of
    // items of equal name and type. The same class changes nothing; null empties the object.
    void SetDataClass(TQXDataClass *cls);
    void SetDataClass(const TQXDataClassObject *other) { SetDataClass(other ? other->GetDataClass() : nullptr); }
    // Flag bytes 3 and initial values: all items, or only the last one.
    void Initialize(bool lastOnly = false);
    // The values a new object of its class starts with (the class's init run), as if made
    // anew; its texts and lists stay the same objects, emptied, so what refers to them still
    // finds them.
    void Renew();
    // Frees the owned values and the storage; the class stays.
    void PurgeData();
    // Adds an item to the object's class and room for it here; for a class only this
    // object uses (the anonymous layouts of old records).
    uint32_t InsertItem(DataItem *item);
    uint32_t InsertItem(const char *name, uint8_t type, TQXItemParam param, uint16_t count);

    // The record: class name, version, item count, then name, type, flag and value of every
    // persistent item. An empty object writes the empty name (00 00 00 00).
    void Write(TStream &stream) const override;
    // Replaces the content with the record at the stream position. Any failure (unknown
    // class, newer version, a count or length beyond the stream's end, a short stream)
    // raises and leaves both the object and the stream position as they were.
    void Read(TStream &stream) override;
    // As Read, but a record damaged after its class name keeps the items read before the
    // damage (the others their defaults) and gives false; the stream position is undefined then.
    bool ReadSalvaging(TStream &stream);
    // The rest of a record whose name and version have been read, into a new object of an
    // anonymous layout made from the record; the caller owns the object.
    static TQXDataClassObject *ReadUnknown(TStream &stream, uint16_t version);
    // A whole record into this object under an anonymous layout, whatever class it names.
    TQXDataClassObject *ReadUnknownEx(TStream &stream);
    // Reads one value of the type and drops it.
    void SkipItem(TStream &stream, uint8_t type);
    bool IsAnonymousRead() const { return FAnonymousRead; }
    void *GetTypedData(const char *path, uint8_t code, uint16_t index, TQXBasic *&element) override;

private:
    friend class TQXRecordReader;
    friend class TQXRecordWriter;
    friend struct TQXPathResolver;
    friend class TQXDataMirror;

    static void *DataOfResolved(TQXPathResolver &r, uint8_t &type);
    void Bind(TQXDataClass *cls, std::shared_ptr<TQXDataClass> owned);
    // Bind for a record about to be read into an object that may hold values of the class
    // already: the same values Bind gives, keeping the text objects (no allocation each).
    void Rebind(TQXDataClass *cls);
    void Swap(TQXDataClassObject &other) noexcept;
    void InitSlot(uint32_t position);
    void PurgeSlot(uint32_t position);
    void GrowStorage(uint32_t itemsBefore, uint32_t oldSize);
    std::byte *Storage() const { return FStorage; }

    bool FAnonymousRead = false;
    TQXDataClassObject *FRoot;
    std::byte *FStorage = nullptr;
    TQXDataClass *FClass = nullptr;
    // An anonymous class made for this object (shared with its copies).
    std::shared_ptr<TQXDataClass> FOwnedClass;
};

// The null object: every access succeeds on zero or empty values, writes go nowhere.
class TQXDataEmptyObject : public TQXDataObject {
public:
    static TQXClassDesc *class_desc;
    TQXClassDesc *_get_class_desc() const override { return class_desc; }

    void CreateDataObject(const char *, uint16_t = 0xFFFF) override {}
    void *GetData(const char *path, uint8_t &type, uint16_t index = 0xFFFF) override;
    void Assign(const TQXDataObject *) override {}
    uint8_t *GetFlagData(const char *, uint8_t &, uint16_t = 0xFFFF) override { return nullptr; }
    bool IsDataEmptyObject() const override { return true; }
    uint16_t GetRichTextDefaultEC(const char *, uint16_t = 0xFFFF) override { return 0xFFFF; }
    void Write(TStream &) const override {}
    void Read(TStream &) override {}
    void *GetTypedData(const char *path, uint8_t code, uint16_t index, TQXBasic *&element) override;
};

// The shared null object.
TQXDataEmptyObject &QXEmptyDataObject();

// Registers TQXDataObject, TQXDataClassObject, TQXDataEmptyObject and TQXDataBaseObject in
// the class registry; safe to call more than once.
void RegisterQXDataObject();
