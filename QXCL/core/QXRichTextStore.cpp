// The byte-holder rich-text store and its stream form.
#include "QXRichTextStore.h"

#include "QXException.h"
#include "QXHooks.h"
#include "QXStream.h"

namespace {

// Null selects the plain byte holder in CreateRichTextStore.
TQXRichTextFactory gFactory = nullptr;

uint32_t ReadRtfLength(TStream &stream)
{
    uint32_t n = 0;
    Read(stream, n);
    CheckRemaining(stream, n, 1, "formátovaný text"_cz);
    return n;
}

}  // namespace

void TQXRichTextStore::Clear()
{
    FRtf.clear();
}

bool TQXRichTextStore::IsEmpty() const
{
    return FRtf.empty();
}

std::string TQXRichTextStore::GetRtf() const
{
    return FRtf;
}

void TQXRichTextStore::SetRtf(const std::string &rtf)
{
    FRtf = rtf;
}

void TQXRichTextStore::Assign(const TQXRichTextStore &other)
{
    // Assigning a store to itself would only turn its text into RTF and back, so it is skipped.
    if (&other != this)
        SetRtf(other.GetRtf());
}

void TQXRichTextStore::SaveToStream(TStream &stream) const
{
    const std::string rtf = GetRtf();
    if (rtf.size() > UINT32_MAX)
        throw EQXException("Formátovaný text je příliš dlouhý"_cz);
    Write(stream, rtf.data(), static_cast<uint32_t>(rtf.size()));
}

void TQXRichTextStore::LoadFromStream(TStream &stream)
{
    const uint32_t n = ReadRtfLength(stream);
    // The length has passed CheckRemaining by now, so a corrupt count is refused before this
    // allocation. SetRtf is virtual: a derived store parses the bytes into its own form.
    std::string rtf(n, '\0');
    stream.ReadBuffer(rtf.data(), n);
    SetRtf(rtf);
}

std::unique_ptr<TQXRichTextStore> CreateRichTextStore()
{
    if (gFactory)
        return gFactory();
    return std::make_unique<TQXRichTextStore>();
}

void SetRichTextFactory(TQXRichTextFactory factory)
{
    // The first lambda captures the factory in force when it is called and returns a function that
    // puts it back; the second returns to the byte holder.
    RegisterQXHook({[] {
                        return std::function<void()>([f = gFactory] { gFactory = f; });
                    },
                    [] { gFactory = nullptr; }});
    gFactory = factory;
}

void SkipRichText(TStream &stream)
{
    const uint32_t n = ReadRtfLength(stream);
    // ReadRtfLength has already proved that n bytes remain, so the seek stays inside the stream.
    stream.Seek(n, TSeekOrigin::soCurrent);
}
