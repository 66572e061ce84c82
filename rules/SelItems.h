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
                Add(item.id, item.text);
        }
        return *this;
    }
    // Appends an entry; the text (null stays null) is copied.
    void Add(int32_t id, const char *text)
    {
        const char *own = nullptr;
        if (text) {
            FTexts.emplace_back(text);
            own = FTexts.back().ToCharPtr();
        }
        FItems.push_back({id, own, nullptr, -1});
    }
    void AddEnd() { Add(SEL_TABLE_END, nullptr); }
    const SelItem *Data() const { return FItems.data(); }
    size_t Size() const { return FItems.size(); }
    bool Empty() const { return FItems.empty(); }
    const SelItem &operator[](size_t i) const { return FItems[i]; }

  private:
    std::vector<SelItem> FItems;
    std::deque<TQXString> FTexts; // a deque keeps the texts in place while entries are added
};
