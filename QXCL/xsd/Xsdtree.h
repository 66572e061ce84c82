// The output tree of one schema-driven export and its XML writer.
//
// The exporter builds Nodes (elements with children), Leafs (elements with text) and
// EmptyLeafs (elements with attributes only) top-down, records value errors on them,
// runs CheckOccurrence on the root (every status becomes Valid or Invalid) and then writes
// the tree, one element per line, or collects its error and warning reports.
#pragma once

#include "Xsddefs.h"

#include <memory>
#include <vector>

class TMemoryStream;

namespace os {
class AtomicFile;
}

namespace XSD {

class File;
class Leaf;
class TessalLog;

enum TreeStatus : uint8_t { Unknown = 0, Valid = 1, Invalid = 2 };

// Each byte in turn: a byte XML 1.0 cannot carry is dropped (NUL, the controls other than
// TAB, LF and CR, and the five bytes Windows-1250 leaves undefined, which stand for no
// character in a Windows-1250 document and for C1 controls in UTF-8); TAB is dropped too
// unless keepTab; the five XML special characters become references; every other byte is
// copied.
AnsiString EscapeXml(const AnsiString &text, bool keepTab = false);

// Whether XML 1.0 can carry the Windows-1250 byte (as itself or as a reference).
bool IsXmlByte(unsigned char b);

// The attribute leaves of a node, owned.
class Attributes {
public:
    Attributes();
    ~Attributes();
    Attributes(const Attributes &) = delete;
    Attributes &operator=(const Attributes &) = delete;
    // A new parentless leaf of the record holding the text, appended and returned.
    Leaf *Add(const AnsiString &text, const Element *element);
    std::size_t size() const { return m_leaves.size(); }
    bool empty() const { return m_leaves.empty(); }
    Leaf *operator[](std::size_t i) const { return m_leaves[i].get(); }

private:
    std::vector<std::unique_ptr<Leaf>> m_leaves;
};

class Tree {
public:
    Tree(const Element *element, Tree *parent);
    virtual ~Tree();
    Tree(const Tree &) = delete;
    Tree &operator=(const Tree &) = delete;

    // Takes ownership of child; returns the node added.
    virtual Tree *Add(Tree *child) = 0;
    virtual bool IsLeaf() const = 0;
    virtual bool IsBlank() const = 0;
    virtual void WriteBody(File &file) = 0;
    virtual bool HasContent() = 0;
    virtual void CollectChildWarnings(TessalLog &log) = 0;
    virtual void CollectOwnErrors(TessalLog &log) = 0;
    virtual bool IsEmpty() const = 0;

    // Sets every status; false when a required node lacks content.
    bool CheckOccurrence();
    void Write(File &file);
    void CollectErrors(TessalLog &log);
    void CollectWarnings(TessalLog &log);
    // "label:label|section" of the described nodes on the way up; empty when none.
    AnsiString GetMessageKey() const;
    // The node or an ancestor is Omitted.
    bool IsExcluded() const;

    Tree *GetParent() const { return m_parent; }
    void SetOccurrence(Occurance occur) { m_occur = occur; }
    Occurance GetOccurrence() const { return m_occur; }
    void SetError(const AnsiString &text);
    const AnsiString &GetError() const { return m_error; }
    TreeStatus GetStatus() const { return m_status; }
    const Element *GetElement() const { return m_element; }
    const char *Name() const;
    Attributes &GetAttributes() { return m_attributes; }

protected:
    TreeStatus m_status = Unknown;
    Tree *m_parent;
    Attributes m_attributes;
    AnsiString m_error;
    const Element *m_element;
    Occurance m_occur;
    AnsiString m_hlaska;
};

class Node : public Tree {
public:
    Node(const Element *element, Tree *parent) : Tree(element, parent) {}
    ~Node() override;
    Tree *Add(Tree *child) override;
    bool IsLeaf() const override { return false; }
    bool IsBlank() const override;
    void WriteBody(File &file) override;
    bool HasContent() override;
    void CollectChildWarnings(TessalLog &log) override;
    void CollectOwnErrors(TessalLog &log) override;
    bool IsEmpty() const override { return m_children.empty(); }
    const std::vector<std::unique_ptr<Tree>> &Children() const { return m_children; }

private:
    std::vector<std::unique_ptr<Tree>> m_children;
};

class EmptyLeaf : public Tree {
public:
    EmptyLeaf(const Element *element, Tree *parent) : Tree(element, parent) {}
    // Passes the child to the parent (a sibling); without a parent it raises.
    Tree *Add(Tree *child) override;
    bool IsLeaf() const override { return true; }
    bool IsBlank() const override { return m_attributes.empty(); }
    void WriteBody(File &file) override;
    bool HasContent() override { return m_status != Invalid && !m_attributes.empty(); }
    void CollectChildWarnings(TessalLog &) override {}
    void CollectOwnErrors(TessalLog &log) override;
    bool IsEmpty() const override { return m_attributes.empty(); }
};

class Leaf : public EmptyLeaf {
public:
    Leaf(const Element *element, const AnsiString &text, Tree *parent);
    bool IsBlank() const override;
    void WriteBody(File &file) override;
    bool HasContent() override { return m_status != Invalid && !m_value.empty(); }
    bool IsEmpty() const override { return m_value.empty(); }
    // Stores the text without its leading and trailing characters of code 32 or below.
    void SetValue(const AnsiString &text);
    const AnsiString &GetValue() const { return m_value; }

private:
    AnsiString m_value;
};

// The writer of the tree: bytes collect in a memory stream; a file opened with Open is
// replaced as a whole when Close succeeds (never left half written).
class File {
public:
    // Process-wide: true writes texts unchanged (Windows-1250), false converts them to UTF-8.
    static bool NoConversion;

    File();
    ~File();
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    // Raises EFCreateError when the file cannot be created.
    void Open(const AnsiString &fileName);
    // A new memory stream, still owned by the writer until Detach.
    TMemoryStream *OpenMemory();
    // Gives up the memory stream; the caller keeps it.
    std::unique_ptr<TMemoryStream> Detach();
    // Commits an opened file (raises EWriteError when that fails) and drops the stream.
    void Close();
    void Write(const AnsiString &text);
    void WriteOpenTag(const AnsiString &name) { Write("<" + name); }
    void WriteCloseTag(const AnsiString &name) { Write("</" + name + ">"); }
    void IndentIn() { Indent += 2; }
    void IndentOut() { Indent -= 2; }
    void NewLine();
    void StepBack();
    int Indent = 0;

private:
    std::unique_ptr<TMemoryStream> Stream;
    std::unique_ptr<os::AtomicFile> FTarget;
};

}  // namespace XSD
