/*
 * Keeps the program's list of named paragraph tags, stores it in a small binary file, and carries
 * text between documents along those tags. EnsureRead picks a file and passes its bytes to
 * ReadFromBytes; Save does nothing until EnsureRead has run, then writes what ToBytes builds. The
 * document functions do not use the list: they work on the tag number in each paragraph, and
 * GetTaggedParsFrom hands each text to CopyTextOfPar.
 */
#include "QXParTags.h"

#include "AtomicFile.h"
#include "KnownFolders.h"
#include "System.h"
#include "WPDocument.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kHeaderSize = 32;
constexpr char kHeader[] = "Valmero - Paragraph Tags File";
constexpr char kFileName[] = "partags.dat";
// A tag file holds a few dozen names; anything near this is not one.
constexpr size_t kMaxFileSize = 4u << 20;

// Puts the number together byte by byte, so the machine's byte order does not matter. The casts to
// unsigned char stop bytes from 0x80 up from being sign-extended over the others. The caller must
// have checked that four bytes are there.
uint32_t ReadU32(const std::string &b, size_t at)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

void WriteU32(std::string &b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

int32_t TQXParTagList::GetNewParTag() const
{
    if (Items.empty())
        return 1;
    int32_t largest = 0;
    for (const TTagDesc &t : Items)
        largest = std::max(largest, t.TagNumber);
    return largest + 1;
}

void TQXParTagList::Add(int32_t number, const TQXString &name)
{
    if (name.Length() <= ParTagMaxName) {
        Items.push_back({number, name});
        return;
    }
    Items.push_back({number, TQXString(std::string(name.ToCharPtr(), ParTagMaxName).c_str())});
}

// Records are collected in a separate vector and moved into Items at the very end, so damage in
// the last record leaves an empty list and not half of one.
bool TQXParTagList::ReadFromBytes(const std::string &bytes)
{
    Items.clear();
    if (bytes.size() < kHeaderSize + 4)
        return false;
    const auto count = static_cast<int32_t>(ReadU32(bytes, kHeaderSize));
    size_t at = kHeaderSize + 4;
    // A negative count is an empty list, not damage, and has to be caught before the unsigned
    // comparison below.
    if (count <= 0)
        return true;
    // Every record takes at least 8 bytes: a count the rest cannot hold is damage.
    if (static_cast<uint64_t>(count) > (bytes.size() - at) / 8)
        return false;
    std::vector<TTagDesc> read;
    for (int32_t i = 0; i < count; ++i) {
        // The position never passes the end of the bytes, so this subtraction cannot wrap.
        if (bytes.size() - at < 8)
            return false;
        const auto number = static_cast<int32_t>(ReadU32(bytes, at));
        const uint32_t length = ReadU32(bytes, at + 4);
        at += 8;
        if (length > bytes.size() - at)
            return false;
        // a name written longer than a reader takes keeps its beginning, not the list its names
        read.push_back({number, TQXString(bytes.substr(at, std::min<uint32_t>(length, ParTagMaxName)).c_str())});
        // Moves on by the stored length even when the name was cut: of 600 bytes 511 are kept but
        // all 600 are skipped, otherwise the next record would be read from the middle of the
        // name.
        at += length;
    }
    Items = std::move(read);
    return true;
}

std::string TQXParTagList::ToBytes() const
{
    // The zero-filled block supplies the padding: 29 bytes of text are followed by 3 NULs. A list
    // with the single tag 1 named "Ab" takes 32 + 4 + 8 + 2 = 46 bytes.
    std::string out(kHeaderSize, '\0');
    std::memcpy(out.data(), kHeader, sizeof kHeader - 1);
    WriteU32(out, static_cast<uint32_t>(Items.size()));
    for (const TTagDesc &t : Items) {
        const std::string name = t.TagName.ToAnsiString();
        WriteU32(out, static_cast<uint32_t>(t.TagNumber));
        WriteU32(out, static_cast<uint32_t>(name.size()));
        out += name;
    }
    return out;
}

std::string TQXParTagList::UserFile()
{
    return os::UserDataDir() + "/" + kFileName;
}

std::string TQXParTagList::ShippedFile()
{
    return os::ProgramDataDir() + "/" + kFileName;
}

// The flag is set before reading, so a failed attempt is not repeated. The user's file replaces
// the shipped one as a whole; the two are never merged.
void TQXParTagList::EnsureRead(const std::string &userFile, const std::string &shippedFile)
{
    if (DescCreated)
        return;
    DescCreated = true;
    const std::string user = userFile.empty() ? UserFile() : userFile;
    const std::string shipped = shippedFile.empty() ? ShippedFile() : shippedFile;
    std::string bytes;
    const std::string &path = os::IsRegularFile(user) ? user : shipped;
    if (!os::ReadWholeFile(path, bytes, kMaxFileSize)) {
        Items.clear();
        return;
    }
    ReadFromBytes(bytes);
}

bool TQXParTagList::Save(const std::string &userFile) const
{
    // A list that was never read must not replace the user's file, so nothing is written and that
    // counts as success. A list emptied during the run is not written either.
    if (!DescCreated || Items.empty())
        return true;
    const std::string path = userFile.empty() ? UserFile() : userFile;
    os::MakePrivateFolder(os::FolderOfPath(path));
    const std::string bytes = ToBytes();
    return os::WriteFileAtomic(path, bytes.data(), bytes.size());
}

TQXParTagList &ParTagPopupItemsDesc()
{
    static TQXParTagList list;
    return list;
}

// Both ends belong to the range and are clamped to the document; with no paragraphs the last index
// becomes -1 and the loop does not run.
void ClearParTags(TWPDocument &doc, int32_t firstPar, int32_t lastPar)
{
    firstPar = std::max(firstPar, 0);
    lastPar = std::min(lastPar, doc.CountParagraphs() - 1);
    for (int32_t i = firstPar; i <= lastPar; ++i)
        doc.Par(i)->Props.ParId = 0;
}

void CopyTextOfPar(const TWPParagraph *source, TWPParagraph *target)
{
    if (!source || !target)
        return;
    std::vector<std::string> written;
    for (size_t start = 0; start <= source->Text.size();) {
        size_t end = source->Text.find('\n', start);
        if (end == std::string::npos)
            end = source->Text.size();
        if (end > start)
            written.push_back(source->Text.substr(start, end - start));
        start = end + 1;
    }
    // A source without a non-empty line leaves the target's text as it is.
    if (written.empty())
        return;
    // The source's lines replace the target's first line; its later lines follow them as they
    // were, each character with its own attribute.
    const size_t firstEnd = std::min(target->Text.find('\n'), target->Text.size());
    TWPParagraph out;
    for (size_t i = 0; i < written.size(); ++i) {
        if (i)
            out.Append('\n', target->DefaultAttr);
        out.Append(written[i], target->DefaultAttr);
    }
    // Starts at the line break itself, which so keeps its own attribute. Source "A\n\nB" copied
    // into "x\ny" gives "A\nB\ny".
    for (size_t i = firstEnd; i < target->Text.size(); ++i)
        out.Append(target->Text[i], target->Attrs[i]);
    target->Text = std::move(out.Text);
    target->Attrs = std::move(out.Attrs);
}

// Walks the source in groups, each a tagged paragraph and the untagged ones up to the next tag.
// The first target paragraph with the same number is taken as the match.
void GetTaggedParsFrom(TWPDocument &target, const TWPDocument &source)
{
    const int32_t n = source.CountParagraphs();
    for (int32_t i = 0; i < n;) {
        const uint32_t tag = source.Par(i)->Props.ParId;
        if (tag == 0) {
            ++i;
            continue;
        }
        int32_t found = -1;
        for (int32_t k = 0; k < target.CountParagraphs(); ++k)
            if (target.Par(k)->Props.ParId == tag) {
                found = k;
                break;
            }
        int32_t j = i + 1;
        int32_t at = found;
        for (; j < n && source.Par(j)->Props.ParId == 0; ++j) {
            // Without a match the group is still walked, so that j ends on the next tagged
            // paragraph.
            if (found < 0)
                continue;
            TWPParagraph *into = nullptr;
            // The first text overwrites the existing next paragraph, later ones get new
            // paragraphs. With the match at 4 and three texts, 5 is overwritten and 6 and 7 are
            // added, each taking the properties of the one before.
            if (at == found && at + 1 < target.CountParagraphs())
                into = target.Par(at + 1);
            else {
                const TWPParagraph *previous = target.Par(at);
                into = target.AddParagraph(previous);
                into->Props = previous->Props;
                into->DefaultAttr = previous->DefaultAttr;
            }
            ++at;
            // Properties copied from the tagged paragraph bring its number along; without this,
            // two paragraphs would carry the same tag.
            into->Props.ParId = 0;
            CopyTextOfPar(source.Par(j), into);
        }
        i = j;
    }
}
