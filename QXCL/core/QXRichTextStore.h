// TQXRichTextStore: the rich-text value that data objects own (rich strings, rich texts,
// report templates).
//
// Core holds rich text as RTF bytes and knows nothing of its structure; the word-processor
// layer, which sits above core, installs a factory that makes its own richer store in place
// of this byte holder. Whatever the store, its stream form is a u32 length followed by the
// RTF bytes, so a record can be read (or skipped) without understanding the text.
#pragma once

#include <memory>
#include <string>

class TStream;

class TQXRichTextStore {
public:
    TQXRichTextStore() = default;
    TQXRichTextStore(const TQXRichTextStore &) = delete;
    TQXRichTextStore &operator=(const TQXRichTextStore &) = delete;
    virtual ~TQXRichTextStore() = default;

    virtual void Clear();
    virtual bool IsEmpty() const;
    // The text as RTF, and replacing it by RTF.
    virtual std::string GetRtf() const;
    virtual void SetRtf(const std::string &rtf);
    // Copies the other store's text; works across store kinds through the RTF form.
    virtual void Assign(const TQXRichTextStore &other);

    // u32 length, then the RTF bytes; the length is checked against what remains.
    void SaveToStream(TStream &stream) const;
    void LoadFromStream(TStream &stream);

private:
    std::string FRtf;
};

using TQXRichTextFactory = std::unique_ptr<TQXRichTextStore> (*)();

// A new empty store of the kind the installed factory makes (the byte holder by default).
std::unique_ptr<TQXRichTextStore> CreateRichTextStore();
// Installs the word processor's factory; null restores the byte holder.
void SetRichTextFactory(TQXRichTextFactory factory);

// Skips one stored rich text without creating a store.
void SkipRichText(TStream &stream);
