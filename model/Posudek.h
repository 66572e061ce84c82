// The appraisal document tree: TQXReview (the document) with its parts (TQXPart), valued
// objects (TQXObject, in the bundles "Objects" and "ObjectsF" of the document data) and, per
// object, one valuation method (TQXMethod) per method descriptor of the object's section.
// The ".pos" form of the tree: docs/model.md.
#pragma once

#include "QXHooks.h"
#include "ILexikon.h"
#include "QXDataObject.h"
#include "QXDocument.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

class TQXObject;
class TQXPart;
class TQXValuationPass;

// Edits of the document tree that the document's data does not show: an access by name to an
// object's data (its "Is used", its part, its list of methods), an object made, read or freed,
// an object's section, a method's use, variant or mark. The valuation pass that finds the count
// where it left it need not walk the objects (Valuation.h). The accessors cannot tell a read
// from a write, so every access counts, but for code that says it only reads (TReading).
class TQXTreeEdits {
public:
    static uint64_t Count() { return FCount.load(std::memory_order_relaxed); }
    static void Note()
    {
        if (FReading == 0)
            FCount.fetch_add(1, std::memory_order_relaxed);
    }

    // While it lives, this thread only reads the tree: its accesses are no edits.
    class TReading {
    public:
        TReading() { ++FReading; }
        ~TReading() { --FReading; }
        TReading(const TReading &) = delete;
        TReading &operator=(const TReading &) = delete;
    };

private:
    static inline std::atomic<uint64_t> FCount{0};
    static inline thread_local unsigned FReading = 0;
};

// A field of the tree whose every assignment is an edit (TQXTreeEdits).
template <class T> class TQXNoted {
public:
    TQXNoted(T value = T()) : FValue(value) {}
    TQXNoted(const TQXNoted &) = default;
    TQXNoted &operator=(const TQXNoted &other) { return *this = other.FValue; }
    TQXNoted &operator=(T value)
    {
        FValue = value;
        TQXTreeEdits::Note();
        return *this;
    }
    operator T() const { return FValue; }
    T operator->() const
        requires std::is_pointer_v<T>
    {
        return FValue;
    }

private:
    T FValue;
};

// An object's data: every access by name is an edit of the tree (TQXTreeEdits). Of a class of
// its own, so that item references take the named accessors here too.
class TQXObjectData final : public TQXDataClassObject {
public:
    static TQXClassDesc *class_desc;
    TQXClassDesc *_get_class_desc() const override { return class_desc; }

    using TQXDataClassObject::TQXDataClassObject;

    void CreateDataObject(const char *path, uint16_t index = 0xFFFF) override;
    void *GetData(const char *path, uint8_t &type, uint16_t index = 0xFFFF) override;
    void Assign(const TQXDataObject *source) override;
    uint8_t *GetFlagData(const char *path, uint8_t &type, uint16_t index = 0xFFFF) override;
    void *GetTypedData(const char *path, uint8_t code, uint16_t index, TQXBasic *&element) override;
};

// The document's data. While the valuation pass computes a method, every item the method
// reads or writes here is reported to the pass's watcher (Valuation.h), which is how the pass
// learns what a method depends on without a list kept by hand.
class TQXReviewData : public TQXDataClassObject {
public:
    using TQXDataClassObject::TQXDataClassObject;

    class TWatcher {
    public:
        // path as the caller gave it; the item is its first segment. Returns where the value
        // of a simple name of a plain value of type code lies when the watcher found it (a
        // typed access need not look for it again); null otherwise.
        virtual void *Touched(const char *path, uint8_t code = 0, uint16_t index = 0xFFFF) = 0;

    protected:
        ~TWatcher() = default;
    };
    TWatcher *Watcher = nullptr;

    void CreateDataObject(const char *path, uint16_t index = 0xFFFF) override;
    void *GetData(const char *path, uint8_t &type, uint16_t index = 0xFFFF) override;
    uint8_t *GetFlagData(const char *path, uint8_t &type, uint16_t index = 0xFFFF) override;
    uint16_t GetRichTextDefaultEC(const char *path, uint16_t index = 0xFFFF) override;
    void *GetTypedData(const char *path, uint8_t code, uint16_t index, TQXBasic *&element) override;

private:
    void Touch(const char *path)
    {
        if (Watcher)
            Watcher->Touched(path);
    }
};

// "Part index" of an object that belongs to every part.
constexpr uint32_t PART_INDEX_ALL = 43981;  // 0xABCD

class TQXReview : public TQXDocument {
public:
    static TQXClassDesc *class_desc;
    TQXClassDesc *_get_class_desc() const override { return class_desc; }

    // An empty document without methodology (before Read). Both constructors open the
    // municipality lexicon; when that fails the "Chyba" box is shown and EQXException with
    // an empty message leaves the constructor.
    TQXReview();
    // A new document of the methodology: copies of its default data and pages; none of its
    // callbacks is called and its disabled variants are not loaded.
    explicit TQXReview(TQXMReview *methodology);
    ~TQXReview() override;

    static TQXBasic *CreateObj();

    // Creates the lexicon of a new document; tests may install their own.
    static TQXSeam<std::function<std::unique_ptr<ILexikon>()>> LexiconFactory;

    std::vector<TDisabledVariantItem> DisabledVariants;
    TQXMReview *Methodology = nullptr;
    std::unique_ptr<ILexikon> Lexicon;
    TQXReviewData Data;
    TQXDataClassObject StaticData;
    uint32_t NextPartId = 0;
    TQXList Parts;  // of TQXPart, owned
    std::vector<TQXReviewInterfaceItem> InterfaceItems;

    void SetMethodology(TQXMReview *methodology);
    // The methodology's report and export data object (null when it made none).
    TQXDataObject *PrepareData();
    // Only the document's summary items (those the status bar shows), as PrepareData leaves
    // them; cheaper where the methodology knows how.
    void PrepareSummary();
    void NotifyChange(int code);

    TQXReviewInterfaceItem *FindInterfaceItem(int32_t key);
    bool SetInterfaceItemFlag(int32_t key, bool visible);
    bool SetInterfaceItemRange(int32_t key, int32_t first, int32_t second);

    void DisableVariant(TQXMVariant *variant, TQXMMethod *decreeMethod);
    void EnableVariant(TQXMVariant *variant, TQXMMethod *decreeMethod);
    bool IsVariantDisabled(const TQXMVariant *variant, const TQXMMethod *decreeMethod) const;
    // items: ended by an item with a null variant; null empties the list.
    void SetDisabledVariants(const TDisabledVariantItem *items);

    // The valuation pass's memory of the last computation (Valuation.h); made on first use.
    std::unique_ptr<TQXValuationPass> Valuation;

    bool IsPartitioned();
    TQXPart *FindPart(uint32_t id) const;
    TQXString GetPartName(uint32_t id) const;
    // Null for -1 or when no current-state object has that UID.
    const TQXString *GetObjectName(uint32_t uid);

    // The objects of the current ("Objects") or the future ("ObjectsF") state.
    TQXList *Objects(bool future = false);
    uint16_t GetObjectCount(bool future = false);
    TQXObject *GetObject(uint16_t index, bool future = false);

    // Errors and warnings go to the list; returns 0, or the methodology check's result when
    // that left an error.
    int CheckConsistency(TQXConsistList &list);
    bool IsConsistent(TQXConsistList &list) override;

    void Write(TStream &stream) const override;
    void Read(TStream &stream) override;

    TQXString GetFileName() const override;
    TQXString GetExtension() const override;
    TQXString GetFilter() const override;
    TQXString GetTitle() const override;
    TQXString GetWindowCaption() const override;
    TQXAppWindow *CreateWindow() override;

private:
    void OpenLexicon();
};

// The document as it stood before a command, to go back to when the command fails halfway:
// its stream form and what the stream does not carry (the pages offered, the variants
// switched off, whether it was saved).
class TQXReviewImage {
public:
    explicit TQXReviewImage(const TQXReview &review);
    TQXReviewImage(const TQXReviewImage &) = delete;
    TQXReviewImage &operator=(const TQXReviewImage &) = delete;

    // Whether the document's content is still the one taken.
    bool Matches(const TQXReview &review) const;
    // Puts the document back; its objects, parts and nested data are new ones afterwards, so
    // whatever pointed into them must be made anew.
    void Restore(TQXReview &review) const;

private:
    std::string FBytes;
    std::vector<TQXReviewInterfaceItem> FItems;
    std::vector<TDisabledVariantItem> FDisabled;
    bool FSaved;
};

// One part of the appraised property.
class TQXPart : public TQXBasic {
public:
    static TQXClassDesc *class_desc;
    TQXClassDesc *_get_class_desc() const override { return class_desc; }

    TQXPart();
    // Attached to the document, with the document's next part id.
    explicit TQXPart(TQXReview *review);
    // Same document, a new id from it.
    TQXPart(const TQXPart &other);
    TQXPart &operator=(const TQXPart &) = delete;

    static TQXBasic *CreateObj();
    static TQXBasic *CopyObj(const TQXBasic *other);

    TQXReview *Review = nullptr;
    TQXDataClassObject Data;

    bool IsConsistent(TQXConsistList &) override { return true; }
    void Write(TStream &stream) const override;
    void Read(TStream &stream) override;
    void *GetInternalData() override { return &Data; }
};

// One valued object; its methods live in the bundle "Methods" of its data.
class TQXObject : public TQXBasic {
public:
    static TQXClassDesc *class_desc;
    TQXClassDesc *_get_class_desc() const override { return class_desc; }

    TQXObject();
    // Data with copies of the methods, section, document and ShareInputData.
    TQXObject(const TQXObject &other);
    TQXObject &operator=(const TQXObject &) = delete;
    ~TQXObject() override;

    static TQXBasic *CreateObj();
    static TQXBasic *CopyObj(const TQXBasic *other);

    TQXReview *Review = nullptr;
    TQXNoted<TQXMSection *> Section = nullptr;
    TQXObjectData Data;
    bool ShareInputData = true;

    TQXList *Methods();
    uint16_t GetMethodCount();
    TQXMethod *GetMethod(uint16_t index);

    // After reading: finds the section named by "Section id" and rebuilds the methods, or
    // keeps them as read where the rebuild would give the same methods and data.
    void AttachToReview(TQXReview *review);
    // Rebuilds the methods after the section's descriptors, carrying their data over.
    void SetSection(TQXMSection *section);
    void SetSingleMethod(TQXMethodDesc *descriptor, TQXMVariant *variant);
    void SetDescriptorUsed(const TQXMethodDesc *descriptor, bool used);
    void AssignData(TQXObject *other);
    void BasicAssign(const TQXBasic *other) override;
    // Sum of the used methods' values.
    double GetPrice();

    bool IsConsistent(TQXConsistList &list) override;
    void Write(TStream &stream) const override;
    void Read(TStream &stream) override;
    void *GetInternalData() override { return &Data; }

private:
    // Whether SetSection would rebuild the methods just read into the same methods: one per
    // descriptor in order, each its own decree method with an allowed variant and data that
    // Assign leaves as it is.
    bool ReadMethodsFit(const TQXMSection &section);
    void KeepReadMethods(const TQXMSection &section);
};

// One valuation method of an object.
class TQXMethod : public TQXBasic {
public:
    static TQXClassDesc *class_desc;
    TQXClassDesc *_get_class_desc() const override { return class_desc; }

    TQXMethod();
    explicit TQXMethod(TQXObject *object);
    // Input data, Used, object, document, variant and descriptor; the result starts empty.
    TQXMethod(const TQXMethod &other);
    TQXMethod &operator=(const TQXMethod &) = delete;
    ~TQXMethod() override;

    static TQXBasic *CreateObj();
    static TQXBasic *CopyObj(const TQXBasic *other);

    TQXNoted<bool> Used = true;
    // Its result may be out of date: set by every computation (an edit on the object's window
    // computes) and by taking other data, cleared only by the valuation pass once it has
    // computed the method and recorded what it read (Valuation.h). A new method starts so.
    TQXNoted<bool> Dirty = true;
    TQXObject *Object = nullptr;
    TQXReview *Review = nullptr;
    TQXDataClassObject Data;
    TQXDataClassObject Result;
    TQXNoted<TQXMVariant *> Variant = nullptr;
    TQXMethodDesc *Descriptor = nullptr;

    void SetDescriptor(TQXMethodDesc *descriptor);
    void SetVariant(TQXMVariant *variant);
    bool HasVariant(const TQXMVariant *variant) const;
    TQXMVariant *FindEquivalentVariant(const TQXMVariant *variant) const;
    void CopyMatchingData(TQXList *methods);
    // Both methods' descriptors belong to decree methods of the same short id.
    bool IsSameDecreeMethod(const TQXMethod *other) const;
    double Calc(TQuickValues &values);

    void BasicAssign(const TQXBasic *other) override;
    bool IsConsistent(TQXConsistList &list) override;
    void Write(TStream &stream) const override;
    void Read(TStream &stream) override;
    void *GetInternalData() override { return &Data; }

private:
    bool IsDisabled(const TQXMVariant *variant) const;
    // The descriptor's first variant not disabled here; the last when all are.
    TQXMVariant *FirstAllowedVariant() const;
};

// Called when a method has taken the fresh input data of a variant, for the defaults that
// depend on the method itself (the rules install it).
using TNewMethodDataProc = void (*)(TQXMethod *method);
void SetNewMethodDataProc(TNewMethodDataProc proc);

// Data classes DC_OBJECT, DC_PART and DC_OBJ_TMP and the class-registry entries of the
// document tree; safe to call more than once.
void RegisterModel();

// The converter library of the older program, searched only in the program's own library
// folder (<program folder>/../lib/valmero) by absolute path; "" when the program's path is
// unknown.
std::string OldConverterPath();
