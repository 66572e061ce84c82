// TSelItems: a selection table that owns its texts. Every selection table the valuation rules
// hand out is one of these values: the caller keeps it as long as a control shows it and
// nothing else frees anything (one owner rule for every lookup).
#pragma once

#include "QXDefs.h"
#include "QXString.h"

#include <deque>
#include <vector>

class TQXDataObject;

class TSelItems
{
  public:
    TSelItems() = default;
    TSelItems(const TSelItems &other) { *this = other; }
    TSelItems &operator=(const TSelItems &other)
    {
        if (this != &other) {
            FItems.clear();
            FTexts.clear();
            for (const SelItem &item : other.FItems)
                Add(item.id, item.text, static_cast<const char *>(item.data));
        }
        return *this;
    }
    // Appends an entry; the texts (null stays null) are copied. The short text is the entry's
    // data: a selection shows it in place of the text once the entry is chosen.
    void Add(int32_t id, const char *text, const char *shortText = nullptr)
    {
        FItems.push_back({id, Own(text), Own(shortText), -1});
    }
    void AddEnd() { Add(SEL_TABLE_END, nullptr); }
    const SelItem *Data() const { return FItems.data(); }
    size_t Size() const { return FItems.size(); }
    bool Empty() const { return FItems.empty(); }
    const SelItem &operator[](size_t i) const { return FItems[i]; }

  private:
    const char *Own(const char *text)
    {
        if (!text)
            return nullptr;
        FTexts.emplace_back(text);
        return FTexts.back().ToCharPtr();
    }

    std::vector<SelItem> FItems;
    std::deque<TQXString> FTexts; // a deque keeps the texts in place while entries are added
};
