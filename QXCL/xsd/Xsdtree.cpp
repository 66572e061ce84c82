/*
 * Checks a tree of XML elements, writes it and reports what is wrong with it. CheckOccurrence must
 * run first: it sets the m_status by which Write decides what to leave out and the collectors
 * decide what to report. CollectErrors covers required elements and CollectWarnings optional ones,
 * both under keys that GetMessageKey builds from the m_hlaska texts up the tree. File gathers the
 * output in memory and hands it to the target only in Close.
 */
#include "Xsdtree.h"

#include "AtomicFile.h"
#include "QXException.h"
#include "Streams.h"
#include "Xsdlog.h"
#include "Xsdtessallog.h"

#include <algorithm>

namespace XSD {

namespace {

const char *const kMissing = " Chybí vyplněna povinná položka"_cz;

}  // namespace

bool IsXmlByte(unsigned char b)
{
    if (b < 0x20)
        return b == 0x09 || b == 0x0A || b == 0x0D;
    // These five bytes have no character assigned in Windows-1250.
    return b != 0x81 && b != 0x83 && b != 0x88 && b != 0x90 && b != 0x98;
}

// Refused bytes are dropped without a replacement. The input must be raw text, since "&amp;" would
// come out as "&amp;amp;".
AnsiString EscapeXml(const AnsiString &text, bool keepTab)
{
    AnsiString out;
    out.reserve(text.size());
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (!IsXmlByte(b) || (b == 0x09 && !keepTab))
            continue;
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// ---- Attributes ----

Attributes::Attributes() = default;
Attributes::~Attributes() = default;

Leaf *Attributes::Add(const AnsiString &text, const Element *element)
{
    // The leaf gets no parent, so an attribute's message key holds its own label alone, without
    // those of the element that carries it.
    m_leaves.push_back(std::make_unique<Leaf>(element, text, nullptr));
    return m_leaves.back().get();
}

// ---- Tree ----

Tree::Tree(const Element *element, Tree *parent)
    : m_parent(parent), m_element(element), m_occur(element ? element->occur : NotSet),
      m_hlaska(element && element->hlaska ? element->hlaska : "")
{
}

Tree::~Tree() = default;

const char *Tree::Name() const
{
    return m_element && m_element->name ? m_element->name : "";
}

void Tree::SetError(const AnsiString &text)
{
    m_error = text;
    m_status = Invalid;
}

bool Tree::CheckOccurrence()
{
    if (m_occur == NotSet)
        throw Exception(AnsiString(Name()) + ":neznama occurance(occur == NotSet)");
    if (m_occur == Omitted)
        return true;
    bool content = IsEmpty() ? m_occur == Optional : HasContent();
    bool attributesOk = true;
    // The call stands before the && so that one failure does not leave later attributes without a
    // status; a filled one left Unknown would be collected as missing.
    for (std::size_t i = 0; i < m_attributes.size(); ++i)
        attributesOk = m_attributes[i]->CheckOccurrence() && attributesOk;
    bool ok = content && attributesOk;
    m_status = ok ? Valid : Invalid;
    // A failed optional element is marked Invalid, so Write leaves it out, but it returns true and
    // does not spoil its parent.
    return ok || m_occur != Required;
}

void Tree::Write(File &file)
{
    if (m_status == Invalid || m_occur == Omitted)
        return;
    if (m_status == Unknown)
        throw Exception(AnsiString(Name()) + ":Export error:Unknown status.");
    if (IsEmpty())
        return;
    // The tag stays open for the attributes; WriteBody ends it, with ">" or " />".
    file.WriteOpenTag(Name());
    for (std::size_t i = 0; i < m_attributes.size(); ++i) {
        Leaf *a = m_attributes[i];
        file.Write(AnsiString(" ") + a->Name() + "=\"" + EscapeXml(a->GetValue()) + "\"");
    }
    WriteBody(file);
}

void Tree::CollectErrors(TessalLog &log)
{
    if (m_occur != Required && m_occur != NotSet)
        return;
    for (std::size_t i = 0; i < m_attributes.size(); ++i)
        m_attributes[i]->CollectErrors(log);
    CollectOwnErrors(log);
}

void Tree::CollectWarnings(TessalLog &log)
{
    if (m_occur == Omitted)
        return;
    bool flagged = m_occur == Optional && !m_hlaska.empty() && m_status == Invalid;
    for (std::size_t i = 0; i < m_attributes.size(); ++i)
        m_attributes[i]->CollectWarnings(log);
    if (flagged) {
        // Taken while m_parent and m_hlaska are still in place, because the key needs the full
        // path.
        AnsiString key = GetMessageKey();
        TessalLog sub;
        // Detached for the moment, so that the keys inside the group are relative to it.
        Tree *parent = m_parent;
        AnsiString hlaska = m_hlaska;
        m_parent = nullptr;
        m_hlaska.clear();
        CollectOwnErrors(sub);
        for (std::size_t i = 0; i < m_attributes.size(); ++i)
            m_attributes[i]->CollectErrors(sub);
        m_parent = parent;
        m_hlaska = hlaska;
        if (IsLeaf()) {
            if (sub.StorageSize() == 0 && !m_error.empty()) {
                // While detached, the leaf had an empty key, so CollectOwnErrors logged nothing.
                // Its error is filed here under the full key, the one-message form that TessalLog
                // prints as a plain line.
                sub.Add(key, m_error);
                log.Add(key, sub);
            }
        } else if (sub.StorageSize() > 0 && !IsBlank()) {
            // Reached only when something in the group is filled in; an optional group left wholly
            // blank gives no warning.
            log.Add(key, sub);
        }
    }
    CollectChildWarnings(log);
}

// An element without its own text starts from the nearest ancestor that has one. Labels are then
// prefixed up to the first ancestor without a text, and the outermost section wins: "Name|S1"
// under "Person|S2" gives "Person:Name|S2".
AnsiString Tree::GetMessageKey() const
{
    AnsiString key, section;
    const Tree *t = m_parent;
    if (!m_hlaska.empty()) {
        ExtractHlaska(m_hlaska.c_str(), key, section);
    } else {
        while (t != nullptr && t->m_hlaska.empty())
            t = t->m_parent;
    }
    while (t != nullptr && !t->m_hlaska.empty()) {
        AnsiString label2, section2;
        ExtractHlaska(t->m_hlaska.c_str(), label2, section2);
        if (!section2.empty())
            section = section2;
        if (!label2.empty())
            key = label2 + ":" + key;
        t = t->m_parent;
    }
    if (!section.empty())
        key += "|" + section;
    return key;
}

bool Tree::IsExcluded() const
{
    for (const Tree *t = this; t != nullptr; t = t->m_parent)
        if (t->m_occur == Omitted)
            return true;
    return false;
}

// ---- Node ----

Node::~Node()
{
    m_children.clear();
}

Tree *Node::Add(Tree *child)
{
    // Takes ownership but does not set the child's m_parent, so the child must have been
    // constructed with the right parent.
    m_children.emplace_back(child);
    return child;
}

bool Node::IsBlank() const
{
    for (const auto &child : m_children)
        if (!child->IsBlank())
            return false;
    return true;
}

void Node::WriteBody(File &file)
{
    file.Write(">");
    file.IndentIn();
    file.NewLine();
    for (const auto &child : m_children)
        child->Write(file);
    file.IndentOut();
    // The last line break wrote two blanks too many for the closing tag.
    file.StepBack();
    file.WriteCloseTag(Name());
    file.NewLine();
}

bool Node::HasContent()
{
    bool all = true;
    // Each child is checked even after a failure, as with the attributes.
    for (const auto &child : m_children)
        all = child->CheckOccurrence() && all;
    return all;
}

void Node::CollectChildWarnings(TessalLog &log)
{
    for (const auto &child : m_children)
        child->CollectWarnings(log);
}

void Node::CollectOwnErrors(TessalLog &log)
{
    // A required node with nothing in it gives one message for itself; otherwise the children
    // report their own errors.
    if (!IsEmpty() || m_occur != Required) {
        for (const auto &child : m_children)
            child->CollectErrors(log);
        return;
    }
    log.Add(GetMessageKey(), m_error.empty() ? AnsiString(kMissing) : m_error);
}

// ---- leaves ----

Tree *EmptyLeaf::Add(Tree *child)
{
    // A leaf holds no children, so the new element becomes its sibling. Ownership has already
    // passed to this call, hence the delete before the throw.
    if (m_parent == nullptr) {
        delete child;
        throw Exception(AnsiString(Name()) + " Chyba :EmptyLeaf::Add - m_parent == NULL  ");
    }
    return m_parent->Add(child);
}

void EmptyLeaf::WriteBody(File &file)
{
    file.Write(" />");
    file.NewLine();
}

void EmptyLeaf::CollectOwnErrors(TessalLog &log)
{
    if (m_status == Valid)
        return;
    AnsiString key = GetMessageKey();
    // With no message text on the leaf or above it there is no key, and the error is not logged.
    if (!key.empty())
        log.Add(key, m_error.empty() ? AnsiString(kMissing) : m_error);
}

Leaf::Leaf(const Element *element, const AnsiString &text, Tree *parent) : EmptyLeaf(element, parent)
{
    SetValue(text);
}

bool Leaf::IsBlank() const
{
    // An empty required leaf that carries an error does not count as blank, so the optional group
    // around it is still reported.
    return m_value.empty() && (m_occur != Required || m_error.empty());
}

void Leaf::WriteBody(File &file)
{
    file.Write(">" + EscapeXml(m_value));
    file.WriteCloseTag(Name());
    file.NewLine();
}

void Leaf::SetValue(const AnsiString &text)
{
    // Trims blanks and control characters at both ends; a text of nothing else becomes empty.
    // Without the unsigned cast, accented letters could compare as negative and be trimmed too.
    std::size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    m_value = text.substr(begin, end - begin);
}

// ---- File ----

bool File::NoConversion = false;

File::File() = default;

File::~File() = default;

void File::Open(const AnsiString &fileName)
{
    // Finishes the previous document first. If the new target then fails, no stream is left and
    // later writes are ignored.
    Close();
    auto target = std::make_unique<os::AtomicFile>(QXToUtf8(TQXString(fileName)));
    if (!target->Ok())
        throw EFCreateError(Utf8ToQX(target->Error()));
    FTarget = std::move(target);
    Stream = std::make_unique<TMemoryStream>();
    Indent = 0;
}

TMemoryStream *File::OpenMemory()
{
    // Drops a target that was not closed, without committing it. The returned stream belongs to
    // this object until Detach.
    FTarget.reset();
    Stream = std::make_unique<TMemoryStream>();
    Indent = 0;
    return Stream.get();
}

std::unique_ptr<TMemoryStream> File::Detach()
{
    return std::move(Stream);
}

void File::Close()
{
    Indent = 0;
    // Both are moved out before anything can throw, so the object is closed even after a failed
    // write and a second Close does nothing.
    std::unique_ptr<os::AtomicFile> target = std::move(FTarget);
    std::unique_ptr<TMemoryStream> stream = std::move(Stream);
    if (target && stream) {
        if (!target->Write(stream->Memory(), static_cast<size_t>(stream->Size())) || !target->Commit())
            throw EWriteError(Utf8ToQX(target->Error()));
    }
}

void File::Write(const AnsiString &text)
{
    if (!Stream)
        return;
    if (NoConversion) {
        Stream->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    } else {
        std::string utf8 = QXToUtf8(TQXString(text));
        Stream->WriteBuffer(utf8.data(), static_cast<int64_t>(utf8.size()));
    }
}

void File::NewLine()
{
    Write("\r\n" + AnsiString(static_cast<std::size_t>(std::max(Indent, 0)), ' '));
}

void File::StepBack()
{
    // Only moves the position; the closing tag written next overwrites the two blanks.
    if (Stream && Stream->Position() >= 2)
        Stream->Seek(-2, TSeekOrigin::soCurrent);
}

}  // namespace XSD
